#!/bin/sh
# The pane gallery runs headless on the sample data set for a few hundred
# passes and ends with status 0.
set -eu
gallery=$1
builder=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$builder" "$data" >/dev/null
"$gallery" "$data" --headless --passes 300 --shot
test -f "$data/daz001.bmp"
echo "1 passed, 0 failed"
