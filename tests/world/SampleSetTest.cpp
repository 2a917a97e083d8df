// The map view's view of the sample data set that make-sample-data builds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <set>
#include <string>

#include "core/Compressor.h"
#include "core/FastFile.h"
#include "core/Language.h"
#include "display/GrafPort.h"
#include "display/ImageLib.h"
#include "panes/GUI.h"
#include "support/formats/AdventureSampleData.h"
#include "support/formats/GuiSampleData.h"
#include "support/formats/MapSampleData.h"
#include "support/TempDir.h"
#include "world/GameMessage.h"
#include "world/MapGrid.h"
#include "world/MapProgressDisplay.h"
#include "world/MapTileFlags.h"
#include "world/MapTileImageLib.h"
#include "world/MapViewTables.h"
#include "world/TileAnimationManager.h"
#include "world/TileAttrTable.h"
#include "world/TileTables.h"
#include "world/WorldTestSupport.h"

#ifndef QV_SAMPLE_DATA_BUILDER
#define QV_SAMPLE_DATA_BUILDER ""
#endif

namespace {

class BuiltSampleSet : public testing::Test {
 protected:
  void SetUp() override {
    const std::string builder = QV_SAMPLE_DATA_BUILDER;
    if (builder.empty()) GTEST_SKIP() << "built without the sample data builder";
    const std::string command = "\"" + builder + "\" \"" + dir.Path() + "\" >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (auto [archive, name] : {std::pair{GetAdvArchive(), "adv.dat"}, {GetIaArchive(), "ia.dat"},
                                 {GetSeoArchive(), "seo.dat"}})
      ASSERT_EQ(archive->OpenHostPath(dir.File(name)), 1) << name << ": " << archive->LastError();
  }
  void TearDown() override {
    FreeMapViewTables();
    for (FastFile* archive :
         {GetAdvArchive(), GetIaArchive(), GetSeoArchive(), GetMainArchive(), GetAdvGArchive(), GetKhanArchive()})
      archive->Close();
  }

  TempDir dir;
};

}  // namespace

TEST_F(BuiltSampleSet, StartMapTileFlagsAndShades) {
  worldtest::LogCatcher log;
  LoadMapViewTables();
  MapGrid grid;
  grid.SetSize(adventure_sample::kStartMapWidth, adventure_sample::kStartMapHeight);
  grid.LoadFromArchive(adventure_sample::kStartMapNumber);
  EXPECT_TRUE(log.warnings.empty()) << log.warnings[0];

  // Every static tile on the map has its byte in "SOTP.DAT"; the walls close
  // all four sides.
  std::set<uint16_t> statics;
  std::set<uint16_t> floors;
  for (int y = 0; y < grid.GetHeight(); ++y)
    for (int x = 0; x < grid.GetWidth(); ++x) {
      floors.insert(grid.GetFloorTile(x, y));
      for (uint16_t t : {grid.GetWallTile1(x, y), grid.GetWallTile2(x, y)})
        if (t) statics.insert(t);
    }
  EXPECT_EQ(statics, (std::set<uint16_t>{adventure_sample::kWallTile, adventure_sample::kTreeTile,
                                         adventure_sample::kCanopyTile, adventure_sample::kDoorOpenTile,
                                         adventure_sample::kTorchTile}));
  for (uint16_t t : statics) EXPECT_LE(t, MapTileFlags::StaticTileCount()) << t;
  EXPECT_EQ(MapTileFlags::GetStaticTileSideFlags(adventure_sample::kWallTile), 0x0F);
  EXPECT_EQ(MapTileFlags::GetStaticTileDrawFlags(adventure_sample::kCanopyTile), 0x40);
  EXPECT_EQ(MapTileFlags::GetStaticTileSideFlags(adventure_sample::kCanopyTile), 0);
  const adventure_sample::Cell wall = adventure_sample::kHouseTopLeft;
  EXPECT_EQ(grid.GetWallTile1(wall.x, wall.y), adventure_sample::kWallTile);

  // Grass, flowers, path, flagstones and water, all tiles of the tile store.
  EXPECT_EQ(floors, (std::set<uint16_t>{adventure_sample::kFieldFloorTile, adventure_sample::kWaterFloorTile,
                                        adventure_sample::kPathFloorTile, adventure_sample::kFlowerFloorTile,
                                        adventure_sample::kStoneFloorTile}));
  for (uint16_t f : floors) EXPECT_LE(f, map_sample::kGroundTileCount) << f;
  EXPECT_EQ(MapTileFlags::GetGroundTileFlags(adventure_sample::kWaterFloorTile), 0x10);
  const adventure_sample::Cell pond = adventure_sample::kPondTopLeft;
  TileAttrRecord shade;
  ASSERT_TRUE(TileAttrTable::QueryTileAttr(grid.GetFloorTile(pond.x, pond.y), shade));
  EXPECT_EQ(shade.b[2], map_sample::kWaterShadeBlue);
  EXPECT_EQ(shade.value, uint32_t{map_sample::kWaterShadeDepth});
  EXPECT_FALSE(TileAttrTable::QueryTileAttr(adventure_sample::kFieldFloorTile, shade));
}

