// The field map definitions (the token records of a map's text file, the
// one read per map name, the cap) and the world-map table.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/FastFile.h"
#include "dialogs/FieldMapInfo.h"
#include "panes/MetaTable.h"
#include "support/ScopedArchive.h"

namespace {

// Wraps the text's bytes as an archive entry, with no terminator added.
qvfmt::ArchiveEntry FieldMapInfoText(const std::string& name, const std::string& text) {
  return {name, std::vector<uint8_t>(text.begin(), text.end())};
}

// Definitions are global, and a load of the name already current is skipped, so each test starts
// and ends with them reset.
class FieldMapInfoTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetFieldMapInfo(); }
  void TearDown() override { ResetFieldMapInfo(); }
  // Loads the text as map "fm" and returns the definitions.
  const FieldMapInfo& LoadText(const std::string& text) {
    archive_.reset();  // closes the archive; the new one opens it again
    archive_ = std::make_unique<qvtest::ScopedArchive>(GetAdvGArchive(),
                                                       std::vector{FieldMapInfoText("fm.txt", text)});
    // EXPECT rather than ASSERT, so a failed load still hands back the current definitions for the
    // test to inspect.
    EXPECT_TRUE(LoadFieldMapInfo("fm"));
    return CurrentFieldMapInfo();
  }
  std::unique_ptr<qvtest::ScopedArchive> archive_;
};

TEST_F(FieldMapInfoTest, SectionsAndPointRecords) {
  // Palette names run up to ENDOFPALETTE. Next come two marker names and the frames per direction,
  // then one point record per line.
  const FieldMapInfo& info = LoadText(
      "pal0 pal1\nENDOFPALETTE\nwalker walkerw 3\n"
      "Short pic 1\n"                                  // 3 tokens: skipped
      "Town town 10 20\n"                              // 4 tokens
      "Ex ex 1 2 EX 5 6 7\n"                           // an EX block, no animation
      "Low low 1 2 ex 5 6 7 8\n"                       // "ex" starts an animation block
      "Anim an 3 4 fire 11 12 100 2\n"                 // a 9-token animation
      "Both b 1 2 EX 5 6 7 smoke 8 9 50 3\n"           // EX then an animation
      "Long l 1 2 a b c d e f g h i j k l m n o p\n"   // 20 tokens: 16 count
      "Note n 5 6 # a comment ends the record\n"
      "Next x 7 8\n"
      "\xC7\xD1\xB1\xB9" "1 pic 3 4\n");               // Korean, then digits: two tokens
  EXPECT_EQ(info.markerNames[0], "walker");
  EXPECT_EQ(info.markerNames[1], "walkerw");
  EXPECT_EQ(info.framesPerDirection, 3);
  // The picture name comes from the map name plus ".pcx", not from the file.
  EXPECT_EQ(info.pictureName, "fm.pcx");
  // Nine points: ten record lines after the header, minus the three-token one.
  ASSERT_EQ(info.points.size(), 9u);
  EXPECT_EQ(info.Find("Short"), nullptr);

  const FieldMapPointDef* town = info.Find("Town");
  ASSERT_NE(town, nullptr);
  EXPECT_EQ(town->pictureName, "town");
  EXPECT_EQ(town->x, 10);
  EXPECT_EQ(town->y, 20);
  EXPECT_TRUE(town->animationName.empty());
  EXPECT_EQ(town->startFrame, 0);

  const FieldMapPointDef* ex = info.Find("Ex");
  ASSERT_NE(ex, nullptr);
  EXPECT_EQ(ex->extraX, 5);
  EXPECT_EQ(ex->extraY, 6);
  EXPECT_EQ(ex->extraValue, 7);
  EXPECT_TRUE(ex->animationName.empty());

  const FieldMapPointDef* low = info.Find("Low");
  ASSERT_NE(low, nullptr);
  // A lowercase "ex" is an animation name, with the four numbers after it as its fields, so no EX
  // block is read and extraX stays 0.
  EXPECT_EQ(low->extraX, 0);
  EXPECT_EQ(low->animationName, "ex");
  EXPECT_EQ(low->animationX, 5);
  EXPECT_EQ(low->animationY, 6);
  EXPECT_EQ(low->frameInterval, 7);
  EXPECT_EQ(low->paletteSlot, 8);
  EXPECT_EQ(low->startFrame, -2);

  const FieldMapPointDef* anim = info.Find("Anim");
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(anim->animationName, "fire");
  EXPECT_EQ(anim->frameInterval, 100);
  EXPECT_EQ(anim->paletteSlot, 2);

  const FieldMapPointDef* both = info.Find("Both");
  ASSERT_NE(both, nullptr);
  EXPECT_EQ(both->extraValue, 7);
  EXPECT_EQ(both->animationName, "smoke");
  EXPECT_EQ(both->animationY, 9);
  EXPECT_EQ(both->paletteSlot, 3);

  // Of 20 tokens the first 16 count; the rest never reach the next record.
  const FieldMapPointDef* longOne = info.Find("Long");
  ASSERT_NE(longOne, nullptr);
  EXPECT_EQ(longOne->animationName, "a");
  // Note still counts. The words after '#' do not spill into Next, which keeps its own 7 and 8.
  EXPECT_NE(info.Find("Note"), nullptr);
  const FieldMapPointDef* next = info.Find("Next");
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->x, 7);
  EXPECT_EQ(next->y, 8);

  // The tokenizer splits the double-byte name from the digit that follows it, so "1" becomes the
  // picture, "pic" becomes x and 3 becomes y.
  const FieldMapPointDef* korean = info.Find("\xC7\xD1\xB1\xB9");
  ASSERT_NE(korean, nullptr);
  EXPECT_EQ(korean->pictureName, "1");
  EXPECT_EQ(korean->x, 0) << "text that is no number reads as 0";
  EXPECT_EQ(korean->y, 3);
}

