// The window button row: buttons and keys, above modal dialogs, above the
// screen fade and in chat mode, with recording stand-ins for the windows it
// opens.
#include "panels/WindowButtonsPane.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventDispatcher.h"
#include "core/ModalInputHold.h"
#include "panels/PanelRowsStage.h"
#include "panes/BlackHole.h"
#include "world/BlindPane.h"
#include "world/EmoticonSelectPane.h"
#include "world/UserPane.h"

namespace {

struct WindowRowStage : PanelRowsStage {
  WindowRowStage() {
    GetPanelHooks().chatMode = [this] { return chat; };
    row = new WindowButtonsPane(Root());
  }
  ~WindowRowStage() {
    modal.Release();
    Throw(row);
  }
  bool Click(int32_t v, int32_t h) {
    Event e = Mouse(kLeftDown, v, h);
    return row->OnMouseEvent(e);
  }
  bool Press(uint8_t key, uint8_t modifiers = 0) {
    Event e = Key(key, modifiers);
    return row->OnKeyEvent(e);
  }
  // What the row opened, its own user count window left out.
  std::vector<std::string> Opened() {
    std::vector<std::string> out;
    for (const std::string& c : Windows().calls)
      if (c != "userCount") out.push_back(c);
    return out;
  }
  ModalInputHold modal;  // a modal dialog's hold
  WindowButtonsPane* row = nullptr;
  bool chat = false;
};

TEST(WindowRow, SitsOnTheButtonsAboveEveryModalLevel) {
  WindowRowStage s;
  Rect frame;
  s.row->GetFrame(&frame);
  EXPECT_EQ(frame, (Rect{378, 536, 442, 600}));
  EXPECT_EQ(s.row->GetInputLevel(), Pane::kTopInputLevel);
  EXPECT_EQ(WindowButtonsPane::GetInstance(), s.row);
  ASSERT_NE(s.Windows().userCountWindow, nullptr);
  EXPECT_EQ(s.row->UserCountWindow(), s.Windows().userCountWindow);
  EXPECT_FALSE(s.Windows().userCountWindow->IsShown());
  ASSERT_NE(s.row->EmoticonChooser(), nullptr);
  EXPECT_FALSE(s.row->EmoticonChooser()->IsInTree());
}

TEST(WindowRow, ButtonsOpenTheirWindows) {
  WindowRowStage s;
  // Option, board and users down the row's left, the emoticon button
  // beside the option button; a gap between buttons.
  EXPECT_TRUE(s.Click(5, 5));
  EXPECT_EQ(s.row->PressedButton(), 0);
  EXPECT_EQ(s.Opened(), (std::vector<std::string>{"options"}));
  s.row->ClearPressedButton();
  EXPECT_EQ(s.row->PressedButton(), -1);
  EXPECT_FALSE(s.Click(5, 41));
  EXPECT_EQ(s.row->PressedButton(), -1);
  // The board works only online: a notice, and the button springs back.
  EXPECT_FALSE(s.TreeHas("AlertPane"));
  EXPECT_TRUE(s.Click(30, 5));
  EXPECT_EQ(s.row->PressedButton(), -1);
  EXPECT_TRUE(s.TreeHas("AlertPane"));
  // The emoticon chooser opens on the player's emoticon; choosing one
  // there releases the button.
  EmoticonSelectPane* chooser = s.row->EmoticonChooser();
  chooser->SetCurrent(5);
  EXPECT_TRUE(s.Click(5, 50));
  EXPECT_EQ(s.row->PressedButton(), WindowButtonsPane::kEmoticonButton);
  EXPECT_TRUE(chooser->IsInTree());
  EXPECT_EQ(chooser->GetCurrent(), s.panels.Player()->GetEmoticon());
  Event three = PanelRowsStage::Key('3');
  EXPECT_TRUE(chooser->OnKeyEvent(three));
  EXPECT_EQ(s.row->PressedButton(), -1);
  EXPECT_EQ(s.Opened(), (std::vector<std::string>{"options"}));
}

TEST(WindowRow, AboveAModalDialogOnlyTheOptionsMenuOpens) {
  WindowRowStage s;
  s.modal.Hold(1);
  EXPECT_FALSE(s.Click(30, 5));
  EXPECT_FALSE(s.TreeHas("AlertPane"));
  EXPECT_TRUE(s.Click(5, 5));
  EXPECT_EQ(s.row->PressedButton(), -1);  // opened, not marked
  EXPECT_FALSE(s.Press('W'));
  EXPECT_FALSE(s.Press(WindowButtonsPane::kKeyF3));
  EXPECT_TRUE(s.Press('q'));
  EXPECT_EQ(s.row->PressedButton(), 0);
  EXPECT_EQ(s.Opened(), (std::vector<std::string>{"options", "options"}));
}

// The screen fade is no modal dialog: above it the row acts as it does
// without it, and above a modal dialog under the fade as above that dialog.
TEST(WindowRow, AboveTheFadeTheRowActsAsWithoutIt) {
  for (const bool modal : {false, true}) {
    SCOPED_TRACE(modal ? "a modal dialog under the fade" : "the fade alone");
    WindowRowStage s;
    if (modal) s.modal.Hold(1);
    BlindPane::FadeIn(nullptr, 0);
    ASSERT_NE(BlindPane::GetInstance(), nullptr);
    EXPECT_EQ(s.Click(30, 5), !modal);
    EXPECT_EQ(s.TreeHas("AlertPane"), !modal);
    EXPECT_EQ(s.Press('W'), !modal);
    EXPECT_EQ(s.Press(WindowButtonsPane::kKeyF3), !modal);
    BlackHole::DestroyPaneNow(BlindPane::GetInstance());
  }
}

TEST(WindowRow, KeysInAndOutOfChatMode) {
  const struct {
    bool chat;
    uint8_t key;
    uint8_t modifiers;
    bool handled;
    const char* opened;
  } kKeys[] = {
      {false, 'Q', 0, true, "options"},
      {false, 'q', 0, true, "options"},
      {true, 'q', 0, false, ""},
      {true, 'Q', kModAlt, true, "options"},
      {false, 't', 0, true, "townMap"},
      {true, 'T', 0, false, ""},
      {true, WindowButtonsPane::kKeyF3, 0, true, "macro"},
      {false, WindowButtonsPane::kKeyF4, 0, true, "settings"},
      {false, 'x', 0, false, ""},
      {true, 'E', kModAlt, true, ""},
  };
  for (const auto& k : kKeys) {
    WindowRowStage s;
    s.chat = k.chat;
    EXPECT_EQ(s.Press(k.key, k.modifiers), k.handled) << k.key;
    const std::vector<std::string> opened = s.Opened();
    EXPECT_EQ(opened.empty() ? std::string() : opened[0], std::string(k.opened)) << k.key;
  }
}

TEST(WindowRow, F3AndF4OpenOneDialogEach) {
  WindowRowStage s;
  EXPECT_TRUE(s.Press(WindowButtonsPane::kKeyF3));
  EXPECT_TRUE(s.Press(WindowButtonsPane::kKeyF3));
  EXPECT_TRUE(s.Press(WindowButtonsPane::kKeyF4));
  EXPECT_TRUE(s.Press(WindowButtonsPane::kKeyF4));
  EXPECT_EQ(s.Opened(), (std::vector<std::string>{"macro", "settings"}));
  EXPECT_EQ(s.row->PressedButton(), -1);
}

TEST(WindowRow, TheRowTakesItsWindowsAlong) {
  WindowRowStage s;
  LiveRef<Pane> users(s.Windows().userCountWindow), chooser(s.row->EmoticonChooser());
  s.Throw(s.row);
  s.row = nullptr;
  EXPECT_FALSE(users.Get());
  EXPECT_FALSE(chooser.Get());
  EXPECT_EQ(WindowButtonsPane::GetInstance(), nullptr);
}

TEST(WindowRow, WithoutAPlayerTheEmoticonOpensNothing) {
  PanelHarness::Options options;
  options.player = false;
  PanelRowsStage s(options);
  auto* row = new WindowButtonsPane(s.Root());
  Event r = PanelRowsStage::Key('r');
  EXPECT_TRUE(row->OnKeyEvent(r));
  ASSERT_NE(row->EmoticonChooser(), nullptr);
  EXPECT_FALSE(row->EmoticonChooser()->IsInTree());
  s.Throw(row);
}

}  // namespace
