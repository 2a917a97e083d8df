#!/bin/sh
# Server opcodes are named, never spelled: a handler or a sender of a server
# packet names its class's kOpcode (or the opcode index's name for a payload
# read raw), so that an opcode is written once, beside its class. This lists
# every place where an opcode byte is spelled by hand in the folders that can
# reach src/packet and compares it with the checked-in list of spellings kept
# on purpose (the client's own opcodes, which have no class).
# Usage: opcode-spellings.sh <repo> <allowed list>
#
# Not scanned: src/packet (the classes themselves) and the layers that cannot
# include it, so cannot name a class: platform, core, lib, display, link,
# Adventure/script. A new folder is scanned.
#
# A spelling is the line's text without comments, its spaces squeezed, so that
# moving a line or realigning its comment does not matter.
set -u
repo=$1
allowed=$2
[ -f "$allowed" ] || { echo "no list of allowed spellings: $allowed"; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
grep -v -e '^#' -e '^$' "$allowed" | LC_ALL=C sort >"$work/allowed"

cd "$repo" || exit 2
# shellcheck disable=SC2016 # the awk program is quoted whole
find src \( -path src/packet -o -path src/platform -o -path src/core -o -path src/lib -o -path src/display \
  -o -path src/link -o -path src/Adventure/script \) -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print0 |
  LC_ALL=C sort -z | xargs -0 awk -v q="'" '
  FNR == 1 { inComment = 0; keySwitch = 0 }
  {
    line = $0
    # Comments and literals hold no code.
    if (inComment) {
      if (index(line, "*/") == 0) next
      line = substr(line, index(line, "*/") + 2)
      inComment = 0
    }
    gsub(/\/\*([^*]|\*+[^*\/])*\*+\//, " ", line)
    gsub(q "([^" q "\\\\]|\\\\.)" q, q q, line)
    gsub(/"([^"\\]|\\.)*"/, "\"\"", line)
    sub(/\/\/.*/, "", line)
    if (match(line, /\/\*/)) { line = substr(line, 1, RSTART - 1); inComment = 1 }
    if (line !~ /0[xX]/) {
      if (line ~ /switch *\(/) keySwitch = (tolower(line) ~ /key/)
      next
    }
    if (line ~ /switch *\(/) keySwitch = (tolower(line) ~ /key/)

    # An opcode is one byte; a wider literal (a sentinel) is none.
    lit = "0[xX]0*[0-9A-Fa-f][0-9A-Fa-f]?"
    hex = lit "([^0-9A-Za-z_]|$)"
    hit = 0
    # A constant, a variable or a member named after an opcode, given a byte.
    if (line ~ ("[A-Za-z0-9_]*[Oo][Pp][Cc][Oo][Dd][Ee][A-Za-z0-9_]* *[=({] *" hex)) hit = 1
    # The opcode written into a packet: by its writer, its sender, its first byte.
    if (line ~ ("PutU8\\( *" hex)) hit = 1
    if (line ~ ("Send[A-Za-z]*\\( *" hex) && line !~ ("Send(Byte|Bytes|Text)\\( *" hex)) hit = 1
    if (line ~ ("\\[0\\] *[!=]?= *" hex)) hit = 1
    # A packet written as bytes, opcode first; a constant table of bytes
    # (colours, codes) declared on the line is no packet.
    if (line ~ ("\\{ *" hex) && line !~ /(^|[^A-Za-z0-9_])k[A-Z][A-Za-z0-9_]* *(\[[^]]*\])? *=? *\{/) hit = 1
    # The opcode compared: as the packet gives it, as read first, as held.
    if (line ~ ("(GetOpcode\\(\\)|[Oo]pcode[A-Za-z0-9_]*|ReadU8\\(\\)) *[!=]= *" hex)) hit = 1
    if (line ~ ("(^|[^0-9A-Za-z_])" lit " *[!=]= *[A-Za-z0-9_.>-]*([Oo]pcode|ReadU8\\(\\))")) hit = 1
    # A handler switching on the opcode; a switch on a key code is no handler.
    if (line ~ ("case +" hex) && !keySwitch) hit = 1
    if (!hit) next

    text = line
    gsub(/[ \t]+/, " ", text)
    sub(/^ /, "", text)
    sub(/ $/, "", text)
    printf "%s: %s\t%s:%d\n", FILENAME, text, FILENAME, FNR
  }' >"$work/found"

cut -f1 "$work/found" | LC_ALL=C sort >"$work/spellings"
LC_ALL=C comm -23 "$work/spellings" "$work/allowed" | uniq >"$work/new"
LC_ALL=C comm -13 "$work/spellings" "$work/allowed" >"$work/stale"

status=0
if [ -s "$work/new" ]; then
  status=1
  echo "An opcode byte is spelled by hand:"
  while IFS= read -r spelling; do
    awk -F '\t' -v s="$spelling" '$1 == s { print "  " $2 ": " substr(s, index(s, ": ") + 2) }' "$work/found"
  done <"$work/new"
  echo "For a server opcode, name its packet class's kOpcode (e.g. SBlockInput::kOpcode, src/packet),"
  echo "or its ServerOp:: name (packet/Opcodes.h) for a payload read raw."
  echo "For the client's own opcode, which has no class, add the line as printed here to $allowed:"
  sed 's/^/  /' "$work/new"
fi
if [ -s "$work/stale" ]; then
  status=1
  echo "Listed in $allowed but no longer in the sources (remove the line):"
  sed 's/^/  /' "$work/stale"
fi
[ $status -eq 0 ] && echo "$(wc -l <"$work/spellings") opcode spellings, each listed in $allowed"
exit $status
