/*
 * Tests the figure, gauge and fixed-cell image caches against FakeServices, which records every
 * canvas it makes and every drawing call. HumanImageCache is driven through static calls.
 * AllocUser hands out a slot holding the given appearance, GetFigure builds or reuses a cached
 * canvas for that slot and reports the figure's rectangle, and FreeUser or FreeAll give slots and
 * their canvases back. Each test builds its FakeServices before its ImageCacheMan. The manager is
 * therefore destroyed first, and the fake's closing check that no canvas is left runs after it.
 */
#include "display/ImageCache.h"

#include <gtest/gtest.h>

#include "display/ImageTestSupport.h"
#include "support/formats/EpfWriter.h"

namespace {

using imgtest::AsFake;
using imgtest::FakeServices;
using imgtest::ScopedArchive;

TEST(HumanImageCache, Keys) {
  // Directions 1 and 2 map to one key and directions 0 and 3 to another, so here a frame has only
  // two keyed facings.
  EXPECT_EQ(HumanImageCache::MakeKey(3, -1, 7, 1), HumanImageCache::MakeKey(3, -1, 7, 2));
  EXPECT_EQ(HumanImageCache::MakeKey(3, -1, 7, 0), HumanImageCache::MakeKey(3, -1, 7, 3));
  EXPECT_NE(HumanImageCache::MakeKey(3, -1, 7, 0), HumanImageCache::MakeKey(3, -1, 7, 1));
  // Traced: directions 1 and 2 set bit 31, the first argument 3 lands at bit 16, and the third
  // argument 7 sits in the low bits.
  EXPECT_EQ(static_cast<uint32_t>(HumanImageCache::MakeKey(3, -1, 7, 1)), 0x80000000u | 3u << 16 | 7u);
  // With a variant of 2 the key holds bit 30 and the variant at bit 16, and the first argument 3
  // does not appear in it.
  EXPECT_EQ(HumanImageCache::MakeKey(3, 2, 7, 0), 1 << 30 | 2 << 16 | 7);
  // By the layout above, motion 2 without a variant gives 2 << 16 | 7, while variant 2 gives 1 <<
  // 30 | 2 << 16 | 7, so bit 30 alone keeps the two apart.
  EXPECT_NE(HumanImageCache::MakeKey(2, -1, 7, 0), HumanImageCache::MakeKey(9, 2, 7, 0))
      << "a variant never shares a key with the motion of the same number";
}

TEST(HumanImageCache, FortySlots) {
  FakeServices services;
  ImageCacheMan man;
  HumanAppearance look;
  // While every slot is free, slots come out in ascending order from 0; once all kUsers slots are
  // taken, AllocUser returns -1.
  for (int i = 0; i < HumanImageCache::kUsers; ++i) EXPECT_EQ(HumanImageCache::AllocUser(look), i);
  EXPECT_EQ(HumanImageCache::AllocUser(look), -1);
  // Freeing 7 twice, then -1 and 40, which lie outside the slots, must leave only slot 7 free, as
  // the next allocation shows.
  HumanImageCache::FreeUser(7);
  HumanImageCache::FreeUser(7);
  HumanImageCache::FreeUser(-1);
  HumanImageCache::FreeUser(40);
  look.partB = 9;
  // The freed slot is the one reused, and the appearance passed now, with partB 9, is what the
  // slot holds.
  EXPECT_EQ(HumanImageCache::AllocUser(look), 7);
  EXPECT_EQ(HumanImageCache::GetInstance()->GetUser(7)->look.partB, 9);
  // FreeAll empties every slot, so allocation starts again at 0.
  HumanImageCache::FreeAll();
  EXPECT_EQ(HumanImageCache::AllocUser(look), 0);
}

class FigureCacheTest : public ::testing::Test {
 protected:
  // services_ is declared first, so it is built and registered before the archive and the manager,
  // and destroyed after them.
  FigureCacheTest()
      : khan_(GetKhanArchive(), {{"MB00101.epf", Frames()}, {"MB00102.epf", Frames()}}), man_() {
    // partB 1 points the appearance at those body files.
    look_.partB = 1;
  }
  // 41 frames of a body, each 10 wide and 20 high at (top 5, left 2).
  static std::vector<uint8_t> Frames() {
    // Forty-one frames is one more than a user's figure table accepts, so a 41st distinct figure
    // can be requested.
    std::vector<qvfmt::EpfFrame> frames(41, qvfmt::DiscFrame(10, 20, 3, 5, 2));
    return qvfmt::BuildEpf(frames, 10, 20);
  }

