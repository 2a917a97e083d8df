// The options menu: its build from the sample layout and its slide, the
// volume sliders, what its controls and keys do with and without a modal
// dialog and above the screen fade, the leave alert's exchange with the
// server (answered inside the send and on a later pass) and the one
// teardown it ends in, the saved alert and the saved settings file.
#include "panels/OptionPane.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventDispatcher.h"
#include "core/FastFile.h"
#include "core/Language.h"
#include "core/ModalInputHold.h"
#include "display/VideoSystem.h"
#include "panels/BackPane.h"
#include "panels/GameMessagePane.h"
#include "panels/GameScreenPanes.h"
#include "panels/OrbPane.h"
#include "panels/PanelRowsStage.h"
#include "panels/SoundLevels.h"
#include "panels/WindowButtonsPane.h"
#include "panes/ControlPane.h"
#include "panes/PaneRoles.h"
#include "panes/Screen.h"
#include "panes/ScreenPane.h"
#include "panes/TextEditControlPane.h"
#include "platform/File.h"
#include "platform/Headless.h"
#include "platform/Path.h"
#include "screens/Config.h"
#include "screens/VolumeControl.h"
#include "support/ScopedArchive.h"
#include "support/TestOutput.h"
#include "support/formats/BmpWriter.h"
#include "support/formats/GuiSampleData.h"
#include "support/formats/LayoutWriter.h"
#include "world/BlindPane.h"

namespace {

// The sound manager as the sliders see it, recorded.
class OptionMenuSound : public SoundLevels {
 public:
  OptionMenuSound() { Install(this); }
  int32_t GetSoundVolume() override { return sound; }
  void SetSoundVolume(int32_t level) override { sound = level; }
  int32_t GetMusicVolume() override { return music; }
  void SetMusicVolume(int32_t level) override { music = level; }
  void EnableSound() override { enabled = true; }
  void DisableSound() override { enabled = false; }
  void PlaySound(int16_t n) override { played.push_back(n); }

  int32_t sound = 5;
  int32_t music = 5;
  bool enabled = true;
  std::vector<int16_t> played;
};

constexpr const char* kOptionMenuAllowed = "You may go now.";
constexpr const char* kOptionMenuAsking = "Asking the world to let you go.";

std::vector<uint8_t> OptionMenuMessages() {
  std::string table;
  for (int i = 0; i < Language::kMessageCount; ++i) {
    if (i == SafeQuitAlert::kAllowedMessage)
      table += kOptionMenuAllowed;
    else if (i == SafeQuitAlert::kAskMessage)
      table += kOptionMenuAsking;
    else
      table += "Message " + std::to_string(i);
    table += "\r\n";
  }
  return std::vector<uint8_t>(table.begin(), table.end());
}

// The panel stage with the message table, the recording sound levels and
// a count of the settings saves.
struct OptionMenuStage : PanelRowsStage {
  explicit OptionMenuStage(PanelHarness::Options options = {})
      : PanelRowsStage(std::move(options)), national(GetNationalArchive(), {{"msg.tbl", OptionMenuMessages()}}) {
    Language::SetLanguage(0);
    GetPanelHooks().saveSettings = [this] { ++saves; };
  }
  ~OptionMenuStage() {
    modal.Release();
    game_screen::Forget();
    pane_roles::Reset();
  }

  // A new menu, fully slid in.
  OptionPane* OpenMenu() {
    auto* menu = new OptionPane;
    Run(2, 100);
    return menu;
  }
  // The panes under the game screen's root of a class.
  template <class T>
  std::vector<T*> Under(Pane* parent) {
    std::vector<T*> out;
    for (Pane* p : Screen::GetInstance()->ChildPanes(parent))
      if (auto* t = dynamic_cast<T*>(p)) out.push_back(t);
    return out;
  }
  // Every menu and alert under the root thrown away.
  void ClearWindows() {
    for (Pane* p : Screen::GetInstance()->ChildPanes(Root()))
      if (dynamic_cast<DialogPane*>(p)) panels.Throw(p);
    Run(1);
  }

