/*
 * Checks PaletteMan, which builds palette banks from the archives when it is constructed. Each
 * family has ids of kind << 24 plus an index, and families without files fall back to the default
 * id 0. Range tables in the archives map tiles, statics, items, body parts and effects to palette
 * indexes. The fixture builds every archive image in memory before Build, and TearDown deletes the
 * manager before the dispatcher. Other tests cover colour cycling on one dispatcher timer every
 * 100 ms, the rotation helper and the table line parser.
 */
#include "display/PaletteMan.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/EventDispatcher.h"
#include "core/FastFile.h"
#include "display/PixelTables.h"
#include "platform/Clock.h"
#include "support/formats/ArchiveWriter.h"
#include "support/formats/PaletteWriter.h"

namespace {

// Entry i: red (i & 31) << 3, green (i >> 5) << 2: every entry from 1 on a
// distinct non-zero RGB565 pixel.
uint32_t Distinct(int i) { return static_cast<uint32_t>(((i & 31) << 3) << 16 | ((i >> 5) << 2) << 8); }
// Salt s shifts the entries, so entry i takes Distinct(i + s), and any non-zero salt sets blue to
// 0xF8. For example, entry 1 of Pal(6) is Distinct(7) with blue 0xF8.
std::vector<uint8_t> Pal(uint32_t salt = 0) {
  return qvfmt::BuildPalette([salt](int i) { return Distinct((i + static_cast<int>(salt)) & 255) | (salt ? 0x0000F8 : 0); });
}
std::vector<uint8_t> Text(const std::vector<std::string>& lines) { return qvfmt::BuildTableText(lines); }

using Files = std::map<std::string, std::vector<uint8_t>>;

struct PaletteManTest : testing::Test {
  // MakePixel is a global pointer, and every expected pixel here is RGB565.
  void SetUp() override { MakePixel = &MakePixel565; }
  // pm goes first because deleting a PaletteMan takes its timer off the dispatcher, as the cycling
  // test checks.
  void TearDown() override {
    delete pm;
    delete dispatcher;
    PaletteMan::SetWorldHooks({});
    DeleteArchives();
  }
  void Open(FastFile* archive, const Files& files) {
    std::vector<qvfmt::ArchiveEntry> entries;
    for (const auto& [name, data] : files) entries.push_back({name, data});
    images.emplace_back();
    ASSERT_TRUE(qvfmt::BuildArchive(entries, qvfmt::ArchiveLayout::Plain, images.back()));
    ASSERT_EQ(archive->OpenMemory(images.back().data(), images.back().size()), 1);
  }
  void Build() { pm = new PaletteMan(); }

  std::vector<std::vector<uint8_t>> images = std::vector<std::vector<uint8_t>>();
  PaletteMan* pm = nullptr;
  EventDispatcher* dispatcher = nullptr;

  PaletteManTest() { images.reserve(16); }
};

}  // namespace

