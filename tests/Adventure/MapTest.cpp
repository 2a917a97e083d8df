// Adventure maps: loading, tile flags, view rule, placing objects, view
// packets and the direction helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Adventure/ZA_Direction.h"
#include "Adventure/ZA_EffectPackets.h"
#include "Adventure/ZA_Map.h"
#include "Adventure/ZA_MapList.h"
#include "core/FastFile.h"
#include "packet/pck_writer.h"
#include "support/formats/AdventureSampleData.h"
#include "support/formats/ArchiveWriter.h"
#include "support/formats/MapFileWriter.h"
#include "support/PacketCapture.h"
#include "support/TestObject.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Fixture whose tests build archive images in memory and open them as the adventure and IA
// archives; TearDown runs DeleteArchives after every test.
struct MapFiles : testing::Test {
  void TearDown() override { DeleteArchives(); }
  // A failed ASSERT here returns only from this helper and the test carries on, so callers that
  // need the archive open should check for fatal failures themselves.
  void OpenArchive(FastFile* archive, std::vector<qvfmt::ArchiveEntry> entries) {
    images.emplace_back();
    ASSERT_TRUE(qvfmt::BuildArchive(std::move(entries), qvfmt::ArchiveLayout::Plain, images.back()));
    ASSERT_EQ(archive->OpenMemory(images.back().data(), images.back().size()), 1);
  }
  // Every image stays in the fixture until the test ends, since OpenMemory is handed only its
  // pointer and size.
  std::vector<Bytes> images = [] {
    std::vector<Bytes> v;
    v.reserve(8);
    return v;
  }();
  // The tests expect ZA_Map::GetOrLoad to record each map it loads in this list, and expect
  // refused loads to leave it untouched.
  ZA_MapList list;
};

// Map number 7 with no cell data, 40 by 40 by default, for tests that only place objects and watch
// packets.
std::unique_ptr<ZA_Map> OpenField(uint16_t w = 40, uint16_t h = 40) {
  return std::make_unique<ZA_Map>(7, w, h, std::vector<ZA_Map::Cell>());
}

}  // namespace

// A 3 by 2 file needs 4 + 6 * 6 = 40 bytes, six cells of three 16-bit tiles after a 4-byte head;
// entry 4 is given 39, entry 3 claims a width of 0, and entry 2 is one wider than the largest map
// accepted.
TEST_F(MapFiles, LoadsRefuseBadSizesAndShortFiles) {
  qvfmt::MapFileWriter big(255, 255), wide(256, 10), small(3, 2);
  big.At(254, 254) = {9, 8, 7};
  small.At(2, 1) = {0x1234, 0x0005, 0xABCD};
  OpenArchive(GetAdvArchive(), {{"000001.map", big.Bytes()},
                                {"000002.map", wide.Bytes()},
                                {"000003.map", small.Bytes(0, 2)},
                                {"000004.map", small.Bytes(3, 2, 4 + 6 * 6 - 1)},
                                {"000005.map", small.Bytes()},
                                {"000006.map", Bytes{0, 1}}});
  ZA_Map* m1 = ZA_Map::GetOrLoad(1);
  ASSERT_NE(m1, nullptr);
  EXPECT_EQ(m1->GetWidth(), 255);
  EXPECT_EQ(m1->GetFloorTile(254, 254), 9);
  EXPECT_EQ(m1->GetStaticTile2(254, 254), 7);
  EXPECT_EQ(ZA_Map::GetOrLoad(1), m1) << "loaded once";
  // Map 9 has no entry at all, and entry 6 holds only two bytes.
  for (uint16_t refused : {2, 3, 4, 6, 9}) EXPECT_EQ(ZA_Map::GetOrLoad(refused), nullptr) << refused;
  EXPECT_EQ(list.Count(), 1) << "refused maps keep no record";
  ZA_Map* m5 = ZA_Map::GetOrLoad(5);
  ASSERT_NE(m5, nullptr);
  EXPECT_EQ(m5->GetFloorTile(2, 1), 0x1234);
  EXPECT_EQ(m5->GetStaticTile1(2, 1), 0x0005);
  EXPECT_EQ(m5->GetStaticTile2(2, 1), 0xABCD);
  // The width is 3, so x 3 is already outside; reads there give 0 instead of failing.
  EXPECT_EQ(m5->GetFloorTile(3, 1), 0) << "outside the grid";
  // Map 5 takes index 1 right after map 1, so none of the refused loads used up an index.
  EXPECT_EQ(list.IndexOf(5), 1);
  // Only the adventure archive was opened, so every static tile's flags read as 0.
  EXPECT_TRUE(list.StaticTileFlagsLoaded()) << "a missing SOTP.DAT counts as read";
  EXPECT_EQ(list.GetStaticTileFlags(5), 0);
}