  qvtest::ScopedArchive national;
  Language language;
  OptionMenuSound sound;
  ModalInputHold modal;  // a modal dialog's hold
  int saves = 0;
};

// The sample sliders: the tracks' left, where the knob's travel starts
// (half a knob further in), its length and one level's step.
constexpr int32_t kOptionMenuLeft = gui_sample::kOptionsTick.left;
constexpr int32_t kOptionMenuLo =
    kOptionMenuLeft + (gui_sample::kOptionsTick.right - gui_sample::kOptionsTick.left) / 2;
constexpr int32_t kOptionMenuTravel = gui_sample::kOptionsTravel;
constexpr int32_t kOptionMenuStep = kOptionMenuTravel / 10;

Rect OptionMenuFrame(const Pane* pane) {
  Rect r;
  pane->GetFrame(&r);
  return r;
}

TEST(OptionMenu, BuildsFromTheLayoutAndSlidesFromTheMapEdge) {
  OptionMenuStage s;
  using gui_sample::kOptionsTick;
  constexpr int32_t w = gui_sample::kOptionsWidth, h = gui_sample::kOptionsHeight;
  auto* menu = new OptionPane;
  LiveRef<InputHandler> live(menu);
  EXPECT_EQ(menu->GetControlCount(), 5);
  EXPECT_EQ(menu->GetDefaultControl(), OptionPane::kClose);
  EXPECT_EQ(menu->GetCancelControl(), OptionPane::kClose);
  EXPECT_EQ(menu->GetInputLevel(), Pane::kTopInputLevel);
  EXPECT_EQ(menu->GetParent(), s.Root());
  EXPECT_TRUE(game_screen::IsRecorded(menu));
  // The tracks run the knob's width plus its travel; the music one lies
  // lower by the distance between the two travels.
  const int32_t drop = gui_sample::kOptionsMusicDrop;
  EXPECT_EQ(menu->Track(OptionPane::kSound),
            (Rect{kOptionsTick.top, kOptionsTick.left, kOptionsTick.bottom, kOptionsTick.right + kOptionMenuTravel}));
  EXPECT_EQ(menu->Track(OptionPane::kMusic),
            (Rect{kOptionsTick.top + drop, kOptionsTick.left, kOptionsTick.bottom + drop,
                  kOptionsTick.right + kOptionMenuTravel}));
  EXPECT_EQ(menu->Travel(OptionPane::kSound), kOptionMenuTravel);
  EXPECT_EQ(menu->Travel(OptionPane::kMusic), kOptionMenuTravel);
  // Level 5 of 10 puts the knob half the travel along.
  EXPECT_EQ(menu->Knob(OptionPane::kSound), (Rect{kOptionsTick.top, kOptionsTick.left + kOptionMenuTravel / 2,
                                                  kOptionsTick.bottom, kOptionsTick.right + kOptionMenuTravel / 2}));

  // Steps 1, 2 and 3 at 0, 100 and 200 ms, the right edge on the map's.
  EXPECT_EQ(OptionMenuFrame(menu), (Rect{2, 618 - w / 3, h, 618}));
  s.Run(1, 100);
  EXPECT_EQ(OptionMenuFrame(menu), (Rect{2, 618 - 2 * (w / 3), h, 618}));
  s.Run(1, 100);
  EXPECT_EQ(OptionMenuFrame(menu), (Rect{2, 618 - w, h, 618}));
  s.Run(2, 100);
  EXPECT_EQ(menu->Slide().Step(), 3);

  // CLOSE saves and slides out: two thirds at once, a third, then gone.
  menu->OnControlEvent(OptionPane::kClose, ControlPane::kHitButton);
  EXPECT_EQ(s.saves, 1);
  EXPECT_EQ(OptionMenuFrame(menu), (Rect{2, 618 - 2 * (w / 3), h, 618}));
  s.Run(1, 100);
  EXPECT_EQ(OptionMenuFrame(menu), (Rect{2, 618 - w / 3, h, 618}));
  EXPECT_TRUE(live.Get());
  s.Run(1, 100);
  EXPECT_FALSE(live.Get());

  // A close in the first step restarts at two thirds and is gone 200 ms on.
  auto* quick = new OptionPane;
  LiveRef<InputHandler> quickLive(quick);
  s.Run(1, 50);
  Event escape = PanelRowsStage::Key(DialogPane::kKeyEscape);
  EXPECT_TRUE(quick->OnKeyEvent(escape));
  EXPECT_EQ(OptionMenuFrame(quick), (Rect{2, 618 - 2 * (w / 3), h, 618}));
  s.Run(1, 50);
  EXPECT_EQ(quick->Slide().Step(), 2);
  s.Run(1, 50);
  EXPECT_EQ(quick->Slide().Step(), 1);
  s.Run(1, 100);
  EXPECT_FALSE(quickLive.Get());
  EXPECT_EQ(s.saves, 2);
}

// Presses on a knob, moves to x and lets go there, relative to the menu.
void OptionMenuDrag(OptionPane* menu, int32_t which, int32_t x, int32_t* levelWhileMoving) {
  const Rect knob = menu->Knob(which);
  const int32_t v = knob.top + 2;
  Event down = PanelRowsStage::Mouse(kLeftDown, v, knob.left + 1);
  menu->OnMouseEvent(down);
  EXPECT_TRUE(menu->IsKnobDragged(which));
  EXPECT_FALSE(menu->IsDragging());  // the menu does not move with the knob
  Event move = PanelRowsStage::Mouse(kMouseMove, v, x, kModLeftButton);
  menu->OnMouseEvent(move);
  *levelWhileMoving =
      which == OptionPane::kSound ? SoundLevels::Current().GetSoundVolume() : SoundLevels::Current().GetMusicVolume();
  Event up = PanelRowsStage::Mouse(kLeftUp, v, x);
  menu->OnMouseEvent(up);
  EXPECT_FALSE(menu->IsKnobDragged(which));
}

TEST(OptionMenu, KnobPositionsSetTheLevels) {
  OptionMenuStage s;
  OptionPane* menu = s.OpenMenu();
  constexpr int32_t lo = kOptionMenuLo, travel = kOptionMenuTravel, step = kOptionMenuStep;
  struct Case {
    const char* name;
    int32_t x;
    int32_t level;
  };
  const Case cases[] = {
      {"left of the travel", lo - 6, 0},    {"its start", lo, 0},
      {"one step short", lo + step - 1, 0}, {"one step", lo + step, 1},
      {"the middle", lo + travel / 2, 5},   {"just short of the end", lo + travel - 1, 9},
      {"the end", lo + travel, 10},         {"past the end", lo + travel + 40, 10},
  };
  for (int32_t which : {OptionPane::kSound, OptionPane::kMusic}) {
    for (const Case& c : cases) {
      // Both sliders at level 5 first.
      menu->SetVolumeFromPoint(OptionPane::kSound, lo + travel / 2);
      menu->SetVolumeFromPoint(OptionPane::kMusic, lo + travel / 2);
      ASSERT_EQ(s.sound.sound, 5);
      ASSERT_EQ(s.sound.music, 5);
      s.sound.played.clear();
      const std::string label = std::string(which == OptionPane::kSound ? "sound " : "music ") + c.name;
      int32_t moving = -1;
      OptionMenuDrag(menu, which, c.x, &moving);
      EXPECT_EQ(moving, c.level) << label;
      EXPECT_EQ(which == OptionPane::kSound ? s.sound.sound : s.sound.music, c.level) << label;
      EXPECT_EQ(which == OptionPane::kSound ? s.sound.music : s.sound.sound, 5) << label;
      // The same level plays nothing; a new one the level sound once.
      EXPECT_EQ(s.sound.played, c.level == 5 ? std::vector<int16_t>{} : std::vector<int16_t>{OptionPane::kLevelSound})
          << label;
      // Effects are off at level 0 of their own slider only.
      EXPECT_EQ(s.sound.enabled, which == OptionPane::kMusic || c.level != 0) << label;
      // The knob follows the level.
      EXPECT_EQ(menu->Knob(which).left, kOptionMenuLeft + c.level * travel / 10) << label;
    }
  }

  // A press between the knobs starts no slider: the menu's own drag.
  s.sound.sound = s.sound.music = 5;
  s.sound.played.clear();
  Event between = PanelRowsStage::Mouse(kLeftDown, gui_sample::kOptionsTick.bottom + 5, lo + 10);
  menu->OnMouseEvent(between);
  EXPECT_FALSE(menu->IsKnobDragged(OptionPane::kSound));
  EXPECT_FALSE(menu->IsKnobDragged(OptionPane::kMusic));
  EXPECT_TRUE(menu->IsDragging());
  Event move = PanelRowsStage::Mouse(kMouseMove, gui_sample::kOptionsTick.bottom + 5, lo + travel);
  menu->OnMouseEvent(move);
  Event up = PanelRowsStage::Mouse(kLeftUp, gui_sample::kOptionsTick.bottom + 5, lo + travel);
  menu->OnMouseEvent(up);
  EXPECT_EQ(s.sound.sound, 5);
  EXPECT_EQ(s.sound.music, 5);
  EXPECT_TRUE(s.sound.played.empty());
  s.ClearWindows();
}

TEST(OptionMenu, ATrackWithoutTravelTakesNoDrags) {
  // The effects slider's travel is 0 wide.
  qvfmt::LayoutText layout;
  layout.Control("Noname", Rect{0, 0, 250, 180}).Image(gui_sample::kOptionsImage, 0);
  for (const char* name : {"CLOSE", "Friends", "Macro", "Setting", "ExitGame"})
    layout.Control(name, Rect{200, 50, 220, 110}).Image(gui_sample::kOptionsImage, 1);
  layout.Control("SoundRect", Rect{46, kOptionMenuLeft, 60, kOptionMenuLeft});
  layout.Control("MusicRect", Rect{88, kOptionMenuLeft, 102, kOptionMenuLeft + kOptionMenuTravel});
  layout.Control("Tick", gui_sample::kOptionsTick).Image(gui_sample::kOptionsImage, 11);
  const std::string text = layout.Text();
  PanelHarness::Options options;
  options.map.harness.advgEntries.push_back({"lopt.txt", std::vector<uint8_t>(text.begin(), text.end())});
  OptionMenuStage s(std::move(options));
  OptionPane* menu = s.OpenMenu();
  EXPECT_EQ(OptionPane::LevelAt(menu->Track(OptionPane::kSound), 0, kOptionMenuLo), -1);
  // Any level draws the knob at the track's left.
  EXPECT_EQ(menu->Knob(OptionPane::kSound).left, kOptionMenuLeft);
  for (int32_t x : {0, kOptionMenuLeft, kOptionMenuLo, kOptionMenuLo + 5, 300}) {
    menu->SetVolumeFromPoint(OptionPane::kSound, x);
    EXPECT_EQ(s.sound.sound, 5) << x;
  }
  EXPECT_TRUE(s.sound.played.empty());
  EXPECT_TRUE(s.sound.enabled);
  // The other slider still works.
  menu->SetVolumeFromPoint(OptionPane::kMusic, kOptionMenuLo + kOptionMenuTravel);
  EXPECT_EQ(s.sound.music, 10);
  s.Harness().RunFrame();
  EXPECT_EQ(menu->Knob(OptionPane::kSound).left, kOptionMenuLeft);
  s.ClearWindows();
}

TEST(OptionMenu, ControlsAndKeysWithAndWithoutAModalDialogAndAboveTheFade) {
  OptionMenuStage s;
  // The window row hears the keys the menu hands on.
  struct OptionMenuRow : WindowButtonsPane {
    explicit OptionMenuRow(Pane* root) : WindowButtonsPane(root) {}
    bool OnKeyEvent(Event& event) override {
      heard.push_back(event.keyCode);
      return true;
    }
    std::vector<uint8_t> heard;
  };
  auto* row = new OptionMenuRow(s.Root());
  constexpr int kControl = 0, kKey = 1;
  // The modal column: bit 0 a modal dialog's level, bit 1 the screen fade
  // over it, which is no modal dialog.
  constexpr int kFade = 2;
  struct Case {
    int modal;
    int kind;
    int code;
    const char* outcome;  // what happened, in a fixed order
    bool taken;           // keys only
  };
  // clang-format off
  const Case cases[] = {
      {0, kControl, OptionPane::kClose, "save close", false},
      {0, kControl, OptionPane::kFriends, "fromOptions friends", false},
      {0, kControl, OptionPane::kMacro, "fromOptions macro", false},
      {0, kControl, OptionPane::kSetting, "fromOptions settings", false},
      {0, kControl, OptionPane::kExitGame, "ask", false},
      {0, kKey, '1', "fromOptions settings", true},
      {0, kKey, 'E', "save close row", true},
      {0, kKey, 'r', "save close row", true},
      {0, kKey, 'w', "save close row", true},
      {0, kKey, 'Q', "save close", true},
      {0, kKey, 'q', "save close", true},
      {0, kKey, 'x', "ask", true},
      {0, kKey, 'X', "ask", true},
      {0, kKey, OptionPane::kKeyF7, "save close", false},
      {0, kKey, DialogPane::kKeyEscape, "save close", true},
      {0, kKey, 'a', "", true},
      {1, kControl, OptionPane::kClose, "save close", false},
      {1, kControl, OptionPane::kFriends, "", false},
      {1, kControl, OptionPane::kMacro, "", false},
      {1, kControl, OptionPane::kSetting, "", false},
      {1, kControl, OptionPane::kExitGame, "ask", false},
      {1, kKey, 'q', "save close", true},
      {1, kKey, 'X', "ask", true},
      {1, kKey, '1', "", false},
      {1, kKey, 'e', "", false},
      {1, kKey, OptionPane::kKeyF7, "", false},
      {1, kKey, DialogPane::kKeyEscape, "", false},
      {kFade, kControl, OptionPane::kFriends, "fromOptions friends", false},
      {kFade, kKey, '1', "fromOptions settings", true},
      {kFade, kKey, 'w', "save close row", true},
      {kFade, kKey, DialogPane::kKeyEscape, "save close", true},
      {kFade | 1, kControl, OptionPane::kFriends, "", false},
      {kFade | 1, kKey, 'q', "save close", true},
      {kFade | 1, kKey, DialogPane::kKeyEscape, "", false},
  };
  // clang-format on
  for (const Case& c : cases) {
    OptionPane* menu = s.OpenMenu();
    s.Windows().calls.clear();
    s.panels.ClearSent();
    row->heard.clear();
    const int saves = s.saves;
    if (c.modal & 1) s.modal.Hold(1);
    if (c.modal & kFade) BlindPane::FadeIn(nullptr, 0);
    bool taken = false;
    if (c.kind == kControl) {
      menu->OnControlEvent(c.code, ControlPane::kHitButton);
    } else {
      Event key = PanelRowsStage::Key(static_cast<uint8_t>(c.code));
      taken = menu->OnKeyEvent(key);
    }
    BlackHole::DestroyPaneNow(BlindPane::GetInstance());
    s.modal.Release();
    std::string outcome;
    auto add = [&outcome](const std::string& part) { outcome += (outcome.empty() ? "" : " ") + part; };
    if (s.saves != saves) add("save");
    if (!menu->Slide().IsOpening()) add("close");
    for (const std::string& call : s.Windows().calls) add(call);
    if (s.panels.Sent() == std::vector<std::string>{"0B 01"} && s.Under<SafeQuitAlert>(s.Root()).size() == 1)
      add("ask");
    if (row->heard == std::vector<uint8_t>{static_cast<uint8_t>(c.code)}) add("row");
    const std::string label =
        std::to_string(c.modal) + (c.kind == kControl ? " control " : " key ") + std::to_string(c.code);
    EXPECT_EQ(outcome, c.outcome) << label;
    if (c.kind == kKey) {
      EXPECT_EQ(taken, c.taken) << label;
    }
    s.ClearWindows();
  }
  s.Throw(row);
}

TEST(OptionMenu, ClosingReleasesTheWindowButton) {
  OptionMenuStage s;
  auto* row = new WindowButtonsPane(s.Root());
  Event press = PanelRowsStage::Mouse(kLeftDown, 5, 5);
  row->OnMouseEvent(press);
  EXPECT_EQ(row->PressedButton(), 0);
  OptionPane* menu = s.OpenMenu();
  EXPECT_EQ(row->PressedButton(), 0);
  menu->StartSlideOut();
  EXPECT_EQ(row->PressedButton(), -1);
  s.ClearWindows();
  s.Throw(row);
}

TEST(OptionMenu, BlockedInputAndTheSavedAnswer) {
  OptionMenuStage s;
  OptionPane* menu = s.OpenMenu();
  // Released input leaves the menu open; blocked input closes it and
  // passes the packet on.
  s.Feed({0x51, 1});
  EXPECT_TRUE(menu->Slide().IsOpening());
  EXPECT_EQ(s.saves, 0);
  s.Feed({0x51, 0, 0});
  EXPECT_FALSE(menu->Slide().IsOpening());
  EXPECT_EQ(s.saves, 1);
  s.ClearWindows();

  menu = s.OpenMenu();
  EXPECT_TRUE(s.Feed({0x21}));
  const std::vector<AlertPane*> alerts = s.Under<AlertPane>(s.Root());
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0]->Text(), "Saved.");
  EXPECT_EQ(alerts[0]->Owner(), menu);
  s.ClearWindows();
}

