#!/usr/bin/env bash
# Builds the Debian package of Quendrix, build/package/quendrix_VERSION_ARCH.deb: the desktop
# app, quendrix-cli, their manual pages and bash completion, the desktop entry, the MIME types
# of item descriptions, the icon and the AppStream metadata. Its dependencies are read off the
# programs (dpkg-shlibdeps).
#
#   scripts/package.sh [--install] [--check] [--build-dir DIR]
#
#   --install        installs the package with apt afterwards (as root or through sudo)
#   --check          checks the package with scripts/check-package.sh
#   --build-dir DIR  packages the programs of an existing build instead of building them anew
#                    in build/package (CI packages the build its tests ran on)
set -euo pipefail
cd "$(dirname "$0")/.."

install=0
check=0
build=""
while [ $# -gt 0 ]; do
    case $1 in
        --install) install=1 ;;
        --check) check=1 ;;
        --build-dir) build=${2:?--build-dir needs a folder}; shift ;;
        *) echo "usage: scripts/package.sh [--install] [--check] [--build-dir DIR]" >&2; exit 2 ;;
    esac
    shift
done

./scripts/install-deps.sh --package
if [ -z "$build" ]; then
    build=build/package
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUENDRIX_TESTS=OFF
fi
cmake --build "$build" -j"$(nproc)"
rm -f "$build"/quendrix_*.deb
(cd "$build" && cpack -G DEB)
deb=$(ls "$build"/quendrix_*.deb)
echo "Package: $deb"

if [ "$check" -eq 1 ]; then
    ./scripts/check-package.sh "$deb"
fi
if [ "$install" -eq 1 ]; then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y "$(realpath "$deb")"
fi