// Tiles 1 to 6 get one flag byte each, and only the low four bits block: x 5 (0x10) and x 6 (0xF0,
// since 0xF0 & 0x0F is 0) stay open, and x 7 is blocked by its second static tile 3 (0x04).
TEST_F(MapFiles, TileFlagsBlockWithTheirLowBitsOnly) {
  qvfmt::MapFileWriter w(8, 1);
  for (uint16_t x = 0; x < 8; ++x) w.At(x, 0).static1 = x;  // tiles 0..7
  w.At(7, 0).static1 = 0;
  w.At(7, 0).static2 = 3;                                  // the second tile counts too
  w.At(0, 0).floor = 1;                                    // the floor never does
  OpenArchive(GetAdvArchive(), {{"000001.map", w.Bytes()}});
  OpenArchive(GetIaArchive(),
              {{"SOTP.DAT", qvfmt::StaticTileFlagBytes({{1, 0x01}, {2, 0x02}, {3, 0x04}, {4, 0x08}, {5, 0x10},
                                                        {6, 0xF0}})}});
  ZA_Map* m = ZA_Map::GetOrLoad(1);
  ASSERT_NE(m, nullptr);
  const bool expected[8] = {true, false, false, false, false, true, true, false};
  for (uint16_t x = 0; x < 8; ++x) EXPECT_EQ(m->CanMoveTo(nullptr, x, 0), expected[x]) << "tile at x " << x;
  // x 8 is one past a width of 8, and y 65535 lies far past a height of 1.
  EXPECT_FALSE(m->CanMoveTo(nullptr, 8, 0));
  EXPECT_FALSE(m->CanMoveTo(nullptr, 0, 65535));
}

// Flags are stored one byte per tile, tile n at byte n - 1, so tile 0 always reads 0.
TEST(ZA_MapList, StaticTileFlagsCutAndOverLong) {
  ZA_MapList list;
  list.LoadStaticTileFlags(qvfmt::StaticTileFlagBytes({{3, 0x0F}}));
  EXPECT_EQ(list.GetStaticTileFlags(3), 0x0F);
  EXPECT_EQ(list.GetStaticTileFlags(4), 0) << "beyond a short file";
  EXPECT_EQ(list.GetStaticTileFlags(0), 0);
  Bytes longer(70000, 0x01);
  longer[65534] = 0x02;  // tile 65535
  // This byte would belong to tile 65536, which a 16-bit tile number cannot name, so loading must
  // ignore it.
  longer[65535] = 0x04;  // beyond the first 65,535 bytes
  list.LoadStaticTileFlags(longer);
  EXPECT_EQ(list.GetStaticTileFlags(65535), 0x02);
  EXPECT_EQ(list.GetStaticTileFlags(0), 0);
  EXPECT_EQ(list.GetStaticTileFlags(1), 0x01);
  // The free function is expected to read the table that this list has just loaded.
  EXPECT_EQ(ZA_StaticTileFlags(1), 0x01);
}