TEST(OptionMenu, CloseWritesTheLevelsToTheSettingsFile) {
  OptionMenuStage s;
  // The configuration reads the levels the sliders set.
  struct OptionMenuVolumes : VolumeControl {
    explicit OptionMenuVolumes(OptionMenuSound& sound) : sound(sound) {}
    int GetSoundVolume() const override { return sound.sound; }
    void SetSoundVolume(int level) override { sound.sound = level; }
    int GetMusicVolume() const override { return sound.music; }
    void SetMusicVolume(int level) override { sound.music = level; }
    OptionMenuSound& sound;
  } volumes(s.sound);
  Config::SetVolumeControl(&volumes);
  {
    Config config("OptMenu.cfg");
    GetPanelHooks().saveSettings = [&config] { config.Save(); };
    OptionPane* menu = s.OpenMenu();
    menu->SetVolumeFromPoint(OptionPane::kSound, kOptionMenuLo + 3 * kOptionMenuStep);
    menu->SetVolumeFromPoint(OptionPane::kMusic, kOptionMenuLo + kOptionMenuTravel);
    menu->OnControlEvent(OptionPane::kClose, ControlPane::kHitButton);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(plat::ReadWholeFile(plat::ProgramFolder() + "/OptMenu.cfg", bytes));
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("Sound Volume : 3\r\nMusic Volume : 10\r\n"), std::string::npos) << text;
    s.ClearWindows();
  }
  Config::SetVolumeControl(nullptr);
}

