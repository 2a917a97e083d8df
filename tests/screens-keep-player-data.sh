#!/bin/sh
# `make screens` replays on sample data of its own: the player's folder (the
# one `make run` keeps, named by DATA_DIR and by HARROWEN_DATA in the
# player's shell) is left byte for byte as it was, while the replay's own
# folder gets the game it played. The Makefile's own recipe runs, over the
# test build's program and tools, on the play-through's opening (a hero
# made, the intro seen, the world entered), which writes a save, the
# settings and the list of stories seen.
# Usage: screens-keep-player-data.sh SOURCE_DIR BUILD_DIR
set -eu
src=$1
build=$2
fail() { echo "screens-keep-player-data: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/tools/make-sample-data" "$work/player" >/dev/null
printf 'the player'"'"'s own\n' >"$work/player/daz001.bmp"
sums() { (cd "$1" && find . -type f -print0 | sort -z | xargs -0 sha256sum); }
sums "$work/player" >"$work/before"

# The play-through up to the world's first steps.
sed '/^step blocked west/,$d' "$src/tests/app/play/play-through.txt" >"$work/opening.txt"
grep -q '^step game screen' "$work/opening.txt" || fail "the play-through has no step 'game screen' to end the opening at"

HARROWEN_DATA="$work/player" make -s --no-print-directory -C "$src" -o build-release screens \
  RELEASE_DIR="$build" DATA_DIR="$work/player" SCREENS_DIR="$work/screens" PLAY_SCRIPT="$work/opening.txt" \
  >"$work/log" 2>&1 || { cat "$work/log" >&2; fail "make screens failed"; }

sums "$work/player" >"$work/after"
diff "$work/before" "$work/after" >&2 || fail "make screens changed the player's folder"
[ -s "$work/screens/contact-sheet.png" ] || fail "no contact sheet"
for kept in adventure/save.dat adventure/adv.mvi; do
  find "$work/screens" -ipath "*/$kept" | grep -q . || fail "the replay's own folder has no $kept: it played elsewhere"
done
echo "1 passed, 0 failed"