TEST_F(FieldMapInfoTest, ShortFilesAndTheCap) {
  // Ending inside the palettes: no markers, no points, but the map is current.
  const FieldMapInfo& cut = LoadText("pal0 pal1");
  EXPECT_TRUE(cut.points.empty());
  EXPECT_TRUE(cut.markerNames[0].empty());
  // Even a file cut short inside the palettes makes "fm" the current name.
  EXPECT_EQ(cut.lastName, "fm");

  ResetFieldMapInfo();
  std::string many = "ENDOFPALETTE m w 2\n";
  // 257 records, P0 to P256. The cap keeps P0 to P255, and the last record is dropped.
  for (int i = 0; i < 257; ++i) many += "P" + std::to_string(i) + " p 1 2\n";
  const FieldMapInfo& capped = LoadText(many);
  ASSERT_EQ(capped.points.size(), FieldMapInfo::kMaxPoints);
  EXPECT_EQ(capped.points.back().name, "P255");
}

TEST_F(FieldMapInfoTest, OneReadPerNameAndAFailedLoadForgetsTheName) {
  qvtest::ScopedArchive advg(GetAdvGArchive(), {FieldMapInfoText("a.txt", "ENDOFPALETTE m w 1\nA a 1 2\n"),
                                                FieldMapInfoText("c.txt", "ENDOFPALETTE m w 1\nC c 1 2\n")});
  FieldMapInfo& info = CurrentFieldMapInfo();
  EXPECT_TRUE(LoadFieldMapInfo("a"));
  EXPECT_TRUE(LoadFieldMapInfo("a"));
  // The second load of "a" is skipped, since "a" is already current. Then "c" and "a" again bring
  // the reads to 3.
  EXPECT_EQ(info.fileReads, 1u);
  EXPECT_TRUE(LoadFieldMapInfo("c"));
  EXPECT_TRUE(LoadFieldMapInfo("a"));
  EXPECT_EQ(info.fileReads, 3u);

  // A, a missing B, then A again: A is read again, not reported current
  // with B's empty definitions.
  EXPECT_FALSE(LoadFieldMapInfo("b"));
  EXPECT_TRUE(info.points.empty());
  EXPECT_TRUE(info.lastName.empty());
  // The failed load clears the points and the name but still sets the picture name from "b".
  EXPECT_EQ(info.pictureName, "b.pcx");
  EXPECT_TRUE(LoadFieldMapInfo("a"));
  EXPECT_EQ(info.fileReads, 4u);
  ASSERT_EQ(info.points.size(), 1u);
  EXPECT_EQ(info.points[0].name, "A");
}

