#!/bin/sh
# The program started in a window of a virtual X server at 8-bit colour, a
# screen it cannot draw on: start-up ends with an error that says so in
# words (the screen must be set to 16-bit colour or more), not only with the
# display's code. Unattended (an input script), so the error goes to the
# error stream instead of a box. Skipped (status 77) where no virtual X
# server is installed.
set -u
harrowen=$1
builder=$2
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run is not installed: skipped"
  exit 77
fi
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
"$builder" "$work/data" >/dev/null || exit 1
printf 'wait 10\n' >"$work/steps.txt"
cd "$work" || exit 1
SDL_AUDIODRIVER=dummy HARROWEN_WINDOWED=1 HARROWEN_DATA="$work/data" HARROWEN_INPUT="$work/steps.txt" \
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  timeout 120 xvfb-run -a -s "-screen 0 800x600x8" "$harrowen" >"$work/out" 2>"$work/err"
status=$?
cat "$work/err"
[ "$status" -ne 124 ] || { echo "the program did not end on a screen it cannot draw on"; exit 1; }
grep -q "Create DD: .*the game needs the screen set to 16-bit colour or more" "$work/err" || {
  echo "the error does not say that the screen must show 16-bit colour"
  exit 1
}
echo "1 passed, 0 failed"