TEST(OptionMenu, DrawsTheKnobsAtTheirLevels) {
  OptionMenuStage s;
  OptionPane* menu = s.OpenMenu();
  menu->SetVolumeFromPoint(OptionPane::kSound, kOptionMenuLo + 3 * kOptionMenuStep);
  menu->SetVolumeFromPoint(OptionPane::kMusic, kOptionMenuLo + 8 * kOptionMenuStep);
  s.Harness().RunFrame();
  // The knob's middle (its gold line) where the level puts it, the groove
  // where it stood at level 0.
  const Rect knob = menu->Knob(OptionPane::kSound);
  const int32_t v = (knob.top + knob.bottom) / 2, h = (knob.left + knob.right) / 2;
  EXPECT_EQ(knob.left, kOptionMenuLeft + 3 * kOptionMenuStep);
  const uint16_t gold = PaneHarness::PanePixel(menu, v, h);
  const int32_t h0 = kOptionMenuLo;
  const uint16_t groove = PaneHarness::PanePixel(menu, v, h0);
  EXPECT_NE(gold, groove);
  EXPECT_EQ(PaneHarness::PanePixel(menu, v + gui_sample::kOptionsMusicDrop,
                                   kOptionMenuLeft + 8 * kOptionMenuStep + (h - knob.left)),
            gold);
  {
    const std::vector<uint16_t>& front = plat::HeadlessFrontBuffer();
    const auto format = VideoSystem::GetPixelFormat() == 2 ? qvfmt::Bmp16Format::Rgb555 : qvfmt::Bmp16Format::Rgb565;
    EXPECT_TRUE(qvtest::WriteTestOutput("options-menu.bmp", qvfmt::BuildBmp16(640, 480, front, format)));
  }
  menu->SetVolumeFromPoint(OptionPane::kSound, 0);
  s.Harness().RunFrame();
  EXPECT_EQ(PaneHarness::PanePixel(menu, v, h0), gold);
  EXPECT_EQ(PaneHarness::PanePixel(menu, v, h), groove);
  // The leave alert over it, for review.
  menu->OnControlEvent(OptionPane::kExitGame, ControlPane::kHitButton);
  s.Harness().RunFrame();
  {
    const std::vector<uint16_t>& front = plat::HeadlessFrontBuffer();
    const auto format = VideoSystem::GetPixelFormat() == 2 ? qvfmt::Bmp16Format::Rgb555 : qvfmt::Bmp16Format::Rgb565;
    EXPECT_TRUE(qvtest::WriteTestOutput("options-menu-leave.bmp", qvfmt::BuildBmp16(640, 480, front, format)));
  }
  s.ClearWindows();
}

