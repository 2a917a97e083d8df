#!/bin/sh
# The name table tool takes one output path and no options: --help prints the
# usage and writes nothing, an unknown option fails and writes nothing, and a
# path still gets the table.
set -eu
tool=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"

"$tool" --help | grep -q '^usage: make-hangul-table'
if "$tool" --verbose 2> err; then echo "an unknown option was taken"; exit 1; fi
grep -q 'unknown option --verbose' err
rm err
if [ -n "$(ls -A)" ]; then echo "an option left a file: $(ls -A)"; exit 1; fi

"$tool" table.cpp
grep -q 'kAcceptedBits' table.cpp