// A null map is refused with -1, and an index out of range in either direction gives null.
TEST(ZA_MapList, IndexesAndRemoveByNumber) {
  ZA_MapList list;
  EXPECT_EQ(list.Add(nullptr), -1);
  EXPECT_EQ(list.Add(std::make_unique<ZA_Map>(4, 2, 2, std::vector<ZA_Map::Cell>())), 0);
  EXPECT_EQ(list.Add(std::make_unique<ZA_Map>(5, 2, 2, std::vector<ZA_Map::Cell>())), 1);
  EXPECT_EQ(list.At(-1), nullptr);
  EXPECT_EQ(list.At(2), nullptr);
  // RemoveByNumber hands the map's ownership back to the caller and leaves slot 0 empty instead of
  // shifting map 5 down.
  std::unique_ptr<ZA_Map> taken = list.RemoveByNumber(4);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(list.IndexOf(4), -1) << "emptied slots are skipped";
  EXPECT_EQ(list.IndexOf(5), 1) << "indexes never change";
  EXPECT_EQ(list.At(0), nullptr);
}

// Checks the sample start map against the sample flag table: the start cells and the house door
// can be entered, while the house's top-left corner and a tree cannot.
TEST_F(MapFiles, SampleStartMapLoads) {
  OpenArchive(GetAdvArchive(),
              {{qvfmt::MapEntryName(adventure_sample::kStartMapNumber), adventure_sample::StartMap()}});
  OpenArchive(GetIaArchive(), {{"SOTP.DAT", adventure_sample::StaticTileFlags()}});
  ZA_Map* m = ZA_Map::GetOrLoad(adventure_sample::kStartMapNumber);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->GetWidth(), adventure_sample::kStartMapWidth);
  using adventure_sample::Cell;
  for (Cell c : {adventure_sample::kPlayerStart, adventure_sample::kPersonStart, adventure_sample::kMonsterStart,
                 adventure_sample::kHouseDoor})
    EXPECT_TRUE(m->CanMoveTo(nullptr, c.x, c.y)) << c.x << "," << c.y;
  EXPECT_FALSE(m->CanMoveTo(nullptr, adventure_sample::kHouseTopLeft.x, adventure_sample::kHouseTopLeft.y));
  EXPECT_FALSE(m->CanMoveTo(nullptr, 3, 4)) << "a tree";
  EXPECT_EQ(ZA_StaticTileFlags(5), 0) << "the 0x10 tile keeps no blocking bit";
  // A wall tile carries all four low blocking bits.
  EXPECT_EQ(ZA_StaticTileFlags(adventure_sample::kWallTile), 0x0F);
}

// With the centre at (10, 10), each pair here sits one step of x + y apart: (30, 2) and (-2, 10)
// are at +12 and -12 from the centre's sum and are inside, while (5, 2) and (-3, 10) are at -13
// and outside.
TEST(ZA_Map, ViewRule) {
  auto m = OpenField();
  m->SetViewCentre(10, 10);
  EXPECT_TRUE(m->IsInView(30, 2));
  EXPECT_FALSE(m->IsInView(5, 2));
  EXPECT_TRUE(m->IsInView(-2, 10)) << "signed arithmetic";
  EXPECT_FALSE(m->IsInView(-3, 10));
  // At range 0, (15, 5) has the centre's sum of 20 and is inside, while (15, 6) is one more and is
  // outside.
  m->SetViewRange(0);
  EXPECT_TRUE(m->IsInView(15, 5));
  EXPECT_FALSE(m->IsInView(15, 6));
}

