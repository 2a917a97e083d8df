// The game settings dialog: the local rows and their switches by key, the
// side panel following the page choice, the server's rows from type-7
// messages and their switches, and OK, Escape and the input block saving.
#include "panels/GameSettingDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Event.h"
#include "panels/BtmButtonsPane.h"
#include "panels/GameButtonsPane.h"
#include "panels/OptionDialogStage.h"
#include "panels/SkillSpellPage.h"
#include "panels/WindowButtonsPane.h"
#include "support/formats/GuiSampleData.h"

namespace {

// The message is built as type byte, 16-bit length, then the raw text, after the message code;
// Feed hands it to the panes.
std::vector<uint8_t> SettingRowsMessage(uint8_t type, const std::string& text) {
  return PacketWriter(0x0A).U8(type).U16(static_cast<uint16_t>(text.size())).Raw(text).Bytes();
}

// Sends one key to the dialog and returns whether the dialog took it.
bool SettingDialogPress(GameSettingDialog* dialog, uint8_t key) {
  Event e = PanelRowsStage::Key(key);
  return dialog->OnKeyEvent(e);
}

}  // namespace

// Opening sends one "1B 00" request. The frame is centred at 320 minus half its width, with its
// top at 2. Rows 7, 9 and 10 are local and active. The others are server rows, inactive and blank
// with four spaces until the server names them.
TEST(GameSettingDialog, OpensWithLocalRowsShownAndAsksForTheServerRows) {
  OptionDialogStage s;
  // A group answer of 1 shows row 7 as OFF. A scroll level of 2 shows row 9 with M67, the text for
  // any non-zero level.
  s.groupAnswer = 1;
  s.scrollLevel = 2;
  auto* dialog = new GameSettingDialog(false);
  EXPECT_EQ(s.panels.Sent(), (std::vector<std::string>{"1B 00"}));
  const int32_t left = 320 - gui_sample::kSettingsWidth / 2;
  EXPECT_EQ(OptionDialogStage::FrameOf(dialog),
            (Rect{2, left, 2 + gui_sample::kSettingsHeight, left + gui_sample::kSettingsWidth}));
  for (int32_t row = 1; row <= 10; ++row) {
    const bool server = row != 7 && row != 9 && row != 10;
    EXPECT_EQ(GameSettingDialog::IsServerRow(row), server) << row;
    EXPECT_EQ(dialog->IsRowActive(row), !server) << row;
    if (server) {
      EXPECT_EQ(dialog->RowText(row), "    ") << row;
    }
    // Row buttons are numbered from kFirstRowButton, so row r is kFirstRowButton + r - 1; none of
    // them takes focus.
    auto* button = dialog->GetControl(GameSettingDialog::kFirstRowButton + row - 1);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->IsFocusable()) << row;
  }
  EXPECT_EQ(dialog->RowText(7), "M64 : OFF");
  EXPECT_EQ(dialog->RowText(9), "M65 : M67");
  EXPECT_EQ(dialog->RowText(10), "M50 : M51");
  EXPECT_TRUE(s.keyboard.IsLatinMode()) << "the settings take no text";
}

// Pressing 9 turns any non-zero level into 0 and 0 into 1. So 2 goes to 0 and then 1, never back
// to 2. Row 9 reads M67 for 1 and M66 for 0.
TEST(GameSettingDialog, NinePressedTwiceFromEachScrollLevel) {
  struct Case {
    uint32_t from;
    uint32_t once;
    uint32_t twice;
    const char* textOnce;
  };
  const Case cases[] = {{0, 1, 0, "M65 : M67"}, {1, 0, 1, "M65 : M66"}, {2, 0, 1, "M65 : M66"}};
  for (const Case& c : cases) {
    OptionDialogStage s;
    s.scrollLevel = c.from;
    auto* dialog = new GameSettingDialog(false);
    EXPECT_TRUE(SettingDialogPress(dialog, '9'));
    EXPECT_EQ(s.scrollLevel, c.once) << c.from;
    EXPECT_EQ(dialog->RowText(9), c.textOnce) << c.from;
    SettingDialogPress(dialog, '9');
    EXPECT_EQ(s.scrollLevel, c.twice) << c.from;
    EXPECT_EQ(s.settingsSaves, 0) << "a switch reaches the file only on OK";
  }
}

