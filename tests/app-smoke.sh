#!/bin/sh
# The program starts on the sample data set without a window, runs a number
# of main-loop passes and ends with status 0; a second copy started while the
# first runs exits at once with status 0.
set -eu
harrowen=$1
builder=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$builder" "$data"
export HARROWEN_HEADLESS=1 HARROWEN_DATA="$data"
HARROWEN_PASSES=50 "$harrowen"
HARROWEN_PASSES=100000000 "$harrowen" &
first=$!
sleep 1
kill -0 $first
# The second copy must leave at once; were it to run, the timeout would fail it.
HARROWEN_PASSES=100000000 timeout 20 "$harrowen"
kill $first
wait $first || true
echo "1 passed, 0 failed"
