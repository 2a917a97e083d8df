#!/bin/sh
# The pane gallery runs headless on the sample data set for a few hundred
# passes and ends with status 0; its script scrolled the list (wheel, keys,
# the bar's track), dropped the square once on each target, typed into the
# text fields (the number line's filter refused the 'a' of "12a3"), composed
# a syllable in place, copied "line" from the editor and pasted it into the
# password field, showed the candidate list, answered both alerts, switched
# to the second tab and typed 35 into the quantity dialog; then each of the
# seven message dialog kinds answered with a reply sent, and the character
# menu's click sent; last the territory map from the recorded packet sent
# the home territory's travel request on a click and closed, and in view
# mode closed on "t"; then the story dialog scrolled to its end over its
# faded picture and closed on a click, the background story revealed its
# first page, turned it on a click and left on Escape, and the credits
# scrolled and left on Escape; last the container window of five cells
# showed its three recorded items with a dragged item's highlight beside
# the parcel and mail notice, and closed; and the wait clock of eight
# frames turned for half a second with the pointer hidden, and stopped;
# then the user count window slid in from its recorded packet on the group
# category and hid again, and the online users list showed three columns
# of four rows;
# last the writable letter answered with client 0x23 (its id 1 and length
# 0x45), the centred sign closed sending nothing, and the paper map of
# picture 0 showed and hid on a key;
# and a whole trade from recorded packets sent the offer, the count, the
# amount and the confirmation, and closed on both confirmations;
# the hired-merchant shop from recorded packets sent its opening, the
# dropped sword, the withdrawal of 500, the arrows' price of 4 and the
# dismissal; and the manufacture window on page 2 of 3 asked for page 0,
# made the shield with the gem of slot 5, asked for page 3 and closed on
# Escape, giving the input level back; and the web board dialog from a
# recorded board packet, with no browser to embed, showed its connecting text and close button, opened its start page
# in the user's browser (recorded) and closed on Escape;
# and the face menu walked its figure two steps (drawn) and answered with the
# hair stepped up, and the four spell and skill menus from their golden packets
# each answered for their last row (by name, or by slot);
# and the information window's world halves showed their three places, the
# first one's town card closed on Escape, the field maps paged 1, 2 and 0,
# and the album's picture dragged onto slot 5 moved after its question and
# another dragged out of the grid was deleted after its;
# and the information window's spell and skill pages showed all three icon
# looks, a property dialog with two unmet lines, reused and closed, and the
# monk's third sub-tab in three groups;
# and the sanction tool over the fixture article list listed four authors
# and, on OK, cast the board ban and the bind on the fifth-warning author
# and the board ban on the new one;
# and the record-of-deeds page showed the sample deeds and portrait and
# handed an edited profile on, and the help page chose a key on its
# keyboard tab and an area on its interface-guide tab;
# the look window showed the smith's figure in its well;
# and a second trade's item choice listed the three inventory items and
# offered the chosen one; the stand-alone deeds window showed the sample
# deeds and hid on Close; the start map's town picture closed on Escape;
# and the information window's event page showed its first group's three events
# done, available and not available, and its third sub-tab on a click; the
# monster book stepped to its second group and scrolled a step.
# Every static text that stood on the screen meanwhile, measured by its own
# editor after each pass (and in each message dialog before its answer),
# showed all its rows whole in its field.
set -eu
gallery=$1
builder=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$builder" "$data" >/dev/null
# Without --passes the headless run ends by itself (after 300 passes).
out=$("$gallery" "$data" --headless --shot)
echo "$out"
test -f "$data/daz001.bmp"
echo "$out" | grep -q "list at row 15, row 8 selected; drops 1 and 1"
echo "$out" | grep -aq 'in 4 lines; password of 7 bytes; number 123; arguments "1, 2"'
echo "$out" | grep -aq "editor.$(printf '\r\307\321')Next line\""
echo "$out" | grep -q 'clipboard "line"; candidate list shown 2 time(s), shown now'
echo "$out" | grep -q "alerts answered 1 first, 1 second; tab 1; quantity 35"
echo "$out" | grep -q "message dialogs opened 7, answered 7; popup menu open, click sent"
echo "$out" | grep -q "territory map: travel sent 3F 01 0A 02 0A 03 0A 04 0A, closed; view closed by t"
echo "$out" | grep -q "story screens: dialog finished at fade 42, closed; story chapter 1 page of 5 lines ready, next page of 2, left by Escape; credits of 21 lines at line -7, left by Escape"
echo "$out" | grep -q "container: 5 cells, 3 items, cell 3 highlighted; notice parcel mail; closed"
echo "$out" | grep -q "wait clock: 8 frames, frame 2 after 500 ms, pointer shape 3; stopped, pointer shape 0"
echo "$out" | grep -q "users: 9 of 128 listed, 2 in groups shown, 384 wide; list of 3 columns, 4 rows; window hidden"
echo "$out" | grep -q "papers: letter answered 23 01 00 45 44 65 61 72; sign closed, nothing sent; paper map 240x160 shown, hidden by a key"
echo "$out" | grep -q "trade: with Brann, level 1; sent 4A 01 00 01 23 45 07, 4A 02 00 01 23 45 07 14, 4A 03 00 01 23 45 00 00 00 78, 4A 05 00 01 23 45; state 4 before the server's word; closed, alert answered, input level 0"
echo "$out" | grep -q 'shop: "Brann.s wares", 3 of 10 shown, money 1200; sent 54 01 00 A1 B2 C3 05, 54 01 00 A1 B2 C3 00 09 00 00 00 01, 54 01 00 A1 B2 C3 01 00 00 00 00 00 00 01 F4 00 00 00 00, 54 01 00 A1 B2 C3 02 00 00 01 01 00 00 00 04 00 00 00 01, 54 01 00 A1 B2 C3 04; dismissed'
echo "$out" | grep -q 'manufacture: level 1, page 2/3 "Oak shield"; sent 55 21 0C 00 00, 55 21 0C 01 0A 4F 61 6B 20 73 68 69 65 6C 64 05, 55 21 0C 00 02; closed by Escape, input level 0'
echo "$out" | grep -q "web board: 520x320, no browser, text at 179,154, close button shown; opened http://board.harrowen.example/bbs/list; closed by Escape"
echo "$out" | grep -q "npc menus: face at step 2 with a figure, sent 39 00 20 00 00 01 04 01 02; spells offered 3 rows, sent 39 00 20 00 00 01 00 05 04 57 69 6E 64; skills offered 3 rows, sent 39 00 20 00 00 01 00 05 08 53 71 75 69 72 72 65 6C; own spells 3 rows, sent 39 00 20 00 00 01 00 06 03; own skills 2 rows, sent 39 00 20 00 00 01 00 06 02; text question, sent 39 00 00 00 00 00 00 00 02 51 3F 03 61 62 63$"
echo "$out" | grep -q "info maps: east 3 points, town card closed by Escape; west 3 points; field maps 1 2 0; album of 3 pictures, asked to move 5, moved; asked to delete 1, 2 left"
echo "$out" | grep -q 'info spells: spell page 2 icons (looks 1 3), skill page 2 icons (looks 1 2); property of Flame: 8 requirement lines, 2 unmet, reused, closed; third sub-tab 3 groups, group 2 shown'
echo "$out" | LC_ALL=C grep -aq 'sanction: 4 lines; casts \[slot 3 "Brann 10000 [^]]*\] \[slot 6 "Brann 10000 [^]]*\] \[slot 3 "Oskar 1 [^]]*\]$'
echo "$out" | grep -q 'deeds and help: 3 deeds, first-step recorded, portrait shown; Change on, sent 1 profile of 74 bytes; help tab 0, key 4 chosen; guide tab 1, 2 areas, area 1 chosen'
echo "$out" | grep -q "information pages: events 3 in states 012, sub-tab 3 states 112; monsters group 2 of 13, 4 rows, nominal height 75, scrolled to 1"
echo "$out" | grep -q "input level 0; item choice of 3 items sent 4A 01 00 01 23 45 15, closed"
echo "$out" | LC_ALL=C grep -aq 'help and look: look window of "2:[^"]*" with a figure, both closed'
echo "$out" | grep -q "older deeds window of 3 deeds, hidden by Close"
echo "$out" | grep -q "town picture 15 of 570 x 268, closed by Escape"
echo "$out" | grep -q "static texts: [1-9][0-9]* seen, none cut$"
echo "1 passed, 0 failed"