TEST(GameSettingDialog, SevenSwitchesTheGroupAnswerAndZeroThePageChoiceTheSidePanelFollows) {
  OptionDialogStage s;
  GameButtonsPane* panel = s.panels.MakeSidePanel();
  auto* dialog = new GameSettingDialog(false);
  // Key 7 flips the group answer from 0 to 1 (OFF) and back to 0 (ON).
  SettingDialogPress(dialog, '7');
  EXPECT_EQ(s.groupAnswer, 1);
  EXPECT_EQ(dialog->RowText(7), "M64 : OFF");
  SettingDialogPress(dialog, '7');
  EXPECT_EQ(s.groupAnswer, 0);
  EXPECT_EQ(dialog->RowText(7), "M64 : ON");

  // The skill page's key on the side panel: by key it stays on the first
  // half; after "0" each press flips the halves.
  auto skillHalf = [panel] {
    Event key = PanelRowsStage::Key('s');
    panel->OnKeyEvent(key);
    return panel->SkillPage()->GetFirstShownSlot();
  };
  EXPECT_EQ(skillHalf(), 0);
  EXPECT_EQ(skillHalf(), 0);
  // Key 0 sets the page toggle to 1 and changes row 10 from M51 to M52. From then on, each 's'
  // flips the side panel's halves.
  SettingDialogPress(dialog, '0');
  EXPECT_EQ(s.pageToggle, 1);
  EXPECT_EQ(dialog->RowText(10), "M50 : M52");
  EXPECT_NE(skillHalf(), 0);
  EXPECT_EQ(skillHalf(), 0);
  s.ClearDialogs();
}

// The first byte is never a field. A digit with text names that row's text but leaves it inactive.
// Otherwise the tab-separated fields fill rows in order from 1, and each field activates its row.
// Fields past row 10 are dropped and each is cut to 63 bytes. Fields for the local rows 7, 9 and
// 10 leave their texts alone.
TEST(GameSettingDialog, ServerRowsFromTypeSevenMessages) {
  const std::string hundred(100, 'x');
  struct Case {
    const char* what;
    std::string text;
    std::vector<int32_t> active;     // the rows active afterwards
    std::vector<std::string> texts;  // rows 1 to 6 and 8 afterwards
  };
  const std::string b = "    ";
  const Case cases[] = {
      {"digit and text names the row, still inactive", "3text", {7, 9, 10}, {b, b, "text", b, b, b, b}},
      {"a list of three fields", "0one\ttwo\tthree", {1, 2, 3, 7, 9, 10}, {"one", "two", "three", b, b, b, b}},
      {"the first byte is never a field", "Xa\tb", {1, 2, 7, 9, 10}, {"a", "b", b, b, b, b, b}},
      {"twelve fields: rows 1 to 10",
       "0a\tb\tc\td\te\tf\tg\th\ti\tj\tk\tl",
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
       {"a", "b", "c", "d", "e", "f", "h"}},
      {"a 100-byte field is cut to 63", "0" + hundred, {1, 7, 9, 10}, {std::string(63, 'x'), b, b, b, b, b, b}},
      {"a 100-byte row text is cut to 63", "2" + hundred, {7, 9, 10}, {b, std::string(63, 'x'), b, b, b, b, b}},
      {"empty fields still activate", "0\t\tc", {1, 2, 3, 7, 9, 10}, {"", "", "c", b, b, b, b}},
      {"an empty text", "", {7, 9, 10}, {b, b, b, b, b, b, b}},
      {"a lone digit empties its row", "5", {7, 9, 10}, {b, b, b, b, "", b, b}},
      {"a lone 0 names nothing", "0", {7, 9, 10}, {b, b, b, b, b, b, b}},
  };
  // Rows 1 to 6 and 8, in the order of each case's texts.
  const int32_t serverRows[7] = {1, 2, 3, 4, 5, 6, 8};
  for (const Case& c : cases) {
    OptionDialogStage s;
    auto* dialog = new GameSettingDialog(false);
    const std::string localBefore = dialog->RowText(7);
    // Feed returns true only when a pane takes the message.
    EXPECT_TRUE(s.Feed(SettingRowsMessage(7, c.text))) << c.what << ": taken";
    std::vector<int32_t> active;
    for (int32_t row = 1; row <= 10; ++row)
      if (dialog->IsRowActive(row)) active.push_back(row);
    EXPECT_EQ(active, c.active) << c.what;
    for (int i = 0; i < 7; ++i)
      EXPECT_EQ(dialog->RowText(serverRows[i]), c.texts[i]) << c.what << " row " << serverRows[i];
    EXPECT_EQ(dialog->RowText(7), localBefore) << c.what << ": a list leaves the local rows' texts";
  }
  // Other types are left to the other panes.
  OptionDialogStage s;
  auto* dialog = new GameSettingDialog(false);
  // A type-3 message is not taken, and row 1 stays inactive.
  EXPECT_FALSE(s.Feed(SettingRowsMessage(3, "0a\tb")));
  EXPECT_FALSE(dialog->IsRowActive(1));
}

