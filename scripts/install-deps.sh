#!/usr/bin/env bash
# Installs what building and testing Quendrix needs, from Debian's packages (clang and libc++ for
# scripts/test-libcxx.sh); with --package also what building and checking the Debian packages
# needs (scripts/package.sh).
set -euo pipefail
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
    qt6-svg-dev libqt6svg6 qt6-translations-l10n
    libpugixml-dev
    fonts-dejavu-core
    bash-completion groff-base
    ffmpeg
    clang libc++-dev libc++abi-dev clang-tidy
    python3 python3-jsonschema
)
if [ "${1:-}" = "--package" ]; then
    # devscripts: hardening-check
    packages+=(dpkg-dev file lintian appstream desktop-file-utils man-db devscripts)
fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
