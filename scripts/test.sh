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
  -DKEEN_FUZZ=ON -DKEEN_BUILD_TESTS=OFF -DKEEN_BUILD_BENCH=OFF
cmake --build "$root/build-fuzz" --target fuzz -j"$jobs"

# run_tests DIR: ctest in DIR. Fails when a test fails, when there are no tests, and when
# a test skips that scripts/allowed-skips does not let skip for who runs this.
run_tests() {
  local dir=$1 results=$1/ctest-results.xml result=0
  rm -f "$results"
  ctest --test-dir "$dir" --output-on-failure --no-tests=error -j"$jobs" --output-junit "$results" || result=1
  python3 "$root/scripts/check_skips.py" "$root/scripts/allowed-skips" "$results" || result=1
  return $result
}

status=0
echo "== tests (sanitizers)"
run_tests "$root/build-asan" || status=1
echo "== tests"
run_tests "$root/build" || status=1
echo "== fuzz corpus"
run_tests "$root/build-fuzz" || status=1
exit $status