// Only changes at cells in view send a packet: near at (6, 5) is drawn, while far at (30, 30) is
// placed without a packet but is still on the object list.
TEST(ZA_Map, AddWarpAndRemoveTellTheClientOnlyInView) {
  PacketCapture capture;
  auto m = OpenField();
  m->SetViewCentre(5, 5);
  TestObject near(0x30000001), far(0x30000002);
  // x 40 equals the width, so the cell is outside and the object is not added.
  EXPECT_FALSE(m->AddObject(&near, 40, 0)) << "outside the grid";
  ASSERT_TRUE(m->AddObject(&near, 6, 5));
  ASSERT_TRUE(m->AddObject(&far, 30, 30));
  EXPECT_EQ(capture.Opcodes(), std::vector<int>{0x07});
  EXPECT_EQ(near.GetMap(), m.get());
  EXPECT_EQ(m->GetObjectList()->FindById(0x30000002), &far);

  capture.Clear();
  // Adding an object that is already on the map sends a removal and then a draw, rather than a
  // second entry.
  ASSERT_TRUE(m->AddObject(&near, 7, 5)) << "an object already on the map is warped";
  EXPECT_EQ(capture.Hexes(), (std::vector<std::string>{"0e 30 00 00 01",
                                                       "07 00 01 00 07 00 05 30 00 00 01 80 01 00 00 00"}));
  // After the warp there are still two cell entries, so the old cell of near left nothing behind.
  EXPECT_EQ(m->GetObjectList()->CellEntryCount(), 2u);
  // y 40 is outside the grid, so the warp fails and near keeps its x of 7.
  EXPECT_FALSE(m->WarpObject(&near, 0, 40));
  EXPECT_EQ(near.GetX(), 7);

  capture.Clear();
  const int leftBefore = far.leaveCount;
  // Removal runs the leave hook once and clears the map pointer even without a packet; a second
  // removal then returns false.
  EXPECT_TRUE(m->RemoveObject(&far));
  EXPECT_TRUE(capture.packets.empty()) << "out of view: no removal packet";
  EXPECT_EQ(far.leaveCount, leftBefore + 1);
  EXPECT_EQ(far.GetMap(), nullptr);
  EXPECT_FALSE(m->RemoveObject(&far));
  EXPECT_TRUE(m->RemoveObject(&near));
  EXPECT_EQ(capture.RemovedIds(), std::vector<uint32_t>{0x30000001});
}

// The map and its objects drop their links to each other on deletion: a deleted object leaves the
// list and its cell, and a deleted map clears the map pointer of each object still on it.
TEST(ZA_Map, DeletedObjectsAndMapsLetGoOfEachOther) {
  auto m = OpenField();
  auto o = std::make_unique<TestObject>(1);
  auto kept = std::make_unique<TestObject>(2);
  m->AddObject(o.get(), 1, 1);
  m->AddObject(kept.get(), 2, 2);
  o.reset();  // deleted while on the map
  EXPECT_EQ(m->GetObjectList()->FindById(1), nullptr);
  EXPECT_EQ(m->GetObjectList()->CellEntryCount(), 1u);
  auto other = OpenField();
  // Adding to a second map takes the object off the first.
  other->AddObject(kept.get(), 3, 3);
  EXPECT_EQ(m->GetObjectList()->FindById(2), nullptr) << "an object stands on one map at a time";
  other.reset();
  EXPECT_EQ(kept->GetMap(), nullptr);
}

// i % 5 spreads the objects over x 8 to 12, and i / 51 puts them on y 8 for i below 51 and y 9
// after that; object 50 is hidden, so 100 records must go out.
TEST(ZA_Map, ViewPacketsSplitWithoutLosingRecords) {
  PacketCapture capture;
  auto m = OpenField();
  m->SetViewCentre(10, 10);
  std::vector<std::unique_ptr<TestObject>> objects;
  // 100 visible objects and a hidden one among them.
  for (uint32_t i = 0; i < 101; ++i) {
    objects.push_back(std::make_unique<TestObject>(0x30000001 + i));
    objects.back()->hidden = i == 50;
    m->AddObject(objects.back().get(), static_cast<uint16_t>(8 + i % 5), static_cast<uint16_t>(8 + i / 51));
  }
  capture.Clear();
  m->SendView();
  ASSERT_EQ(capture.Opcodes(), (std::vector<int>{0x07, 0x07}));
  // The first packet is 3 + 82 * 13 = 1069 bytes, and the second carries the remaining 18 records.
  EXPECT_EQ(capture.packets[0].size(), 3u + 82 * 13) << "the first packet is full";
  std::vector<uint32_t> drawn = capture.DrawnIds();
  std::sort(drawn.begin(), drawn.end());
  std::vector<uint32_t> visible;
  for (const auto& o : objects)
    if (!o->hidden) visible.push_back(o->GetId());
  EXPECT_EQ(drawn, visible) << "every visible object once, the hidden one not at all";
  // An 83rd record would make 1082 bytes, which is over this bound, so that is where the split
  // falls.
  EXPECT_LE(capture.packets[0].size(), 1072u);

  capture.Clear();
  // With no object near (30, 30), no empty packet is sent either.
  m->SendObjectsAround(30, 30, 3);
  EXPECT_TRUE(capture.packets.empty()) << "no record, no packet";
}

