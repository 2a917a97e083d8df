// The user count window: its build from the sample layout, reading 0x36
// into the nine categories (bad and cut payloads among them), the rows'
// colours, the player's own row and the whisper on a double click, the
// drawing of a ranked name and of the icons, the slide in and out, and the
// keys that close it.
#include "panels/ShowUsersPane.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/ClientPlayerName.h"
#include "core/FastFile.h"
#include "display/FontImageLib.h"
#include "display/PixelTables.h"
#include "panels/GameScreenPanes.h"
#include "panels/LoadUsersPane.h"
#include "panels/PanelRowsStage.h"
#include "panels/WindowButtonsPane.h"
#include "panes/ScrollableControlPane.h"
#include "support/formats/FontFileWriter.h"
#include "support/formats/PacketWriter.h"
#include "support/ScopedArchive.h"
#include "support/formats/UsersSampleData.h"
#include "world/UserPane.h"

namespace {

struct UsersWindowUser {
  uint8_t flags = 0;
  uint8_t colour = 0;
  uint8_t icon = 0;
  std::string label;
  uint8_t group = 0;
  std::string name;
};

std::vector<uint8_t> UsersWindowPacket(uint16_t total, const std::vector<UsersWindowUser>& users) {
  PacketWriter w(0x36);
  w.U16(total).U16(static_cast<uint32_t>(users.size()));
  for (const UsersWindowUser& u : users) w.U8(u.flags).U8(u.colour).U8(u.icon).Str8(u.label).U8(u.group).Str8(u.name);
  return w.Bytes();
}

// The panel stage with the window built from the sample layout, the
// player's lists and name, and the whispers the player pane opens.
struct UsersWindowStage : PanelRowsStage {
  UsersWindowStage() {
    GetPanelHooks().isFriend = [this](const char* name) { return friends.count(name) != 0; };
    GetPanelHooks().isFamily = [this](const char* name) { return family.count(name) != 0; };
    UserPane::SetWhisperInputOpener([this](const char* name) { whispers.push_back(name ? name : "<last>"); });
    window = new ShowUsersPane(Root(), MainLayout().usersDialogRect);
    live = LiveRef<InputHandler>(window);
  }
  ~UsersWindowStage() {
    UserPane::SetWhisperInputOpener(nullptr);
    SetClientPlayerName(nullptr);
    if (live.Get()) panels.Throw(window);
    game_screen::Forget();
  }
  bool Read(const std::vector<uint8_t>& bytes) {
    return window->ReadUserCounts(bytes.data(), static_cast<uint32_t>(bytes.size()));
  }
  // The opener's two calls.
  void Show(const std::vector<uint8_t>& bytes) {
    if (Read(bytes)) window->Open();
  }
  // The player's own status kind, which carries the marked-users flag.
  void SetMarkedFlag(bool on) { Feed(PacketWriter(0x08).U8(on ? 0x40 | 0x10 : 0x10).U32(1).U32(2).Bytes()); }
  Rect Frame() const {
    Rect r;
    window->GetFrame(&r);
    return r;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    ShowUsersListPane* list = window->List();
    for (int32_t i = 0; i < list->GetItemCount(); ++i) out.push_back(list->RowAt(i)->name);
    return out;
  }

  std::set<std::string> friends, family;
  std::vector<std::string> whispers;
  ShowUsersPane* window = nullptr;
  LiveRef<InputHandler> live;
};

constexpr Rect kUsersWindowFull{8, 618 - users_sample::kUsersWidth, 8 + users_sample::kUsersHeight, 618};

Rect UsersWindowStep(int step) {
  return Rect{kUsersWindowFull.top, 618 - step * users_sample::kUsersWidth / 3, kUsersWindowFull.bottom, 618};
}

}  // namespace

