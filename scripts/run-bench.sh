#!/usr/bin/env bash
# Runs every benchmark program of a Release build and prints one table of the figures that matter
# (each benchmark's custom counters, items per second and time per iteration).
# Usage: scripts/run-bench.sh BUILD_DIR
set -euo pipefail
build=${1:-build-bench}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

echo "machine: $(nproc) cores, $(awk '/MemTotal/ {printf "%.0f GiB", $2/1048576}' /proc/meminfo), $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
echo
for program in "$build"/bench/*_bench; do
  [ -x "$program" ] || continue
  name=$(basename "$program")
  # One run per benchmark: the CSV report wants the same counters on every row of a run.
  index=0
  for benchmark in $("$program" --benchmark_list_tests); do
    index=$((index + 1))
    echo "running $benchmark ..." >&2
    "$program" --benchmark_filter="^${benchmark}\$" --benchmark_format=csv >"$out/$name-$index.csv" 2>"$out/$name.err" || {
      echo "FAILED: $name $benchmark" >&2; cat "$out/$name.err" >&2; exit 1; }
  done
done

printf '| %-62s | %-26s | %14s |\n' benchmark figure value
printf '|%s|%s|%s|\n' "$(printf -- '-%.0s' {1..64})" "$(printf -- '-%.0s' {1..28})" "$(printf -- '-%.0s' {1..16})"
for csv in "$out"/*.csv; do
  awk -F, '
    /^name,/ { gsub(/"/, ""); for (i = 1; i <= NF; i++) col[i] = $i; header = 1; next }
    !header { next }
    {
      gsub(/"/, "", $1)
      for (i = 11; i <= NF; i++) if ($i != "") {
        printf "| %-62s | %-26s | %14.4g |\n", $1, col[i], $i
      }
      if ($7 != "") printf "| %-62s | %-26s | %14.4g |\n", $1, "items/s", $7
      printf "| %-62s | %-26s | %14.4g |\n", $1, "time/iter (" $5 ")", $3
    }' "$csv"
done
