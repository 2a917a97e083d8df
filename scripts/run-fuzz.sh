#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build tree from its seed corpus for a
# bounded number of inputs and prints each one's rate:
#   run-fuzz.sh <build tree> <inputs per target>
# The names come from the tree's fuzz-targets.txt; a target's log stays in
# <build tree>/fuzz-logs/<name>.log. Fails when a target is missing or fails.
set -uo pipefail

tree=$1
runs=$2
list="$tree/fuzz-targets.txt"
if [ ! -s "$list" ]; then
  echo "run-fuzz: $list is missing or empty" >&2
  exit 1
fi
mkdir -p "$tree/fuzz-logs"
failed=0
while read -r name; do
  [ -n "$name" ] || continue
  bin=$(find "$tree/tests" -type f -name "fuzz_$name" -perm -u+x | head -n 1)
  corpus="$tree/fuzz-corpus/$name"
  log="$tree/fuzz-logs/$name.log"
  if [ -z "$bin" ] || [ ! -d "$corpus" ]; then
    echo "fuzz_$name: not built" >&2
    failed=1
    continue
  fi
  args=(-runs="$runs")
  if [ -f "$corpus.dict" ]; then args+=(-dict="$corpus.dict"); fi
  # libFuzzer's own rate is whole seconds only; the wall clock tells short runs.
  start=$(date +%s%N)
  if "$bin" "${args[@]}" "$corpus" >"$log" 2>&1; then
    ms=$(( ($(date +%s%N) - start) / 1000000 ))
    printf '%-28s %s inputs in %d.%03d s, %d exec/s\n' "fuzz_$name" "$runs" $((ms / 1000)) $((ms % 1000)) \
      $(( runs * 1000 / (ms > 0 ? ms : 1) ))
  else
    echo "fuzz_$name: FAILED (see $log)" >&2
    tail -n 30 "$log" >&2
    failed=1
  fi
done <"$list"
exit $failed