namespace {
// An object whose draw record is longer than any record may be.
struct MapTestOverlongRecordObject : TestObject {
  using TestObject::TestObject;
  // Appends kMaxDrawRecordBytes zero bytes after a normal record, so the whole record always goes
  // past the limit.
  void WriteDrawRecord(pck_writer& record) const override {
    TestObject::WriteDrawRecord(record);
    const uint8_t tail[ZA_Object::kMaxDrawRecordBytes] = {};
    record.PutBytes(tail, sizeof tail);
  }
};
}  // namespace

// A record that does not fit fails its writer: it is never sent, cut or not,
// and the records gathered around it go out unharmed.
TEST(ZA_Map, OverlongDrawRecordIsNotSent) {
  PacketCapture capture;
  auto m = OpenField();
  m->SetViewCentre(10, 10);
  MapTestOverlongRecordObject overlong(0x30000001);
  TestObject plain(0x30000002);
  m->AddObject(&overlong, 10, 10);
  m->AddObject(&plain, 11, 10);
  capture.Clear();
  // On its own the overlong record sends nothing.
  overlong.SendDraw();
  EXPECT_TRUE(capture.packets.empty());
  m->SendView();
  ASSERT_EQ(capture.Opcodes(), (std::vector<int>{0x07}));
  // The view packet carries only the plain object's 13-byte record after the 3-byte head.
  EXPECT_EQ(capture.packets[0].size(), 3u + 13);
  EXPECT_EQ(capture.DrawnIds(), (std::vector<uint32_t>{0x30000002}));
}

// For each i the cells (11 + i, 10 - (12 - i)) and (11 + i, 10 + (12 - i)) are built, and then
// (23, 10); i = 0 and i = 1 give negative y and are skipped, leaving 23 objects.
TEST(ZA_Map, NewViewEdgeOrderAfterAStepRight) {
  PacketCapture capture;
  auto m = OpenField();
  // The player stepped right from (10, 10) to (11, 10) with range 12.
  std::vector<std::pair<int, int>> edge;
  for (int i = 0; i < 12; ++i) {
    edge.emplace_back(11 + i, 10 - (12 - i));
    edge.emplace_back(11 + i, 10 + (12 - i));
  }
  edge.emplace_back(23, 10);
  std::vector<std::unique_ptr<TestObject>> objects;
  std::vector<uint32_t> expected;
  for (size_t k = edge.size(); k-- > 0;) {  // added in reverse: the order comes from the cells
    auto [x, y] = edge[k];
    if (x < 0 || y < 0) continue;
    objects.push_back(std::make_unique<TestObject>(static_cast<uint32_t>(1000 + k)));
    m->AddObject(objects.back().get(), static_cast<uint16_t>(x), static_cast<uint16_t>(y));
  }
  for (size_t k = 0; k < edge.size(); ++k)
    if (edge[k].second >= 0) expected.push_back(static_cast<uint32_t>(1000 + k));
  TestObject inside(1);
  // (12, 10) lies inside the new view and not on its edge, so it must not be drawn.
  m->AddObject(&inside, 12, 10);
  capture.Clear();
  m->SendNewViewEdge(11, 10, 12, 1);
  EXPECT_EQ(capture.DrawnIds(), expected);
  capture.Clear();
  // Direction 4 is the one that ZA_DirectionToOffset maps to (0, 0); with it no edge packet goes
  // out.
  m->SendNewViewEdge(11, 10, 12, 4);
  EXPECT_TRUE(capture.packets.empty());
}

