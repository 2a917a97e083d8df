// The group window on the panel harness: its buttons from the own profile's
// group text, the leader's requests, closing, and its place.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/ClientPlayerName.h"
#include "core/Event.h"
#include "core/FastFile.h"
#include "display/FontImageLib.h"
#include "display/PixelTables.h"
#include "dialogs/ButtonGroupViewPane.h"
#include "panes/BlackHole.h"
#include "panes/ControlPane.h"
#include "panes/GUI.h"
#include "panes/ScreenPane.h"
#include "support/formats/FontFileWriter.h"
#include "support/formats/GuiSampleData.h"
#include "support/formats/PacketWriter.h"
#include "support/PanelHarness.h"
#include "support/ScopedArchive.h"
#include "world/MapPane.h"
#include "world/UserPane.h"

namespace {

// Builds the 0x39 own-profile packet whose third length-prefixed string is the group text, one
// member per line. A leading "* " marks the leader. The remaining bytes are the same in every use.
std::vector<uint8_t> GroupWindowSelfLook(const std::string& group) {
  PacketWriter p(0x39);
  p.U8(0).Str8("").Str8("").Str8(group).U8(1).U8(0).U8(0).U8(0).Str8("").Str8("").U8(0);
  return p.Bytes();
}

// Supplies the group window's layout as lbgrp.txt, its picture and the standard buttons through
// the map harness's archive entries, which the window's build loads.
PanelHarness::Options GroupWindowOptions() {
  PanelHarness::Options o;
  const std::string layout = gui_sample::GroupViewLayout();
  o.map.harness.advgEntries = {{"lbgrp.txt", std::vector<uint8_t>(layout.begin(), layout.end())},
                               {gui_sample::kGroupViewImage, gui_sample::GroupViewPictures()},
                               {"butt001.epf", gui_sample::StandardButtons()}};
  return o;
}

struct GroupWindowStage {
  // The player name "Hero" is what the group lines are compared against to find the player and the
  // leader. ClearSent drops anything sent during building, so each test's Sent() holds only its
  // own requests.
  GroupWindowStage() : panels(GroupWindowOptions()) {
    SetClientPlayerName("Hero");
    // As the game screen's build makes it: hidden, hearing packets.
    window = new ButtonGroupViewPane;
    window->RegisterInput(nullptr, ScreenPane::GetInstance());
    panels.ClearSent();
  }
  // Destroys the window at once and purges the bin so no pane outlives the harness. The name is
  // cleared so the next stage starts with none.
  ~GroupWindowStage() {
    BlackHole::DestroyPaneNow(window);
    panels.Panes().Bin()->Purge();
    SetClientPlayerName(nullptr);
  }
  void Open() {
    window->Open(ScreenPane::GetInstance());
    panels.Run(1);
  }
  // Buttons are controls 1 through kSlots, one per member in list order. The control count of 1 +
  // kSlots shows that control 0 is not one of them.
  std::set<int32_t> Enabled() const {
    std::set<int32_t> on;
    for (int32_t k = 1; k <= ButtonGroupViewPane::kSlots; ++k)
      if (window->GetControl(k)->IsEnabled()) on.insert(k);
    return on;
  }
  Rect Frame() const {
    Rect f;
    window->GetFrame(&f);
    return f;
  }
  // Counts as open only when the window is both in the pane tree and shown.
  bool Attached() const { return window->IsInTree() && window->IsShown(); }

