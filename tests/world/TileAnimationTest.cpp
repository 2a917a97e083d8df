// The frame and flag tables, the animation lists and the 100 ms step.
#include "world/TileAnimationManager.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/EventDispatcher.h"
#include "core/GeneralTextFile.h"
#include "platform/Clock.h"
#include "support/formats/TileAnimationWriter.h"
#include "world/TileAnimationRegistry.h"
#include "world/TileTables.h"
#include "world/WorldTestSupport.h"

namespace {

using Lines = std::vector<qvfmt::TileAnimationLine>;

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

class TileAnimation : public testing::Test {
 protected:
  // The fake clock starts at 1000 ms so Tick advances time exactly. The four global tables made
  // here are deleted in TearDown, and the map-view hook records each post as a pair of timer id
  // and value.
  void SetUp() override {
    plat::UseFakeClock(1000);
    InitStaticTileFrames();
    InitGroundTileFrames();
    InitStaticTileFlags();
    InitGroundTileFlags();
    TileAnimationManager::SetMapViewPost([this](int32_t timer, uint32_t value) { posts.push_back({timer, value}); });
  }
  // The manager and dispatcher go while the tables still exist; then the hook and clock are reset,
  // so no global state reaches the next test.
  void TearDown() override {
    delete manager;
    delete dispatcher;
    delete StaticTileFrames();
    delete GroundTileFrames();
    delete StaticTileFlags();
    delete GroundTileFlags();
    TileAnimationManager::SetMapViewPost(nullptr);
    plat::UseRealClock();
  }
  // The manager over lists given as text.
  void Build(const std::string& ground, const std::string& statics) {
    // The lists are installed as gndani.tbl in the seo archive and stcani.tbl in the ia archive
    // before the manager is created. The unique_ptrs keep both installed until the fixture ends.
    seo = std::make_unique<worldtest::ScopedArchive>(GetSeoArchive(),
                                                     std::vector<qvfmt::ArchiveEntry>{{"gndani.tbl", Bytes(ground)}});
    ia = std::make_unique<worldtest::ScopedArchive>(GetIaArchive(),
                                                    std::vector<qvfmt::ArchiveEntry>{{"stcani.tbl", Bytes(statics)}});
    dispatcher = new EventDispatcher;
    manager = new TileAnimationManager;
  }
  void Tick() {
    plat::AdvanceFakeClock(100);
    dispatcher->RunOnce();
  }
  std::vector<int32_t> Tiles(int32_t id) {
    int32_t count = 0;
    const int32_t* t = manager->FindAnimation(id, &count);
    return t ? std::vector<int32_t>(t, t + count) : std::vector<int32_t>{};
  }

  std::unique_ptr<worldtest::ScopedArchive> seo, ia;
  EventDispatcher* dispatcher = nullptr;
  TileAnimationManager* manager = nullptr;
  std::vector<std::pair<int32_t, uint32_t>> posts;
};

// A ground animation id is its first tile with bit 20 set, while a static id is the bare first
// tile. Posted values also carry bit 25.
constexpr int32_t kFloor = 1 << 20;
constexpr uint32_t kFrameBit = 1u << 25;

}  // namespace

TEST(TileTables, LookupsGrowthAndRotation) {
  TileFrameTable frames(kGroundTileHint, -1);
  TileFlagTable flags(kGroundTileHint);
  EXPECT_EQ(frames.Get(17), 17) << "never set: the number itself";
  EXPECT_EQ(flags.Get(17), 0);
  // Setting index 20480 grows the frame table to 40960 entries, twice the index, and the new
  // entries read as their own index. Index 70000 is refused and the size stays the same.
  frames.Set(20480, 3);
  EXPECT_EQ(frames.Size(), 40960);
  EXPECT_EQ(frames.Get(40000), 40000) << "new entries are their own index";
  EXPECT_EQ(frames.Get(20480), 3);
  EXPECT_EQ(frames.Get(-5), -5);
  frames.Set(70000, 1);  // past any u16 tile number: refused
  EXPECT_EQ(frames.Size(), 40960);

  // Flags are ORed in and masked out: 1 then 4 gives 5, and removing 1 leaves 4. The flag table
  // keeps its hint size throughout.
  flags.AddFlags(9, 1);
  flags.AddFlags(9, 4);
  EXPECT_EQ(flags.Get(9), 5);
  flags.RemoveFlags(9, 1);
  EXPECT_EQ(flags.Get(9), 4);
  EXPECT_EQ(flags.Size(), kGroundTileHint);

  const int32_t list[] = {5, 6, 7};
  // Rotating 5, 6, 7 maps each tile to the next one and the last tile back to the first; a
  // one-tile list or a null list changes nothing.
  frames.Rotate(list, 3);
  EXPECT_EQ(frames.Get(5), 6);
  EXPECT_EQ(frames.Get(6), 7);
  EXPECT_EQ(frames.Get(7), 5);
  frames.Rotate(list, 1);
  frames.Rotate(nullptr, 3);
  EXPECT_EQ(frames.Get(5), 6);
}

