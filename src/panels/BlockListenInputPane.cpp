// The block list's action line and its two name lines.
#include "panels/BlockListenInputPane.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/Error.h"
#include "core/Event.h"
#include "core/KeyboardMan.h"
#include "core/Language.h"
#include "packet/Opcodes.h"
#include "panels/GameScreenPanes.h"
#include "panels/PanelSupport.h"

// Runs the block list's three input lines on the bottom bar. BlockListenInputPane records itself
// in a single static slot, so at most one action line is open at a time. It reads a single key:
// Shift+? asks the server for the list, and "a" or "d" attaches an add or remove name line in the
// same frame through BlockAttach. A name line sends its text through block_list::SendName.
const ClassInfo BlockListenInputPane::classInfo(nullptr, &CharInputPane::classInfo);
const ClassInfo AddToBlockListenInputPane::classInfo(nullptr, &LineInputPane::classInfo);
const ClassInfo DeleteFromBlockListenInputPane::classInfo(nullptr, &LineInputPane::classInfo);

namespace {

constexpr int32_t kBlockLineTextCap = 255;

// A function-local static keeps the slot; Instance, Open and the action line's constructor and
// destructor are its only users.
BlockListenInputPane*& BlockActionLine() {
  static BlockListenInputPane* line = nullptr;
  return line;
}

const char* BlockPrompt(int number) {
  // Falls back to an empty prompt when the message table has no text for the number.
  const char* text = Language::GetMessage(number);
  return text ? text : "";
}

// The line on the bottom bar, registered and recorded with the game screen;
// false (and the line gone) when it could not be.
bool BlockAttach(LineInputPane* line) {
  Pane* parent = panels::FloatingParent();
  // After a fatal error, or with no parent to hang on, the new line is thrown away at once.
  if (GetFatalError() != 0 || !parent) {
    panels::ThrowAway(line);
    return false;
  }
  line->Attach(BlockListenInputPane::kLineFrame, nullptr, parent);
  line->RegisterInput(nullptr, parent);
  // A failed registration is undone in reverse order (unregister, detach, throw away).
  if (GetFatalError() != 0) {
    line->UnregisterInput();
    line->Detach();
    panels::ThrowAway(line);
    return false;
  }
  // While the game screen stands, its teardown (a quit) closes the line.
  if (!game_screen::Recorded().empty()) game_screen::Record(line);
  return true;
}

std::string BlockLineText(LineInputPane& line) {
  char buffer[kBlockLineTextCap + 1] = {};
  const int32_t n = line.GetText(buffer, kBlockLineTextCap);
  // The buffer has one more byte than GetText may fill, and the length is clamped to the range 0
  // to 255. For example, n = -1 gives an empty string and n = 300 gives 255 bytes.
  return std::string(buffer, static_cast<size_t>(n > 0 ? std::min(n, kBlockLineTextCap) : 0));
}

void BlockNativeInput() {
  // Calls SetHangulMode(1) on the keyboard manager when one exists, so a name line opens in that
  // mode.
  if (KeyboardMan* keyboard = KeyboardMan::Instance()) keyboard->SetHangulMode(1);
}

}  // namespace

namespace block_list {

void SendName(uint8_t action, const char* name) {
  const std::string cut = panels::CutText(name, BlockListenInputPane::kNameCap);
  // Action 2 with the name "abc" gives the bytes {ClientOp::BlockList, 2, 3, 'a', 'b', 'c'}. The
  // length byte is the size after cutting, so it is at most 15.
  std::vector<uint8_t> packet{ClientOp::BlockList, action, static_cast<uint8_t>(cut.size())};
  packet.insert(packet.end(), cut.begin(), cut.end());
  panels::SendPacket(packet.data(), static_cast<int32_t>(packet.size()));
}

}  // namespace block_list

// ---------------------------------------------------------------- the action line

BlockListenInputPane::BlockListenInputPane()
    : CharInputPane(kLineWidth, kLineHeight, kTextColour, 0, BlockPrompt(kActionPrompt)) {
  // Claims the single slot; Open refuses a second line while this one stands.
  BlockActionLine() = this;
}

BlockListenInputPane::~BlockListenInputPane() {
  // Clears the slot only if it still points here, so another line's entry is never wiped.
  if (BlockActionLine() == this) BlockActionLine() = nullptr;
}

BlockListenInputPane* BlockListenInputPane::Instance() { return BlockActionLine(); }

bool BlockListenInputPane::Open() {
  if (BlockActionLine()) return false;
  return BlockAttach(new BlockListenInputPane);
}

bool BlockListenInputPane::OnKeyEvent(Event& event) {
  // Returning true keeps CharInputPane from ever seeing the key, so the action line stays open.
  if (event.kind == kKeyDown && event.keyCode == '?' && event.modifiers == kModShift) {
    const uint8_t request[2] = {ClientOp::BlockList, kShowList};
    panels::SendPacket(request, 2);
    return true;
  }
  return CharInputPane::OnKeyEvent(event);
}

void BlockListenInputPane::Submit() {
  const std::string typed = BlockLineText(*this);
  // Only a single typed character acts; empty or longer text is ignored.
  if (typed.size() != 1) return;
  // The next line opens before this one closes, at the same place.
  if (typed[0] == 'a' || typed[0] == 'A')
    BlockAttach(new AddToBlockListenInputPane);
  else if (typed[0] == 'd' || typed[0] == 'D')
    BlockAttach(new DeleteFromBlockListenInputPane);
}

// ---------------------------------------------------------------- the name lines

AddToBlockListenInputPane::AddToBlockListenInputPane()
    : LineInputPane(BlockListenInputPane::kLineWidth, BlockListenInputPane::kLineHeight,
                    BlockListenInputPane::kTextColour, 0, BlockPrompt(BlockListenInputPane::kAddPrompt)) {
  BlockNativeInput();
}

void AddToBlockListenInputPane::Submit() {
  const std::string name = BlockLineText(*this);
  if (!name.empty()) block_list::SendName(BlockListenInputPane::kAddName, name.c_str());
}

DeleteFromBlockListenInputPane::DeleteFromBlockListenInputPane()
    : LineInputPane(BlockListenInputPane::kLineWidth, BlockListenInputPane::kLineHeight,
                    BlockListenInputPane::kTextColour, 0, BlockPrompt(BlockListenInputPane::kRemovePrompt)) {
  BlockNativeInput();
}

void DeleteFromBlockListenInputPane::Submit() {
  const std::string name = BlockLineText(*this);
  if (!name.empty()) block_list::SendName(BlockListenInputPane::kRemoveName, name.c_str());
}
