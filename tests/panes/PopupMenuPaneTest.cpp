// The character popup menu: placing inside the parent, reopening for
// another character, the group item's choice, every item's packet or call,
// the mouse and keys, and a target whose pane went away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Event.h"
#include "panes/BlackHole.h"
#include "panes/GUI.h"
#include "panes/LayoutNames.h"
#include "panes/PopupMenuPane.h"
#include "panes/ScreenPane.h"
#include "support/FakeLink.h"
#include "support/PaneHarness.h"
#include "support/formats/GuiSampleData.h"

namespace {

// A character that is its own pane, so throwing it into the bin also takes away the menu's target.
class PopupFakeCharacter : public Pane, public PopupCharacter {
 public:
  PopupFakeCharacter(uint32_t id, std::string name) : Pane(1, 0), id_(id), name_(std::move(name)) {}
  Pane* CharacterPane() override { return this; }
  uint32_t ObjectId() const override { return id_; }
  std::string Name() const override { return name_; }

 private:
  uint32_t id_;
  std::string name_;
};

// A world stub: the group list is whatever a test stores in members, and each call the menu makes
// is recorded for checking.
class PopupFakeWorld : public PopupMenuWorld {
 public:
  bool HasPlayer() const override { return true; }
  std::string PlayerName() const override { return "Me"; }
  std::vector<Member> GroupMembers() const override { return members; }
  void OpenWhisperInput(const std::string& name) override { whispers.push_back(name); }
  void AddRecentWhisperName(const std::string& name) override { recent.push_back(name); }
  void RequestSelfLook() override { ++looks; }
  std::vector<Member> members;
  std::vector<std::string> whispers, recent;
  int looks = 0;
};

// Installs the fake link and the world for the menu in its constructor. The destructor closes and
// deletes the menu instance and then uninstalls both, all before the characters and the harness
// are destroyed.
class PopupStage {
 public:
  PopupStage() {
    Socket::SetLink(&link);
    PopupMenuPane::SetWorld(&world);
  }
  ~PopupStage() {
    PopupMenuPane::CloseMenu();
    delete PopupMenuPane::GetInstance();
    PopupMenuPane::SetWorld(nullptr);
    Socket::SetLink(nullptr);
  }
  // Opens the menu for c under the root at the given (v, h) point and returns the instance the
  // menu keeps afterwards.
  PopupMenuPane* Open(PopupFakeCharacter* c, Point at = Point{10, 20}) {
    PopupMenuPane::Open(c, h.Root(), at, nullptr);
    return PopupMenuPane::GetInstance();
  }
  PaneHarness h;
  GUI gui;
  FakeLink link;
  PopupFakeWorld world;
  PopupFakeCharacter ann{0x0A0B0C0D, "Ann"};
  PopupFakeCharacter bob{7, "Bob"};
};

Rect PopupFrame(const Pane* p) {
  Rect f;
  p->GetFrame(&f);
  return f;
}

// Only kind and position are set; the result is the menu's answer to whether it took the event.
bool PopupMouse(PopupMenuPane* m, int8_t kind, int32_t v, int32_t h) {
  Event e;
  e.kind = kind;
  e.v = v;
  e.h = h;
  return m->OnMouseEvent(e);
}

TEST(PopupMenuPane, PlacedInsideTheParentAndReopenedForAnother) {
  PopupStage s;
  PopupMenuPane* m = s.Open(&s.ann, Point{10, 20});
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->IsOpen());
  // No item is highlighted right after opening, and each opening asks the world for a self look
  // once.
  EXPECT_EQ(m->Hot(), -1);
  EXPECT_EQ(s.world.looks, 1);
  const int w = gui_sample::kPopupWidth, ht = gui_sample::kPopupHeight;
  // The frame is {top, left, bottom, right}, so the menu is ht rows tall and w columns wide,
  // starting at row 10 and column 20.
  EXPECT_EQ(PopupFrame(m), (Rect{10, 20, 10 + ht, 20 + w}));
  EXPECT_EQ(PopupFrame(m->Background()), PopupFrame(m));
  EXPECT_EQ(m->GetParent(), s.h.Root());
  EXPECT_EQ(m->Background()->GetParent(), s.h.Root());
  // Item boxes are in the menu's own coordinates; Box(0) is the title and Box(1) is the first
  // item.
  EXPECT_EQ(m->Box(1), (Rect{20, 4, 36, w - 4}));
  s.h.RunFrame();

