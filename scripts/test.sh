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

status=0
echo "== tests (sanitizers)"
ctest --test-dir "$root/build-asan" --output-on-failure -j"$jobs" || status=1
echo "== tests"
ctest --test-dir "$root/build" --output-on-failure -j"$jobs" || status=1
exit $status