// Fields are numbered from 0 in the order given, under the row's key.
void AddWorldMapRow(MetaTable& table, const std::string& key, const std::vector<std::string>& fields) {
  auto row = std::make_unique<MetaRow>(key.data(), static_cast<int32_t>(key.size()));
  for (size_t i = 0; i < fields.size(); ++i)
    row->SetField(static_cast<uint32_t>(i), fields[i].data(), static_cast<int32_t>(fields[i].size()));
  table.AppendRow(std::move(row));
}

TEST(WorldMapTable, SidesRowsAndOneFillPerRun) {
  ResetWorldMapTable();
  MetaTable east;
  AddWorldMapRow(east, "Harbour", {"harbour", "1", "2", "3", "by the sea"});
  AddWorldMapRow(east, "Short", {"s", "1", "2", "3"});
  AddWorldMapRow(east, "Hill", {"hill", "4", "5", "6", "high up", "extra"});
  // Only sides 0 and 1 are accepted. A bad side, a null table or an empty table is refused, and
  // side 0 stays empty.
  EXPECT_FALSE(LoadWorldMapTable(&east, 2));
  EXPECT_FALSE(LoadWorldMapTable(&east, -1));
  EXPECT_FALSE(LoadWorldMapTable(nullptr, 0));
  const MetaTable empty;
  EXPECT_FALSE(LoadWorldMapTable(&empty, 0));
  EXPECT_TRUE(GetWorldMapTable().sides[0].empty());

  EXPECT_TRUE(LoadWorldMapTable(&east, 0));
  const std::vector<WorldMapEntry>& side = GetWorldMapTable().sides[0];
  // A row with fewer than five fields is dropped. A sixth field is ignored.
  ASSERT_EQ(side.size(), 2u) << "the 4-field row is skipped";
  EXPECT_EQ(side[0].key, "Harbour");
  EXPECT_EQ(side[0].name, "harbour");
  EXPECT_EQ(side[0].value1, 1);
  EXPECT_EQ(side[0].value2, 2);
  EXPECT_EQ(side[0].value3, 3);
  EXPECT_EQ(side[0].text, "by the sea");
  EXPECT_EQ(side[1].key, "Hill");
  EXPECT_TRUE(GetWorldMapTable().sides[1].empty());

  MetaTable later;
  AddWorldMapRow(later, "Other", {"o", "7", "8", "9", "t"});
  // Loading again into a filled side returns true but adds nothing.
  EXPECT_TRUE(LoadWorldMapTable(&later, 0));
  EXPECT_EQ(GetWorldMapTable().sides[0].size(), 2u) << "each side is filled once";

  MetaTable big;
  // 300 rows are cut to kEntriesPerSide.
  for (int i = 0; i < 300; ++i) AddWorldMapRow(big, "k" + std::to_string(i), {"n", "1", "2", "3", "t"});
  EXPECT_TRUE(LoadWorldMapTable(&big, 1));
  EXPECT_EQ(GetWorldMapTable().sides[1].size(), WorldMapTable::kEntriesPerSide);
  // The table is global, so it is cleared for the tests that follow.
  ResetWorldMapTable();
}

}  // namespace
