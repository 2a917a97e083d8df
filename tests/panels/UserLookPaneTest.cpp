// The other player's look window on the panel harness: opened by the map
// view's look packet (0x34) for a figure on the map, refilled in place,
// the name's rank colour and centring, the group request, what a cut or
// overlong packet does, closing, its place on the screen, and leaving
// with the map view.
#include "panels/UserLookPane.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/FastFile.h"
#include "core/Preference.h"
#include "display/FontImageLib.h"
#include "display/PixelTables.h"
#include "panels/EquipPane.h"
#include "panels/GameScreenPanes.h"
#include "panels/PanelRowsStage.h"
#include "panes/AlertPane.h"
#include "panes/ControlPane.h"
#include "support/formats/FontFileWriter.h"
#include "support/formats/GuiSampleData.h"
#include "support/formats/PacketWriter.h"
#include "support/ScopedArchive.h"
#include "world/MapPacketVectors.h"
#include "world/WindowOpener.h"

namespace {

constexpr uint32_t kLookHumanId = 90, kLookMonsterId = 91, kLookNobodyId = 92;

// The look packet's fields, written as the local server writes them (with
// the empty deeds and profile tail).
struct LookFields {
  uint32_t id = kLookHumanId;
  std::array<uint16_t, 14> icons{};
  uint8_t emoticon = 0;
  std::string name = "Ann";
  uint8_t nation = 1;
  std::string title = "Wanderer";
  uint8_t groupSwitch = 1;
  std::string clanTitle, className = "Warrior", clanName;

  std::vector<uint8_t> Bytes() const {
    PacketWriter p(0x34);
    p.U32(id);
    for (uint16_t icon : icons) p.U16(icon);
    p.U8(emoticon).Str8(name).U8(nation).Str8(title).U8(groupSwitch).Str8(clanTitle).Str8(className).Str8(clanName);
    p.U8(0).U8(0).U16(0);
    return p;
  }
};

// The application's opener, as far as the look window goes.
class UserLookTestOpener : public WindowOpener {
 public:
  UserLookTestOpener() { Install(this); }
  void ShowOtherLook(const uint8_t* payload, uint32_t length, const uint32_t* look) override {
    UserLookPane::Show(payload, length, look);
  }
  void CloseOtherLook() override { UserLookPane::CloseOpen(); }
};

PanelHarness::Options UserLookHarnessOptions() {
  PanelHarness::Options options;
  const std::string layout = gui_sample::EquipLayout();
  options.map.harness.advgEntries.push_back({"lequip.txt", std::vector<uint8_t>(layout.begin(), layout.end())});
  return options;
}

struct UserLookStage : PanelRowsStage {
  UserLookStage() : PanelRowsStage(UserLookHarnessOptions()) {
    g_preference = &preference;
    panels.PlacePlayer(7, 10, 10, "Hero");
    Feed(mapvec::DrawHuman(kLookHumanId, 12, 10, "Ann"));
    Feed(mapvec::DrawObjects({{11, 12, kLookMonsterId, 0x4000}}));
    Run(1);
    panels.ClearSent();
  }
  ~UserLookStage() {
    UserLookPane::CloseOpen();
    Harness().Bin()->Purge();
    game_screen::Forget();
    g_preference = nullptr;
  }
  UserLookPane* Window() const { return UserLookPane::GetInstance(); }
  Rect Frame() const {
    Rect f;
    Window()->GetFrame(&f);
    return f;
  }
  // A drag by the title line, as the equipment window's tests do it.
  void Drag(int32_t dv, int32_t dh) {
    const Rect f = Frame();
    const int32_t v = 8, h = 40;
    Harness().MouseMove(f.top + v, f.left + h);
    Run(1);
    Event down = PanelRowsStage::Mouse(kLeftDown, v, h);
    Window()->OnMouseEvent(down);
    Harness().MouseMove(f.top + v + dv, f.left + h + dh);
    Run(1);
    Event move = PanelRowsStage::Mouse(kMouseMove, v + dv, h + dh);
    Window()->OnMouseEvent(move);
    Event up = PanelRowsStage::Mouse(kLeftUp, v + dv, h + dh);
    Window()->OnMouseEvent(up);
    Run(1);
  }
  void Click(const Rect& r) {
    Event down = PanelRowsStage::Mouse(kLeftDown, r.top + 5, r.left + 5);
    Event up = PanelRowsStage::Mouse(kLeftUp, r.top + 5, r.left + 5);
    Window()->OnMouseEvent(down);
    Window()->OnMouseEvent(up);
    Run(1);
  }
  void Paint() {
    Window()->Invalidate(nullptr);
    Harness().RunFrame();
  }
  uint16_t Pixel(int32_t v, int32_t h) { return PaneHarness::PanePixel(Window(), v, h); }