// The key for an active server row sends "1B" with its row, then "2D" while a bottom buttons pane
// exists. The key for an inactive row or its button sends nothing. Row 2 is reached through button
// kFirstRowButton + 1.
TEST(GameSettingDialog, AnActiveServerRowTellsTheServerAndAsksForTheProfile) {
  OptionDialogStage s;
  auto* bottomRow = new BtmButtonsPane(s.Root());
  auto* dialog = new GameSettingDialog(false);
  s.Feed(SettingRowsMessage(7, "0a\tb\tc\td\te"));
  s.panels.ClearSent();
  SettingDialogPress(dialog, '5');
  EXPECT_EQ(s.panels.Sent(), (std::vector<std::string>{"1B 05", "2D"}));
  s.panels.ClearSent();
  SettingDialogPress(dialog, '6');                                    // inactive
  dialog->OnControlEvent(GameSettingDialog::kFirstRowButton + 7, 7);  // row 8, inactive
  EXPECT_TRUE(s.panels.Sent().empty());
  dialog->OnControlEvent(GameSettingDialog::kFirstRowButton + 1, 7);  // row 2 by its button
  EXPECT_EQ(s.panels.Sent(), (std::vector<std::string>{"1B 02", "2D"}));
  // Without the bottom row only the setting goes out.
  s.Throw(bottomRow);
  s.panels.ClearSent();
  SettingDialogPress(dialog, '1');
  EXPECT_EQ(s.panels.Sent(), (std::vector<std::string>{"1B 01"}));
  s.ClearDialogs();
}

// Each way of closing saves the settings once and keeps the level 1 set by pressing 9 from 0.
// Block(1) alone leaves the dialog open; Block(0) closes it. The next run destroys the dialog.
TEST(GameSettingDialog, OkEscapeAndTheInputBlockSaveAndClose) {
  struct Case {
    const char* what;
    int how;  // 0 OK, 1 Escape, 2 server 0x51 {0}
  };
  const Case cases[] = {{"OK", 0}, {"Escape", 1}, {"input block", 2}};
  for (const Case& c : cases) {
    OptionDialogStage s;
    auto* dialog = new GameSettingDialog(false);
    SettingDialogPress(dialog, '9');
    if (c.how == 0) {
      dialog->OnControlEvent(GameSettingDialog::kOk, 7);
    } else if (c.how == 1) {
      EXPECT_TRUE(SettingDialogPress(dialog, DialogPane::kKeyEscape));
    } else {
      s.Block(1);
      EXPECT_EQ(s.settingsSaves, 0) << "a release leaves it open";
      s.Block(0);
    }
    EXPECT_EQ(s.settingsSaves, 1) << c.what;
    EXPECT_EQ(s.scrollLevel, 1u) << c.what;
    s.Run(1);
    EXPECT_EQ(GameSettingDialog::GetInstance(), nullptr) << c.what;
  }
}

// A second F4 while the dialog stands opens no second one and sends no second "1B 00".
TEST(GameSettingDialog, F4OpensOneDialog) {
  OptionDialogStage s;
  auto* row = new WindowButtonsPane(s.Root());
  Event f4 = PanelRowsStage::Key(WindowButtonsPane::kKeyF4);
  row->OnKeyEvent(f4);
  row->OnKeyEvent(f4);
  EXPECT_EQ(s.Standing<GameSettingDialog>().size(), 1u);
  EXPECT_EQ(s.panels.Sent(), (std::vector<std::string>{"1B 00"}));
  s.ClearDialogs();
  s.Throw(row);
}
