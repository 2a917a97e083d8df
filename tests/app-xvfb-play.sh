#!/bin/sh
# The play-through's input script replayed by the program with the SDL back
# end in a window of a virtual X server, so that a person can look at the
# screenshots it writes into the build folder's test-output/xvfb (the game
# screen after the start in play-through-game-screen.bmp). Skipped
# (status 77) where no virtual X server is installed.
set -eu
harrowen=$1
builder=$2
script=$3
out=$4
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run is not installed: skipped"
  exit 77
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$builder" "$data" >/dev/null
mkdir -p "$out"
cd "$out"
rm -f ./*.bmp
# The X and message bus libraries keep blocks for the life of the process,
# reached only through frames the sanitizer cannot name: the leak check is
# the headless play-through's, which runs the same program without them.
SDL_AUDIODRIVER=dummy HARROWEN_WINDOWED=1 HARROWEN_DATA="$data" HARROWEN_INPUT="$script" \
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  timeout 900 xvfb-run -a -s "-screen 0 800x600x24" "$harrowen"
for shot in ./*.bmp; do
  test -s "$shot"
done
# The game screen as the start left it, for a person to look at.
test -s ./play-through-game-screen.bmp
ls ./*.bmp
echo "1 passed, 0 failed"