// The floor and static tiles a map of the set lays.
struct BuiltMapTiles {
  std::set<uint16_t> floors, statics;
};
BuiltMapTiles TilesOfBuiltMap(int number, uint16_t width, uint16_t height) {
  MapGrid grid;
  grid.SetSize(width, height);
  grid.LoadFromArchive(static_cast<uint16_t>(number));
  BuiltMapTiles tiles;
  for (int y = 0; y < grid.GetHeight(); ++y)
    for (int x = 0; x < grid.GetWidth(); ++x) {
      tiles.floors.insert(grid.GetFloorTile(x, y));
      for (uint16_t t : {grid.GetWallTile1(x, y), grid.GetWallTile2(x, y)})
        if (t) tiles.statics.insert(t);
    }
  return tiles;
}

TEST_F(BuiltSampleSet, TheVillageMapLaysItsOwnTilesAndBlocksAroundThePlayer) {
  namespace as = adventure_sample;
  worldtest::LogCatcher log;
  LoadMapViewTables();
  const BuiltMapTiles start = TilesOfBuiltMap(as::kStartMapNumber, as::kStartMapWidth, as::kStartMapHeight);
  const BuiltMapTiles village = TilesOfBuiltMap(as::kVillageMapNumber, as::kVillageMapWidth, as::kVillageMapHeight);
  EXPECT_TRUE(log.warnings.empty()) << log.warnings[0];
  // A place of its own: no floor and no object of the start map.
  EXPECT_EQ(village.floors, (std::set<uint16_t>{as::kMeadowFloorTile, as::kCobbleFloorTile, as::kLaneFloorTile}));
  EXPECT_EQ(village.statics, (std::set<uint16_t>{as::kTimberWallTile, as::kFenceTile, as::kWellTile, as::kCratesTile,
                                                 as::kLeafTreeTile}));
  for (uint16_t f : village.floors) EXPECT_EQ(start.floors.count(f), 0u) << f;
  for (uint16_t t : village.statics) {
    EXPECT_EQ(start.statics.count(t), 0u) << t;
    EXPECT_EQ(MapTileFlags::GetStaticTileSideFlags(t), 0x0F) << t;
  }
  // The player arrives on the lane, the innkeeper stands on free ground,
  // and the well stands in the square.
  MapGrid grid;
  grid.SetSize(as::kVillageMapWidth, as::kVillageMapHeight);
  grid.LoadFromArchive(as::kVillageMapNumber);
  EXPECT_EQ(grid.GetFloorTile(as::kVillageArrival.x, as::kVillageArrival.y), as::kLaneFloorTile);
  for (const as::Cell c : {as::kVillageArrival, as::kInnkeeperStart}) {
    EXPECT_EQ(grid.GetWallTile1(c.x, c.y), 0) << c.x << "," << c.y;
    EXPECT_EQ(grid.GetWallTile2(c.x, c.y), 0) << c.x << "," << c.y;
  }
  EXPECT_EQ(grid.GetWallTile2(as::kWell.x, as::kWell.y), as::kWellTile);
  EXPECT_EQ(grid.GetFloorTile(as::kWell.x, as::kWell.y), as::kCobbleFloorTile);
}

