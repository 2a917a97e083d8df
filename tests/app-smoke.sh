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
HARROWEN_PASSES=400 "$harrowen" &
first=$!
sleep 0.5
HARROWEN_PASSES=1000000 timeout 10 "$harrowen"
wait $first
echo "1 passed, 0 failed"
