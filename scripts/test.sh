#!/usr/bin/env bash
# Builds and runs every test twice: once in the normal build (build/) and once
# with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/); then
# fuzzes the header array file readers for a minute and the text data readers
# for half a minute (build-fuzz/, clang).
#
#   scripts/test.sh           the whole run
#   scripts/test.sh --quick   the normal build and its tests only, for daily work
set -euo pipefail
cd "$(dirname "$0")/.."
quick=""
case "${1:-}" in
  "") ;;
  --quick) quick=1 ;;
  *) echo "usage: scripts/test.sh [--quick]" >&2; exit 2 ;;
esac
scripts/setup.sh ${quick:+--quick}
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B build -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"
[ -n "$quick" ] && exit 0

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cmake -S . -B build-asan -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Debug -DZV_SANITIZE=ON >/dev/null
cmake --build build-asan -j"$jobs"
ctest --test-dir build-asan --output-on-failure -j"$jobs"

# The fuzz target (libFuzzer with both sanitizers, built with clang) runs for
# a bounded time on a copy of the seed corpus and the kept regression inputs,
# so the repository is not touched.  A crash, sanitizer report or hang fails
# the script; the input that caused it is left in build-fuzz/fuzz-artifacts/.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZV_FUZZ=ON -DZV_SANITIZE=ON >/dev/null
cmake --build build-fuzz -j"$jobs" --target fuzz_hafile fuzz_textdata
rm -rf build-fuzz/fuzz-corpus build-fuzz/fuzz-text-corpus build-fuzz/fuzz-artifacts
mkdir -p build-fuzz/fuzz-corpus build-fuzz/fuzz-text-corpus build-fuzz/fuzz-artifacts
cp tests/fuzz/corpus/*.har build-fuzz/fuzz-corpus/
cp tests/fuzz/corpus/*.txt build-fuzz/fuzz-text-corpus/
if compgen -G "tests/fuzz/regressions/*.txt" >/dev/null; then cp tests/fuzz/regressions/*.txt build-fuzz/fuzz-text-corpus/; fi
if compgen -G "tests/fuzz/regressions/*.har" >/dev/null; then cp tests/fuzz/regressions/*.har build-fuzz/fuzz-corpus/; fi
build-fuzz/tests/fuzz/fuzz_hafile -max_total_time=60 -timeout=10 -rss_limit_mb=2048 \
  -dict=tests/fuzz/hafile.dict -artifact_prefix=build-fuzz/fuzz-artifacts/ build-fuzz/fuzz-corpus
build-fuzz/tests/fuzz/fuzz_textdata -max_total_time=30 -timeout=10 -rss_limit_mb=2048 \
  -dict=tests/fuzz/textdata.dict -artifact_prefix=build-fuzz/fuzz-artifacts/ build-fuzz/fuzz-text-corpus