TEST_F(BuiltSampleSet, EveryTileOfBothMapsHasAPicture) {
  namespace as = adventure_sample;
  const BuiltMapTiles start = TilesOfBuiltMap(as::kStartMapNumber, as::kStartMapWidth, as::kStartMapHeight);
  const BuiltMapTiles village = TilesOfBuiltMap(as::kVillageMapNumber, as::kVillageMapWidth, as::kVillageMapHeight);
  std::set<uint16_t> floors = start.floors, statics = start.statics;
  floors.insert(village.floors.begin(), village.floors.end());
  statics.insert(village.statics.begin(), village.statics.end());

  // Floors, and the water's animation frames, lie in the store.
  MapTileImageLib tiles;
  std::vector<uint16_t> pixels(MapTileImageLib::kTilePixels);
  floors.insert({map_sample::kWaterFrame2Tile, map_sample::kWaterFrame3Tile});
  for (uint16_t f : floors) EXPECT_TRUE(tiles.GetTile(static_cast<uint16_t>(f - 1), pixels.data())) << f;

  // Every static tile, both door pictures and every torch frame decode to a
  // picture taller than a bare cell.
  statics.insert({adventure_sample::kDoorClosedTile, adventure_sample::kDoorOpenTile});
  for (uint16_t f = 0; f < map_sample::kTorchFrames; ++f) statics.insert(adventure_sample::kTorchTile + f);
  Compressor compressor;
  StaticObjImageLib images;
  for (uint16_t t : statics) {
    PixMap m;
    images.GetObjectImage(t, &m);
    EXPECT_NE(m.pBaseAddr, nullptr) << t;
    EXPECT_GT(m.bounds.bottom, 28) << t;
  }

  // The water and the torch animate.
  InitGroundTileFrames();
  InitGroundTileFlags();
  InitStaticTileFrames();
  InitStaticTileFlags();
  {
    TileAnimationManager animations;
    EXPECT_EQ(GroundTileFlags()->Get(adventure_sample::kWaterFloorTile), 1);
    EXPECT_EQ(StaticTileFlags()->Get(adventure_sample::kTorchTile + 6), 1);
    int32_t count = 0;
    animations.FindAnimation(adventure_sample::kWaterFloorTile | 1 << 20, &count);
    EXPECT_EQ(count, 3);
    animations.FindAnimation(adventure_sample::kTorchTile, &count);
    EXPECT_EQ(count, map_sample::kTorchFrames);
  }
  delete GroundTileFrames();
  delete GroundTileFlags();
  delete StaticTileFrames();
  delete StaticTileFlags();
}

TEST_F(BuiltSampleSet, MapProgressPictureAndNamedColours) {
  for (auto [archive, name] : {std::pair{GetMainArchive(), "Qorvin.dat"}, {GetAdvGArchive(), "advg.dat"}})
    ASSERT_EQ(archive->OpenHostPath(dir.File(name)), 1) << name << ": " << archive->LastError();
  {
    GUI gui;
    ASSERT_TRUE(gui.LoadLayout("lscroll.txt"));
    const LayoutData* before = gui.CurrentLayout();
    MapProgressDisplay display;
    display.Load();
    EXPECT_TRUE(display.IsLoaded());
    EXPECT_TRUE(display.HasHeadImage()) << "the bar is drawn from pictures";
    EXPECT_EQ(display.Bar(), gui_sample::kMapProgressBar);
    EXPECT_EQ(gui.CurrentLayout(), before);
  }

  // The colours the map view names by number differ from each other and
  // from their neighbours in the ramps.
  uint32_t size = 0;
  const uint8_t* pal = GetMainArchive()->FindEntryData("qorvin.pal", &size);
  ASSERT_NE(pal, nullptr);
  ASSERT_EQ(size, 768u);
  auto rgb = [pal](int i) { return uint32_t{pal[i * 3]} << 16 | uint32_t{pal[i * 3 + 1]} << 8 | pal[i * 3 + 2]; };
  const int named[] = {20, 31, 40, 88, 151};
  std::set<uint32_t> colours;
  for (int i : named) {
    colours.insert(rgb(i));
    EXPECT_NE(rgb(i), rgb(i - 1)) << i;
    EXPECT_NE(rgb(i), rgb(i + 1)) << i;
  }
  EXPECT_EQ(colours.size(), std::size(named));
}

TEST_F(BuiltSampleSet, TheMessagesOfTheGroupInvitationAndTheAlbumSnapshot) {
  ASSERT_EQ(GetNationalArchive()->OpenHostPath(dir.File("national.dat")), 1);
  {
    Language language;
    EXPECT_NE(std::string(Language::GetMessage(53)).find("%s"), std::string::npos);
    for (int n = 68; n <= 73; ++n) {
      const std::string text = Language::GetMessage(n);
      EXPECT_FALSE(text.empty()) << n;
      // Only the stored-picture and the wait lines carry a number.
      EXPECT_EQ(text.find("%d") != std::string::npos, n == 68 || n == 72) << n;
      EXPECT_EQ(text.find("%s"), std::string::npos) << n;
    }
    EXPECT_NE(FormatMessageNumber(Language::GetMessage(72), 50).find(" 50 "), std::string::npos);
  }
  GetNationalArchive()->Close();
}

