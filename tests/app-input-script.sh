#!/bin/sh
# The program replays an input script from HARROWEN_INPUT: a short play
# reaches the menu and writes its screenshot beside the folder it was started
# in, also with the data folder and the script named relative to that
# folder (the program enters its data folder at start and again when it
# opens its window); a script with a faulty line is refused with the line's number before
# anything starts; a pane that never comes ends the run with status 1, the
# step's name and the panes that were on the screen.
set -eu
harrowen=$1
builder=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$builder" "$work/data" >/dev/null
export HARROWEN_HEADLESS=1 HARROWEN_DATA="$work/data"
cd "$work"
cat >play.txt <<'PLAY'
# the menu and its announcement
step menu
wait for AgreementDialogPane 3000
wait 10
screenshot shots/menu.bmp
key Enter
wait 10
PLAY
mkdir shots
HARROWEN_INPUT=play.txt "$harrowen"
# 66 header bytes and 640x480 pixels of two bytes.
test "$(stat -c %s shots/menu.bmp)" -eq $((66 + 640 * 480 * 2))
test "$(head -c 2 shots/menu.bmp)" = BM

rm shots/menu.bmp
HARROWEN_DATA=data HARROWEN_INPUT=play.txt "$harrowen"
test "$(stat -c %s shots/menu.bmp)" -eq $((66 + 640 * 480 * 2))

printf 'wait 1\nkey Enter\npress the red button\n' >bad.txt
status=0
HARROWEN_INPUT=bad.txt "$harrowen" 2>err.txt || status=$?
test "$status" -eq 1
grep -q "cannot start: the input script $work/bad.txt, line 3: unknown line 'press the red button'" err.txt

printf 'step never\nwait for NoSuchPane 40\n' >never.txt
status=0
HARROWEN_INPUT=never.txt "$harrowen" 2>err.txt || status=$?
test "$status" -eq 1
grep -q "step never, line 2: no NoSuchPane on the screen after 40 passes" err.txt
grep -q "^ScreenPane {0,0,480,640} shown" err.txt
echo "1 passed, 0 failed"