  // Near the bottom-right corner: moved left and up to stay on the screen.
  m = s.Open(&s.bob, Point{470, 600});
  EXPECT_EQ(s.world.looks, 2);
  // Opening at row 470 and column 600 would run past the 480 by 640 screen, so the frame is pulled
  // back until its bottom-right corner touches the screen's.
  EXPECT_EQ(PopupFrame(m), (Rect{480 - ht, 640 - w, 480, 640}));
  EXPECT_EQ(m->Target(), &s.bob);
  s.h.RunFrame();
  // Closing detaches the menu and its background from the root and forgets the target.
  PopupMenuPane::CloseMenu();
  EXPECT_FALSE(m->IsOpen());
  EXPECT_EQ(m->GetParent(), nullptr);
  EXPECT_EQ(m->Background()->GetParent(), nullptr);
  EXPECT_EQ(m->Target(), nullptr);
}

// The sample menu's picture covers the whole menu, so that no row of it
// stands on the map.
TEST(PopupMenuPane, SamplePictureIsAsLargeAsTheMenu) {
  PopupStage s;
  // The layout must load before the control rectangle and picture of the control named "Noname"
  // can be read.
  ASSERT_TRUE(s.gui.LoadLayout(layout_file::kPopupMenu));
  Rect menu;
  s.gui.GetControlRect(&menu, "Noname");
  PixMap picture;
  s.gui.LoadControlImage(0, &picture, "Noname");
  ASSERT_NE(picture.pBaseAddr, nullptr);
  EXPECT_EQ(picture.bounds.Height(), menu.Height());
  EXPECT_EQ(picture.bounds.Width(), menu.Width());
}

// The bool in each member marks the leader. The item becomes the leader's message only when the
// player leads and Ann is in the group, the member message when Ann is in a group led by someone
// else, and the invite message otherwise.
TEST(PopupMenuPane, GroupItemFollowsTheGroupList) {
  PopupStage s;
  struct Case {
    std::vector<PopupMenuWorld::Member> members;
    int message;
  };
  const Case cases[] = {
      {{}, PopupMenuPane::kInviteMessage},
      {{{"Me", true}, {"Ann", false}}, PopupMenuPane::kLeaderMessage},
      {{{"Bob", true}, {"Ann", false}, {"Me", false}}, PopupMenuPane::kMemberMessage},
      {{{"Me", true}, {"Bob", false}}, PopupMenuPane::kInviteMessage},
      {{{"Me", false}, {"Annie", false}}, PopupMenuPane::kInviteMessage},  // byte for byte
  };
  for (const Case& c : cases) {
    s.world.members = c.members;
    EXPECT_EQ(s.Open(&s.ann)->GroupItemMessage(), c.message);
  }
  // The lead passes to Ann while the menu is open.
  s.world.members = {{"Me", true}, {"Ann", false}};
  PopupMenuPane* m = s.Open(&s.ann);
  EXPECT_EQ(m->GroupItemMessage(), PopupMenuPane::kLeaderMessage);
  s.world.members = {{"Me", false}, {"Ann", true}};
  // Recomputes the item of the menu already open from the current list, without reopening it.
  PopupMenuPane::UpdateGroupItems();
  EXPECT_EQ(m->GroupItemMessage(), PopupMenuPane::kMemberMessage);
}

