// The family list on the panel harness with a recording store: its rows
// from the layout and the store, what OK and a lock store, the server's
// family text, and a second press raising the open dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ClientPlayerName.h"
#include "dialogs/FamilyListDialogPane.h"
#include "panes/BlackHole.h"
#include "panes/GUI.h"
#include "panes/Screen.h"
#include "panes/ScreenPane.h"
#include "panes/TextEditControlPane.h"
#include "panes/TextEditPane.h"
#include "support/formats/GuiSampleData.h"
#include "support/formats/PacketWriter.h"
#include "support/PanelHarness.h"

namespace {

// Counts every SetEntry and Save so the tests can tell how many rows OK wrote and whether the list
// was saved. Names are read and written by raw index, so callers must keep the index from 0 to
// kEntries - 1.
class RecordingFamilyStore : public FamilyListStore {
 public:
  RecordingFamilyStore() {
    // Each entry starts as "name" plus its index, so a row's expected text follows from its index:
    // row 3 shows "name3".
    for (int i = 0; i < kEntries; ++i) names[i] = "name" + std::to_string(i);
  }
  std::string Entry(int32_t index) const override { return names[index]; }
  void SetEntry(int32_t index, const std::string& name) override {
    names[index] = name;
    ++sets;
  }
  // Save always succeeds and only counts, so the tests can require exactly one save, or none.
  bool Save() override {
    ++saves;
    return true;
  }
  std::string names[kEntries];
  int sets = 0;
  int saves = 0;
};

// The layout text, its background picture and the standard buttons are served to the harness under
// these names, and the row count goes into the layout.
PanelHarness::Options FamilyDialogOptions(int rows) {
  PanelHarness::Options o;
  const std::string layout = gui_sample::FamilyListLayout(rows);
  o.map.harness.advgEntries = {{"lfamily.txt", std::vector<uint8_t>(layout.begin(), layout.end())},
                               {gui_sample::kFamilyImage, gui_sample::FamilyListBackground()},
                               {"butt001.epf", gui_sample::StandardButtons()}};
  return o;
}

struct FamilyDialogStage {
  // The player name and the store are set before any dialog opens, because the dialog's OwnName
  // and its rows come from them.
  explicit FamilyDialogStage(int rows = 20) : panels(FamilyDialogOptions(rows)) {
    SetClientPlayerName("Hero");
    FamilyListDialogPane::InstallStore(&store);
  }
  // Tears down in reverse: first any dialog still open and the binned panes, then the store and
  // the name, so the next stage starts with no dialog and no store.
  ~FamilyDialogStage() {
    if (FamilyListDialogPane* open = FamilyListDialogPane::OpenDialog()) BlackHole::DestroyPaneNow(open);
    panels.Panes().Bin()->Purge();
    FamilyListDialogPane::InstallStore(nullptr);
    SetClientPlayerName(nullptr);
  }
  // One harness pass after Open lets the dialog settle and its open-time request go out before the
  // test looks.
  FamilyListDialogPane* Open() {
    FamilyListDialogPane* dialog = FamilyListDialogPane::Open();
    panels.Run(1);
    return dialog;
  }
  // Counts every occurrence of the class name in the tree dump, so a duplicate dialog, or one left
  // behind after OK, shows as a count other than 1 or 0.
  int DialogsInTree() {
    const std::string tree = panels.Panes().DumpTree();
    int n = 0;
    for (size_t at = tree.find("FamilyListDialogPane"); at != std::string::npos;
         at = tree.find("FamilyListDialogPane", at + 1))
      ++n;
    return n;
  }
  // Types at the end of a row's field.
  static void Type(FamilyListDialogPane* dialog, int32_t row, const std::string& text) {
    // Row fields are the controls numbered from kFirstRow. The ASSERT only leaves this helper, so
    // the calling test is marked failed but goes on.
    auto* field = dynamic_cast<TextEditControlPane*>(dialog->GetControl(FamilyListDialogPane::kFirstRow + row));
    ASSERT_NE(field, nullptr);
    field->Editor()->InsertText(text.c_str());
  }

  PanelHarness panels;
  GUI gui;
  RecordingFamilyStore store;
};

TEST(FamilyList, RowsStartWithTheStoredNamesAndOkStoresTheFirstTwenty) {
  struct Case {
    int rows;
    int stored;
  };
  // With 25 rows only the first 20 are stored. With 0 rows none are stored, but OK still saves
  // once.
  for (const Case& c : {Case{25, 20}, Case{20, 20}, Case{3, 3}, Case{0, 0}}) {
    FamilyDialogStage s(c.rows);
    FamilyListDialogPane* dialog = s.Open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->RowCount(), c.rows);
    for (int r = 0; r < c.rows; ++r)
      EXPECT_EQ(dialog->GetRowText(r), r < 20 ? "name" + std::to_string(r) : "") << c.rows << " rows, row " << r;
    // Asking for the row one past the last gives an empty string.
    EXPECT_EQ(dialog->GetRowText(c.rows), "");
    for (int r = 0; r < c.rows; ++r) FamilyDialogStage::Type(dialog, r, "x");
    // Activating the default control presses OK. The following pass lets the dialog close before
    // the checks that it is gone.
    dialog->ActivateDefaultControl();
    s.panels.Run(1);
    EXPECT_EQ(s.store.sets, c.stored) << c.rows << " rows";
    EXPECT_EQ(s.store.saves, 1) << c.rows << " rows: a layout without rows saves the list unchanged";
    // Only the first c.stored names gain the typed "x"; the others keep their original text.
    for (int r = 0; r < 20; ++r)
      EXPECT_EQ(s.store.names[r], "name" + std::to_string(r) + (r < c.stored ? "x" : "")) << c.rows << " rows";
    EXPECT_EQ(FamilyListDialogPane::OpenDialog(), nullptr);
    EXPECT_EQ(s.DialogsInTree(), 0);
  }
}