TEST_F(TileAnimation, ListsBecomeAnimationsAndFlags) {
  worldtest::LogCatcher log;
  std::string longLine;
  // One line of 1200 numbers is longer than the kept length, so the animation keeps 1152 tiles and
  // a cut warning is logged.
  for (int i = 0; i < 1200; ++i) longLine += std::to_string(3000 + i) + " ";
  longLine += "4\r\n";
  // Each line lists its tiles and then its interval; each writer pair gives those tiles and that
  // interval.
  const std::string ground = qvfmt::TileAnimationText({{{5, 6, 7}, 3},
                                                        {{9}, 4},
                                                        {{}, 8},           // a single number: nothing
                                                        {{5, 11}, 2},      // duplicate first tile: dropped
                                                        {{70000, 12}, 1},  // kept to 65535
                                                        {{4294967295LL, 13}, 1}}) +
                             longLine + "20 x 21 2";  // a token that is no number repeats 20; no final newline
  const std::string statics = qvfmt::TileAnimationText({{{0, 30}, 1}, {{6842, 6843, 6844}, 2}}, false);
  Build(ground, statics);

  EXPECT_EQ(Tiles(5 | kFloor), (std::vector<int32_t>{5, 6, 7}));
  int32_t count = 0, interval = 0;
  manager->FindAnimation(5 | kFloor, &count, &interval);
  EXPECT_EQ(interval, 3);
  EXPECT_EQ(Tiles(9 | kFloor), (std::vector<int32_t>{9}));
  EXPECT_EQ(Tiles(8 | kFloor), std::vector<int32_t>{});
  // Every kept line flags its tiles with 1 in the ground flags, including the clamped 65535 and
  // the repeated 20.
  for (int32_t t : {5, 6, 7, 9, 65535, 12, 20}) EXPECT_EQ(GroundTileFlags()->Get(t), 1) << t;
  EXPECT_EQ(GroundTileFlags()->Get(11), 0) << "the duplicate's tiles stay unflagged";
  EXPECT_EQ(manager->GetGroundAnimationId(6), 5 | kFloor);
  EXPECT_EQ(manager->GetGroundAnimationId(11), 0);
  // 70000 is clamped to 65535 with a warning, so that line's id is 65535 | kFloor and its tiles
  // are 65535 and 12.
  EXPECT_EQ(Tiles(65535 | kFloor), (std::vector<int32_t>{65535, 12}));
  EXPECT_EQ(Tiles(65535 | kFloor).size(), 2u) << "the first 2^32-1 line is refused as a duplicate of 65535";
  EXPECT_TRUE(log.Warned("kept to 65535"));
  EXPECT_EQ(Tiles(3000 | kFloor).size(), 1152u);
  EXPECT_TRUE(log.Warned("cut"));
  EXPECT_EQ(Tiles(20 | kFloor), (std::vector<int32_t>{20, 20, 21})) << "the last number of the text is the interval";
  EXPECT_EQ(GroundTileFrames()->Get(6), 6) << "nothing steps before a tick";

  EXPECT_EQ(Tiles(6842), (std::vector<int32_t>{6842, 6843, 6844}));
  EXPECT_EQ(StaticTileFlags()->Get(6843), 1);
  EXPECT_EQ(StaticTileFlags()->Get(30), 0) << "a static line of first tile 0 has id 0";
  EXPECT_EQ(GroundTileFlags()->Get(6843), 0);

  // A reset forgets every animation and every tile's id; the same first tile
  // registers again.
  EXPECT_EQ(TileAnimationRegistry::StaticId(6843), 6842);
  TileAnimationRegistry::Reset();
  EXPECT_EQ(Tiles(5 | kFloor), std::vector<int32_t>{});
  for (int32_t t : {5, 6, 7, 9, 12, 65535, 3000, 4151}) EXPECT_EQ(TileAnimationRegistry::GroundId(t), 0) << t;
  for (int32_t t : {6842, 6843, 30}) EXPECT_EQ(TileAnimationRegistry::StaticId(t), 0) << t;
  const int32_t again[] = {6, 5};
  // Add takes the id, the tiles, their count and the interval, and it returns the id. Only the
  // tiles listed, 6 and 5, get that id.
  EXPECT_EQ(TileAnimationRegistry::Add(5 | kFloor, again, 2, 1), 5 | kFloor);
  EXPECT_EQ(TileAnimationRegistry::GroundId(6), 5 | kFloor);
  EXPECT_EQ(TileAnimationRegistry::GroundId(7), 0);
}

