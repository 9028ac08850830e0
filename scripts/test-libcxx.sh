#!/usr/bin/env bash
# Builds the engine, quendrix-cli, the tools and their tests with clang and libc++ (the C++ library
# of macOS, whose rules differ from libstdc++'s: no std::from_chars for floating point, for one)
# and runs those tests. The desktop app is left out: its code is the engine's client only.
#
# Debian's Qt is built with libstdc++. Everything of Quendrix is compiled with libc++ and linked
# with that Qt; the three Qt functions that take types of the C++ library (std::function, std::pair)
# reach Qt through a small bridge (cmake/libcxx/), so the test programs run with both libraries
# loaded, each for its own code.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
werror=${QUENDRIX_WERROR:-OFF}
[ "${CI:-}" = true ] && werror=ON
build=build/libcxx
CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUENDRIX_DESKTOP=OFF \
    -DQUENDRIX_TESTS=ON -DQUENDRIX_WERROR="$werror" -DQUENDRIX_LIBCXX_QT_BRIDGE=ON \
    -DCMAKE_CXX_FLAGS=-stdlib=libc++ -DCMAKE_EXE_LINKER_FLAGS=-stdlib=libc++
cmake --build "$build" -j"$(nproc)"
# The programs use libc++ indeed.
ldd "$build/cli/quendrix-cli" | grep -q 'libc++\.so'
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