TEST(FamilyList, StoredNamesAreCutToThirtyBytesWithoutSplittingACharacter) {
  const std::string hangul = "\xB0\xA1";  // one double-byte character
  struct Case {
    const char* what;
    std::string typed;
    std::string stored;
  };
  // The third case is 29 bytes plus a two-byte character, 31 bytes in all. The character would
  // straddle byte 30, so all of it is dropped, leaving 29 bytes. The second case is exactly 30
  // bytes and is kept whole.
  const std::vector<Case> cases = {
      {"35 single bytes", std::string(35, 'a'), std::string(30, 'a')},
      {"30 bytes whole", std::string(28, 'a') + hangul, std::string(28, 'a') + hangul},
      {"a character over byte 30", std::string(29, 'a') + hangul, std::string(29, 'a')},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    FamilyDialogStage s;
    s.store.names[0] = c.typed;
    FamilyListDialogPane* dialog = s.Open();
    EXPECT_EQ(dialog->GetRowText(0), c.typed) << c.what;
    dialog->OnControlEvent(FamilyListDialogPane::kOkButton, 7);
    EXPECT_EQ(s.store.names[0], c.stored) << c.what;
  }
}

TEST(FamilyList, ALockStoresAsOkDoesAndAReleaseDoesNothing) {
  // Packet 0x51 with mode 0 stores and saves as OK does and closes the dialog. With mode 1 nothing
  // is stored and the dialog stays open.
  for (uint8_t mode : {0, 1}) {
    FamilyDialogStage s;
    FamilyListDialogPane* dialog = s.Open();
    FamilyDialogStage::Type(dialog, 2, "!");
    s.panels.Feed(PacketWriter(0x51).U8(mode).U8(0).Bytes());
    s.panels.Run(1);
    EXPECT_EQ(s.store.names[2], mode == 0 ? "name2!" : "name2") << int(mode);
    EXPECT_EQ(s.store.saves, mode == 0 ? 1 : 0) << int(mode);
    EXPECT_EQ(FamilyListDialogPane::OpenDialog() != nullptr, mode != 0) << int(mode);
  }
}

TEST(FamilyList, OpeningAsksForTheFamilyTextWhichOnlyTheOpenDialogTakes) {
  FamilyDialogStage s;
  FamilyListDialogPane* dialog = s.Open();
  // Opening sends a single request, 7A. A 0x6D reply carrying a length-prefixed text sets the
  // family text.
  EXPECT_EQ(s.panels.Sent(), std::vector<std::string>{"7A"});
  EXPECT_EQ(dialog->OwnName(), "Hero");
  EXPECT_EQ(dialog->FamilyText(), "");
  s.panels.Feed(PacketWriter(0x6D).Str8("Clan of the Hills").Bytes());
  s.panels.Run(1);
  EXPECT_EQ(dialog->FamilyText(), "Clan of the Hills");
  // The raw form: opcode, length, text; a length past the bytes changes
  // nothing.
  const std::vector<uint8_t> raw = PacketWriter(0x6D).Str8("Elm").Bytes();
  EXPECT_TRUE(dialog->OnFamilyNamePayload(raw.data(), static_cast<uint32_t>(raw.size())));
  EXPECT_EQ(dialog->FamilyText(), "Elm");
  // Three bytes give the opcode, the length 3 and only 'E'. The length runs past the bytes, so the
  // call still returns true but the text stays "Elm".
  EXPECT_TRUE(dialog->OnFamilyNamePayload(raw.data(), 3));
  EXPECT_EQ(dialog->FamilyText(), "Elm");
}

TEST(FamilyList, ASecondPressRaisesTheOpenDialogAndKeepsItsEdits) {
  FamilyDialogStage s;
  FamilyListDialogPane* first = s.Open();
  FamilyDialogStage::Type(first, 0, "+");
  // Something opened over it since.
  auto* other = new RecordingPane("other");
  other->Attach(Rect{0, 0, 10, 10}, nullptr, ScreenPane::GetInstance());
  Rect before;
  first->GetFrame(&before);
  // Cleared so the check below shows that the second press sends no new 7A.
  s.panels.ClearSent();
  EXPECT_EQ(s.Open(), first);
  EXPECT_EQ(s.DialogsInTree(), 1);
  EXPECT_TRUE(s.panels.Sent().empty());
  const std::vector<Pane*> top = Screen::GetInstance()->ChildPanes(ScreenPane::GetInstance());
  ASSERT_FALSE(top.empty());
  EXPECT_EQ(top.front(), first) << "in front again";
  Rect after;
  first->GetFrame(&after);
  EXPECT_EQ(after, before);
  EXPECT_EQ(first->GetRowText(0), "name0+");
  // This pane was made with new and is not owned by the stage, so the test removes it itself.
  other->Detach();
  BlackHole::DestroyPaneNow(other);
}

TEST(FamilyList, PlacedSixtyDownAndCentredOnTheScreen) {
  FamilyDialogStage s;
  FamilyListDialogPane* dialog = s.Open();
  Rect f;
  dialog->GetFrame(&f);
  const Rect w = gui_sample::kFamilyWindow;
  // The top is at 60 and the width is centred on x = 320. For a window 200 wide and 100 high that
  // is 60, 220, 160, 420.
  EXPECT_EQ(f, (Rect{60, 320 - w.Width() / 2, 60 + w.Height(), 320 - w.Width() / 2 + w.Width()}));
}

}  // namespace