TEST_F(TileAnimation, TicksStepFramesAndPostToTheMapView) {
  Build(qvfmt::TileAnimationText({{{5, 6, 7}, 3}, {{9}, 4}}), qvfmt::TileAnimationText({{{40, 41}, 1}}));
  // No timer exists until a tile that has an animation is activated. Activating a tile without one
  // leaves the manager stopped.
  EXPECT_EQ(dispatcher->TimerCount(), 0u) << "idle until a tile is activated";
  manager->ActivateStaticTile(99);  // no animation: nothing
  EXPECT_FALSE(manager->IsRunning());
  manager->ActivateGroundTile(6);
  manager->ActivateGroundTile(9);  // running already: no second timer
  EXPECT_EQ(dispatcher->TimerCount(), 1u);

  for (int i = 0; i < 4; ++i) Tick();
  // Static 40/41 every tick; 5 6 7 on the third; 9 on the fourth.
  EXPECT_EQ(StaticTileFrames()->Get(40), 40) << "four steps of two tiles";
  // One ground step maps 5 to 6 and 7 back to 5, while the single tile 9 maps to itself.
  EXPECT_EQ(GroundTileFrames()->Get(5), 6);
  EXPECT_EQ(GroundTileFrames()->Get(7), 5);
  EXPECT_EQ(GroundTileFrames()->Get(9), 9);
  // On each tick the static row posts on timer 9 before a stepped ground row posts on timer 8, and
  // every value carries kFrameBit.
  const std::vector<std::pair<int32_t, uint32_t>> expected = {
      {9, 40 | kFrameBit}, {9, 40 | kFrameBit}, {9, 40 | kFrameBit}, {8, (5 | kFloor) | kFrameBit},
      {9, 40 | kFrameBit}, {8, (9 | kFloor) | kFrameBit}};
  EXPECT_EQ(posts, expected);
  int32_t count = 0;
  // The posted value, frame bit included, finds the ground list. The bare static id without that
  // bit finds nothing and sets count to 0.
  const int32_t* tiles = manager->GetGroundAnimationTiles((5 | kFloor) | kFrameBit, &count);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(tiles[2], 7);
  EXPECT_EQ(manager->GetStaticAnimationTiles(40, &count), nullptr);
  EXPECT_EQ(count, 0);
  // Both bits: the palette cycle is asked (no palette manager here: none).
  EXPECT_EQ(manager->GetGroundAnimationTiles((5 | kFloor) | kFrameBit | 1u << 24, &count), nullptr);

  // DeactivateAll removes the shared timer, so a later tick steps and posts nothing.
  manager->DeactivateAll();
  EXPECT_EQ(dispatcher->TimerCount(), 0u);
  EXPECT_FALSE(manager->IsRunning());
  posts.clear();
  Tick();
  EXPECT_TRUE(posts.empty());

  // Without a map view the frames still turn.
  TileAnimationManager::SetMapViewPost(nullptr);
  // An activation after DeactivateAll starts the timer again, and the tick turns 40 into 41 even
  // with no hook to post to.
  manager->ActivateStaticTile(41);
  Tick();
  EXPECT_EQ(StaticTileFrames()->Get(40), 41);
  EXPECT_FALSE(manager->OnTimer(3, 100, 0));
}
