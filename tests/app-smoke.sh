#!/bin/sh
# The program starts on the sample data set without a window, runs a number
# of main-loop passes and ends with status 0, having swept the temporaries a
# killed run left; a second copy started while the first runs exits at once
# with status 0 and says nothing; a missing data folder ends it with status
# 1. Where no single-instance lock can be made (a folder in its place) the
# program runs, says so, and leaves the temporaries alone.
set -eu
harrowen=$1
builder=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$builder" "$data"
export HARROWEN_HEADLESS=1 HARROWEN_DATA="$data"
printf left >"$data/Adv.cfg.0badf00d.tmp"
HARROWEN_PASSES=50 "$harrowen"
test ! -e "$data/Adv.cfg.0badf00d.tmp"
# A data folder that does not exist ends the program with status 1 and a
# message, before it leaves a lock file anywhere.
start=$(mktemp -d)
trap 'rm -rf "$data" "$start"' EXIT
status=0
(cd "$start" && HARROWEN_DATA="$data/missing" HARROWEN_PASSES=5 "$harrowen" 2>"$start/err") || status=$?
test "$status" -eq 1
grep -q "cannot start: the data folder $data/missing does not exist" "$start/err"
test -z "$(find "$start" -name '*.lock')"
test ! -e "$data/missing"
HARROWEN_PASSES=100000000 "$harrowen" &
first=$!
# Wait until the first copy holds its single-instance lock: a loaded machine
# may take a while to start a sanitizer build. The probe only reads
# /proc/locks: taking the lock to test it could make the first copy believe
# another one runs.
lock="$data/Velko.DAZ.SingleInstance.lock"
held() {
  [ -e "$lock" ] || return 1
  inode=$(stat -c %i "$lock")
  grep -q ":$inode " /proc/locks
}
tries=0
until held; do
  kill -0 $first
  tries=$((tries + 1))
  [ $tries -lt 600 ] || { echo "the first copy never took its lock"; exit 1; }
  sleep 0.1
done
# The second copy must leave at once; were it to run, the timeout would fail it.
HARROWEN_PASSES=100000000 timeout 20 "$harrowen" 2>"$start/second"
test ! -s "$start/second"
kill $first
wait $first || true
rm "$lock"
mkdir "$lock"
printf left >"$data/Adv.cfg.0badf00d.tmp"
HARROWEN_PASSES=50 "$harrowen" 2>"$start/unguarded"
test -e "$data/Adv.cfg.0badf00d.tmp"
grep -q "single-instance lock .* cannot be made" "$start/unguarded"
echo "1 passed, 0 failed"
