#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for the given number of seconds.
# Usage: scripts/fuzz.sh SECONDS [TARGET...]   (targets: fuzz_assembler fuzz_request fuzz_ini)
# The committed seed corpus stays untouched; new inputs go to build-fuzz/corpus-*.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_assembler fuzz_request fuzz_ini)

CXX=${CXX:-$(command -v clang++ || command -v clang++-14)} cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLIFTDESK_WITH_GUI=OFF -DLIFTDESK_WITH_TESTS=OFF -DLIFTDESK_WITH_FUZZ=ON >/dev/null
cmake --build build-fuzz --target "${targets[@]}"

status=0
for t in "${targets[@]}"; do
  seeds=fuzz/corpus/${t#fuzz_}
  work=build-fuzz/corpus-${t#fuzz_}
  mkdir -p "$work" build-fuzz/artifacts
  echo "== $t for ${seconds}s"
  if ! build-fuzz/fuzz/$t -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -artifact_prefix=build-fuzz/artifacts/$t- -print_final_stats=1 "$work" "$seeds" 2>build-fuzz/$t.log; then
    echo "FAILED: $t (see build-fuzz/$t.log and build-fuzz/artifacts/)"; tail -40 build-fuzz/$t.log; status=1
  else
    grep -E "^(Done|stat::number_of_executed_units)" build-fuzz/$t.log || true
  fi
done
exit $status