  PanelHarness panels;
  GUI gui;
  ButtonGroupViewPane* window = nullptr;
};

// For example (3, "Hero") gives "* Hero\n  m1\n  m2\n": the leader first, then count - 1 plain
// members.
std::string GroupWindowMembers(int count, const char* leader) {
  std::string text = std::string("* ") + leader + "\n";
  for (int i = 1; i < count; ++i) text += "  m" + std::to_string(i) + "\n";
  return text;
}

// ---------------------------------------------------------------- building

TEST(GroupWindow, BuiltHiddenWithFifteenDisabledSlotsInThreeColumns) {
  GroupWindowStage s;
  EXPECT_EQ(ButtonGroupViewPane::GetInstance(), s.window);
  EXPECT_FALSE(s.window->IsShown());
  // One control besides the kSlots member buttons.
  ASSERT_EQ(s.window->GetControlCount(), 1 + ButtonGroupViewPane::kSlots);
  EXPECT_TRUE(s.Enabled().empty());
  const Rect first = gui_sample::kGroupViewFirstName;
  const int step = gui_sample::kGroupViewColumnStep, row = gui_sample::kGroupViewRowStep;
  // Slot 6 is the second column's second row, slot 14 the third column's last.
  EXPECT_EQ(s.window->NameRect(0), first);
  // Slots fill columns of five rows, so slot s is in column s / 5 and row s % 5. Slot 6 is
  // therefore one row step down and one column step right of slot 0.
  EXPECT_EQ(s.window->NameRect(6), (Rect{first.top + row, first.left + step, first.bottom + row, first.right + step}));
  EXPECT_EQ(s.window->NameRect(14),
            (Rect{first.top + 4 * row, first.left + 2 * step, first.bottom + 4 * row, first.right + 2 * step}));
  Rect button;
  // Control 15 is the last slot's button (slot 14), offset by the same four rows and two columns
  // as its name.
  s.window->GetControl(15)->GetFrame(&button);
  const Rect b = gui_sample::kGroupViewFirstButton;
  EXPECT_EQ(button, (Rect{b.top + 4 * row, b.left + 2 * step, b.bottom + 4 * row, b.right + 2 * step}));
}

// ---------------------------------------------------------------- refresh

TEST(GroupWindow, TheOwnProfileSetsTheListAndTheLeadersButtons) {
  struct Case {
    const char* what;
    std::string group;
    int32_t members;
    std::set<int32_t> enabled;
  };
  // Controls 2 to 15: every button except the player's own, which is member 1 when the player
  // leads from the top.
  std::set<int32_t> allButOwn;
  for (int32_t k = 2; k <= 15; ++k) allButOwn.insert(k);
  // The player's own button stays disabled, and only a leading player gets any buttons. Twenty
  // members still count as 20, but buttons stop at slot 15. The "3:" prefix is ignored when
  // matching "Hero", while "Heron" is another name.
  const std::vector<Case> cases = {
      {"no group", "", 0, {}},
      {"three led by the player", "* Hero\n  Mira\n  Tam\n", 3, {2, 3}},
      {"the player leads from the middle", "  Mira\n* Hero\n  Tam\n", 3, {1, 3}},
      {"three led by another", "* Mira\n  Hero\n  Tam\n", 3, {}},
      {"twenty led by the player: fifteen slots", GroupWindowMembers(20, "Hero"), 20, allButOwn},
      {"colour prefixes are not part of the names", "* 3:Hero\n  1:Mira\n", 2, {2}},
      {"a prefixed leader of another name", "* 3:Heron\n  Hero\n", 2, {}},
  };
  for (const Case& c : cases) {
    GroupWindowStage s;
    s.panels.Feed(GroupWindowSelfLook(c.group));
    s.panels.Run(1);
    EXPECT_EQ(s.panels.Player()->GetGroupMemberCount(), c.members) << c.what;
    EXPECT_EQ(s.Enabled(), c.enabled) << c.what;
    // A profile without the group empties the list and every button.
    s.panels.Feed(GroupWindowSelfLook(""));
    s.panels.Run(1);
    EXPECT_TRUE(s.Enabled().empty()) << c.what;
  }
}

TEST(GroupWindow, TheRawProfileReadsTheThirdStringAndRefusesAShortOne) {
  GroupWindowStage s;
  const std::vector<uint8_t> whole = GroupWindowSelfLook("* Hero\n  Mira\n");
  // Feeds the raw payload straight to the window, bypassing the harness.
  s.window->OnSelfLookPayload(whole.data(), static_cast<uint32_t>(whole.size()));
  EXPECT_EQ(s.panels.Player()->GetGroupMemberCount(), 2);
  EXPECT_EQ(s.Enabled(), (std::set<int32_t>{2}));
  // Cut inside the group text: the list stays as it was.
  s.window->OnSelfLookPayload(whole.data(), 8);
  EXPECT_EQ(s.panels.Player()->GetGroupMemberCount(), 2);
}

// ---------------------------------------------------------------- requests

TEST(GroupWindow, ALeadersButtonAsksToTakeTheMemberOutThenForTheProfile) {
  const std::string longName(63, 'n');
  struct Case {
    const char* what;
    std::string group;
    int32_t button;
    std::vector<std::string> sent;
  };
  std::string longHex;
  // Each of the 63 'n' bytes appears as " 6E" after the length byte 3F.
  for (int i = 0; i < 63; ++i) longHex += " 6E";
  // A leader's button sends a 2E request, with the member's name length-prefixed, prefix included
  // and NUL-terminated, followed by a 2D profile request. A button beyond the listed members sends
  // nothing.
  const std::vector<Case> cases = {
      {"a four-byte name", "* Hero\n  Mira\n", 2, {"2E 02 04 4D 69 72 61 00", "2D"}},
      {"a 63-byte name goes whole", "* Hero\n  " + longName + "\n", 2, {"2E 02 3F" + longHex + " 00", "2D"}},
      {"the prefix goes with the name", "* Hero\n  1:Mi\n", 2, {"2E 02 04 31 3A 4D 69 00", "2D"}},
      {"a slot past the members", "* Hero\n  Mira\n", 3, {}},
  };
  for (const Case& c : cases) {
    GroupWindowStage s;
    s.panels.Feed(GroupWindowSelfLook(c.group));
    s.panels.Run(1);
    s.panels.ClearSent();
    // The second argument, 7, is passed as the event code.
    s.window->OnControlEvent(c.button, 7);
    EXPECT_EQ(s.panels.Sent(), c.sent) << c.what;
  }
}

// ---------------------------------------------------------------- opening and closing

TEST(GroupWindow, OpensCentredOverTheMapFromItsOwnPlaceEveryTime) {
  GroupWindowStage s;
  s.Open();
  ASSERT_TRUE(s.Attached());
  // Opening asks for the profile with a single 2D.
  EXPECT_EQ(s.panels.Sent(), std::vector<std::string>{"2D"});
  Rect map;
  MapPane::GetInstance()->GetFrame(&map);
  const Rect w = gui_sample::kGroupViewWindow;
  // Centred vertically on the map view and horizontally on 320; a window 200 wide, for instance,
  // would get left 220.
  const int32_t top = (map.top + map.bottom) / 2 - w.Height() / 2;
  const int32_t left = 320 - w.Width() / 2;
  const Rect expected{top, left, top + w.Height(), left + w.Width()};
  EXPECT_EQ(s.Frame(), expected);
  // Ten more opens land on the same frame, and the layout frame is unchanged. Every open places
  // the window from its layout and never from where it last was.
  for (int i = 0; i < 10; ++i) s.Open();
  EXPECT_EQ(s.Frame(), expected);
  EXPECT_EQ(s.window->LayoutFrame(), w);
}

TEST(GroupWindow, ClosesOnOkEscapeAndALockWhileShown) {
  struct Case {
    const char* what;
    bool open;
    std::vector<uint8_t> packet;  // empty: Escape
    bool shownAfter;
  };
  // A 0x51 packet whose first byte is 0 closes a shown window, even with its second byte missing,
  // while 1 leaves it shown. A hidden window stays hidden either way, and Escape closes it.
  const std::vector<Case> cases = {
      {"lock while shown", true, PacketWriter(0x51).U8(0).U8(0).Bytes(), false},
      {"lock with its second byte missing", true, PacketWriter(0x51).U8(0).Bytes(), false},
      {"release while shown", true, PacketWriter(0x51).U8(1).Bytes(), true},
      {"lock while hidden", false, PacketWriter(0x51).U8(0).U8(0).Bytes(), false},
      {"release while hidden", false, PacketWriter(0x51).U8(1).Bytes(), false},
      {"Escape", true, {}, false},
  };
  for (const Case& c : cases) {
    GroupWindowStage s;
    if (c.open) s.Open();
    if (c.packet.empty()) {
      Event e;
      e.kind = kKeyDown;
      e.keyCode = DialogPane::kKeyEscape;
      s.window->OnKeyEvent(e);
    } else {
      s.panels.Feed(c.packet);
    }
    s.panels.Run(1);
    EXPECT_EQ(s.Attached(), c.shownAfter) << c.what;
    // Closing hides the window but keeps the same instance.
    EXPECT_EQ(ButtonGroupViewPane::GetInstance(), s.window) << c.what << ": the window is kept";
  }
}

// ---------------------------------------------------------------- drawing

// Names right-aligned in their slots, six pixels a byte, without their
// colour prefix; a prefix 0 to 3 picks a fixed colour, halved for members
// who do not lead.
TEST(GroupWindow, NamesAreDrawnRightAlignedInThePrefixColours) {
  GroupWindowStage s;
  std::map<uint16_t, qvfmt::FontGlyph> blocks;
  // A 12-high font in which every glyph from '!' to 'z' is 6 wide with identical rows, so drawn
  // bytes form solid cells that differ from the background. It is installed as daz.lft in the
  // national archive for the scope.
  for (uint16_t c = '!'; c <= 'z'; ++c) blocks[c] = {6, std::vector<uint16_t>(12, 0xFC00)};
  std::vector<uint8_t> lft;
  ASSERT_TRUE(qvfmt::BuildFontFile(12, blocks, lft));
  qvtest::ScopedArchive font(GetNationalArchive(), {{"daz.lft", lft}});
  auto fonts = std::make_unique<FontImageLib>();
  s.Open();
  s.panels.Feed(GroupWindowSelfLook("* 1:Hero\n  1:Mira\n  3:Tam\n"));
  s.panels.Run(1);
  s.window->Invalidate(nullptr);
  s.panels.Panes().RunFrame();
  const MakePixelFn pixel = DisplayMakePixel();
  ASSERT_NE(pixel, nullptr);
  struct Case {
    int32_t slot;
    int32_t bytes;  // drawn, without the prefix
    uint16_t colour;
  };
  // Hero, the leader with prefix 1, gets the full colour. Mira has the same prefix but does not
  // lead, so each component is halved. Tam, with prefix 3, has a colour of his own.
  for (const Case& c : {Case{0, 4, pixel(127, 175, 255)}, Case{1, 4, pixel(63, 87, 127)}, Case{2, 3, pixel(127, 63, 72)}}) {
    const Rect& r = s.window->NameRect(c.slot);
    const int32_t v = r.bottom - 6;
    EXPECT_EQ(PaneHarness::PanePixel(s.window, v, r.right - 3), c.colour) << "slot " << c.slot;
    // For Hero's 4 bytes the columns from right - 22 to right - 3 are coloured, and right - 27 is
    // not. The two prefix bytes, "1:", would have drawn there.
    EXPECT_EQ(PaneHarness::PanePixel(s.window, v, r.right - 6 * c.bytes + 2), c.colour) << "slot " << c.slot;
    EXPECT_NE(PaneHarness::PanePixel(s.window, v, r.right - 6 * c.bytes - 3), c.colour)
        << "slot " << c.slot << ": the prefix is not drawn";
  }
}

}  // namespace