TEST(UsersWindow, BuildsHiddenReadyFromTheSampleLayout) {
  UsersWindowStage s;
  using namespace users_sample;
  EXPECT_EQ(ShowUsersPane::GetInstance(), s.window);
  EXPECT_EQ(s.window->GetParent(), s.Root());
  EXPECT_TRUE(game_screen::IsRecorded(s.window));
  // "ShowUserRect" puts the right edge on the map's; built at a third.
  EXPECT_EQ(s.window->FullFrame(), kUsersWindowFull);
  EXPECT_EQ(s.Frame(), UsersWindowStep(1));
  EXPECT_EQ(s.window->GetControlCount(), 11);
  EXPECT_EQ(s.window->GetDefaultControl(), ShowUsersPane::kCloseControl);
  EXPECT_EQ(s.window->GetCancelControl(), ShowUsersPane::kCloseControl);
  EXPECT_NE(dynamic_cast<ScrollableControlPane*>(s.window->GetControl(ShowUsersPane::kListControl)), nullptr);
  EXPECT_EQ(s.window->ButtonRect(8), (Rect{kFirstButton.top + 8 * kButtonStep, kFirstButton.left,
                                           kFirstButton.bottom + 8 * kButtonStep, kFirstButton.right}));
  EXPECT_EQ(s.window->CountRect(3), (Rect{kFirstCount.top + 3 * kButtonStep, kFirstCount.left,
                                          kFirstCount.bottom + 3 * kButtonStep, kFirstCount.right}));
  EXPECT_EQ(s.window->TotalRect(), kTotal);
  EXPECT_EQ(s.window->HighlightFrame(0), kHighlightFrame);
  EXPECT_EQ(s.window->HighlightFrame(8), kHighlightFrame + 8);
  EXPECT_EQ(s.window->List()->GetRowSize(), (Point{ShowUsersListPane::kRowHeight, kList.Width()}));
  for (const PixMap& icon : ShowUsersListPane::icons) EXPECT_EQ(icon.bounds.Width(), kIconSize);
  EXPECT_EQ(s.window->SelectedCategory(), 0);
  EXPECT_FALSE(s.window->MarkedUsersFlag());
}

// The window makes the users list's loading gauge, hidden under the same
// root and recorded with the game screen, and takes it away with itself.
TEST(UsersWindow, MakesTheLoadingGaugeHiddenAndTakesItAway) {
  UsersWindowStage s;
  LoadUsersPane* gauge = LoadUsersPane::GetInstance();
  ASSERT_NE(gauge, nullptr);
  EXPECT_EQ(s.window->LoadingGauge(), gauge);
  EXPECT_FALSE(gauge->IsShown());
  EXPECT_EQ(gauge->GetParent(), s.Root());
  EXPECT_TRUE(game_screen::IsRecorded(gauge));
  const LiveRef<InputHandler> live(gauge);
  s.Throw(s.window);
  EXPECT_EQ(live.Get(), nullptr) << "gone with the window";
  EXPECT_EQ(LoadUsersPane::GetInstance(), nullptr);
}

TEST(UsersWindow, EachRecordGoesIntoItsCategories) {
  struct Case {
    const char* what;
    uint8_t flags;
    uint8_t group;
    bool markedFlag;
    std::set<int> categories;
  } cases[] = {
      {"class 0", 0x00, 0, false, {0, 7}},
      {"class 3", 0x03, 0, false, {0, 4}},
      // Class 7 shares category 8 with the marked users.
      {"class 7", 0x07, 0, false, {0, 8}},
      {"class 3 in a group", 0x03, 5, false, {0, 1, 4}},
      {"marked, flag on", 0x0B, 0, true, {0, 4, 8}},
      {"marked, flag off", 0x0B, 0, false, {0, 4}},
      {"unused bits", 0xF2, 0, true, {0, 3}},
  };
  for (const Case& c : cases) {
    UsersWindowStage s;
    s.SetMarkedFlag(c.markedFlag);
    ASSERT_TRUE(s.Read(UsersWindowPacket(42, {{c.flags, 31, 0, "label", c.group, "Arden"}}))) << c.what;
    EXPECT_EQ(s.window->MarkedUsersFlag(), c.markedFlag) << c.what;
    EXPECT_EQ(s.window->Total(), 42) << c.what;
    EXPECT_EQ(s.window->AllRecords().size(), 1u) << c.what;
    for (int k = 0; k < ShowUsersPane::kCategories; ++k)
      EXPECT_EQ(s.window->Category(k).size(), c.categories.count(k)) << c.what << ", category " << k;
  }
}

