#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each of them for SECONDS (default 60), one
# after another: fuzz_load (bytes as a description), fuzz_stream (the streaming reader against
# the document tree), fuzz_build (every build and export of what
# was loaded), fuzz_blob (the archive decoders) and fuzz_values (stored value conversions).
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]
#
# The corpora grow in build/fuzz/corpus/TARGET and are kept between runs; they start from seeds
# written by the fixture builder. An input that crashes a target is saved in
# build/fuzz/artifacts/TARGET/ and the script exits with 1; replay it with
# build/fuzz/fuzz/TARGET FILE, then add it to tests/data/fuzz-regressions/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift $(( $# > 0 ? 1 : 0 ))
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_load fuzz_stream fuzz_build fuzz_blob fuzz_values)

./scripts/install-deps.sh
if ! command -v clang++ >/dev/null || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends clang libclang-rt-dev \
        || DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends clang libclang-rt-14-dev
fi

build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUENDRIX_FUZZ=ON -DQUENDRIX_TESTS=OFF -DQUENDRIX_DESKTOP=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"

seeds="$build/seeds"
rm -rf "$seeds"
"$build/fuzz/quendrix-fuzz-seeds" "$seeds"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8

failed=0
for target in "${targets[@]}"; do
    case $target in
        fuzz_load|fuzz_stream|fuzz_build) seed=load; maxlen=65536 ;;
        fuzz_blob) seed=blob; maxlen=4096 ;;
        fuzz_values) seed=values; maxlen=256 ;;
        *) echo "unknown target $target" >&2; exit 2 ;;
    esac
    corpus="$build/corpus/$target"
    artifacts="$build/artifacts/$target"
    mkdir -p "$corpus" "$artifacts"
    extra=()
    [ -d tests/data/fuzz-regressions ] && extra+=(tests/data/fuzz-regressions)
    echo "== $target for ${seconds}s"
    if ! "$build/fuzz/$target" "$corpus" "$seeds/$seed" "${extra[@]}" \
        -dict=fuzz/quendrix.dict -max_total_time="$seconds" -max_len="$maxlen" -timeout=30 \
        -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$artifacts/" 2>"$build/$target.log"; then
        echo "$target found a failure; see $build/$target.log and $artifacts/" >&2
        failed=1
    fi
    grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|#[0-9]+ +DONE)' "$build/$target.log" || true
done
exit $failed