// ---------------------------------------------------------------- leaving

// The game screen of the leave tests: the bar as its root, the notice
// lines, the orbs and the window row recorded after it, the main menu
// counted when it opens. The link answers a leave request inside the send
// or holds the answer for the test to feed.
struct OptionLeaveStage : OptionMenuStage {
  explicit OptionLeaveStage(bool answerInsideSend, uint8_t quitValue = 1) : quitValue(quitValue) {
    bar = new BackPane("Backgrnd.epf");
    bar->Attach(Rect{0, 0, 480, 640}, nullptr, Harness().Root());
    bar->RegisterInput(nullptr, Harness().Root());
    game_screen::Record(bar);
    pane_roles::Hooks roles;
    roles.backPane = []() -> Pane* { return BackPane::GetInstance(); };
    roles.bottomBar = roles.backPane;
    roles.openMainMenu = [this] {
      // Only once the screen is down.
      if (!BackPane::GetInstance() && !WindowButtonsPane::GetInstance()) ++menus;
    };
    pane_roles::SetHooks(std::move(roles));
    game_screen::Record(new GameMessagePane(bar, GameMessagePane::kGameFrame));
    auto* orbs =
        new OrbPane(Rect{436, 480, 476, 520}, "orb001.epf", 0, 20, Rect{436, 560, 476, 600}, "orb002.epf", 0, 20);
    orbs->RegisterInput(nullptr, bar);
    game_screen::Record(orbs);
    game_screen::Record(new WindowButtonsPane(bar));
    panels.Link().onSend = [this, answerInsideSend] {
      const std::vector<uint8_t>& last = panels.Link().sent.back();
      if (last != std::vector<uint8_t>{0x0B, 1}) return;
      if (answerInsideSend) AnswerLeave();
    };
  }
  ~OptionLeaveStage() {
    panels.Link().onSend = nullptr;
    if (BackPane::GetInstance()) game_screen::TearDown(false);
  }
  void AnswerLeave() {
    Feed({0x51, 1});
    Feed({0x4C, quitValue});
  }
  SafeQuitAlert* Alert() {
    const std::vector<SafeQuitAlert*> alerts = Under<SafeQuitAlert>(bar);
    return alerts.size() == 1 ? alerts[0] : nullptr;
  }
  // Nothing of the game screen is left.
  void ExpectScreenGone(const std::string& label) {
    EXPECT_EQ(BackPane::GetInstance(), nullptr) << label;
    EXPECT_EQ(GameMessagePane::GetInstance(), nullptr) << label;
    EXPECT_EQ(OrbPane::GetInstance(), nullptr) << label;
    EXPECT_EQ(WindowButtonsPane::GetInstance(), nullptr) << label;
    EXPECT_TRUE(game_screen::Recorded().empty()) << label;
    EXPECT_FALSE(game_screen::IsTearDownScheduled()) << label;
    EXPECT_EQ(menus, 1) << label;
  }

