// The gold dialogs: the exact drop and give requests, the amounts that are
// no amount, the hold during a trade or the manufacture window, Cancel,
// the frame, the controls and the layout read once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/KeyboardMan.h"
#include "core/Language.h"
#include "panels/GoldDialogPane.h"
#include "panes/ButtonControlPane.h"
#include "panes/GUI.h"
#include "panes/TextEditControlPane.h"
#include "panes/TextEditPane.h"
#include "support/formats/GuiSampleData.h"
#include "support/PanelHarness.h"

namespace {

// Wraps the harness, the GUI and the keyboard. The destructor runs one more frame before the
// members are torn down, so closed dialogs are taken down while the GUI still exists.
struct GoldStage {
  ~GoldStage() { h.Run(1); }

  // Empties the gold edit and inserts the text through its editor. A failed assert returns only
  // from this helper.
  static void Type(GoldDialogPane* dialog, const std::string& text) {
    auto* edit = dynamic_cast<TextEditControlPane*>(dialog->GetControl(GoldDialogPane::kText));
    ASSERT_NE(edit, nullptr);
    edit->ClearText();
    edit->Editor()->InsertText(text.c_str());
  }
  static Rect FrameOf(const Pane* pane) {
    Rect r;
    pane->GetFrame(&r);
    return r;
  }

  PanelHarness h;
  GUI gui;
  KeyboardMan keyboard;
};

}  // namespace

// Leading spaces and tabs are skipped, then digits are read up to the first non-digit. A sign, no
// digits or a value over 4294967295 gives 0, while leading zeros are fine; null also gives 0.
TEST(GoldDialogAmount, LeadingNumberWithoutSignOrOverflow) {
  struct Case {
    const char* text;
    uint32_t amount;
  };
  const Case cases[] = {{"250", 250},       {" 7", 7},           {"\t 7", 7},     {"7x", 7},     {"0", 0},
                        {"abc", 0},         {"", 0},             {"-5", 0},       {"+5", 0},     {"x7", 0},
                        {"4294967295", 4294967295u},             {"4294967296", 0}, {"99999999999", 0},
                        {"00012", 12}};
  for (const Case& c : cases) EXPECT_EQ(GoldAmountOf(c.text), c.amount) << '"' << c.text << '"';
  EXPECT_EQ(GoldAmountOf(nullptr), 0u);
}

// What OK sends for each typed text, and that the dialog closes either way.
TEST(GoldDialogRequests, OkSendsTheAmountForTheCellOrTarget) {
  struct Case {
    bool drop;
    const char* typed;
    std::vector<std::string> sent;
  };
  // Worked through: dropping 250 for (30, 12) sends FA for 250, then 00 0C and 00 1E, so the
  // second argument goes first. Giving to 123456 ends in 01 E2 40. Text with no amount sends
  // nothing but still closes.
  const Case cases[] = {
      {true, "250", {"24 00 00 00 FA 00 0C 00 1E"}},
      {false, "250", {"2A 00 00 00 FA 00 01 E2 40"}},
      {true, " 7", {"24 00 00 00 07 00 0C 00 1E"}},
      {false, "7x", {"2A 00 00 00 07 00 01 E2 40"}},
      {true, "0", {}},
      {true, "abc", {}},
      {false, "-5", {}},
      {true, "4294967296", {}},
      {false, "", {}},
  };
  for (const Case& c : cases) {
    GoldStage s;
    GoldDialogPane* dialog = c.drop ? static_cast<GoldDialogPane*>(new DropGoldDialogPane(30, 12))
                                    : static_cast<GoldDialogPane*>(new GiveGoldDialogPane(123456));
    s.Type(dialog, c.typed);
    dialog->ActivateDefaultControl();
    EXPECT_EQ(s.h.Sent(), c.sent) << c.typed;
    EXPECT_TRUE(dialog->IsClosed()) << c.typed;
    EXPECT_EQ(dialog->GetParent(), nullptr) << c.typed;
  }
}

