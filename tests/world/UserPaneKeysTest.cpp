// The player pane's key table: quick slots and macros, gestures only while
// idle, chat and whisper lines, the chatting mode, the pick-up key, the
// self-look key, the movement keys (never consumed), the function keys, and
// the senders and the record list that go with them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MapPacketVectors.h"
#include "core/ClientPlayerName.h"
#include "core/Event.h"
#include "core/HierList.h"
#include "panes/AlertPane.h"
#include "panes/Screen.h"
#include "support/FakePlayerPanels.h"
#include "support/MapViewFixture.h"
#include "support/formats/PacketWriter.h"
#include "world/MapPane.h"
#include "world/ObjectList.h"
#include "world/ObjectPane.h"
#include "world/UserPane.h"

namespace {

using KeyPackets = std::vector<std::vector<uint8_t>>;
using KeyCalls = std::vector<std::string>;

// The modifier names alias the event's bits. The numeric codes are key codes the pane reads for
// arrows and function keys, with 129 for up and 130 for right.
constexpr uint8_t kKeysAlt = kModAlt, kKeysCtrl = kModCtrl, kKeysShift = kModShift;
constexpr uint8_t kKeysRight = 130, kKeysUp = 129, kKeysF1 = 133, kKeysF9 = 141, kKeysF10 = 142;

// The player "hero" (id 0x99, facing down) on cell (10, 10), with the
// recording panels installed.
class UserKeysStage {
 public:
  static constexpr uint32_t kPlayerId = 0x99;
  UserKeysStage() {
    // The map opens before the pane is created and added, and the pane registers for input before
    // the packets that place the player arrive.
    f.OpenMap();
    user = new UserPane(f.View());
    EXPECT_TRUE(f.View()->GetObjectList()->Add(user));
    user->RegisterInput(nullptr, f.View());
    f.Feed(PacketWriter(0x05).U32(kPlayerId).U8(2).U8(0).U8(0).Bytes());
    f.Feed({0x04, 0, 10, 0, 10});
    f.Feed(mapvec::DrawHuman(kPlayerId, 10, 10, "hero"));
    // After one run the link is cleared, so each test sees only what its keys send; the client
    // name gives the chat prompts their text.
    f.Run(1);
    f.Link().sent.clear();
    SetClientPlayerName("hero");
  }
  ~UserKeysStage() {
    // Both globals are reset so that a factory or name set in one test does not reach the next.
    MapPane::SetItemPaneFactory(nullptr);
    SetClientPlayerName(nullptr);
  }
  bool Key(uint8_t code, uint8_t modifiers = 0) {
    Event e;
    e.kind = kKeyDown;
    e.keyCode = code;
    e.modifiers = modifiers;
    // The return value tells whether the pane consumed the key; the fixture then runs so that
    // anything the key queued is sent before the test checks it.
    const bool taken = user->OnKeyEvent(e);
    f.Run(2, 1);
    return taken;
  }
  MapViewFixture f;
  FakePlayerPanels panels;
  UserPane* user = nullptr;
};

const AlertPane* UserKeysFindAlert(const HierList* list) {
  // Walks the pane tree depth first and returns the first live AlertPane. A dead node is skipped
  // together with its children, because the recursion comes after the liveness check.
  for (int32_t i = 0; list && i < list->GetCount(); ++i) {
    const HierList::Entry* e = list->EntryAt(i);
    const PaneNode* node = Screen::NodeOf(e);
    if (!Screen::IsNodeAlive(node)) continue;
    if (auto* alert = dynamic_cast<const AlertPane*>(node->pane)) return alert;
    if (const AlertPane* inner = UserKeysFindAlert(e->child)) return inner;
  }
  return nullptr;
}

}  // namespace