  Preference preference{"look.prf"};
  UserLookTestOpener opener;
};

// Every printable glyph fills its 6 x 12 cell, so a drawn text is a solid
// run of the pen's colour.
struct UserLookBlockFont {
  UserLookBlockFont() : archive(GetNationalArchive(), {{"daz.lft", Lft()}}) { lib = std::make_unique<FontImageLib>(); }
  static std::vector<uint8_t> Lft() {
    std::map<uint16_t, qvfmt::FontGlyph> glyphs;
    for (uint16_t c = '!'; c <= 'z'; ++c) glyphs[c] = {6, std::vector<uint16_t>(12, 0xFC00)};
    std::vector<uint8_t> lft;
    EXPECT_TRUE(qvfmt::BuildFontFile(12, glyphs, lft));
    return lft;
  }
  qvtest::ScopedArchive archive;
  std::unique_ptr<FontImageLib> lib;
};

// ---------------------------------------------------------------- opening

TEST(UserLookWindow, OpensForAFigureOnTheMapOnly) {
  struct Case {
    const char* what;
    uint32_t id;
    bool opens;
    bool figure;
  };
  const Case cases[] = {
      {"a human", kLookHumanId, true, true},
      {"a monster: no figure", kLookMonsterId, true, false},
      {"nobody on the map", kLookNobodyId, false, false},
  };
  for (const Case& c : cases) {
    UserLookStage s;
    LookFields f;
    f.id = c.id;
    EXPECT_TRUE(s.Feed(f.Bytes())) << c.what;
    ASSERT_EQ(s.Window() != nullptr, c.opens) << c.what;
    if (!c.opens) continue;
    UserLookPane* w = s.Window();
    EXPECT_TRUE(w->IsShown()) << c.what;
    EXPECT_TRUE(w->IsRegisteredForInput()) << c.what;
    EXPECT_EQ(w->GetControlCount(), 21) << c.what;
    for (int32_t i = 0; i <= UserLookPane::kCloseButton; ++i)
      EXPECT_FALSE(w->GetControl(i)->IsFocusable()) << c.what << " control " << i;
    EXPECT_EQ(w->GetDefaultControl(), UserLookPane::kCloseButton) << c.what;
    EXPECT_EQ(w->GetCancelControl(), UserLookPane::kCloseButton) << c.what;
    EXPECT_EQ(w->AppearanceKnown(), c.figure) << c.what;
    EXPECT_EQ(w->Look().id, c.id) << c.what;
    EXPECT_EQ(w->Text(UserLookPane::kTitleText), "Wanderer") << c.what;
    EXPECT_EQ(w->Text(UserLookPane::kClassText), "Warrior") << c.what;
    // The equipment window's default place.
    EXPECT_EQ(s.Frame(), (Rect{3, 174, 3 + gui_sample::kEquipWindow.Height(), 174 + gui_sample::kEquipWindow.Width()}))
        << c.what;
  }
}

TEST(UserLookWindow, ACutPacketChangesNothing) {
  UserLookStage s;
  LookFields first;
  first.icons[0] = 0x8065;
  const std::vector<uint8_t> whole = first.Bytes();
  // The deeds and profile tail is not read: without it the packet is whole.
  const size_t readEnd = whole.size() - 4;
  for (size_t n = 5; n < readEnd; ++n) {
    std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
    s.Feed(cut);
    EXPECT_EQ(s.Window(), nullptr) << n;
  }
  s.Feed(std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(readEnd)));
  ASSERT_NE(s.Window(), nullptr);
  // Into the open window: a lying name length and every cut leave it as it
  // was.
  LookFields second;
  second.name = "Bob";
  second.title = "Smith";
  second.icons[0] = 0x8070;
  std::vector<uint8_t> lying = second.Bytes();
  lying[1 + 4 + 28 + 1] = 200;
  s.Feed(lying);
  const std::vector<uint8_t> other = second.Bytes();
  for (size_t n = 5; n < other.size() - 4; ++n)
    s.Feed(std::vector<uint8_t>(other.begin(), other.begin() + static_cast<std::ptrdiff_t>(n)));
  EXPECT_EQ(s.Window()->Look().name, "Ann");
  EXPECT_EQ(s.Window()->Look().icons[0], 0x8065);
  EXPECT_EQ(s.Window()->Text(UserLookPane::kTitleText), "Wanderer");
}

