#!/usr/bin/env bash
# Runs every benchmark program of a folder (bench_*), each to its end even
# when one before it failed, so that one broken benchmark hides none of the
# others' figures; ends with a failing status, naming them, when any
# program did (a benchmark that reported an error, or a program that could
# not set up what it measures).
set -u
dir=${1:?usage: run-benches.sh FOLDER [ARGS...]}
shift
failed=()
ran=0
for b in "$dir"/bench_*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  ran=$((ran + 1))
  "$b" "$@" || failed+=("$(basename "$b")")
done
if [ "$ran" -eq 0 ]; then
  echo "bench: no benchmark program in $dir" >&2
  exit 1
fi
if [ "${#failed[@]}" -gt 0 ]; then
  echo "bench: ${#failed[@]} of $ran programs failed: ${failed[*]}" >&2
  exit 1
fi
echo "bench: all $ran programs ran to the end"