TEST_F(PaletteManTest, BanksLoadFromTheirArchivesAndMissingFamiliesUseTheDefault) {
  // shortPal's 700 bytes fall short of a palette. run holds three full palettes, with salts 1 to
  // 3, plus 100 stray bytes.
  std::vector<uint8_t> shortPal(700, 9);
  std::vector<uint8_t> run = Pal(1);
  for (uint32_t s : {2u, 3u}) {
    std::vector<uint8_t> p = Pal(s);
    run.insert(run.end(), p.begin(), p.end());
  }
  run.resize(run.size() + 100, 7);  // a partial palette at the end is not read
  Open(GetMainArchive(), {{"qorvin.pal", Pal()}, {"item000.pal", Pal(4)}});
  Open(GetHadesArchive(), {{"mns000.pal", Pal(5)}, {"mns001.pal", shortPal}, {"mns002.pal", Pal(6)},
                           {"mns004.pal", Pal(7)}});
  Open(GetSeoArchive(), {{"mpt.pal", run}, {"mpt0000.pal", Pal(9)}});
  Open(GetIaArchive(), {{"stc0000.pal", Pal(10)}, {"stc0001.pal", Pal(11)}});
  Open(GetSetoaArchive(), {{"gui00.pal", Pal()}, {"gui01.pal", Pal(12)}});
  Open(GetAdvGArchive(), {{"pal_av00.pal", Pal(13)}});
  Open(GetKhanArchive(), {{"palH000.pal", Pal(14)}, {"palH001.pal", Pal(15)}, {"palS000.pal", Pal(16)},
                          {"palH.tbl", Text({"0 5 1", "998 2000 1", "7 0"})}});
  Build();

  // Id 0: entry 0 is the key, entry 255 forced to white.
  const uint16_t* def = pm->GetPalette(0);
  EXPECT_EQ(def[0], 0);
  EXPECT_EQ(def[1], MakePixel565(8, 0, 0));
  EXPECT_EQ(def[255], 0xFFFF);

  EXPECT_EQ(pm->GetBankCount(PaletteMan::kMonsters), 3);  // numbering stops at the gap
  EXPECT_EQ(pm->GetMonsterPaletteId(2), (1 << 24) + 2);
  // An index past the bank, such as 3 or -1, gets the family's base id 1 << 24.
  EXPECT_EQ(pm->GetMonsterPaletteId(3), 1 << 24);
  EXPECT_EQ(pm->GetMonsterPaletteId(-1), 1 << 24);
  const uint16_t* shortOne = pm->GetPalette((1 << 24) + 1);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(shortOne[i], 0);  // refused, drawn transparent
  // mns002.pal is Pal(6) at bank index 2, so its entry 1 is Distinct(7) with blue 0xF8.
  EXPECT_EQ(pm->GetPalette((1 << 24) + 2)[1], MakePixel565(Distinct(7) >> 16, Distinct(7) >> 8 & 0xFF, 0xF8));

  EXPECT_EQ(pm->GetBankCount(PaletteMan::kTiles), 3);  // from the run, not the numbered files
  // Tile index 2 is the run's third palette, Pal(3), whose entry 1 is Distinct(4). Index 0 is
  // Pal(1), with Distinct(2).
  EXPECT_EQ(pm->GetPalette((3 << 24) + 2)[1], MakePixel565(Distinct(4) >> 16, Distinct(4) >> 8 & 0xFF, 0xF8));
  EXPECT_EQ(pm->GetPalette(3 << 24)[1], MakePixel565(Distinct(2) >> 16, Distinct(2) >> 8 & 0xFF, 0xF8));
  EXPECT_EQ(pm->GetBankCount(PaletteMan::kStatics), 2);

  // Families without files look up the default palette.
  EXPECT_EQ(pm->GetBaseId(PaletteMan::kEffects), 0);
  EXPECT_EQ(pm->GetEffectPaletteId(3), 0);
  EXPECT_EQ(pm->GetPartPaletteId(1, 0), 0);  // no B files

  // GUI and avatar palettes share one numbering; index 255 shows index 0's colour.
  EXPECT_EQ(pm->GetBankCount(PaletteMan::kGui), 3);
  // gui00 and gui01 take indexes 0 and 1, and pal_av00 follows as index 2 of the same kind 5.
  EXPECT_EQ(pm->GetAvatarPaletteId(0), (5 << 24) + 2);
  EXPECT_EQ(pm->GetGuiPaletteId(1), (5 << 24) + 1);
  EXPECT_EQ(pm->GetGuiPaletteId(3), 0);
  EXPECT_EQ(pm->GetPalette((5 << 24) + 0)[255], 1);  // black key colour stays visible
  EXPECT_EQ(pm->GetPalette((5 << 24) + 1)[0], 0);
  // gui01 is Pal(12). Its entry 0, Distinct(12), is copied to entry 255, and entry 0 itself
  // becomes the 0 key.
  EXPECT_EQ(pm->GetPalette((5 << 24) + 1)[255], MakePixel565(Distinct(12) >> 16, Distinct(12) >> 8 & 0xFF, 0xF8));

  // Body parts: kind 7 reads H's row, 10 S's row; ends are cut to 999.
  const int32_t h = (8 + 4) << 24, s = 8 << 24;
  // palH.tbl's range 998 to 2000 is cut to end at 999, so number 1000 finds no row and gets the
  // default 0. Kind 15 reads no row either.
  EXPECT_EQ(pm->GetPartPaletteId(4, 3), h + 1);
  EXPECT_EQ(pm->GetPartPaletteId(7, 5), h + 1);
  EXPECT_EQ(pm->GetPartPaletteId(7, 6), h);
  EXPECT_EQ(pm->GetPartPaletteId(7, 999), h + 1);
  EXPECT_EQ(pm->GetPartPaletteId(7, 1000), 0);
  EXPECT_EQ(pm->GetPartPaletteId(15, 0), 0);
  EXPECT_EQ(pm->GetPartPaletteId(10, 0), s);

  // No item table: every item the item base (one file was found).
  EXPECT_EQ(pm->GetItemPaletteId(0), 6 << 24);

  // Ids of no bank draw transparent and cannot be written.
  const uint16_t* none = pm->GetPalette(21 << 24);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(none[i], 0);
  EXPECT_EQ(pm->SetPalette(21 << 24, Pal().data()), nullptr);
  // Indexes at or past PaletteArray::kMaxIndex get the same pointer as a bank that does not exist.
  EXPECT_EQ(pm->GetPalette((1 << 24) + PaletteArray::kMaxIndex), none);
  pm->GetPalette((6 << 24) + 40);
  // Asking for item index 40 grows the items bank to 41 entries.
  EXPECT_EQ(pm->GetBankCount(PaletteMan::kItems), 41);

  // Allocated ids start at index 1 of kind 7 and count up by one.
  EXPECT_EQ(pm->AllocPaletteId(), (7 << 24) + 1);
  EXPECT_EQ(pm->AllocPaletteId(), (7 << 24) + 2);

  EXPECT_TRUE(pm->LoadPalette(0, "item000.pal", nullptr));
  EXPECT_FALSE(pm->LoadPalette(0, "nothing.pal", nullptr));
  EXPECT_FALSE(pm->LoadPalette(0, "mns001.pal", GetHadesArchive()));  // too short
  // Whether a load succeeds or fails, entry 255 of id 0 stays forced to white.
  EXPECT_EQ(pm->GetPalette(0)[255], 0xFFFF);
}

