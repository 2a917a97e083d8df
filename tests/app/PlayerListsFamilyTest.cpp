// The family list dialog's store over the player's personal lists: the
// dialog reads and writes the family names of the one open set of lists,
// OK rewrites the family file, and the other lists are left as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/PlayerLists.h"
#include "dialogs/FamilyListDialogPane.h"
#include "panels/PanelHooks.h"
#include "panes/BlackHole.h"
#include "panes/GUI.h"
#include "panes/TextEditControlPane.h"
#include "panes/TextEditPane.h"
#include "screens/UserInfo.h"
#include "support/formats/GuiSampleData.h"
#include "support/PanelHarness.h"

namespace {

PanelHarness::Options PlayerListsFamilyOptions() {
  PanelHarness::Options o;
  const std::string layout = gui_sample::FamilyListLayout();
  o.map.harness.advgEntries = {{"lfamily.txt", std::vector<uint8_t>(layout.begin(), layout.end())},
                               {gui_sample::kFamilyImage, gui_sample::FamilyListBackground()},
                               {"butt001.epf", gui_sample::StandardButtons()}};
  return o;
}

struct PlayerListsFamilyStage {
  PlayerListsFamilyStage() : panels(PlayerListsFamilyOptions()) {
    FamilyListDialogPane::InstallStore(&player_lists::FamilyStore());
  }
  ~PlayerListsFamilyStage() {
    if (FamilyListDialogPane* open = FamilyListDialogPane::OpenDialog()) BlackHole::DestroyPaneNow(open);
    panels.Panes().Bin()->Purge();
    FamilyListDialogPane::InstallStore(nullptr);
    player_lists::Close();
  }
  std::string AdventureFile(const char* name) {
    std::ifstream in(std::filesystem::path(panels.Panes().Folder()) / "adventure" / name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  // Types a name into a row of the open dialog and presses OK.
  void StoreFamilyRow(int32_t row, const char* name) {
    FamilyListDialogPane* dialog = FamilyListDialogPane::Open();
    panels.Run(1);
    auto* field = dynamic_cast<TextEditControlPane*>(dialog->GetControl(FamilyListDialogPane::kFirstRow + row));
    ASSERT_NE(field, nullptr);
    field->Editor()->InsertText(name);
    dialog->ActivateDefaultControl();
    panels.Run(1);
  }

  PanelHarness panels;
  GUI gui;
};

TEST(PlayerListsFamily, WithoutOpenListsTheFamilyRowsStartEmptyAndNothingIsStored) {
  PlayerListsFamilyStage s;
  ASSERT_EQ(player_lists::Get(), nullptr);
  FamilyListStore* store = FamilyListDialogPane::Store();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->Entry(0), "");
  store->SetEntry(0, "x");
  EXPECT_FALSE(store->Save());
  EXPECT_EQ(s.AdventureFile("Familylist.cfg"), "");
}

TEST(PlayerListsFamily, OkRewritesTheFamilyFileWithTwentyLinesAndLongNamesCut) {
  PlayerListsFamilyStage s;
  const std::string forty(40, 'f');
  s.panels.WriteAdventureFile("Familylist.cfg", "Ann\r\n" + forty + "\r\nBo\r\n");
  player_lists::Open();
  UserInfo* lists = player_lists::Get();
  ASSERT_NE(lists, nullptr);
  FamilyListStore* store = FamilyListDialogPane::Store();
  EXPECT_EQ(store->Entry(1), forty);
  // A field without its terminator is read to its end and no further.
  std::fill(std::begin(lists->familyNames[3]), std::end(lists->familyNames[3]), 'z');
  EXPECT_EQ(store->Entry(3), std::string(UserInfo::kFamilySize, 'z'));
  lists->familyNames[3][0] = '\0';

  FamilyListDialogPane* dialog = FamilyListDialogPane::Open();
  s.panels.Run(1);
  EXPECT_EQ(dialog->GetRowText(0), "Ann");
  EXPECT_EQ(dialog->GetRowText(1), forty);
  dialog->ActivateDefaultControl();
  s.panels.Run(1);
  std::string expected = "Ann\r\n" + std::string(30, 'f') + "\r\nBo\r\n";
  for (int i = 3; i < 20; ++i) expected += "\r\n";
  EXPECT_EQ(s.AdventureFile("Familylist.cfg"), expected);
  EXPECT_STREQ(lists->familyNames[1], std::string(30, 'f').c_str());
}

// The family dialog and the friend and macro hooks edit one set of lists:
// whichever saves, and the write-back when the lists close, keeps the
// others' entries.
TEST(PlayerListsFamily, FamilyFriendsAndMacrosSavedInTurnAllReadBack) {
  PlayerListsFamilyStage s;
  s.panels.WriteAdventureFile("Friendlist.cfg", "Ann\r\n");
  s.panels.WriteAdventureFile("Familylist.cfg", "Bo\r\n");
  PanelHooks hooks;
  player_lists::FillPanelHooks(hooks);
  player_lists::Open();

  hooks.setFriendName(1, "Cy");
  hooks.setMacro(0, "hello");
  s.StoreFamilyRow(1, "Dee");
  EXPECT_EQ(s.AdventureFile("Familylist.cfg").substr(0, 9), "Bo\r\nDee\r\n");
  EXPECT_EQ(s.AdventureFile("Friendlist.cfg"), "Ann\r\n") << "only the family file is written";
  ASSERT_TRUE(hooks.saveFriendList());
  ASSERT_TRUE(hooks.saveMacros());
  EXPECT_EQ(s.AdventureFile("Familylist.cfg").substr(0, 9), "Bo\r\nDee\r\n");

  // Closed and read anew from the files.
  player_lists::Close();
  player_lists::Open();
  FamilyListStore* store = FamilyListDialogPane::Store();
  EXPECT_EQ(store->Entry(0), "Bo");
  EXPECT_EQ(store->Entry(1), "Dee");
  EXPECT_EQ(hooks.friendName(0), "Ann");
  EXPECT_EQ(hooks.friendName(1), "Cy");
  EXPECT_EQ(hooks.macro(0), "hello");
}

}  // namespace
