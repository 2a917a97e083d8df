// The key help dialog: its table, the text it shows, its controls and
// place, and closing it.
#include "panels/HelpDialog.h"

#include <gtest/gtest.h>

#include <string>

#include "core/Event.h"
#include "panes/BlackHole.h"
#include "panes/ButtonControlPane.h"
#include "panes/TextEditPane.h"
#include "support/PanelHarness.h"

TEST(HelpDialog, TableLinesAreSixtyTwoBytesLabelFirstKeysLast) {
  for (int32_t i = 0; i < HelpDialog::kLineCount; ++i) {
    const std::string line = HelpDialog::HelpLine(i);
    ASSERT_EQ(line.size(), static_cast<size_t>(HelpDialog::kLineBytes) + 1) << i;
    EXPECT_EQ(line.back(), '\n') << i;
    EXPECT_NE(line.front(), ' ') << i;
    EXPECT_NE(line[line.size() - 2], ' ') << i;
  }
  // CP949 bytes: the label's two syllables are four bytes.
  EXPECT_EQ(HelpDialog::HelpLine(1), std::string("도움말") + std::string(62 - 6 - 2, ' ') + "F1\n");
  EXPECT_EQ(HelpDialog::HelpLine(18).substr(0, 8), "화면캡춰");
  EXPECT_EQ(HelpDialog::HelpLine(HelpDialog::kLineCount), "");
}

TEST(HelpDialog, ShowsTheTableAndClosesByItsButton) {
  for (bool byKey : {false, true}) {
    PanelHarness h;
    auto* dialog = new HelpDialog;
    LiveRef<Pane> alive(dialog);
    Rect frame;
    dialog->GetFrame(&frame);
    EXPECT_EQ(frame, HelpDialog::kFrame);
    EXPECT_TRUE(dialog->IsRegisteredForInput());
    ASSERT_EQ(dialog->GetControlCount(), 3);
    auto* close = dynamic_cast<ImageButtonControlPane*>(dialog->GetControl(0));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->StandardNumber(), HelpDialog::kCloseStandard);
    EXPECT_EQ(dialog->GetDefaultControl(), 0);
    EXPECT_EQ(dialog->GetCancelControl(), 0);
    std::string expected;
    // The editor holds each table line followed by a line with a single blank, so every table
    // newline is followed by " \n".
    for (int32_t i = 0; i < HelpDialog::kLineCount; ++i) expected += HelpDialog::HelpLine(i) + " \n";
    EXPECT_EQ(dialog->Editor()->GetString(), expected);
    if (byKey) {
      // Key 27 is Escape, which works through the cancel control, 0.
      h.Panes().Key(27);
    } else {
      dialog->OnControlEvent(1, 0);
      EXPECT_TRUE(dialog->IsShown()) << "only control 0 closes";
      // Closing hides the dialog and takes it off the input list at once. The pane itself is freed
      // only when the harness next runs a pass.
      dialog->OnControlEvent(0, 0);
      EXPECT_FALSE(dialog->IsShown());
      EXPECT_FALSE(dialog->IsRegisteredForInput());
    }
    h.Run(1);
    // LiveRef goes null only once the harness pass has freed the pane, whichever way the dialog
    // was closed.
    EXPECT_EQ(alive.Get(), nullptr) << (byKey ? "Escape" : "button");
  }
}
