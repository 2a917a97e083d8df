// The macro dialog: the lines in digit order, OK storing and writing the
// macro file, the 64-byte cut, Cancel and the input block storing nothing,
// F3 opening one dialog, and the stored macro reaching the chat line.
#include "panels/MacroDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Event.h"
#include "panels/OptionDialogStage.h"
#include "panels/WindowButtonsPane.h"
#include "support/formats/GuiSampleData.h"
#include "world/UserPane.h"

namespace {

// The expected frame sits 2 from the top and is centred on column 320, using the sample layout's
// width and height.
constexpr Rect kMacroCentred{2, 320 - gui_sample::kMacroWidth / 2, 2 + gui_sample::kMacroHeight,
                             320 - gui_sample::kMacroWidth / 2 + gui_sample::kMacroWidth};

void MacroStageFill(OptionDialogStage& s) {
  // Slot k holds "macro k" for k from 0 to 9, so each line's text shows which slot it was read
  // from.
  for (int k = 0; k < 10; ++k) CopyText(s.lists->macros[k], "macro " + std::to_string(k));
}

}  // namespace

TEST(MacroDialog, LinesInDigitOrderAndOkStoresWritesAndSaves) {
  OptionDialogStage s;
  MacroStageFill(s);
  auto* dialog = new MacroDialog(false);
  EXPECT_EQ(MacroDialog::GetInstance(), dialog);
  EXPECT_EQ(OptionDialogStage::FrameOf(dialog), kMacroCentred);
  EXPECT_EQ(dialog->GetFocusControl(), MacroDialog::kFirstLine);
  EXPECT_FALSE(s.keyboard.IsLatinMode()) << "Hangul input while open";
  for (int32_t line = 1; line <= 10; ++line)
    EXPECT_EQ(OptionDialogStage::TextOf(dialog->Line(line)), "macro " + std::to_string(line % 10)) << line;
  // The lines stand one step apart from the layout's first.
  Rect first, tenth;
  dialog->Line(1)->GetFrame(&first);
  dialog->Line(10)->GetFrame(&tenth);
  EXPECT_EQ(first, gui_sample::kMacroFirstLine);
  EXPECT_EQ(tenth.top - first.top, 9 * gui_sample::kDialogLineStep);

  OptionDialogStage::Type(dialog->Line(1), "hello");
  OptionDialogStage::Type(dialog->Line(10), "bye \"all\"");
  // OK stores every line in its slot, counts exactly one settings save and returns the keyboard to
  // Latin input.
  dialog->ActivateDefaultControl();
  EXPECT_EQ(std::string(s.lists->macros[1]), "hello");
  EXPECT_EQ(std::string(s.lists->macros[0]), "bye \"all\"");
  EXPECT_EQ(s.settingsSaves, 1);
  EXPECT_TRUE(s.keyboard.IsLatinMode());
  std::string file;
  for (int line = 1; line <= 10; ++line) {
    const int k = line % 10;
    // Each file line reads Macro<k>: "<text>" followed by CRLF, in the order 1 to 9 then 0. Slot
    // 0's inner quotes are dropped in the file ("bye all") but kept in the stored slot.
    const std::string text = k == 1 ? "hello" : k == 0 ? "bye all" : "macro " + std::to_string(k);
    file += "Macro" + std::to_string(k) + ": \"" + text + "\"\r\n";
  }
  EXPECT_EQ(s.AdventureFile("Macro.cfg"), file);
  // Opened by its key, it leaves at once.
  EXPECT_FALSE(dialog->IsInTree());
  // One pass finishes the removal that is already under way, and after it GetInstance is null.
  s.Run(1);
  EXPECT_EQ(MacroDialog::GetInstance(), nullptr);
}