// Range tables: 1-based inclusive ranges; two fields (a, b) are (a, a, b);
// "//" starts a comment; an empty line ends the table.
TEST_F(PaletteManTest, RangeAndEffectTables) {
  Files seo{{"mptpal.tbl", Text({"5 9 2", "7 3", "1", "3 4 //5", "", "1 100 1"})}};
  Files ia{{"stcpal.tbl", Text({"5 9 2", "7 3", "1", "3 4 //5", "2 2 77"})}};
  Files roh{{"effpal.tbl", Text({"1 3 2005", "3 3 9", "0 1 1"})}};
  for (int k = 0; k < 6; ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "mpt%04d.pal", k);
    seo[name] = Pal(k);
    std::snprintf(name, sizeof name, "stc%04d.pal", k);
    ia[name] = Pal(k);
    std::snprintf(name, sizeof name, "eff%03d.pal", k);
    roh[name] = Pal(k);
  }
  Open(GetSeoArchive(), seo);
  Open(GetIaArchive(), ia);
  Open(GetRohArchive(), roh);
  Open(GetMainArchive(), {{"item000.pal", Pal()}, {"itempal.tbl", Text({"// only a comment", "2 1"})}});
  Build();
  const int32_t st = 4 << 24, ti = 3 << 24;
  // Static n reads table entry n. "5 9 2" covers entries 4 to 8, then "7 3" sets entry 6 to 3 and
  // "3 4 //5" sets entry 2 to 4, because later lines overwrite earlier ones. A lone "1" and a
  // missing entry both give the base.
  const int32_t wantStatic[9] = {st, st, st + 4, st, st + 2, st + 2, st + 3, st + 2, st + 2};  // 77: no such palette
  for (int n = 0; n < 9; ++n) EXPECT_EQ(pm->GetStaticPaletteId(n, 0), wantStatic[n]) << n;
  EXPECT_EQ(pm->GetStaticPaletteId(9, 0), st);
  EXPECT_EQ(pm->GetStaticPaletteId(4, 1), 0);  // the second set uses the default palette
  // The tile table stops at the empty line; tile t reads entry t + 1.
  EXPECT_EQ(pm->GetTilePaletteId(1, 0), ti + 4);
  EXPECT_EQ(pm->GetTilePaletteId(5, 0), ti + 3);
  EXPECT_EQ(pm->GetTilePaletteId(7, 0), ti + 2);
  EXPECT_EQ(pm->GetTilePaletteId(8, 0), ti);
  EXPECT_EQ(pm->GetTilePaletteId(-1, 0), ti);
  EXPECT_EQ(pm->GetTilePaletteId(3, 1), 0);
  // "// only a comment" has no fields: skipped, not the end.
  EXPECT_EQ(pm->GetItemPaletteId(1), 6 << 24);

  const int32_t ef = 2 << 24;
  EXPECT_EQ(pm->GetEffectPaletteId(0), ef);  // before the table is loaded
  pm->LoadEffectPalettes(4);
  // "0 1 1" covers entry 0 only and overwrites the 2005 that "1 3 2005" gave it.
  EXPECT_EQ(pm->GetEffectPaletteId(0), ef + 1);  // "0 1 1": entry 0
  EXPECT_EQ(pm->GetEffectPaletteKind(0), 0);
  // Entry 1 keeps 2005, which the expected values split into kind 2005 / 1000 = 2 and palette 2005
  // % 1000 = 5.
  EXPECT_EQ(pm->GetEffectPaletteId(1), ef + 5);
  EXPECT_EQ(pm->GetEffectPaletteKind(1), 2);
  EXPECT_EQ(pm->GetEffectPaletteId(2), ef);  // palette 9 does not exist
  EXPECT_EQ(pm->GetEffectPaletteId(3), ef);
  EXPECT_EQ(pm->GetEffectPaletteId(4), ef);
  pm->LoadEffectPalettes(10);  // once only
  // The second load changed nothing, so index 5 still gives the base and index 9's kind is 0.
  EXPECT_EQ(pm->GetEffectPaletteId(5), ef);
  EXPECT_EQ(pm->GetEffectPaletteKind(9), 0);
}