TEST(UsersWindow, LongTextsAreSkippedAndCutPayloadsKeepWhatWasWhole) {
  UsersWindowStage s;
  const std::vector<uint8_t> valid = UsersWindowPacket(
      500, {{0x01, 31, 2, std::string(48, 'L'), 1, std::string(24, 'N')},
            {0x02, 31, 0, std::string(49, 'L'), 0, "TooLongLabel"},
            {0x02, 31, 0, "ok", 0, std::string(25, 'N')},
            {0x04, 60, 9, "last", 0, "Corwin"}});
  ASSERT_TRUE(s.Read(valid));
  ASSERT_EQ(s.window->AllRecords().size(), 2u);
  EXPECT_EQ(std::string(s.window->AllRecords()[0].label), std::string(48, 'L'));
  EXPECT_EQ(std::string(s.window->AllRecords()[0].name), std::string(24, 'N'));
  EXPECT_EQ(std::string(s.window->AllRecords()[1].name), "Corwin");
  EXPECT_EQ(s.window->AllRecords()[1].icon, 9);

  // n = 0 empties every category; the total stays as sent.
  ASSERT_TRUE(s.Read(UsersWindowPacket(77, {})));
  EXPECT_EQ(s.window->Total(), 77);
  for (int k = 0; k <= ShowUsersPane::kCategories; ++k)
    EXPECT_TRUE(k == ShowUsersPane::kCategories ? s.window->AllRecords().empty() : s.window->Category(k).empty());

  // Every prefix: a header cut is refused and changes nothing; a record
  // cut ends the reading with the whole records before it.
  const size_t firstRecordEnd = 5 + 4 + 48 + 2 + 24;
  for (size_t n = 0; n < valid.size(); ++n) {
    std::vector<uint8_t> cut(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(n));
    UserCountsPacket packet;
    packet.total = 1;
    const bool read = UserCountsPacket::Read(cut.data(), static_cast<uint32_t>(cut.size()), &packet);
    EXPECT_EQ(read, n >= 5) << n;
    EXPECT_EQ(packet.total, n >= 5 ? 500 : 1) << n;
    EXPECT_EQ(packet.records.size(), n >= firstRecordEnd ? 1u : 0u) << n;
  }
  const std::vector<uint8_t> other = PacketWriter(0x35).U16(1).U16(0).Bytes();
  EXPECT_FALSE(s.Read(other));
  EXPECT_EQ(s.window->Total(), 77);
}

