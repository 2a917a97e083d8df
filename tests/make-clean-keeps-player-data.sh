#!/bin/sh
# `make clean` removes the build trees and leaves the player's folder,
# build/data, byte for byte as he played it. The Makefile runs in a scratch
# copy of the tree, over fake build trees and a played folder.
# Usage: make-clean-keeps-player-data.sh SOURCE_DIR
set -eu
src=$1
fail() { echo "make-clean-keeps-player-data: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$src/Makefile" "$work/Makefile"
cd "$work"

trees="build/release build/asan build/tsan build/plain build/fuzz build/screens"
for tree in $trees; do
  mkdir -p "$tree/tests" && printf 'object\n' >"$tree/tests/a.o" && printf 'ninja\n' >"$tree/build.ninja"
done
mkdir -p build/screens/play build/screens/data/adventure && printf 'BM' >build/screens/play/menu.bmp

# What a played folder holds: the builder's data, the settings, the books
# and lists, the save, the portrait and profile, an album under the hero's
# name (in UTF-8 and as an older build wrote it, in code-page bytes), the
# screenshots, and an empty folder of his own.
data=build/data
mkdir -p "$data/adventure/script" "$data/music" "$data/$(printf '\355\231\215\352\270\270\353\217\231')" \
  "$data/$(printf '\310\253\261\346\265\277')" "$data/kept-empty"
printf 'archive\n' >"$data/Qorvin.dat"
printf 'settings\n' >"$data/Adv.cfg"
for f in save.dat adv.mvi SpellBook.cfg SkillBook.cfg Macro.cfg Friendlist.cfg Familylist.cfg portrait.epf profile.txt; do
  printf '%s of the player\n' "$f" >"$data/adventure/$f"
done
printf 'album\n' >"$data/$(printf '\355\231\215\352\270\270\353\217\231')/album.dat"
printf 'old album\n' >"$data/$(printf '\310\253\261\346\265\277')/album.dat"
printf 'BM shot\n' >"$data/daz001.bmp"
chmod 600 "$data/adventure/save.dat"

listing() { (cd "$data" && find . -printf '%y %m %s %p\n' | sort && find . -type f -print0 | sort -z | xargs -0 sha256sum); }
listing >"$work/before"
make -s --no-print-directory clean >"$work/log" 2>&1 || { cat "$work/log" >&2; fail "make clean failed"; }
[ -d "$data" ] || fail "make clean removed the player's folder $data"
listing >"$work/after"
diff "$work/before" "$work/after" >&2 || fail "make clean changed the player's folder"
for tree in $trees; do
  [ ! -e "$tree" ] || fail "make clean left the build tree $tree"
done
echo "1 passed, 0 failed"
