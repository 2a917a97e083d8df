// The block list's input chain on the panel harness: F9 on the player's
// pane opens the action line, its keys and the name lines it opens, what
// they send, the keyboard mode of each line and the one action line.
#include "panels/BlockListenInputPane.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Event.h"
#include "core/KeyboardMan.h"
#include "panels/GameScreenPanes.h"
#include "panels/PlayerPanelsJoin.h"
#include "panes/BlackHole.h"
#include "panes/TextEditPane.h"
#include "support/PanelHarness.h"
#include "world/PlayerPanels.h"

namespace {

constexpr uint8_t kBlockKeyF9 = 141, kBlockKeyEnter = 13;

struct BlockChainStage {
  BlockChainStage() {
    PlayerPanels::Install(&join);
    h.PlacePlayer(7, 10, 10, "Hero");
  }
  ~BlockChainStage() {
    // The lines leave with the game screen, which this stage does not have.
    if (BlockListenInputPane* line = BlockListenInputPane::Instance()) BlackHole::DestroyPaneNow(line);
    PlayerPanels::Uninstall(&join);
    h.Panes().Bin()->Purge();
  }
  // One step of a case: "F9", "?" (with Shift), "Enter", a single letter,
  // or "type:" and a text into the focused line.
  void Step(const std::string& step) {
    if (step == "F9") {
      h.Panes().Key(kBlockKeyF9);
    } else if (step == "?") {
      h.Panes().Key('?', kModShift);
    } else if (step == "Enter") {
      h.Panes().Key(kBlockKeyEnter);
    } else if (step.rfind("type:", 0) == 0) {
      auto* editor = dynamic_cast<TextEditPane*>(h.Panes().Input()->GetTextEditPane());
      ASSERT_NE(editor, nullptr) << step;
      editor->InsertText(step.substr(5).c_str());
    } else {
      h.Panes().Key(static_cast<uint8_t>(step[0]));
    }
    h.Run(1);
  }
  // The block lines on the screen, by class.
  std::vector<std::string> Lines() {
    const std::string tree = h.Panes().DumpTree();
    std::vector<std::string> lines;
    for (const char* name : {"BlockListenInputPane", "AddToBlockListenInputPane", "DeleteFromBlockListenInputPane"})
      for (size_t at = tree.find(name); at != std::string::npos; at = tree.find(name, at + 1))
        if (at == 0 || (tree[at - 1] != 'o' && tree[at - 1] != 'm')) lines.push_back(name);
    return lines;
  }

  PanelHarness h;
  PlayerPanelsJoin join;
  KeyboardMan keyboard;
};

TEST(BlockListChain, KeysLinesAndPackets) {
  const std::string twenty(20, 'n');
  // 14 bytes, then a double-byte character over the 15th byte.
  const std::string straddling = std::string(14, 'k') + "\xB0\xA1" + "zz";
  struct Case {
    const char* what;
    std::vector<std::string> steps;
    std::vector<std::string> sent;
    std::vector<std::string> open;  // the lines left open
  };
  const Case cases[] = {
      {"F9 opens the action line", {"F9"}, {}, {"BlockListenInputPane"}},
      {"Shift+? asks for the list and stays", {"F9", "?"}, {"0D 01"}, {"BlockListenInputPane"}},
      {"Enter on the empty action line", {"F9", "?", "Enter"}, {"0D 01"}, {}},
      // The open line is in front of the player's pane: F9 is its one key.
      {"F9 on the open line closes it", {"F9", "F9"}, {}, {}},
      {"a opens the add line", {"F9", "a"}, {}, {"AddToBlockListenInputPane"}},
      {"Enter on an empty add line", {"F9", "a", "Enter"}, {}, {}},
      {"a name of 20 bytes goes as 15",
       {"F9", "a", "type:" + twenty, "Enter"},
       {"0D 02 0F 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E 6E"},
       {}},
      {"never half a character",
       {"F9", "A", "type:" + straddling, "Enter"},
       {"0D 02 0E 6B 6B 6B 6B 6B 6B 6B 6B 6B 6B 6B 6B 6B 6B"},
       {}},
      {"d removes a name", {"F9", "d", "type:Mira", "Enter"}, {"0D 03 04 4D 69 72 61"}, {}},
      {"x opens nothing", {"F9", "x"}, {}, {}},
  };
  for (const Case& c : cases) {
    BlockChainStage s;
    for (const std::string& step : c.steps) s.Step(step);
    EXPECT_EQ(s.h.Sent(), c.sent) << c.what;
    EXPECT_EQ(s.Lines(), c.open) << c.what;
    EXPECT_EQ(BlockListenInputPane::Instance() != nullptr,
              !c.open.empty() && c.open[0] == "BlockListenInputPane")
        << c.what;
  }
}

TEST(BlockListChain, LinesTakeTheirPlaceKeyboardModeAndLeaveWithTheScreen) {
  BlockChainStage s;
  auto* root = new RecordingPane("screen root");
  s.h.Attach(root, Rect{0, 0, 480, 640});
  game_screen::Record(root);
  s.Step("F9");
  BlockListenInputPane* action = BlockListenInputPane::Instance();
  ASSERT_NE(action, nullptr);
  // The player's pane asks again while it is open: still the one line.
  s.join.OpenBlockListenInput();
  s.h.Run(1);
  EXPECT_EQ(BlockListenInputPane::Instance(), action);
  EXPECT_EQ(s.Lines(), (std::vector<std::string>{"BlockListenInputPane"}));
  Rect frame;
  action->GetFrame(&frame);
  EXPECT_EQ(frame, (Rect{444, 94, 456, 524}));
  EXPECT_TRUE(s.keyboard.IsLatinMode());
  EXPECT_TRUE(game_screen::IsRecorded(action));
  s.Step("d");
  EXPECT_FALSE(s.keyboard.IsLatinMode());
  // A leave takes the name line down with the screen.
  game_screen::TearDown(false);
  s.h.Run(1);
  EXPECT_TRUE(s.Lines().empty());
}

}  // namespace