// An open trade or the manufacture window keeps OK from sending or closing, while Cancel still
// closes without sending.
TEST(GoldDialogRequests, TradeOrManufactureHoldsOkButCancelCloses) {
  for (int held = 0; held < 2; ++held) {
    GoldStage s;
    if (held == 0) s.h.Windows().tradeOpen = 1;
    else s.h.Windows().manufacture = true;
    auto* dialog = new DropGoldDialogPane(30, 12);
    s.Type(dialog, "250");
    dialog->ActivateDefaultControl();
    EXPECT_FALSE(dialog->IsClosed()) << held;
    EXPECT_TRUE(s.h.Sent().empty()) << held;
    dialog->ActivateCancelControl();
    EXPECT_TRUE(dialog->IsClosed()) << held;
    EXPECT_TRUE(s.h.Sent().empty()) << held;
  }
}

// Two dialogs at once, each for its own cell; one shared layout read once.
TEST(GoldDialogLayoutTest, TwoDialogsShareOneReadAndEachSendsItsOwn) {
  // Two drop dialogs and a later give dialog raise the archive read count by one in all, and the
  // layout is the same object on each call.
  GoldStage s;
  const int32_t readsBefore = s.gui.ArchiveReads();
  auto* first = new DropGoldDialogPane(1, 2);
  auto* second = new DropGoldDialogPane(3, 4);
  EXPECT_EQ(s.gui.ArchiveReads(), readsBefore + 1);
  EXPECT_EQ(&LoadGoldDialogLayout(), &LoadGoldDialogLayout());

  using gui_sample::kGoldHeight;
  using gui_sample::kGoldWidth;
  // Centred at 320 minus half the width, with the top at 100.
  const int32_t left = 320 - kGoldWidth / 2;
  EXPECT_EQ(s.FrameOf(first), (Rect{100, left, 100 + kGoldHeight, left + kGoldWidth}));
  EXPECT_EQ(first->GetParent(), s.h.GameScreen());
  EXPECT_EQ(first->GetBackgroundName(), gui_sample::kGoldImage);
  EXPECT_EQ(first->GetTitle(), "Drop Gold");
  ASSERT_EQ(first->GetControlCount(), 4);
  EXPECT_EQ(first->GetFocusControl(), GoldDialogPane::kText);
  EXPECT_EQ(first->GetDefaultControl(), GoldDialogPane::kOk);
  EXPECT_EQ(first->GetCancelControl(), GoldDialogPane::kCancel);
  auto* title = dynamic_cast<StaticTextControlPane*>(first->GetControl(GoldDialogPane::kTitle));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->Text(), Language::GetMessage(DropGoldDialogPane::kTitleMessage));
  EXPECT_EQ(s.FrameOf(first->GetControl(GoldDialogPane::kText)), gui_sample::kGoldText);

  // The edit takes at most 20 bytes.
  s.Type(second, std::string(30, '1'));
  char text[64] = {};
  dynamic_cast<TextEditControlPane*>(second->GetControl(GoldDialogPane::kText))->GetText(text, 63);
  EXPECT_EQ(std::string(text).size(), 20u);

  s.Type(first, "5");
  s.Type(second, "6");
  // The second dialog is confirmed first, so its request for 6 at (3, 4), sent as 00 04 00 03,
  // comes before the first's.
  second->ActivateDefaultControl();
  first->ActivateDefaultControl();
  EXPECT_EQ(s.h.Sent(), (std::vector<std::string>{"24 00 00 00 06 00 04 00 03", "24 00 00 00 05 00 02 00 01"}));

  auto* give = new GiveGoldDialogPane(9);
  EXPECT_EQ(s.gui.ArchiveReads(), readsBefore + 1);
  EXPECT_EQ(give->GetTitle(), "Give Gold");
  // Cancel closes the give dialog so the stage's last frame tears it down.
  give->ActivateCancelControl();
}