// Every number the program can fetch has a text a player can read: the
// menus, the macros and the questions built from the table never show a
// stand-in, and a question fills exactly the numbers its text holds.
TEST_F(BuiltSampleSet, EveryMessageHasARealText) {
  ASSERT_EQ(GetNationalArchive()->OpenHostPath(dir.File("national.dat")), 1);
  {
    Language language;
    for (int n = 0; n < Language::kMessageCount; ++n) {
      const std::string text = Language::GetMessage(n);
      EXPECT_FALSE(text.empty()) << n;
      EXPECT_NE(text, "Message " + std::to_string(n)) << "message " << n << " is a placeholder";
      EXPECT_EQ(text.find("\r"), std::string::npos) << n;
    }
    // Messages filled with numbers: the second level, the album's
    // questions (a move names two pictures).
    const struct {
      int message, numbers;
    } kFilled[] = {{56, 1}, {74, 1}, {75, 1}, {76, 2}, {77, 1}};
    for (const auto& f : kFilled) {
      std::string text = Language::GetMessage(f.message);
      for (int k = 0; k < f.numbers; ++k) text = FormatMessageNumber(text.c_str(), k + 1);
      EXPECT_EQ(text.find('%'), std::string::npos) << f.message << ": " << text;
    }
  }
  GetNationalArchive()->Close();
}

// The people's part images, their palettes and the sword's skill motion.
#include "core/SkillMotionTable.h"
#include "support/formats/FigureSampleData.h"
#include "world/HumanPane.h"

TEST_F(BuiltSampleSet, EveryPartThePeopleWearHasItsPicturesAndPalette) {
  for (auto [archive, name] : {std::pair{GetKhanArchive(), "khan.dat"}, {GetMainArchive(), "Qorvin.dat"}})
    ASSERT_EQ(archive->OpenHostPath(dir.File(name)), 1) << name << ": " << archive->LastError();
  // A woman playing wears what the start gives a man: cap, armour, guards,
  // shoes, the sword and its scabbard.
  figure_sample::Look heroine = figure_sample::PlayerLook();
  heroine.words[0] = (heroine.words[0] & 0xFFFF0000u) | 1u;
  const figure_sample::Look looks[] = {figure_sample::PlayerLook(), heroine, figure_sample::VillagerLook(),
                                       figure_sample::SmithLook(), figure_sample::ElderLook()};
  int32_t parts = 0;
  for (const figure_sample::Look& look : looks) {
    const HumanAppearance a = HumanPane::AppearanceFromWords(look.words);
    // Layer 7 is never drawn; 12, 13 and 14 (a weapon's back, the face
    // layers) are drawn by no sample figure.
    for (int32_t layer : {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11}) {
      if (HumanImageLib::PartOfLayer(a, layer) == 0) continue;
      for (int32_t set = 0; set < 3; ++set) {
        char name[32];
        ASSERT_TRUE(HumanImageLib::MakePartName(a, layer, set, -1, name, sizeof name));
        int32_t width = 0, height = 0, frames = 0;
        ImageLib::ReadEpfHeader(name, &width, &height, &frames, GetKhanArchive());
        EXPECT_GE(frames, set == 1 ? 4 : 10) << name;
        ++parts;
      }
      char palette[16];
      std::snprintf(palette, sizeof palette, "pal%c000.pal", HumanImageLib::kLayerLetters[layer]);
      uint32_t size = 0;
      EXPECT_NE(GetKhanArchive()->FindEntryData(palette, &size), nullptr) << palette;
      EXPECT_EQ(size, 768u) << palette;
    }
  }
  EXPECT_GE(parts, 3 * 10);
  // The player's sword idles: 4 poses a facing.
  int32_t width = 0, height = 0, frames = 0;
  for (const char* idle : {"MW02604.epf", "WW02604.epf"}) {
    frames = 0;
    ImageLib::ReadEpfHeader(idle, &width, &height, &frames, GetKhanArchive());
    EXPECT_EQ(frames, 8) << idle;
  }
  LoadSkillMotionTable();
  EXPECT_TRUE(SkillMotionTable[0].allowed[figure_sample::kSword]);
  EXPECT_EQ(SkillMotionTable[0].value3, 3);
  SkillMotionTable[0] = SkillMotionRow{};
}