  uint8_t quitValue;
  BackPane* bar = nullptr;
  int menus = 0;
};

TEST(OptionMenuLeave, TheServersAnswerLetsTheAlertTakeTheScreenDown) {
  for (bool inside : {false, true}) {
    const std::string label = inside ? "answer inside the send" : "answer on the next pass";
    OptionLeaveStage s(inside);
    OptionPane* menu = s.OpenMenu();
    LiveRef<InputHandler> menuLive(menu);
    s.Feed({0x21});  // a saved alert stays open to the end
    ASSERT_EQ(s.Under<AlertPane>(s.bar).size(), 1u) << label;
    LiveRef<InputHandler> saved(s.Under<AlertPane>(s.bar)[0]);

    menu->OnControlEvent(OptionPane::kExitGame, ControlPane::kHitButton);
    SafeQuitAlert* alert = s.Alert();
    ASSERT_NE(alert, nullptr) << label;
    LiveRef<InputHandler> alertLive(alert);
    EXPECT_EQ(alert->Owner(), menu) << label;
    EXPECT_EQ(alert->Text(), kOptionMenuAsking) << label;
    if (!inside) {
      EXPECT_EQ(s.panels.Sent(), (std::vector<std::string>{"0B 01"})) << label;
      EXPECT_FALSE(alert->GetControl(0)->IsEnabled()) << label;
      s.Run(1);
      s.Feed({0x51, 1});
      EXPECT_FALSE(alert->GetControl(0)->IsEnabled()) << label;
      EXPECT_TRUE(s.Feed({0x4C, 1})) << label;
    }
    // Released input leaves the menu open.
    EXPECT_TRUE(menu->Slide().IsOpening()) << label;
    // The server's leave is the alert's, not the bar's.
    EXPECT_EQ(s.panels.Sent(), (std::vector<std::string>{"0B 01", "0B 00"})) << label;
    EXPECT_TRUE(alert->GetControl(0)->IsEnabled()) << label;
    auto* text = dynamic_cast<StaticTextControlPane*>(alert->GetControl(1));
    ASSERT_NE(text, nullptr);
    char shown[64] = {};
    text->GetText(shown, sizeof shown - 1);
    EXPECT_STREQ(shown, kOptionMenuAllowed) << label;
    EXPECT_FALSE(game_screen::IsTearDownScheduled()) << label;
    EXPECT_NE(BackPane::GetInstance(), nullptr) << label;

    alert->ActivateDefaultControl();
    EXPECT_FALSE(alertLive.Get()) << label;
    EXPECT_TRUE(menu->IsLeavePending()) << label;
    EXPECT_NE(BackPane::GetInstance(), nullptr) << label;
    s.Run(1, OptionPane::kLeaveDelay);
    s.ExpectScreenGone(label);
    EXPECT_FALSE(menuLive.Get()) << label;
    EXPECT_FALSE(saved.Get()) << label;
    s.Run(3, 2000);  // no timer reaches a pane that is gone
    EXPECT_EQ(s.menus, 1) << label;
  }
}