  FakeServices services_;
  ScopedArchive khan_;
  HumanImageLib lib_;
  ImageCacheMan man_;
  HumanAppearance look_;
  int target_ = 0;
  // An int's address serves as the target token; the fake records canvas pointers without reading
  // through them.
  Canvas* Target() { return reinterpret_cast<Canvas*>(&target_); }
};

TEST_F(FigureCacheTest, MissThenHit) {
  const int32_t slot = HumanImageCache::AllocUser(look_);
  Rect r;
  // After the slot come motion 0, variant -1, frame 4 and direction 1, in the same order as the
  // MakeKey arguments.
  ASSERT_EQ(HumanImageCache::GetFigure(slot, 0, -1, 4, 1, Target(), &r), 1);
  // The frame sits at top 5, left 2 and is 10 wide and 20 high, shifted 27 right as body layers
  // are: top 5, left 29, bottom 25, right 39.
  EXPECT_EQ(r, (Rect{5, 29, 25, 39}));
  ASSERT_EQ(services_.createdCanvases, 1);
  const auto& sub = services_.draws.back();
  EXPECT_EQ(sub.op, "sub");
  // The canvas is 10 wide and 20 high, so its whole area is top 0, left 0, bottom 20, right 10.
  EXPECT_EQ(sub.rect, (Rect{0, 0, 20, 10}));
  EXPECT_EQ(AsFake(sub.canvas)->width, 10);
  EXPECT_EQ(AsFake(sub.canvas)->height, 20);
  // The figure was drawn into its canvas shifted to the canvas origin.
  bool drewShifted = false;
  // The flag keeps the outcome of the last draw into that canvas.
  for (const auto& d : services_.draws)
    if (d.op == "draw" && d.canvas == sub.canvas) drewShifted = d.rect == Rect{0, 0, 20, 10};
  EXPECT_TRUE(drewShifted);
  // 400 bytes is 10 × 20 pixels at two bytes each.
  EXPECT_EQ(HumanImageCache::GetInstance()->GetBytesInUse(), 400u);

  services_.draws.clear();
  ASSERT_EQ(HumanImageCache::GetFigure(slot, 0, -1, 4, 2, Target(), &r), 1) << "directions 1 and 2 share";
  EXPECT_EQ(services_.createdCanvases, 1);
  // The second request counts as a hit because direction 2 shares direction 1's key.
  EXPECT_EQ(HumanImageCache::GetInstance()->GetHits(), 1);
  EXPECT_EQ(HumanImageCache::GetInstance()->GetRequests(), 2);
  ASSERT_EQ(services_.draws.size(), 1u) << "a hit draws nothing";
  EXPECT_EQ(r, (Rect{5, 29, 25, 39}));

  // Freeing the user gives back its canvas and its byte count, so both totals return to zero.
  HumanImageCache::FreeUser(slot);
  EXPECT_EQ(services_.liveCanvases, 0);
  EXPECT_EQ(HumanImageCache::GetInstance()->GetBytesInUse(), 0u);
}

TEST_F(FigureCacheTest, EmptyFiguresFullTablesAndTheBudget) {
  HumanAppearance nobody;
  const int32_t empty = HumanImageCache::AllocUser(nobody);
  // An appearance with no parts still reports success, twice, without ever creating a canvas.
  EXPECT_EQ(HumanImageCache::GetFigure(empty, 0, -1, 0, 0, Target(), nullptr), 1);
  EXPECT_EQ(HumanImageCache::GetFigure(empty, 0, -1, 0, 0, Target(), nullptr), 1);
  EXPECT_EQ(services_.createdCanvases, 0) << "an empty figure is kept without a canvas";

  const int32_t slot = HumanImageCache::AllocUser(look_);
  // Forty distinct frames fill the user's table, one canvas each.
  for (int f = 0; f < 40; ++f) ASSERT_EQ(HumanImageCache::GetFigure(slot, 0, -1, f, 0, Target(), nullptr), 1);
  EXPECT_EQ(services_.createdCanvases, 40);
  // The 41st figure finds no free entry, and it fails again on retry without creating a canvas.
  EXPECT_EQ(HumanImageCache::GetFigure(slot, 0, -1, 40, 0, Target(), nullptr), 0);
  EXPECT_EQ(HumanImageCache::GetFigure(slot, 0, -1, 40, 0, Target(), nullptr), 0);
  EXPECT_EQ(services_.createdCanvases, 40);
  EXPECT_EQ(HumanImageCache::GetFigure(slot, 0, -1, 0, 0, Target(), nullptr), 1) << "nothing was overwritten";

  const int32_t other = HumanImageCache::AllocUser(look_);
  HumanImageCache* cache = HumanImageCache::GetInstance();
  // Only 100 bytes of budget are left, less than the 400 a 10 × 20 figure needs.
  cache->SetBytesInUseForTests(HumanImageCache::kBudget - 100);
  Rect r;
  EXPECT_EQ(HumanImageCache::GetFigure(other, 1, -1, 0, 0, Target(), &r), 0) << "400 bytes do not fit";
  // Even when the figure is not cached, the rectangle is still filled in.
  EXPECT_EQ(r, (Rect{5, 29, 25, 39}));
  EXPECT_EQ(services_.createdCanvases, 40);
  // With 401 bytes left, the same 400-byte figure fits in the entry the failed call did not use.
  cache->SetBytesInUseForTests(HumanImageCache::kBudget - 401);
  EXPECT_EQ(HumanImageCache::GetFigure(other, 1, -1, 0, 0, Target(), &r), 1) << "the entry stayed free";

  // A canvas that cannot be made: the caller draws.
  services_.refuseCanvases = true;
  // With canvases refused, each attempt returns 0, and so does the request for slot -1.
  EXPECT_EQ(HumanImageCache::GetFigure(other, 1, -1, 1, 0, Target(), &r), 0);
  EXPECT_EQ(HumanImageCache::GetFigure(other, 1, -1, 1, 0, Target(), &r), 0);
  EXPECT_EQ(HumanImageCache::GetFigure(-1, 1, -1, 1, 0, Target(), &r), 0);
}

TEST(DamageEffectImageCache, GaugeCells) {
  FakeServices services;
  ImageCacheMan man;
  DamageEffectImageCache* cache = DamageEffectImageCache::GetInstance();
  ASSERT_NE(cache, nullptr);
  ImageCacheKey key;
  // Level 30 yields the same value as level 25, the top level of the gauge, placed at bit 16.
  DamageEffectImageCache::MakeKey(30, &key);
  EXPECT_EQ(key.kind, 1);
  EXPECT_EQ(key.value, 25 << 16);
  uint8_t cell[3];
  // The level lands in the third byte of the cell key.
  DamageEffectImageCache::MakeCellKey(7, cell);
  EXPECT_EQ(cell[2], 7);

  Canvas* canvas = nullptr;
  Rect r;
  ASSERT_EQ(cache->FindByKey(key, &canvas, &r), 1);
  // Cells are stacked 5 rows apart in one canvas 27 wide and 130 high, so level 25 starts at row
  // 25 × 5 = 125.
  EXPECT_EQ(r, (Rect{125, 0, 130, 27}));
  EXPECT_EQ(AsFake(canvas)->width, 27);
  EXPECT_EQ(AsFake(canvas)->height, 130);
  // Kind 2 is not this cache's kind, and the canvas has no second column and no row 26, so these
  // lookups fail.
  EXPECT_EQ(cache->FindByKey(ImageCacheKey{2, 0}, &canvas, &r), 0);
  EXPECT_EQ(cache->Lookup(FixedSizeImageCache::MakeCellKey(0, 1, 0), &canvas, &r), 0);
  EXPECT_EQ(cache->Lookup(FixedSizeImageCache::MakeCellKey(0, 0, 26), &canvas, &r), 0);

  // The canvas: erased, framed in colour 31, bars by level.
  std::vector<FakeServices::Draw> fills;
  for (const auto& d : services.draws)
    if (d.op == "fill" || d.op == "erase") fills.push_back(d);
  ASSERT_GE(fills.size(), 3u);
  EXPECT_EQ(fills[0].op, "erase");
  // After the erase, the whole 27 × 130 canvas is filled with colour 31, and the bars are drawn
  // over it.
  EXPECT_EQ(fills[1].rect, (Rect{0, 0, 130, 27}));
  EXPECT_EQ(fills[1].arg, 31);
  auto has = [&](const char* op, Rect rect, int32_t colour) {
    for (const auto& d : fills)
      if (d.op == op && d.rect == rect && (colour < 0 || d.arg == colour)) return true;
    return false;
  };
  EXPECT_TRUE(has("erase", Rect{1, 1, 4, 26}, -1)) << "level 0: no bar";
  EXPECT_FALSE(has("fill", Rect{1, 1, 4, 1}, -1));
  // Bars start at column 1 and are as wide as the level. Level 3, in the cell at row 15, fills
  // columns 1 to 3 of rows 16 to 18 and erases columns 4 to 25. Colours vary by level: 40 at 3,
  // 151 at 6, and 137 at 13 and 25.
  EXPECT_TRUE(has("fill", Rect{16, 1, 19, 4}, 40));
  EXPECT_TRUE(has("erase", Rect{16, 4, 19, 26}, -1));
  EXPECT_TRUE(has("fill", Rect{31, 1, 34, 7}, 151));
  EXPECT_TRUE(has("fill", Rect{66, 1, 69, 14}, 137));
  EXPECT_TRUE(has("fill", Rect{126, 1, 129, 26}, 137)) << "level 25: the full bar";

  services.draws.clear();
  int target = 0;
  // Draw takes the level, the target, then a horizontal position of 100 and a vertical position of
  // 50.
  cache->Draw(30, reinterpret_cast<Canvas*>(&target), 100, 50);
  ASSERT_EQ(services.draws.size(), 2u);
  // One copy per draw: the source is level 25's cell, and the destination is the same 5 × 27 area
  // at top 50, left 100, in mode 0.
  EXPECT_EQ(services.draws[0].rect, (Rect{125, 0, 130, 27}));
  EXPECT_EQ(services.draws[1].rect, (Rect{50, 100, 55, 127}));
  EXPECT_EQ(services.draws[1].arg, 0);
}

TEST(FixedSizeImageCache, CellsAndValues) {
  FakeServices services;
  // Two canvases, as the canvas count below confirms, holding 12 cells in all.
  FixedSizeImageCache cache(2, 3, 2, 8, 4);
  uint32_t key;
  std::vector<uint32_t> order;
  for (int i = 0; i < 12; ++i) {
    cache.AllocCell(&key);
    order.push_back(key);
  }
  // Keys advance through MakeCellKey's second field (0 to 2) first, then the third (0 to 1), then
  // the first, so cell 6 is the first cell of the second canvas.
  EXPECT_EQ(order[0], FixedSizeImageCache::MakeCellKey(0, 0, 0));
  EXPECT_EQ(order[1], FixedSizeImageCache::MakeCellKey(0, 1, 0));
  EXPECT_EQ(order[3], FixedSizeImageCache::MakeCellKey(0, 0, 1));
  EXPECT_EQ(order[6], FixedSizeImageCache::MakeCellKey(1, 0, 0));
  // With all 12 cells in use, the 13th allocation reports kNoCell.
  cache.AllocCell(&key);
  EXPECT_EQ(key, FixedSizeImageCache::kNoCell);
  EXPECT_EQ(services.createdCanvases, 2);
  // A second free of the same cell and a free on canvas 2, beyond the two canvases, change
  // nothing, so one cell stays free.
  cache.FreeCell(order[4]);
  cache.FreeCell(order[4]);
  cache.FreeCell(FixedSizeImageCache::MakeCellKey(2, 0, 0));
  EXPECT_EQ(cache.GetFreeCount(), 1);

  // A fresh cell's value holds 255 in its low 16 bits and 255 in its high 16 bits.
  EXPECT_EQ(cache.GetCellValue(order[5]), 0x00FF00FFu) << "cells start at 255, 255";
  cache.SetCellValue(order[5], 0x12345678);
  // Values are indexed in allocation order, so order[5] is value 5.
  EXPECT_EQ(cache.GetCellValueAt(5), 0x12345678u);
  cache.SetCellValue(FixedSizeImageCache::MakeCellKey(0, 3, 0), 1);  // outside: ignored
  // Index 12 is one past the twelve cells and reads 0.
  EXPECT_EQ(cache.GetCellValueAt(12), 0u);
}

}  // namespace
