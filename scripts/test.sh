#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: a normal build,
# and one under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

jobs=$(nproc)
"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKEEN_BUILD_TESTS=ON
"$root/scripts/build.sh" "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DKEEN_SANITIZE=ON -DKEEN_BUILD_TESTS=ON
# The fuzz targets, built with clang; ctest runs each once over its seed corpus, so that an
# input that once crashed a reader keeps being tried.
cmake -S "$root" -B "$root/build-fuzz" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKEEN_FUZZ=ON -DKEEN_BUILD_TESTS=OFF -DKEEN_BUILD_BENCH=OFF >/dev/null
cmake --build "$root/build-fuzz" --target fuzz -j"$jobs"

status=0
echo "== tests (sanitizers)"
ctest --test-dir "$root/build-asan" --output-on-failure -j"$jobs" || status=1
echo "== tests"
ctest --test-dir "$root/build" --output-on-failure -j"$jobs" || status=1
echo "== fuzz corpus"
ctest --test-dir "$root/build-fuzz" --output-on-failure -j"$jobs" || status=1
exit $status