TEST(OptionMenuLeave, ARawQuitPayloadLetsThePlayerLeaveOnlyForValueOne) {
  OptionLeaveStage s(false);
  OptionPane* menu = s.OpenMenu();
  menu->OnControlEvent(OptionPane::kExitGame, ControlPane::kHitButton);
  SafeQuitAlert* alert = s.Alert();
  ASSERT_NE(alert, nullptr);
  s.Run(1);
  s.Feed({0x51, 1});
  const std::vector<uint8_t> refused{0x4C, 0}, allowed{0x4C, 1}, other{0x51, 1};
  EXPECT_FALSE(alert->OnRawQuitPacket(other.data(), other.size()));
  EXPECT_TRUE(alert->OnRawQuitPacket(refused.data(), refused.size()));
  EXPECT_FALSE(alert->IsAllowed());
  EXPECT_EQ(s.panels.Sent(), (std::vector<std::string>{"0B 01"}));
  EXPECT_TRUE(alert->OnRawQuitPacket(allowed.data(), allowed.size()));
  EXPECT_TRUE(alert->IsAllowed());
  EXPECT_TRUE(alert->GetControl(0)->IsEnabled());
  EXPECT_EQ(s.panels.Sent(), (std::vector<std::string>{"0B 01", "0B 00"}));
}