TEST(UsersWindow, RowsTakeTheFriendAndFamilyColoursAndShowTheOwnRow) {
  UsersWindowStage s;
  s.friends = {"Brisk", "Dalla"};
  s.family = {"Corwin", "Dalla"};
  s.Show(UsersWindowPacket(4, {{1, 60, 0, "a", 0, "Arden"},
                               {1, 60, 0, "b", 0, "Brisk"},
                               {1, 60, 0, "c", 0, "Corwin"},
                               {1, 60, 0, "d", 0, "Dalla"}}));
  ShowUsersListPane* list = s.window->List();
  ASSERT_EQ(list->GetItemCount(), 4);
  const uint32_t colours[4] = {60, ShowUsersPane::kFriendColour, ShowUsersPane::kFamilyColour,
                               ShowUsersPane::kFamilyColour};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list->RowAt(i)->colour, colours[i]) << i;

  // Thirty rows, twenty in view: the player's row 15 is followed by ten
  // visible rows, so row 25 is the last one shown.
  std::vector<UsersWindowUser> many;
  for (int i = 0; i < 30; ++i) many.push_back({1, 20, 0, "row", 0, "User" + std::to_string(i)});
  SetClientPlayerName("User15");
  s.Show(UsersWindowPacket(30, many));
  const int32_t rows = users_sample::kList.Height() / ShowUsersListPane::kRowHeight;
  EXPECT_EQ(list->GetScrollPosition(ScrollablePane::kVertical) + rows - 1, 25);
  // Without the player in the list, row 10 is made visible: no scroll.
  SetClientPlayerName("Nobody");
  s.Show(UsersWindowPacket(30, many));
  EXPECT_EQ(list->GetScrollPosition(ScrollablePane::kVertical), 0);

  // The own row's double click whispers nothing; two others in one pass
  // whisper both names.
  SetClientPlayerName("User3");
  list->SetSelection(3);
  list->OnItemDoubleClick();
  s.Run(1);
  EXPECT_TRUE(s.whispers.empty());
  list->SetSelection(4);
  list->OnItemDoubleClick();
  list->SetSelection(7);
  list->OnItemDoubleClick();
  s.Run(1);
  EXPECT_EQ(s.whispers, (std::vector<std::string>{"User4", "User7"}));
}

TEST(UsersWindow, SlidesInAndOutAndRestartsOnEveryPacket) {
  UsersWindowStage s;
  std::vector<UsersWindowUser> many;
  for (int i = 0; i < 40; ++i) many.push_back({1, 20, 0, "row", 0, "User" + std::to_string(i)});
  s.Show(UsersWindowPacket(40, many));
  EXPECT_TRUE(s.window->IsShown());
  EXPECT_EQ(s.Frame(), UsersWindowStep(1));
  s.Run(1, 100);
  EXPECT_EQ(s.Frame(), UsersWindowStep(2));
  s.Run(1, 100);
  EXPECT_EQ(s.Frame(), kUsersWindowFull);
  s.Run(2, 100);
  EXPECT_EQ(s.Frame(), kUsersWindowFull);

  // A second packet while open: a third again, the list at the top.
  ShowUsersListPane* list = s.window->List();
  list->ScrollTo(ScrollablePane::kVertical, list->GetScrollPosition(ScrollablePane::kVertical), 12);
  ASSERT_EQ(list->GetScrollPosition(ScrollablePane::kVertical), 12);
  s.Show(UsersWindowPacket(40, many));
  EXPECT_EQ(s.Frame(), UsersWindowStep(1));
  EXPECT_EQ(list->GetScrollPosition(ScrollablePane::kVertical), 0);
  s.Run(2, 100);

  // Close: two thirds at once and the lists empty, a third, hidden and kept.
  s.window->OnControlEvent(ShowUsersPane::kCloseControl, 7);
  EXPECT_EQ(s.Frame(), UsersWindowStep(2));
  EXPECT_TRUE(s.window->AllRecords().empty());
  for (int k = 0; k < ShowUsersPane::kCategories; ++k) EXPECT_TRUE(s.window->Category(k).empty());
  s.Run(1, 100);
  EXPECT_EQ(s.Frame(), UsersWindowStep(1));
  EXPECT_TRUE(s.window->IsShown());
  s.Run(1, 100);
  EXPECT_FALSE(s.window->IsShown());
  EXPECT_TRUE(s.live.Get());
  // The chosen category survives.
  s.window->OnControlEvent(5, 7);
  EXPECT_EQ(s.window->SelectedCategory(), 4);
}