// The centre far off keeps the adds silent, so every packet captured comes from the Send calls.
TEST(ZA_Map, RectPacketsAndMapSize) {
  PacketCapture capture;
  auto m = OpenField(0x21, 0x10);
  TestObject a(1), b(2), c(3);
  m->SetViewCentre(100, 100);  // nothing drawn while adding
  m->AddObject(&a, 1, 1);
  m->AddObject(&b, 2, 1);
  m->AddObject(&c, 1, 3);
  m->SendMapSize();
  // Only this call draws anything, in one packet with objects 1 and 2; the next two calls (equal
  // third and fourth arguments, first greater than second) send nothing, and the removal call
  // sends one packet per object.
  m->SendObjectsInRect(1, 3, 0, 2);
  m->SendObjectsInRect(1, 3, 2, 2);
  m->SendObjectsInRect(3, 1, 0, 5);
  m->SendRemoveInRect(0, 5, 0, 5);
  EXPECT_EQ(capture.Hex(0), "15 00 07 21 10 00 00 00 00 00");
  EXPECT_EQ(capture.Opcodes(), (std::vector<int>{0x15, 0x07, 0x0E, 0x0E, 0x0E}));
  EXPECT_EQ(capture.DrawnIds(), (std::vector<uint32_t>{1, 2}));
  EXPECT_EQ(capture.RemovedIds(), (std::vector<uint32_t>{1, 2, 3}));
}

TEST(ZA_Direction, OffsetsAndTies) {
  struct D {
    int32_t dir;
    ZA_Offset off;
  };
  // Directions 0 to 3 map to the four unit offsets; 4 and -1 map to (0, 0).
  for (D d : {D{0, {-1, 0}}, D{1, {0, 1}}, D{2, {1, 0}}, D{3, {0, -1}}, D{4, {0, 0}}, D{-1, {0, 0}}})
    EXPECT_EQ(ZA_DirectionToOffset(d.dir), d.off) << d.dir;
  struct T {
    ZA_Offset in;
    int32_t dir;
    ZA_Offset step;
  };
  // When both components have the same size, as in (2, 2) and (2, -2), the direction follows the
  // sign of the second component, and (0, 0) gives 3; otherwise the larger component decides. In
  // every row ZA_NormalizeOffset returns ZA_DirectionToOffset of that row's direction.
  const T table[] = {
      {{0, 0}, 3, {0, -1}},  {{2, 2}, 1, {0, 1}},   {{-2, -2}, 3, {0, -1}}, {{2, -2}, 3, {0, -1}},
      {{-3, 2}, 0, {-1, 0}}, {{3, -2}, 2, {1, 0}},  {{1, 5}, 1, {0, 1}},    {{-1, -5}, 3, {0, -1}},
      {{5, 0}, 2, {1, 0}},   {{-5, 0}, 0, {-1, 0}},
  };
  for (const T& t : table) {
    EXPECT_EQ(ZA_OffsetToDirection(t.in), t.dir) << t.in.dy << "," << t.in.dx;
    EXPECT_EQ(ZA_NormalizeOffset(t.in), t.step) << t.in.dy << "," << t.in.dx;
  }
  TestObject a(1), b(2);
  a.SetCell(3, 10);
  b.SetCell(7, 4);
  // |3 - 7| + |10 - 4| = 4 + 6 = 10.
  EXPECT_EQ(ZA_GetDistance(a, b), 10);
}

// Pins each effect packet byte for byte, including a negative sound number.
TEST(ZA_EffectPackets, Layouts) {
  PacketCapture capture;
  ZA_SendObjectEffect(0x20000001, 0x0102, 0x10000001, 7);
  ZA_SendPositionEffect(0x0203, 12, 34);
  ZA_SendSoundEffect(-2);
  EXPECT_EQ(capture.Hexes(), (std::vector<std::string>{
                                 "29 20 00 00 01 10 00 00 01 01 02 00 07 00 64",
                                 "29 00 00 00 00 02 03 00 64 00 0c 00 22",
                                 "19 fe",
                             }));
}
