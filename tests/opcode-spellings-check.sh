#!/bin/sh
# The opcode spelling check catches each way of spelling an opcode by hand in
# a scratch source tree, and passes names, comments, byte tables, key codes,
# the folders below the packets and the listed spellings.
# Usage: opcode-spellings-check.sh <repo>
set -u
repo=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
passed=0

# case <name> <expect: pass|fail> <text the output must hold> <allowed list> <file=code...>
# (the code and the list take \n escapes)
run_case() {
  name=$1 expect=$2 text=$3 list=$4
  shift 4
  rm -rf "$work/src"
  for spec in "$@"; do
    file=${spec%%=*}
    mkdir -p "$work/src/$(dirname "$file")"
    printf '// scratch\n%b\n' "${spec#*=}" >>"$work/src/$file"
  done
  printf '# scratch\n%b\n' "$list" >"$work/allowed"
  out=$(sh "$repo/tests/opcode-spellings.sh" "$work" "$work/allowed" 2>&1)
  status=$?
  ok=1
  if [ "$expect" = pass ] && [ $status -ne 0 ]; then ok=0; fi
  if [ "$expect" = fail ] && [ $status -ne 1 ]; then ok=0; fi
  if [ -n "$text" ] && ! printf '%s' "$out" | grep -qF -- "$text"; then ok=0; fi
  if [ $ok -eq 1 ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $name (expected $expect, status $status)"
    echo "$out"
  fi
}

run_case "a constant named after an opcode" fail \
  "src/panels/EquipPane.cpp:3: constexpr uint8_t kEquipBlockInputOpcode = 0x51;" "" \
  'panels/EquipPane.cpp=namespace {\nconstexpr uint8_t kEquipBlockInputOpcode = 0x51;\n}'
run_case "a member given its opcode" fail "opcode_(0x51)" "" 'world/W.h=  W() : opcode_(0x51) {}'
run_case "a local variable given its opcode" fail "src/world/W.cpp:2: const uint8_t opcode = 0x0a;" "" \
  'world/W.cpp=const uint8_t opcode = 0x0a;'
run_case "the writer's opcode" fail "src/Adventure/A.cpp:2: out.PutU8(0x2E);" "" 'Adventure/A.cpp=out.PutU8(0x2E);'
run_case "the sender's opcode" fail "SendSlotOnly(0x10, slot);" "" 'Adventure/A.cpp=if (human_) SendSlotOnly(0x10, slot);'
run_case "the first byte written" fail "packet[0] = 0x0A;" "" 'panels/P.cpp=packet[0] = 0x0A;'
run_case "the first byte compared" fail "event.buffer[0] != 0x31" "" \
  'bulletin/B.cpp=if (event.length < 1 || event.buffer[0] != 0x31) return false;'
run_case "a packet written as bytes" fail "const uint8_t packet[2] = {0x51, 1};" "" \
  'panels/P.cpp=const uint8_t packet[2] = {0x51, 1};'
run_case "a packet built in a call" fail "Deliver({0x4C, 1});" "" 'screens/S.cpp=Deliver({0x4C, 1});'
run_case "the packet's opcode compared" fail "packet->GetOpcode() == 0x51" "" \
  'panes/P.cpp=if (packet && packet->GetOpcode() == 0x51) return true;'
run_case "the first byte read compared" fail "in.ReadU8() != 0x34" "" 'panels/P.cpp=if (in.ReadU8() != 0x34) return false;'
run_case "an opcode compared the other way round" fail "0x42 == opcode" "" 'panels/P.cpp=if (0x42 == opcode) Hide();'
run_case "a handler's case" fail "src/dialogs/D.cpp:3: case 0x51:" "" \
  'dialogs/D.cpp=switch (packet->GetOpcode()) {\n  case 0x51:\n    return true;\n}'
run_case "a case after a key switch, in the next file" fail "src/dialogs/E.cpp:2: case 0x39:" "" \
  'dialogs/D.cpp=switch (event.keyCode) {\n  case 0x80: return true;\n}' 'dialogs/E.cpp=  case 0x39:'
run_case "a spelling in a new folder" fail "src/newthing/N.cpp:2: out.PutU8(0x07);" "" 'newthing/N.cpp=out.PutU8(0x07);'
run_case "code after a quote character" fail "out.PutU8(0x07);" "" \
  'world/W.cpp=if (c == '"'\"'"') out.PutU8(0x07); const char* s = "x";'
run_case "the message says what to do" fail "name its packet class's kOpcode" "" 'world/W.cpp=out.PutU8(0x07);'

run_case "names, not bytes" pass "0 opcode spellings" "" \
  'Adventure/A.cpp=out.PutU8(SFieldMap::kOpcode);\nSendSlotOnly(SRemoveSkill::kOpcode, slot);' \
  'panels/P.cpp=const uint8_t packet[2] = {SBlockInput::kOpcode, SBlockInput::kRelease};\ncase SSelfLook::kOpcode:' \
  'screens/S.cpp=if (event.buffer[0] == ServerOp::LoginReply) return true;\nconst uint8_t quit[2] = {SQuit::kOpcode, 0x01};'
run_case "comments and texts" pass "0 opcode spellings" "" \
  'world/W.h=  // Client packet 0x43 for a figure: {0x43, 1, u32 object id}.\nint a; /* PutU8(0x07) */ int b;' \
  'panes/P.cpp=/* the reply:\n   {0x0E, mode 0, u8 length, text}\n*/\nconst char* s = "out.PutU8(0x07); \\" case 0x51:";' \
  'panes/Q.cpp=const char* url = "http://x/0x51";'
run_case "byte tables, key codes, sentinels and raw bytes" pass "0 opcode spellings" "" \
  'panels/P.h=  static constexpr uint8_t kLevelColours[6] = {0x58, 0x89, 0x45, 0x97, 0x28, 0xFF};' \
  'panels/Q.cpp=} kParcelStatusParts[] = {{0x20, 32}, {0x10, 8}};' \
  'panes/L.cpp=switch (event.keyCode) {\n  case 0x80:\n  case 0x81: return true;\n}' \
  'panels/D.cpp=uint32_t opcode = 0x100;' 'screens/T.cpp=link->SendByte(0x00);\nint n = 0x51;'
run_case "the packets and the layers below them" pass "0 opcode spellings" "" \
  'packet/SBlockInput.h=  static constexpr uint8_t kOpcode = 0x51;' 'link/L.cpp=PacketPutU8(0x2D, packet);' \
  'core/C.cpp=out[0] = 0xA4;' 'display/M.cpp=if (e.data[0] == 0x2F) return;' \
  'platform/P.cpp=out.PutU8(0x07);' 'lib/table/T.cpp=out.PutU8(0x07);' 'Adventure/script/S.cpp=out.PutU8(0x07);'
run_case "listed spellings, moved and realigned" pass "3 opcode spellings" \
  'src/world/UserPane.h: static constexpr uint8_t kWalkOpcode = 0x06;\nsrc/Adventure/T.cpp: {0x05, &LocalServer::OnStartRequest, 1},\nsrc/Adventure/T.cpp: {0x06, &LocalServer::OnWalk, 2},' \
  'world/UserPane.h=\n\n  static  constexpr uint8_t kWalkOpcode = 0x06;  // the step' \
  'Adventure/T.cpp=    {0x05, &LocalServer::OnStartRequest, 1},\n    {0x06, &LocalServer::OnWalk, 2},              // i8 direction'
run_case "a listed spelling written twice" fail "src/world/W.h:3: kWalkOpcode = 0x06;" \
  'src/world/W.h: kWalkOpcode = 0x06;' 'world/W.h=kWalkOpcode = 0x06;\nkWalkOpcode = 0x06;'
run_case "a listed spelling in another file" fail "src/world/V.h:2: kWalkOpcode = 0x06;" \
  'src/world/W.h: kWalkOpcode = 0x06;' 'world/W.h=kWalkOpcode = 0x06;' 'world/V.h=kWalkOpcode = 0x06;'
run_case "a listed spelling gone" fail "no longer in the sources" \
  'src/world/W.h: kWalkOpcode = 0x06;\nsrc/world/W.h: kTurnOpcode = 0x11;' 'world/W.h=kWalkOpcode = 0x06;'

echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