namespace {
// One upward step as the tick makes it, on a copy.
void ModelRotate(std::vector<uint16_t>& p, int first, int last) {
  // The range is clamped to 1..255, so entry 0 never moves. A one-entry range is left alone, and a
  // reversed range only copies its end entry onto its start. For example, (300, 400) clamps to
  // (255, 255) and does nothing, while (20, 10) copies entry 10 onto entry 20.
  int start = std::max(first, 1), end = std::min(last, 255);
  start = std::min(start, 255);
  if (start == end) return;
  if (end < start) {
    p[start] = p[end];
    return;
  }
  uint16_t w = p[end];
  for (int i = end; i > start; --i) p[i] = p[i - 1];
  p[start] = w;
}
}  // namespace

TEST_F(PaletteManTest, CyclingEveryHundredMilliseconds) {
  std::vector<std::string> twelve;
  for (int i = 0; i < 12; ++i) twelve.push_back("100 101 0");
  // Each mptNNNN.tbl line is first, last and period in ticks. mptpal.tbl gives tiles 0 and 1
  // palette 0, tiles 2 to 4 palette 1 and tile 5 palette 2. Tile 6 reads no entry and gets the
  // base, palette 0.
  Open(GetSeoArchive(), {{"mpt0000.pal", Pal()},
                         {"mpt0001.pal", Pal(1)},
                         {"mpt0002.pal", Pal(2)},
                         {"mpt0000.tbl", Text({"1 3 1", "250 300 2", "0 2 3", "20 10 1", "300 400 1", "60 70 0"})},
                         {"mpt0001.tbl", Text({"40 7"})},
                         {"mpt0002.tbl", Text(twelve)},
                         {"mptpal.tbl", Text({"1 3 0", "4 6 1", "7 7 2"})}});
  // Only stc0001 has a cycle table, and stcpal.tbl gives statics 1 and 2 palette 1.
  Open(GetIaArchive(), {{"stc0000.pal", Pal()},
                        {"stc0001.pal", Pal(1)},
                        {"stc0001.tbl", Text({"5 6 1"})},
                        {"stcpal.tbl", Text({"2 3 1"})}});
  std::vector<int32_t> groundPosts, staticPosts, groundFlags, staticFlags;
  // The hooks record the record index of each ground or static change, and the flags reported per
  // tile or static packed as number × 10 + flag.
  PaletteMan::SetWorldHooks({[&](int32_t r) { groundPosts.push_back(r); },
                             [&](int32_t r) { staticPosts.push_back(r); },
                             [&](int32_t t, uint32_t f) { groundFlags.push_back(t * 10 + static_cast<int32_t>(f)); },
                             [&](int32_t t, uint32_t f) { staticFlags.push_back(t * 10 + static_cast<int32_t>(f)); }});
  plat::UseFakeClock(0);
  dispatcher = new EventDispatcher();
  Build();
  // The manager registers exactly one timer as it is built.
  EXPECT_EQ(dispatcher->TimerCount(), 1u);

  ASSERT_EQ(pm->GetTileCycleCount(), 3);
  ASSERT_EQ(pm->GetObjectCycleCount(), 1);
  EXPECT_EQ(pm->GetTileCycle(0)->rangeCount, 6);
  EXPECT_EQ(pm->GetTileCycle(2)->rangeCount, 10);  // the first ten lines only
  EXPECT_EQ(pm->GetTileCycle(1)->ranges[0].first, 40);
  EXPECT_EQ(pm->GetTileCycle(1)->ranges[0].period, 7);
  // Members: tile t has the palette of entry t + 1.
  int32_t count = -1;
  const int32_t* members = pm->GetTileAnimation(0, &count);
  ASSERT_NE(members, nullptr);
  EXPECT_EQ(std::vector<int32_t>(members, members + count), (std::vector<int32_t>{0, 1, 6}));  // 6: the base
  members = pm->GetTileAnimation(1, &count);
  EXPECT_EQ(std::vector<int32_t>(members, members + count), (std::vector<int32_t>{2, 3, 4}));
  members = pm->GetTileAnimation(2, &count);
  EXPECT_EQ(std::vector<int32_t>(members, members + count), (std::vector<int32_t>{5}));
  // Tiles 0 to 6 all have cycled palettes and each reports flag 1. Statics 1 and 2 do the same for
  // objects.
  EXPECT_EQ(groundFlags, (std::vector<int32_t>{1, 11, 21, 31, 41, 51, 61}));
  members = pm->GetObjectAnimation(0, &count);
  EXPECT_EQ(std::vector<int32_t>(members, members + count), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(staticFlags, (std::vector<int32_t>{11, 21}));
  count = -1;
  // There are only three tile cycles, so index 3 returns null and leaves count untouched.
  EXPECT_EQ(pm->GetTileAnimation(3, &count), nullptr);
  EXPECT_EQ(count, -1);

  std::vector<uint16_t> model(pm->GetPalette(3 << 24), pm->GetPalette(3 << 24) + 256);
  const std::vector<uint16_t> stcBefore(pm->GetPalette((4 << 24) + 1), pm->GetPalette((4 << 24) + 1) + 256);
  const std::vector<uint16_t> pal1Before(pm->GetPalette((3 << 24) + 1), pm->GetPalette((3 << 24) + 1) + 256);
  auto current = [&](int32_t id) { return std::vector<uint16_t>(pm->GetPalette(id), pm->GetPalette(id) + 256); };

  // Inactive records keep their colours.
  plat::AdvanceFakeClock(100);
  // Each 100 ms step of the fake clock lets RunOnce fire the timer once.
  dispatcher->RunOnce();
  EXPECT_EQ(current(3 << 24), model);
  EXPECT_EQ(dispatcher->TimerCount(), 1u);  // re-armed with nothing active

  // Activation takes a tile or static number, not a cycle index. Tile 0 uses palette 0 and tile 2
  // uses palette 1. Static 0 reads no table entry, and its palette 0 has no cycle.
  pm->ActivateTileAnimation(0);  // palette 0
  pm->ActivateTileAnimation(2);  // palette 1
  pm->ActivateObjectAnimation(0);  // not a cycled object: nothing
  // Each tick the model applies palette 0's ranges in table order: 1 to 3 every tick, 250 to 300
  // every second tick, 0 to 2 every third, and the reversed 20 to 10 and the clamped 300 to 400
  // every tick. The range 60 to 70 has period 0 and never runs.
  for (int tick = 1; tick <= 14; ++tick) {
    plat::AdvanceFakeClock(100);
    dispatcher->RunOnce();
    ModelRotate(model, 1, 3);
    if (tick % 2 == 0) ModelRotate(model, 250, 300);
    if (tick % 3 == 0) ModelRotate(model, 0, 2);
    ModelRotate(model, 20, 10);
    ModelRotate(model, 300, 400);
    ASSERT_EQ(current(3 << 24), model) << tick;
  }
  EXPECT_EQ(pm->GetPalette(3 << 24)[0], 0);  // the key never moves
  // Record 0 changed every tick; record 1 (40 to 40 every 7) twice.
  EXPECT_EQ(std::count(groundPosts.begin(), groundPosts.end(), 0), 14);
  EXPECT_EQ(std::count(groundPosts.begin(), groundPosts.end(), 1), 2);
  // Record 1's single entry 40 rotates onto itself, so palette 1 ends as it started even though
  // changes were posted at ticks 7 and 14.
  EXPECT_EQ(current((3 << 24) + 1), pal1Before);
  EXPECT_TRUE(staticPosts.empty());
  EXPECT_EQ(current((4 << 24) + 1), stcBefore);

  // Static 1 has palette 1, so its "5 6 1" range turns on the next tick and posts static record 0.
  pm->ActivateObjectAnimation(1);
  plat::AdvanceFakeClock(100);
  dispatcher->RunOnce();
  EXPECT_EQ(staticPosts, (std::vector<int32_t>{0}));
  std::vector<uint16_t> stcModel = stcBefore;
  ModelRotate(stcModel, 5, 6);
  EXPECT_EQ(current((4 << 24) + 1), stcModel);
  pm->DeactivateAnimations();
  const std::vector<uint16_t> frozen = current(3 << 24);
  // After DeactivateAnimations the timer stays registered but changes nothing. OnTimer returns
  // true for an id that is not its own.
  EXPECT_TRUE(pm->OnTimer(5, 0, 0));  // another id: nothing
  plat::AdvanceFakeClock(100);
  dispatcher->RunOnce();
  EXPECT_EQ(current(3 << 24), frozen);
  EXPECT_EQ(dispatcher->TimerCount(), 1u);
  delete pm;
  // Deleting the manager takes its timer off the dispatcher. pm is cleared so that TearDown does
  // not delete it a second time.
  pm = nullptr;
  EXPECT_EQ(dispatcher->TimerCount(), 0u);
}

TEST(PaletteRotation, BothDirectionsStayInsideThePalette) {
  uint16_t p[256];
  for (int i = 0; i < 256; ++i) p[i] = static_cast<uint16_t>(i);
  // Rotating up moves entry 4 to 2 and shifts entries 2 and 3 up one. Rotating down undoes it.
  // Both calls return 4 here.
  EXPECT_EQ(PaletteMan::RotatePaletteRange(p, 2, 4, true), 4);
  EXPECT_EQ((std::vector<uint16_t>{p[1], p[2], p[3], p[4], p[5]}), (std::vector<uint16_t>{1, 4, 2, 3, 5}));
  EXPECT_EQ(PaletteMan::RotatePaletteRange(p, 2, 4, false), 4);
  EXPECT_EQ((std::vector<uint16_t>{p[2], p[3], p[4]}), (std::vector<uint16_t>{2, 3, 4}));
  // -5 and 1000 clamp to 1 and 255, so entry 255 moves to 1 and entry 0 stays.
  PaletteMan::RotatePaletteRange(p, -5, 1000, true);
  EXPECT_EQ(p[0], 0);
  EXPECT_EQ(p[1], 255);
  EXPECT_EQ(p[255], 254);
}

TEST(BiRPaletteTable, LineSyntax) {
  std::vector<uint8_t> image;
  ASSERT_TRUE(qvfmt::BuildArchive(
      {{"t.tbl", Text({"5 9 2", "7 3", "one 1", "3 4 //5", "12/34 5 6 78 9", "2 / 3 / 4 // 5", "", "1 2 3"})}},
      qvfmt::ArchiveLayout::Plain, image));
  FastFile archive;
  ASSERT_EQ(archive.OpenMemory(image.data(), image.size()), 1);
  BiRPaletteTable table;
  EXPECT_FALSE(table.Open(&archive, "missing.tbl"));
  ASSERT_TRUE(table.Open(&archive, "t.tbl"));
  int32_t first, last, value;
  std::vector<std::vector<int32_t>> lines;
  while (table.ReadLine(&first, &last, &value)) lines.push_back({first, last, value});
  // Values come back 0-based: "5 9 2" gives (4, 8, 2), and "7 3" gives (6, 6, 3). "one 1" yields
  // nothing, and text after "//" is dropped. A lone "/" is skipped, and "12/34" reads as 1234 even
  // though that puts first past last. Fields after the third are ignored. Reading stops at the
  // empty line, so "1 2 3" is never returned.
  EXPECT_EQ(lines, (std::vector<std::vector<int32_t>>{
                       {4, 8, 2}, {6, 6, 3}, {2, 2, 4}, {1233, 4, 6}, {1, 2, 4}}));
  table.Close();
  EXPECT_FALSE(table.IsOpen());
}
