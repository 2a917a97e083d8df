#!/bin/sh
# Round trip of the archive tool: pack a folder in both layouts, list it,
# extract it, compare; compress and expand a file; refuse a broken archive.
set -eu
tool=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

mkdir -p "$tmp/in/subfolder"
printf 'hello' > "$tmp/in/Skill.tbl"
: > "$tmp/in/empty"
head -c 5000 /dev/urandom > "$tmp/in/big.bin"
printf 'x' > "$tmp/in/subfolder/ignored"

for layout in plain scrambled; do
  flag=""
  [ "$layout" = scrambled ] && flag=--scrambled
  "$tool" pack "$tmp/in" "$tmp/$layout.dat" $flag > /dev/null
  "$tool" list "$tmp/$layout.dat" > "$tmp/$layout.list"
  grep -q '^         5  Skill.tbl$' "$tmp/$layout.list"
  grep -q '^      5000  big.bin$' "$tmp/$layout.list"
  grep -q '^3 entries' "$tmp/$layout.list"
  "$tool" extract "$tmp/$layout.dat" "$tmp/out-$layout"
  for f in Skill.tbl empty big.bin; do cmp "$tmp/in/$f" "$tmp/out-$layout/$f"; done
  "$tool" extract "$tmp/$layout.dat" "$tmp/one-$layout" SKILL.TBL
  cmp "$tmp/in/Skill.tbl" "$tmp/one-$layout/SKILL.TBL"
done

"$tool" compress "$tmp/in/big.bin" "$tmp/big.cmp"
"$tool" expand "$tmp/big.cmp" "$tmp/big.out"
cmp "$tmp/in/big.bin" "$tmp/big.out"

head -c 100 "$tmp/plain.dat" > "$tmp/broken.dat"
if "$tool" list "$tmp/broken.dat" > /dev/null 2>&1; then
  echo "a broken archive was listed" >&2
  exit 1
fi
mkdir "$tmp/bad" && : > "$tmp/bad/thirteen_char"
if "$tool" pack "$tmp/bad" "$tmp/bad.dat" > /dev/null 2>&1; then
  echo "a 13-byte name was packed" >&2
  exit 1
fi
echo ok