TEST(UserPaneKeys, TheKeyTableRows) {
  struct Case {
    const char* name;
    uint8_t key;
    uint8_t modifiers;
    bool slotsUsable;
    KeyPackets sent;
    KeyCalls calls;
    bool taken;
  };
  // Bare digits, - and = use quick slots, and fall back to the macro (a chat call) when slots are
  // unusable. Ctrl selects gestures, and Ctrl+Alt gives the Ctrl gesture plus 14: - gives 13 and
  // 24, 1 gives 0 and 14.
  const Case cases[] = {
      {"1: the slot", '1', 0, true, {}, {"slot 1"}, true},
      {"1 on an empty slot: the macro", '1', 0, false, {}, {"slot 1", "chat"}, true},
      {"0: slot 0 (the tenth)", '0', 0, true, {}, {"slot 0"}, true},
      {"Ctrl+1: gesture 0", '1', kKeysCtrl, true, {{0x1D, 0}}, {}, true},
      {"Ctrl+0: gesture 12", '0', kKeysCtrl, true, {{0x1D, 12}}, {}, true},
      {"Ctrl+Alt+1: gesture 14", '1', kKeysCtrl | kKeysAlt, true, {{0x1D, 14}}, {}, true},
      {"Ctrl+Alt+9: gesture 22", '9', kKeysCtrl | kKeysAlt, true, {{0x1D, 22}}, {}, true},
      {"Ctrl+Alt+0: gesture 23", '0', kKeysCtrl | kKeysAlt, true, {{0x1D, 23}}, {}, true},
      {"Alt+3: the macro", '3', kKeysAlt, true, {}, {"chat"}, true},
      {"Shift+1: nothing", '1', kKeysShift, true, {}, {}, true},
      {"-: slot 11", '-', 0, true, {}, {"slot 11"}, true},
      {"Ctrl+-: gesture 13", '-', kKeysCtrl, true, {{0x1D, 13}}, {}, true},
      {"Ctrl+Alt+-: gesture 24", '-', kKeysCtrl | kKeysAlt, true, {{0x1D, 24}}, {}, true},
      {"Shift+-: nothing", '-', kKeysShift, true, {}, {}, true},
      {"=: slot 12", '=', 0, true, {}, {"slot 12"}, true},
      {"Ctrl+=: nothing", '=', kKeysCtrl, true, {}, {}, true},
      {"Tab", 9, 0, true, {}, {}, true},
      {"Enter: chat", 13, 0, true, {}, {"chat"}, true},
      {"': chat", '\'', 0, true, {}, {"chat"}, true},
      {"!: shout", '!', kKeysShift, true, {}, {"chat"}, true},
      {"\": whisper receiver", '"', kKeysShift, true, {}, {"whisper receiver"}, true},
      {"space: attack", ' ', 0, true, {{0x13}}, {}, true},
      {"Ctrl+r: resync", 'r', kKeysCtrl, true, {{0x38}}, {}, true},
      {"r: nothing", 'r', 0, true, {}, {}, true},
      {"`: no equipment window", '`', 0, true, {}, {}, true},
      {"F1: no equipment window", kKeysF1, 0, true, {}, {}, true},
      {"F9: block list", kKeysF9, 0, true, {}, {"block list"}, true},
      {"F10: friends", kKeysF10, 0, true, {}, {"friends"}, true},
      {"h: self look", 'h', 0, true, {}, {"self look"}, true},
      {"Right: a turn, passed on", kKeysRight, 0, true, {{0x11, 1}}, {}, false},
      {"c: a turn up, passed on", 'c', 0, true, {{0x11, 0}}, {}, false},
      {"x: a step down, passed on", 'x', 0, true, {{0x06, 2, 1}}, {}, false},
      {"Ctrl+Up: nothing, passed on", kKeysUp, kKeysCtrl, true, {}, {}, false},
      {"q: not a key of the table", 'q', 0, true, {}, {}, false},
  };
  // Each case builds a fresh stage, so packets and panel calls from earlier rows cannot mix in.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UserKeysStage s;
    s.panels.slotsUsable = c.slotsUsable;
    // Movement keys send their turn or step but report false so the key passes on; Shift+1, Tab
    // and Ctrl+= are taken with no effect.
    EXPECT_EQ(s.Key(c.key, c.modifiers), c.taken);
    EXPECT_EQ(s.f.Link().sent, c.sent);
    EXPECT_EQ(s.panels.calls, c.calls);
  }
}

