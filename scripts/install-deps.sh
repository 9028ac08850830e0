#!/usr/bin/env bash
# Installs what building and testing Quendrix needs, from Debian's packages (clang and libc++ for
# scripts/test-libcxx.sh, clang-tidy for scripts/tidy.sh) and, for the tests' WebVTT and IMSC
# readers, from npm (pinned in tests/webvtt/package-lock.json and tests/readers/package-lock.json);
# with --package also what building and checking the Debian packages needs (scripts/package.sh).
set -euo pipefail
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
    qt6-svg-dev libqt6svg6 qt6-translations-l10n
    libpugixml-dev
    fonts-dejavu-core fontconfig
    bash-completion groff-base
    ffmpeg
    clang libc++-dev libc++abi-dev clang-tidy
    python3 python3-jsonschema python3-ttconv
    nodejs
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
# npm comes with some builds of nodejs; Debian's own nodejs needs its npm package.
if ! command -v npm >/dev/null; then
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends npm
fi
# imscJS, which the tests read TTML with, into tests/readers/node_modules.
readers="$(cd "$(dirname "$0")/../tests/readers" && pwd)"
if ! grep -qs '"version": "1.1.5"' "$readers/node_modules/imsc/package.json"; then
    npm ci --prefix "$readers" --no-audit --no-fund --loglevel=error
fi
# The WebVTT parser the tests read WebVTT with, into tests/webvtt/node_modules.
webvtt="$(cd "$(dirname "$0")/../tests/webvtt" && pwd)"
if ! grep -qs '"version": "2.2.0"' "$webvtt/node_modules/webvtt-parser/package.json"; then
    npm ci --prefix "$webvtt" --no-audit --no-fund --loglevel=error
fi
