#!/usr/bin/env bash
# Runs clang-tidy's bugprone and performance checks (engine/.clang-tidy) over the engine's sources;
# any finding fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
build=build/tidy
# Only the compile commands are needed: configured with clang, nothing is built.
CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUENDRIX_DESKTOP=OFF -DQUENDRIX_TESTS=OFF \
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
run-clang-tidy -quiet -p "$build" -j"$(nproc)" "$PWD/engine/"
