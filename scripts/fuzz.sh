#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (libraries instrumented, see cmake/CommonConfig.cmake) and
# runs each for the given number of seconds. Any crash, sanitizer report, leak, timeout or memory
# blow-up is a finding: the input lands in build-fuzz/artifacts/ and the script fails.
# Usage: scripts/fuzz.sh SECONDS [TARGET...]   (default: every fuzz/fuzz_*.cpp)
# The committed seed corpus stays untouched; new inputs go to build-fuzz/corpus-*. Each run's
# figures are added to build-fuzz/fuzz-runs.tsv, and the runs so far are summed per target.
# FUZZ_ARGS adds libFuzzer flags to every run (e.g. FUZZ_ARGS=-max_len=1024).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in fuzz/fuzz_*.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi

CXX=${CXX:-$(command -v clang++ || command -v clang++-14)} cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLIFTDESK_WITH_GUI=OFF -DLIFTDESK_WITH_TESTS=OFF -DLIFTDESK_WITH_FUZZ=ON >/dev/null
cmake --build build-fuzz --target "${targets[@]}"

# Undefined behaviour already aborts (-fno-sanitize-recover); the stack trace says where.
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
tally=build-fuzz/fuzz-runs.tsv
status=0
for t in "${targets[@]}"; do
  name=${t#fuzz_}
  seeds=fuzz/corpus/$name
  work=build-fuzz/corpus-$name
  dict=()
  [ -f fuzz/dict/$name.dict ] && dict=(-dict=fuzz/dict/$name.dict)
  mkdir -p "$work" build-fuzz/artifacts
  echo "== $t for ${seconds}s"
  if ! build-fuzz/fuzz/$t -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 "${dict[@]}" ${FUZZ_ARGS:-} \
       -artifact_prefix=build-fuzz/artifacts/$t- -print_final_stats=1 "$work" "$seeds" 2>build-fuzz/$t.log; then
    echo "FAILED: $t (see build-fuzz/$t.log and build-fuzz/artifacts/)"; tail -40 build-fuzz/$t.log; status=1
    continue
  fi
  # "#123 DONE cov: 345 ft: 1234 corp: ... exec/s: 5678 rss: ..."
  done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' build-fuzz/$t.log | tail -1)
  runs=$(sed -nE 's/^stat::number_of_executed_units: *([0-9]+).*/\1/p' build-fuzz/$t.log | tail -1)
  cov=$(sed -nE 's/.* cov: ([0-9]+).*/\1/p' <<<"$done_line")
  rate=$(sed -nE 's/.* exec\/s: ([0-9]+).*/\1/p' <<<"$done_line")
  printf '%s\t%s\t%s\t%s\t%s\n' "$t" "${runs:-0}" "${cov:-?}" "${rate:-?}" "$seconds" >>"$tally"
  total=$(awk -F'\t' -v t="$t" '$1 == t { n += $2 } END { print n + 0 }' "$tally")
  echo "$t: ${runs:-0} runs, cov ${cov:-?} edges, ${rate:-?} exec/s; ${total} runs in total so far"
done
exit $status