TEST(UserPaneKeys, ChatLinesMacrosAndTheChattingMode) {
  UserKeysStage s;
  // Enter opens a line of type 255 prompted with the name and ": ", Shift+! opens type 69 with the
  // name and "! ", and a digit with unusable slots opens its macro text.
  s.Key(13);
  s.Key('!', kKeysShift);
  s.panels.slotsUsable = false;
  s.Key('4');
  ASSERT_EQ(s.panels.chatLines.size(), 3u);
  const FakePlayerPanels::ChatLine& speak = s.panels.chatLines[0];
  EXPECT_EQ(speak.chatType, 255);
  EXPECT_EQ(speak.prompt, "hero: ");
  EXPECT_EQ(speak.text, "");
  EXPECT_EQ(speak.frame, (Rect{444, 94, 456, 524}));
  EXPECT_EQ(s.panels.chatLines[1].chatType, 69);
  EXPECT_EQ(s.panels.chatLines[1].prompt, "hero! ");
  EXPECT_EQ(s.panels.chatLines[2].text, "macro 4");
  // OpenChatInput keeps the given type and uses the bare name as its prompt.
  s.user->OpenChatInput(7, "text", nullptr);
  EXPECT_EQ(s.panels.chatLines.back().chatType, 7);
  EXPECT_EQ(s.panels.chatLines.back().prompt, "hero");
  s.user->OpenMacro(10);
  EXPECT_EQ(s.panels.chatLines.size(), 4u) << "only macros 0..9";

  // In chatting mode a letter opens the line and hands it the letter;
  // digits, '!' and '"' keep their own meanings; Ctrl letters do not chat.
  UserKeysStage m;
  m.panels.chattingMode = true;
  EXPECT_TRUE(m.Key('a'));
  ASSERT_EQ(m.panels.chatLines.size(), 1u);
  EXPECT_EQ(m.panels.chatLines[0].keyCode, 'a');
  EXPECT_EQ(m.panels.chatLines[0].chatType, 255);
  m.panels.calls.clear();
  EXPECT_TRUE(m.Key('1'));
  EXPECT_TRUE(m.Key('='));
  EXPECT_TRUE(m.Key('"', kKeysShift));
  EXPECT_EQ(m.panels.calls, (KeyCalls{"slot 1", "slot 12", "whisper receiver"}));
  EXPECT_FALSE(m.Key('a', kKeysCtrl));
  // A double-byte character from the input method opens it too.
  Event hangul;
  hangul.kind = kText;
  hangul.SetText("\xB0\xA1", 2);
  // The line gets the text's first byte as its key code.
  EXPECT_TRUE(m.user->OnKeyEvent(hangul));
  EXPECT_EQ(m.panels.chatLines.back().keyCode, 0xB0);
  // A control byte does not.
  Event control;
  control.kind = kText;
  control.SetText("\x07", 1);
  EXPECT_FALSE(m.user->OnKeyEvent(control));
}

TEST(UserPaneKeys, GesturesOnlyWhileIdleAndTheSelfLookOnce) {
  UserKeysStage s;
  // A step request followed by the fed answer packet leaves the player not idle.
  s.user->RequestStep(2);  // facing down: a walk request
  ASSERT_TRUE(s.f.Feed(PacketWriter(0x0B).U8(2).U16(10).U16(10).U32(0).U8(0).Bytes()));
  ASSERT_NE(s.user->GetActivity(), LivingObjectPane::kIdle);
  s.f.Link().sent.clear();
  EXPECT_TRUE(s.Key('1', kKeysCtrl));
  EXPECT_TRUE(s.Key('-', kKeysCtrl | kKeysAlt));
  // Gesture keys are still consumed while the player moves, but nothing is sent.
  EXPECT_TRUE(s.f.Link().sent.empty());

  UserKeysStage h;
  EXPECT_TRUE(h.Key('h'));
  // The second press finds the self look pending and makes no further panel call.
  EXPECT_TRUE(h.Key('h'));
  EXPECT_EQ(h.panels.calls, (KeyCalls{"self look"}));
  EXPECT_TRUE(h.f.View()->IsSelfLookPending());
  // The self-look answer clears the flag; the key asks again.
  h.f.View()->SetSelfLookPending(false);
  EXPECT_TRUE(h.Key('h'));
  EXPECT_EQ(h.panels.calls.size(), 2u);
}

