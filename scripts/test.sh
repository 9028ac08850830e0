#!/usr/bin/env bash
# Builds Quendrix with its tests (and the benchmark, so that it keeps compiling), with Debian's
# hardening flags, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
# Warnings fail the build where CI runs it (CI=true, or QUENDRIX_WERROR=ON), and nowhere else.
werror=${QUENDRIX_WERROR:-OFF}
[ "${CI:-}" = true ] && werror=ON
# With Debian's hardening flags: CI packages this build (scripts/package.sh --build-dir build/test).
source scripts/buildflags.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUENDRIX_TESTS=ON -DQUENDRIX_BENCH=ON \
    -DQUENDRIX_WERROR="$werror" "${hardening[@]}"
cmake --build build/test -j"$(nproc)"
QT_QPA_PLATFORM=offscreen ctest --test-dir build/test --output-on-failure -j"$(nproc)"
