#!/usr/bin/env bash
# Runs the test suite again under sanitizers: everything with AddressSanitizer + UBSan, and the
# threaded and end-to-end tests (labels "integration" and "threaded") with ThreadSanitizer.
# Usage: scripts/sanitizer-tests.sh [asan|tsan]...   (default: both)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
kinds=("$@")
[ ${#kinds[@]} -gt 0 ] || kinds=(asan tsan)

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Qt is not built with ThreadSanitizer: its own hand-overs between its threads (its painting pool)
# cannot be seen, so only accesses from our instrumented code are checked. QProcess's child runs
# exec at once after the fork, which makes a fork from a threaded test safe.
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ignore_noninstrumented_modules=1 die_after_fork=0 suppressions=$PWD/scripts/tsan.supp"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp"

for kind in "${kinds[@]}"; do
  case $kind in
    asan) dir=build-asan; flags=address,undefined; select=() ;;
    tsan) dir=build-tsan; flags=thread; select=(-L "integration|threaded") ;;
    *) echo "unknown sanitizer set: $kind" >&2; exit 2 ;;
  esac
  echo "== $kind tests"
  cmake -S . -B $dir -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLIFTDESK_SANITIZE=$flags >/dev/null
  cmake --build $dir -j "$jobs"
  (cd $dir && ctest --output-on-failure -j "$jobs" --timeout 600 "${select[@]}")
done