TEST(UserPaneKeys, KeysWaitForTheOwnFigureAndTheMap) {
  MapViewFixture f;
  f.OpenMap();
  FakePlayerPanels panels;
  auto* user = new UserPane(f.View());
  ASSERT_TRUE(f.View()->GetObjectList()->Add(user));
  user->RegisterInput(nullptr, f.View());
  // Until the player's own figure arrives the view is waiting, and keys are neither consumed nor
  // handed to the panels.
  ASSERT_TRUE(f.View()->IsWaitingForOwnFigure());
  Event e;
  e.kind = kKeyDown;
  e.keyCode = '1';
  EXPECT_FALSE(user->OnKeyEvent(e));
  EXPECT_TRUE(panels.calls.empty());
}

TEST(UserPaneKeys, AnArrowWithCtrlCancelsTheClickedPathWithoutAStep) {
  UserKeysStage s;
  // Walking to (8, 10) from (10, 10) first sends the turn {0x11, 3}, which is direction 3 in
  // KeyToDirection's table.
  s.f.View()->StartWalkTo(Cell{8, 10});
  s.f.Run(2, 1);
  ASSERT_EQ(s.f.Link().sent, (KeyPackets{{0x11, 3}}));
  ASSERT_TRUE(s.f.View()->HasPath());
  s.f.Link().sent.clear();
  Event e;
  e.kind = kKeyDown;
  e.keyCode = kKeysRight;
  e.modifiers = kKeysCtrl;
  // Ctrl+Right is passed on, yet it clears the path and returns the path holder to idle.
  EXPECT_FALSE(s.user->OnKeyEvent(e));
  EXPECT_FALSE(s.f.View()->HasPath());
  EXPECT_EQ(s.f.View()->GetPathHolder().GetState(), ReservedShortCut::kIdle);
  // Neither the path's turn resume nor a step follows.
  s.f.Run(3, 600);
  EXPECT_TRUE(s.f.Link().sent.empty());
}

TEST(UserPaneKeys, PickUpTakesTheOwnCellFirstThenTheOneInFront) {
  // The factory lets DrawObjects create item panes that the pick-up key can find.
  MapPane::SetItemPaneFactory(
      [](uint32_t id, uint32_t x, uint32_t y, uint16_t) { return new ObjectPane(kObjectItem, id, x, y); });
  UserKeysStage s;
  // Nothing around: nothing asked.
  EXPECT_TRUE(s.Key('b'));
  EXPECT_TRUE(s.panels.pickedUp.empty());
  // In front (the player faces down).
  ASSERT_TRUE(s.f.Feed(mapvec::DrawObjects({{10, 11, 0x701, 0x8001}})));
  EXPECT_TRUE(s.Key('b'));
  ASSERT_EQ(s.panels.pickedUp.size(), 1u);
  EXPECT_EQ(s.panels.pickedUp[0], s.f.View()->FindObject(0x701));
  EXPECT_EQ(s.panels.calls.back(), "pick up 1");
  // The own cell comes first; with every slot used the slot is 0.
  ASSERT_TRUE(s.f.Feed(mapvec::DrawObjects({{10, 10, 0x702, 0x8002}})));
  // With every inventory slot marked used, the pick-up reports slot 0 rather than a free slot
  // number.
  std::vector<InventorySlot> full(kInventorySlotCount);
  for (InventorySlot& slot : full) slot.used = 1;
  s.user->SetInventory(full.data());
  EXPECT_TRUE(s.Key('b'));
  EXPECT_EQ(s.panels.pickedUp.back(), s.f.View()->FindObject(0x702));
  EXPECT_EQ(s.panels.calls.back(), "pick up 0");
  // A cell without an item gives no item, and so does a negative column.
  EXPECT_EQ(s.f.View()->FindItemAt(10, 12), nullptr);
  EXPECT_EQ(s.f.View()->FindItemAt(-1, 12), nullptr);
}