TEST(UserLookWindow, ASecondLookRefillsInPlace) {
  UserLookStage s;
  LookFields first;
  first.icons[0] = 0x8065;
  first.icons[13] = 0x8066;
  s.Feed(first.Bytes());
  UserLookPane* w = s.Window();
  ASSERT_NE(w, nullptr);
  s.Drag(20, 30);
  const Rect moved = s.Frame();
  auto* front = new RecordingPane("front");
  s.panels.Attach(front, Rect{0, 0, 10, 10});

  // The monster's look: everything replaced, place and stacking kept, the
  // human's figure stays (only a human brings a new one).
  LookFields second;
  second.id = kLookMonsterId;
  second.icons[1] = 0x8070;
  second.name = "1:Bob";
  second.nation = 0;
  second.title = "";
  second.groupSwitch = 0;
  second.clanTitle = "Elder";
  second.className = "Mage";
  second.clanName = "Owls";
  second.emoticon = 3;
  s.Feed(second.Bytes());
  ASSERT_EQ(s.Window(), w);
  EXPECT_EQ(s.Frame(), moved);
  const std::string tree = s.Harness().DumpTree();
  EXPECT_LT(tree.find("UserLookPane"), tree.find("RecordingPane"));
  EXPECT_EQ(w->Look().icons[0], 0);
  EXPECT_EQ(w->Look().icons[1], 0x8070);
  EXPECT_EQ(w->Look().icons[13], 0);
  EXPECT_EQ(w->Look().name, "1:Bob");
  EXPECT_EQ(w->Look().emoticon, 3);
  EXPECT_EQ(w->Look().groupSwitch, 0);
  EXPECT_EQ(w->Text(UserLookPane::kTitleText), "");
  EXPECT_EQ(w->Text(UserLookPane::kClassText), "Mage");
  EXPECT_EQ(w->Text(UserLookPane::kClanText), "Owls");
  EXPECT_EQ(w->Text(UserLookPane::kClanTitleText), "Elder");
  EXPECT_TRUE(w->AppearanceKnown());
  s.Throw(front);

  // 255-byte texts: name and title keep them, class, clan and clan title
  // 127 bytes, cut before a double-byte character that would not fit.
  std::string wide(126, 'a');
  wide += "\xB0\xA1";
  wide += std::string(255 - wide.size(), 'b');
  LookFields third;
  third.name = std::string(255, 'n');
  third.title = std::string(255, 't');
  third.className = third.clanName = third.clanTitle = wide;
  s.Feed(third.Bytes());
  EXPECT_EQ(w->Look().name, third.name);
  EXPECT_EQ(w->Look().title, third.title);
  EXPECT_EQ(w->Text(UserLookPane::kClassText), std::string(126, 'a'));
  EXPECT_EQ(w->Text(UserLookPane::kClanText), std::string(126, 'a'));
  EXPECT_EQ(w->Text(UserLookPane::kClanTitleText), std::string(126, 'a'));
  // The group area asks for the whole name.
  s.panels.ClearSent();
  s.Click(gui_sample::kEquipGroup);
  ASSERT_EQ(s.panels.Sent().size(), 1u);
  EXPECT_EQ(s.panels.Sent()[0].substr(0, 9), "2E 02 FF ");
  EXPECT_EQ(s.panels.Sent()[0].size(), (255u + 4u) * 3u - 1u);
}

// ---------------------------------------------------------------- drawing and the group request

TEST(UserLookWindow, RankPrefixColoursTheCentredName) {
  struct Case {
    const char* name;
    int32_t drawnBytes;  // 0: nothing drawn
    bool rankColour;     // (254, 255, 127), else the default pen
    const char* sent;
  };
  const Case cases[] = {
      {"2:Mira", 4, true, "2E 02 06 32 3A 4D 69 72 61 00"},
      {"7:Mira", 4, false, "2E 02 06 37 3A 4D 69 72 61 00"},
      {"Mira", 4, false, "2E 02 04 4D 69 72 61 00"},
      {"", 0, false, "2E 02 00 00"},
  };
  for (const Case& c : cases) {
    UserLookStage s;
    UserLookBlockFont font;
    LookFields blank;
    blank.name = "";
    s.Feed(blank.Bytes());
    ASSERT_NE(s.Window(), nullptr) << c.name;
    const Rect& r = gui_sample::kEquipName;
    s.Paint();
    std::vector<uint16_t> empty;
    for (int32_t v = r.top; v < r.bottom; ++v)
      for (int32_t x = r.left; x < r.right; ++x) empty.push_back(s.Pixel(v, x));
    LookFields f;
    f.name = c.name;
    s.Feed(f.Bytes());
    s.Paint();
    const uint16_t pen = c.rankColour ? MakePixel(254, 255, 127) : PaletteIndexToPixel(20);
    int32_t left = r.right, right = r.left - 1;
    size_t i = 0;
    for (int32_t v = r.top; v < r.bottom; ++v)
      for (int32_t x = r.left; x < r.right; ++x, ++i)
        if (s.Pixel(v, x) != empty[i]) {
          left = std::min(left, x);
          right = std::max(right, x);
          EXPECT_EQ(s.Pixel(v, x), pen) << c.name << " at " << v << "," << x;
        }
    const int32_t middle = (r.left + r.right) / 2;
    if (c.drawnBytes == 0) {
      EXPECT_GT(left, right) << c.name << ": nothing drawn";
    } else {
      EXPECT_EQ(left, middle - c.drawnBytes * 3) << c.name;
      EXPECT_EQ(right, middle + c.drawnBytes * 3 - 1) << c.name;
    }
    // The group area sends the request and changes nothing on the screen.
    s.Click(gui_sample::kEquipGroup);
    EXPECT_EQ(s.panels.Sent(), (std::vector<std::string>{c.sent})) << c.name;
    EXPECT_EQ(s.Window()->Look().groupSwitch, 1) << c.name;
  }
}

