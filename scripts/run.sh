#!/usr/bin/env bash
# Builds Quendrix, converts the bundled example with quendrix-cli and, where a display is
# available, opens it in the desktop app. Arguments are handed to the desktop app instead
# (for example another item description to open).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build/run -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUENDRIX_TESTS=OFF
cmake --build build/run -j"$(nproc)"

example=examples/summer-trip.dspDisc
out=build/example-stl
mkdir -p "$out"
echo "== quendrix-cli list $example"
build/run/cli/quendrix-cli list "$example"
echo "== quendrix-cli export $example --all --export-folder $out --if-exists replace"
build/run/cli/quendrix-cli export "$example" --all --export-folder "$out" --if-exists replace

app=build/run/desktop/quendrix
if [ -x "$app" ] && [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    if [ $# -gt 0 ]; then exec "$app" "$@"; else exec "$app" "$example"; fi
elif [ -x "$app" ]; then
    echo "No display: the desktop app is built at $app"
fi