TEST(UsersWindow, KeysCloseTheWindowAndQReachesTheWindowRow) {
  struct Case {
    uint8_t key;
    bool handled;
    const char* rowCall;  // what the row opened, "" for nothing
  } cases[] = {
      {'E', true, ""}, {'e', true, ""}, {'Q', true, "options"}, {ShowUsersPane::kKeyF7, false, ""},
      // Other keys are the dialog's, which keeps them.
      {'x', true, ""}};
  for (const Case& c : cases) {
    UsersWindowStage s;
    auto* row = new WindowButtonsPane(s.Root());
    s.Show(UsersWindowPacket(1, {{1, 20, 0, "a", 0, "Arden"}}));
    s.Run(2, 100);
    s.Windows().calls.clear();
    Event key = PanelRowsStage::Key(c.key);
    EXPECT_EQ(s.window->OnKeyEvent(key), c.handled) << c.key;
    const bool closes = c.key != 'x';
    EXPECT_EQ(!s.window->Slide().IsOpening(), closes) << c.key;
    EXPECT_EQ(s.window->AllRecords().empty(), closes) << c.key;
    const std::vector<std::string> expected =
        c.rowCall[0] ? std::vector<std::string>{c.rowCall} : std::vector<std::string>{};
    EXPECT_EQ(s.Windows().calls, expected) << c.key;
    s.Throw(row);
  }
}

// A font whose every glyph used here is a solid block, so that a drawn
// letter shows its colour.
class UsersWindowDrawing : public testing::Test {
 protected:
  UsersWindowDrawing() {
    std::map<uint16_t, qvfmt::FontGlyph> glyphs;
    for (uint16_t c : {'A', 'B', '1', ':', 'x'}) glyphs[c] = {6, std::vector<uint16_t>(12, 0xFC00)};
    std::vector<uint8_t> lft;
    qvfmt::BuildFontFile(12, glyphs, lft);
    national = std::make_unique<qvtest::ScopedArchive>(GetNationalArchive(),
                                                      std::vector<qvfmt::ArchiveEntry>{{"daz.lft", lft}});
    font = std::make_unique<FontImageLib>();
  }
  // The distinct pixels of a strip of the list's first row.
  static std::set<uint16_t> Strip(Pane* list, int32_t left, int32_t right) {
    std::set<uint16_t> seen;
    for (int32_t v = 0; v < ShowUsersListPane::kRowHeight; ++v)
      for (int32_t h = left; h < right; ++h)
        if (uint16_t p = PaneHarness::PanePixel(list, v, h)) seen.insert(p);
    return seen;
  }

  UsersWindowStage s;
  std::unique_ptr<qvtest::ScopedArchive> national;
  std::unique_ptr<FontImageLib> font;
};

TEST_F(UsersWindowDrawing, ARankedNameTakesItsRankColourAndABadIconDrawsIconZero) {
  struct Case {
    const char* name;
    uint8_t icon;
    uint16_t colour;
  } cases[] = {
      {"1:AB", 9, MakePixel(127, 175, 255)},
      {"AB", 0, PaletteIndexToPixel(60)},
      {"7:AB", 7, PaletteIndexToPixel(60)},
  };
  std::vector<uint16_t> iconMiddles;
  for (const Case& c : cases) {
    s.Show(UsersWindowPacket(1, {{1, 60, c.icon, "x", 0, c.name}}));
    ShowUsersListPane* list = s.window->List();
    list->Draw();
    // The name's two letters end at 224; its prefix is not drawn.
    EXPECT_EQ(Strip(list, 200, 224), (std::set<uint16_t>{c.colour})) << c.name;
    EXPECT_TRUE(Strip(list, 200, 212).empty()) << c.name;
    // The label in colour 20 ends at 126.
    EXPECT_EQ(Strip(list, 120, 126), (std::set<uint16_t>{PaletteIndexToPixel(ShowUsersListPane::kLabelColour)}));
    iconMiddles.push_back(PaneHarness::PanePixel(list, 5, 227 + 5));
  }
  // Icon 9 is drawn as icon 0; icon 7 is another picture.
  EXPECT_NE(iconMiddles[1], 0);
  EXPECT_EQ(iconMiddles[0], iconMiddles[1]);
  EXPECT_NE(iconMiddles[2], iconMiddles[1]);
}