TEST(UserPaneKeys, TheEquipmentWindowsKeys) {
  UserKeysStage s;
  s.panels.equipmentWindow = true;
  EXPECT_TRUE(s.Key('`'));
  s.panels.informationWindow = true;
  // With both windows present, ` asks for the take-off and F1 for the information window.
  EXPECT_TRUE(s.Key(kKeysF1));
  EXPECT_EQ(s.panels.calls, (KeyCalls{"take off", "information"}));
  // Without an information window the map view shows an alert.
  s.panels.informationWindow = false;
  EXPECT_TRUE(s.Key(kKeysF1));
  // The alert is searched for in the screen tree, and it must be owned by the view.
  const AlertPane* alert = UserKeysFindAlert(s.f.Harness().Tree());
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->Text(), "일기장 기능은 온라인에서만 사용가능합니다.");
  EXPECT_EQ(alert->Owner(), s.f.View());
}

TEST(UserPaneSenders, GestureEmoticonClickValueAndKeyDirections) {
  UserKeysStage s;
  s.user->SendGesture(5);
  s.user->SendEmoticon(7);
  EXPECT_EQ(s.user->GetEmoticon(), 7);
  // Emoticon 7 is kept as given, while 8 is both sent and stored as 0.
  s.user->SendEmoticon(8);
  EXPECT_EQ(s.user->GetEmoticon(), 0);
  UserPane::SendClickValue(0x1234);
  EXPECT_EQ(s.f.Link().sent,
            (KeyPackets{{0x1D, 5}, {0x79, 7}, {0x79, 0}, {0x43, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0x12, 0x34, 0, 0}}));
  struct Case {
    uint8_t key;
    int8_t direction;
  };
  // c, v, x and z give 0 to 3, and so do the arrow codes 129, 130, 131 and 128. Codes 145 to 148
  // give 3, 2, 0 and 1, and a also gives 0.
  const Case cases[] = {{'c', 0}, {129, 0}, {'v', 1}, {130, 1}, {'x', 2}, {131, 2}, {'z', 3},
                        {128, 3}, {145, 3}, {146, 2}, {148, 1}, {'a', 0}, {147, 0}};
  for (const Case& c : cases) EXPECT_EQ(UserPane::KeyToDirection(c.key), c.direction) << int{c.key};
}

TEST(UserPaneSenders, TheRecordListPlacesTheOwnFigureAndChecksItsCount) {
  UserKeysStage s;
  // After the 16-bit count, each row is a 16-bit x, a 16-bit y, a 32-bit id and five zero bytes.
  const auto records = [](uint16_t count, std::vector<std::vector<uint32_t>> rows) {
    PacketWriter p(0x07);
    p.U16(count);
    for (const auto& r : rows) p.U16(r[0]).U16(r[1]).U32(r[2]).U8(0).U8(0).U8(0).U8(0).U8(0);
    return p.Bytes();
  };
  std::vector<uint8_t> p = records(2, {{3, 4, 0x55}, {12, 13, UserKeysStage::kPlayerId}});
  // The call returns false, yet it moves the player to the row whose id matches, (12, 13).
  EXPECT_FALSE(s.user->PlaceSelfFromRecords(p.data(), static_cast<uint32_t>(p.size())));
  EXPECT_EQ(s.user->GetCellX(), 12u);
  EXPECT_EQ(s.user->GetCellY(), 13u);
  // A count beyond the bytes: nothing is taken.
  p = records(3, {{14, 14, UserKeysStage::kPlayerId}});
  // A count of three rows with bytes for only one leaves the player where it was. A 2-byte length
  // and a null buffer give false as well.
  EXPECT_FALSE(s.user->PlaceSelfFromRecords(p.data(), static_cast<uint32_t>(p.size())));
  EXPECT_EQ(s.user->GetCellX(), 12u);
  EXPECT_FALSE(s.user->PlaceSelfFromRecords(p.data(), 2));
  EXPECT_FALSE(s.user->PlaceSelfFromRecords(nullptr, 0));
}