TEST(OptionMenuLeave, TheAlertWaitsForLeaveAndClosesOnBlockedInput) {
  for (bool inside : {false, true}) {
    const std::string label = inside ? "answer inside the send" : "answer on the next pass";
    // The server refuses: its quit carries 0.
    OptionLeaveStage s(inside, 0);
    OptionPane* menu = s.OpenMenu();
    menu->OnControlEvent(OptionPane::kExitGame, ControlPane::kHitButton);
    SafeQuitAlert* alert = s.Alert();
    ASSERT_NE(alert, nullptr) << label;
    LiveRef<InputHandler> alertLive(alert);
    if (!inside) {
      s.Run(1);
      s.AnswerLeave();
    }
    // A refused leave leaves it waiting; Escape and Enter find the button
    // disabled.
    EXPECT_FALSE(alert->IsAllowed()) << label;
    EXPECT_FALSE(alert->GetControl(0)->IsEnabled()) << label;
    Event escape = PanelRowsStage::Key(DialogPane::kKeyEscape);
    alert->OnKeyEvent(escape);
    Event enter = PanelRowsStage::Key(DialogPane::kKeyEnter);
    alert->OnKeyEvent(enter);
    s.Run(2, 1000);
    EXPECT_TRUE(alertLive.Get()) << label;
    EXPECT_EQ(s.panels.Sent(), (std::vector<std::string>{"0B 01"})) << label;
    // Blocked input closes it (and the menu) and sends nothing.
    s.panels.ClearSent();
    s.Feed({0x51, 0, 0});
    EXPECT_FALSE(alertLive.Get()) << label;
    EXPECT_FALSE(menu->Slide().IsOpening()) << label;
    EXPECT_TRUE(s.panels.Sent().empty()) << label;
    s.Run(3, 100);
    EXPECT_NE(BackPane::GetInstance(), nullptr) << label;
    EXPECT_FALSE(game_screen::IsTearDownScheduled()) << label;
    EXPECT_EQ(s.menus, 0) << label;
  }
}

TEST(OptionMenuLeave, AConfirmationAfterTheMenuWentStillLeavesOnce) {
  struct Case {
    const char* name;
    bool closeBeforeConfirm;  // else the menu slides away after it
  };
  const Case cases[] = {{"menu gone before the confirmation", true}, {"menu gone after it", false}};
  for (const Case& c : cases) {
    OptionLeaveStage s(true);
    OptionPane* menu = s.OpenMenu();
    LiveRef<InputHandler> menuLive(menu);
    menu->OnControlEvent(OptionPane::kExitGame, ControlPane::kHitButton);
    SafeQuitAlert* alert = s.Alert();
    ASSERT_NE(alert, nullptr) << c.name;
    ASSERT_TRUE(alert->IsAllowed()) << c.name;
    menu->OnControlEvent(OptionPane::kClose, ControlPane::kHitButton);
    if (c.closeBeforeConfirm) {
      s.Run(2, 100);
      EXPECT_FALSE(menuLive.Get()) << c.name;
      alert->ActivateDefaultControl();
      s.Run(1);
    } else {
      // Confirmed at the slide-out's second step: its last step comes
      // before the leave timer.
      s.Run(1, 100);
      alert->ActivateDefaultControl();
      s.Run(1, 100);
      EXPECT_FALSE(menuLive.Get()) << c.name;
    }
    s.ExpectScreenGone(c.name);
    s.Run(3, 500);
    EXPECT_EQ(s.menus, 1) << c.name;
  }
}

}  // namespace
