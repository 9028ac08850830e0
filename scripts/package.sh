#!/usr/bin/env bash
# Builds the Debian packages of Quendrix with Debian's hardening flags (scripts/buildflags.sh):
#   build/package/quendrix-cli_VERSION_ARCH.deb  quendrix-cli, its manual page and bash completion;
#                                                it needs Qt Core only
#   build/package/quendrix_VERSION_ARCH.deb      the desktop app, its manual page, the desktop entry,
#                                                the MIME types of item descriptions, the icon and
#                                                the AppStream metadata; it depends on quendrix-cli
# Their dependencies are read off the programs (dpkg-shlibdeps).
#
#   scripts/package.sh [--install] [--check] [--build-dir DIR]
#
#   --install        installs the packages with apt afterwards (as root or through sudo)
#   --check          checks the packages with scripts/check-package.sh
#   --build-dir DIR  packages the programs of an existing build instead of building them anew
#                    in build/package (CI packages the build its tests ran on, which
#                    scripts/test.sh builds with the same flags)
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
    source scripts/buildflags.sh
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUENDRIX_TESTS=OFF "${hardening[@]}"
fi
cmake --build "$build" -j"$(nproc)"
rm -f "$build"/quendrix_*.deb "$build"/quendrix-cli_*.deb
(cd "$build" && cpack -G DEB)
debs=()
for deb in "$build"/quendrix-cli_*.deb "$build"/quendrix_*.deb; do
    [ -e "$deb" ] && debs+=("$(realpath "$deb")")
done
printf 'Package: %s\n' "${debs[@]}"

if [ "$check" -eq 1 ]; then
    ./scripts/check-package.sh "${debs[@]}"
fi
if [ "$install" -eq 1 ]; then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y "${debs[@]}"
fi