TEST(MacroDialog, OkCutsEachTextToSixtyFourBytes) {
  const std::string hangul = "\xB0\xA1";  // one double-byte character
  struct Case {
    const char* what;
    std::string text;
    std::string stored;
  };
  // The 64-byte cut never splits a double-byte character. After 63 single bytes the pair would
  // need bytes 64 and 65, so it is dropped along with what follows. After 62 single bytes the pair
  // ends exactly on byte 64 and stays.
  const Case cases[] = {
      {"70 bytes", std::string(70, 'a'), std::string(64, 'a')},
      {"64 bytes stay", std::string(64, 'b'), std::string(64, 'b')},
      {"a character over byte 64 goes whole", std::string(63, 'c') + hangul + "d", std::string(63, 'c')},
      {"a character ending on byte 64 stays", std::string(62, 'e') + hangul + "f", std::string(62, 'e') + hangul},
  };
  for (const Case& c : cases) {
    OptionDialogStage s;
    CopyText(s.lists->macros[1], c.text);
    auto* dialog = new MacroDialog(false);
    dialog->ActivateDefaultControl();
    EXPECT_EQ(std::string(s.lists->macros[1]), c.stored) << c.what;
  }
}

TEST(MacroDialog, CancelEscapeAndTheInputBlockStoreNothing) {
  struct Case {
    const char* what;
    int how;  // 0 Cancel, 1 Escape, 2 server 0x51 {0}
  };
  const Case cases[] = {{"Cancel", 0}, {"Escape", 1}, {"input block", 2}};
  for (const Case& c : cases) {
    OptionDialogStage s;
    MacroStageFill(s);
    auto* dialog = new MacroDialog(false);
    OptionDialogStage::Type(dialog->Line(3), "changed");
    if (c.how == 0) {
      dialog->OnControlEvent(MacroDialog::kCancel, 7);
    } else if (c.how == 1) {
      Event escape = PanelRowsStage::Key(DialogPane::kKeyEscape);
      EXPECT_TRUE(dialog->OnKeyEvent(escape)) << c.what;
    } else {
      // Mode 1 leaves the dialog open; mode 0 blocks input and closes it without storing anything.
      s.Block(1);
      EXPECT_TRUE(dialog->IsInTree()) << "a release leaves it open";
      s.Block(0);
    }
    s.Run(1);
    EXPECT_EQ(MacroDialog::GetInstance(), nullptr) << c.what;
    EXPECT_EQ(std::string(s.lists->macros[3]), "macro 3") << c.what;
    // AdventureFile gives nullopt when the file is absent, so this checks that no macro file was
    // written.
    EXPECT_FALSE(s.AdventureFile("Macro.cfg")) << c.what;
    EXPECT_EQ(s.settingsSaves, 0) << c.what;
    EXPECT_FALSE(s.keyboard.IsLatinMode()) << c.what << ": the keyboard stays in Hangul input";
  }
}

TEST(MacroDialog, F3TwiceOpensOneDialog) {
  OptionDialogStage s;
  auto* row = new WindowButtonsPane(s.Root());
  Event f3 = PanelRowsStage::Key(WindowButtonsPane::kKeyF3);
  EXPECT_TRUE(row->OnKeyEvent(f3));
  MacroDialog* first = MacroDialog::GetInstance();
  ASSERT_NE(first, nullptr);
  // The second F3 is still taken, but it finds the dialog already open and makes no new one.
  EXPECT_TRUE(row->OnKeyEvent(f3));
  EXPECT_EQ(MacroDialog::GetInstance(), first);
  EXPECT_EQ(s.Standing<MacroDialog>().size(), 1u);
  // Once it is gone the key opens a new one.
  first->OnControlEvent(MacroDialog::kCancel, 7);
  s.Run(1);
  row->OnKeyEvent(f3);
  EXPECT_EQ(s.Standing<MacroDialog>().size(), 1u);
  // The reopened dialog is thrown away before the row, so no dialog outlives the stage.
  s.ClearDialogs();
  s.Throw(row);
}

TEST(MacroDialog, TheStoredMacroOpensTheChatLineWithAlt) {
  OptionDialogStage s;
  s.panels.PlacePlayer(7, 5, 5, "Hero");
  auto* dialog = new MacroDialog(false);
  OptionDialogStage::Type(dialog->Line(1), "well met");
  dialog->ActivateDefaultControl();
  s.Run(1);
  Event alt1 = PanelRowsStage::Key('1', kModAlt);
  // Alt+1 on the player reads slot 1 through the stage's macro hook and opens the chat line with
  // that text.
  EXPECT_TRUE(s.panels.Player()->OnKeyEvent(alt1));
  auto* editor = dynamic_cast<TextEditPane*>(s.Harness().Input()->GetTextEditPane());
  // A null editor here means that no chat line was opened.
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->GetString(), "well met");
}