TEST(UserLookWindow, DeedsButtonShowsTheOnlineOnlyNotice) {
  UserLookStage s;
  s.Feed(LookFields{}.Bytes());
  ASSERT_NE(s.Window(), nullptr);
  s.Click(gui_sample::kEquipDeeds);
  EXPECT_TRUE(s.TreeHas("AlertPane"));
  EXPECT_EQ(s.Windows().calls, (std::vector<std::string>{"information"}));
  EXPECT_TRUE(s.panels.Sent().empty());
}

// ---------------------------------------------------------------- closing and place

TEST(UserLookWindow, ClosesByButtonKeysAndLock) {
  struct Case {
    const char* what;
    int how;  // 0 button, 1 Escape, 2 Enter, 3 lock, 4 release
    bool closes;
  };
  const Case cases[] = {
      {"close button", 0, true}, {"Escape", 1, true},           {"Enter", 2, true},
      {"0x51 {0}", 3, true},     {"0x51 {1} leaves it", 4, false},
  };
  for (const Case& c : cases) {
    UserLookStage s;
    s.Feed(LookFields{}.Bytes());
    ASSERT_NE(s.Window(), nullptr) << c.what;
    LiveRef<Pane> alive(s.Window());
    switch (c.how) {
      case 0:
        s.Click(gui_sample::kEquipClose);
        break;
      case 1:
      case 2:
        // Through the event manager: the window is in front of the
        // player's pane, which would open the say line on Enter.
        s.Harness().Key(c.how == 1 ? 27 : 13);
        break;
      default:
        s.Feed({0x51, static_cast<uint8_t>(c.how == 3 ? 0 : 1)});
        break;
    }
    s.Run(1);
    EXPECT_EQ(alive.Get() == nullptr, c.closes) << c.what;
    EXPECT_EQ(s.Window() == nullptr, c.closes) << c.what;
    EXPECT_FALSE(s.TreeHas("ChatInputPane")) << c.what;
  }
}

TEST(UserLookWindow, OpensAtTheEquipmentWindowsPlaceOnTheScreen) {
  const int32_t w = gui_sample::kEquipWindow.Width(), h = gui_sample::kEquipWindow.Height();
  UserLookStage s;
  s.Feed(LookFields{}.Bytes());
  // A drag moves this window only: the next one opens at the kept place.
  s.Drag(40, 50);
  EXPECT_EQ(s.Frame(), (Rect{43, 224, 43 + h, 224 + w}));
  EXPECT_EQ(s.preference.values[EquipPane::kPreferenceRight], 0);
  struct Case {
    int32_t right, down;
    Rect frame;
  };
  const Case cases[] = {
      {0, 0, {3, 174, 3 + h, 174 + w}},
      {30, 10, {13, 204, 13 + h, 204 + w}},
      {100000, 100000, {480 - h, 640 - w, 480, 640}},
  };
  for (const Case& c : cases) {
    UserLookPane::CloseOpen();
    s.Run(1);
    ASSERT_EQ(s.Window(), nullptr);
    s.preference.values[EquipPane::kPreferenceRight] = c.right;
    s.preference.values[EquipPane::kPreferenceDown] = c.down;
    s.Feed(LookFields{}.Bytes());
    ASSERT_NE(s.Window(), nullptr);
    EXPECT_EQ(s.Frame(), c.frame) << c.right << " " << c.down;
  }
}

TEST(UserLookWindow, LeavesWithTheMapViewAndTheGameScreen) {
  UserLookStage s;
  // Recorded with a standing game screen: its teardown takes the window.
  auto* root = new RecordingPane("screen root");
  s.panels.Attach(root, Rect{0, 0, 480, 640});
  game_screen::Record(root);
  s.Feed(LookFields{}.Bytes());
  ASSERT_NE(s.Window(), nullptr);
  EXPECT_TRUE(game_screen::IsRecorded(s.Window()));
  game_screen::Forget();
  s.Throw(root);

  // The map view goes: so does the window.
  LiveRef<Pane> alive(s.Window());
  s.panels.Map().DestroyView();
  s.Run(1);
  EXPECT_EQ(alive.Get(), nullptr);
  EXPECT_EQ(s.Window(), nullptr);
}

}  // namespace