TEST(PopupMenuPane, EveryItemsPacketOrCall) {
  PopupStage s;
  PopupMenuPane* m = s.Open(&s.ann);
  // Item 0 sends a packet with the target's id, and item 1 sends one with the target's name. Item
  // 2 opens a whisper input and remembers the name without sending anything. Items 3 and -1 do
  // nothing.
  m->DoItem(0);
  m->DoItem(1);
  m->DoItem(2);
  m->DoItem(3);  // nothing
  m->DoItem(-1);
  // The id 0x0A0B0C0D goes out high byte first, and the name is sent as a length byte, its bytes
  // and a trailing zero.
  const std::vector<std::vector<uint8_t>> want{{0x43, 1, 0x0A, 0x0B, 0x0C, 0x0D},
                                                {0x2E, 2, 3, 'A', 'n', 'n', 0}};
  EXPECT_EQ(s.link.sent, want);
  EXPECT_EQ(s.world.whispers, std::vector<std::string>{"Ann"});
  EXPECT_EQ(s.world.recent, std::vector<std::string>{"Ann"});

  // A name over 255 bytes is cut, never split inside a character.
  std::string longName(254, 'x');
  longName += "\xB0\xA1\xB0\xA1";
  PopupFakeCharacter far(1, longName);
  s.link.sent.clear();
  s.Open(&far)->DoItem(1);
  ASSERT_EQ(s.link.sent.size(), 1u);
  // 3 header bytes, the 254 kept bytes and the closing zero: the multi-byte part is left out
  // whole.
  EXPECT_EQ(s.link.sent[0].size(), 3u + 254 + 1);  // the first character would be split at 255
  EXPECT_EQ(s.link.sent[0][2], 254);
  EXPECT_EQ(s.link.sent[0].back(), 0);
  PopupMenuPane::CloseMenu();
}

TEST(PopupMenuPane, MouseAndKeys) {
  PopupStage s;
  PopupMenuPane* m = s.Open(&s.ann);
  const Rect item2 = m->Box(2);
  // Hot counts items from 0, while Box(0) is the title, so item 2's box makes Hot 1.
  EXPECT_TRUE(PopupMouse(m, kMouseMove, item2.top + 1, item2.left + 1));
  EXPECT_EQ(m->Hot(), 1);
  EXPECT_TRUE(PopupMouse(m, kMouseMove, m->Box(1).bottom, 10));  // the gap between two items
  EXPECT_EQ(m->Hot(), -1);
  // A move outside the menu is not taken, so it reaches the panes behind.
  EXPECT_FALSE(PopupMouse(m, kMouseMove, -5, 10));
  // A press on the title closes without an action.
  EXPECT_TRUE(PopupMouse(m, kMouseMove, m->Box(0).top + 1, 10));
  // The title is first made hot, then pressed: the menu closes, the press is not taken, and no
  // packet is sent.
  EXPECT_FALSE(PopupMouse(m, kLeftDown, m->Box(0).top + 1, 10));
  EXPECT_FALSE(m->IsOpen());
  EXPECT_TRUE(s.link.sent.empty());

  m = s.Open(&s.ann);
  PopupMouse(m, kMouseMove, m->Box(1).top + 1, 10);
  // A press on a hot item is taken, closes the menu and sends that item's one packet.
  EXPECT_TRUE(PopupMouse(m, kLeftDown, m->Box(1).top + 1, 10));
  EXPECT_FALSE(m->IsOpen());
  EXPECT_EQ(s.link.sent.size(), 1u);

  m = s.Open(&s.ann);
  // A right press anywhere closes the menu and is left for the panes behind.
  EXPECT_FALSE(PopupMouse(m, kRightDown, 5, 5));
  EXPECT_FALSE(m->IsOpen());

  m = s.Open(&s.ann);
  Event key;
  key.kind = kKeyDown;
  key.keyCode = 'a';
  EXPECT_FALSE(m->OnKeyEvent(key));  // still reaches the panes behind
  EXPECT_FALSE(m->IsOpen());
}

TEST(PopupMenuPane, ATargetWhosePaneWentAwayGetsNothing) {
  PopupStage s;
  // Allocated with new because the bin takes it over when it is thrown away.
  auto* gone = new PopupFakeCharacter(9, "Gone");
  PopupMenuPane* m = s.Open(gone);
  EXPECT_EQ(m->Target(), gone);
  BlackHole::GetInstance()->ThrowPane(gone);
  // After the frame the menu is expected to have dropped its target, so no item sends or opens
  // anything.
  s.h.RunFrame();
  EXPECT_EQ(m->Target(), nullptr);
  m->DoItem(0);
  m->DoItem(1);
  m->DoItem(2);
  EXPECT_TRUE(s.link.sent.empty());
  EXPECT_TRUE(s.world.whispers.empty());
  m->Draw();  // no name to draw
}

}  // namespace
