/*
 * Checks the Canvas class through its public calls: memory and surface storage, resizing, chains
 * of sub-canvases and their shared lock, read-only cache references, the wrapping row-shift table,
 * per-canvas alpha layers, colour ramps read from text or from the main archive, and PCX decoding.
 * Every test runs on a headless 16-bit RGB565 display with a 64 x 64 full-screen video system set
 * up first. Pixels are read back through GetPixels or Lock with a byte pitch that is halved to
 * index 16-bit values. Rect values here read top, left, bottom, right, and Point values read
 * vertical then horizontal.
 */
#include "display/DirectDrawCanvas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/FastFile.h"
#include "display/DirectDraw.h"
#include "display/HalfEncodedAlpha.h"
#include "display/PaletteMan.h"
#include "display/PixelTables.h"
#include "display/VideoSystem.h"
#include "platform/Display.h"
#include "platform/Headless.h"
#include "support/formats/ArchiveWriter.h"

namespace {

// SetUp fails the test if the video system's Init returns nonzero, so no test body runs without a
// display format.
struct CanvasTest : testing::Test {
  void SetUp() override {
    plat::HeadlessSetFormat(plat::PixelFormat::Rgb565, 16);
    ASSERT_EQ(video->Init(64, 64, VideoSystem::kFullScreen), 0);
  }
  std::unique_ptr<VideoSystem> video = std::make_unique<VideoSystem>();
};

// Each pixel gets base + 100 * y + x, so a read-back names its own row and column; for example,
// base 1 at row 9, column 9 gives 910. ASSERT_NE returns only from this helper, not from the
// calling test.
void Fill(Canvas& c, uint16_t base) {
  int32_t pitch = 0;
  uint16_t* px = c.Lock(&pitch);
  ASSERT_NE(px, nullptr);
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) px[y * (pitch / 2) + x] = static_cast<uint16_t>(base + y * 100 + x);
  c.EndDraw();
}

// Takes row before column, unlike the drawing tests' helper, and calls EndDraw after reading so
// the canvas is never left locked.
uint16_t CanvasPixelAt(Canvas& c, int y, int x) {
  int32_t pitch = 0;
  uint16_t* px = c.GetPixels(&pitch);
  uint16_t v = px[y * (pitch / 2) + x];
  c.EndDraw();
  return v;
}

}  // namespace

TEST_F(CanvasTest, MemoryCanvasStorageAndPitch) {
  Canvas c;
  EXPECT_EQ(c.GetForeColor(), 1);
  EXPECT_EQ(c.GetBackColor(), 0xFFFF);
  EXPECT_EQ(c.textMode, 1);
  ASSERT_EQ(c.Create(5, 3), 0);
  EXPECT_EQ(c.GetKind(), Canvas::kMemory);
  // A 5-pixel row is stored as 8 columns, so the pitch is 8 * 2 = 16 bytes.
  EXPECT_EQ(c.StorageWidth(), 8);
  EXPECT_EQ(c.GetMemoryPitch(), 16);
  EXPECT_EQ(*c.BoundsRect(), (Rect{0, 0, 3, 5}));
  EXPECT_EQ(c.ValidArea().GetRect(), (Rect{0, 0, 3, 5}));
  int32_t pitch = 0;
  uint16_t* px = c.Lock(&pitch);
  EXPECT_EQ(pitch, 16);
  // The padding columns are zero too, not only the 5 visible ones.
  for (int i = 0; i < 8 * 3; ++i) ASSERT_EQ(px[i], 0);
  c.EndDraw();
  c.SetCreationMode(7);
  // With creation mode 7, Create returns -1, and afterwards the canvas has no pixels even though
  // it had a buffer before.
  EXPECT_EQ(c.Create(4, 4), -1);
  EXPECT_FALSE(c.HasPixels());
}

TEST_F(CanvasTest, ResizeKeepsTheSharedPartAndZeroFillsTheRest) {
  for (int32_t mode : {Canvas::kCreateMemory, Canvas::kCreateSurface}) {
    Canvas c;
    c.SetCreationMode(mode);
    ASSERT_EQ(c.Create(10, 10), 0);
    Fill(c, 1);
    // A same-size resize must keep content: row 9, column 9 still reads 1 + 909 = 910.
    c.Resize(Rect{0, 0, 10, 10});  // same size: nothing
    EXPECT_EQ(CanvasPixelAt(c, 9, 9), 1 + 909);
    int32_t pitch;
    c.Lock(&pitch);  // a locked canvas is unlocked first
    // The canvas becomes 5 wide and 20 high. Rows 0 to 9 keep their old values in columns 0 to 4,
    // rows 10 to 19 read 0, and the clip is reset to the new bounds.
    c.Resize(Rect{0, 0, 20, 5});
    EXPECT_FALSE(c.IsLocked());
    EXPECT_EQ(c.GetKind(), mode == Canvas::kCreateMemory ? Canvas::kMemory : Canvas::kSurface);
    EXPECT_EQ(c.Width(), 5);
    EXPECT_EQ(c.Height(), 20);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 5; ++x)
        ASSERT_EQ(CanvasPixelAt(c, y, x), y < 10 ? 1 + y * 100 + x : 0) << mode << " " << y << "," << x;
    Region clip;
    c.GetClipRegion(&clip);
    EXPECT_EQ(clip.GetRect(), (Rect{0, 0, 20, 5}));
  }
  // A canvas that was never created still gets a memory buffer from Resize.
  Canvas none;  // kind 0, memory mode: gets a buffer
  none.Resize(Rect{0, 0, 2, 3});
  EXPECT_EQ(none.GetKind(), Canvas::kMemory);
}

// A sub-canvas's origin adds the offsets up its chain; locking it locks the
// owner and hands out the owner's pixels; EndDraw unlocks the whole chain.
TEST_F(CanvasTest, SubCanvasChainOriginAndLocking) {
  for (int32_t mode : {Canvas::kCreateMemory, Canvas::kCreateSurface}) {
    Canvas root, mid, leaf;
    root.SetCreationMode(mode);
    ASSERT_EQ(root.Create(40, 30), 0);
    Fill(root, 0);
    // mid spans rows 5 to 25 and columns 10 to 35 of root, so it is 25 wide.
    mid.CreateSubCanvas(&root, Rect{5, 10, 25, 35});
    leaf.CreateSubCanvas(&mid, Rect{2, 3, 12, 30});  // sticks out of mid on the right
    EXPECT_EQ(leaf.Width(), 27);
    EXPECT_EQ(*leaf.BoundsRect(), (Rect{0, 0, 10, 27}));
    leaf.BeginDraw();
    // The origin adds the offsets down the chain: 5 + 2 = 7 and 10 + 3 = 13.
    EXPECT_EQ(leaf.GetOrigin(), (Point{7, 13}));
    EXPECT_TRUE(mid.IsOriginValid());
    Rect visible;
    leaf.GetVisibleRect(&visible);
    // The visible width is cut to mid's: 25 - 3 = 22 rather than the leaf's 27.
    EXPECT_EQ(visible, (Rect{0, 0, 10, 22}));  // mid is 25 wide
    const Rect clip{-5, 1, 4, 100};
    leaf.SetClipRect(&clip);
    Rect onSurface;
    leaf.GetClipRectOnSurface(&onSurface);
    // The clip is cut to the visible rect, giving {0, 1, 4, 22}, and is then moved by the origin:
    // 7 + 0, 13 + 1, 7 + 4, 13 + 22.
    EXPECT_EQ(onSurface, (Rect{7, 14, 11, 35}));

    int32_t pitch = 0;
    uint16_t* px = leaf.GetPixels(&pitch);
    ASSERT_NE(px, nullptr);
    EXPECT_TRUE(leaf.IsLocked());
    EXPECT_TRUE(root.IsLocked());
    // The leaf's (0, 0) is root's row 7, column 13, which Fill set to 713.
    EXPECT_EQ(px[7 * (pitch / 2) + 13], 7 * 100 + 13);  // the leaf's (0, 0)
    if (mode == Canvas::kCreateSurface) {
      EXPECT_TRUE(root.GetSurface()->IsLocked());
      EXPECT_EQ(leaf.GetSurface(), root.GetSurface());
    }
    leaf.EndDraw();
    EXPECT_FALSE(leaf.IsLocked());
    EXPECT_FALSE(mid.IsLocked());
    EXPECT_FALSE(root.IsLocked());
    EXPECT_FALSE(root.IsOriginValid());
    if (mode == Canvas::kCreateSurface) {
      EXPECT_FALSE(root.GetSurface()->IsLocked());
    }
  }
}

TEST_F(CanvasTest, FailedSurfaceLockLeavesTheCanvasUnlocked) {
  Canvas c;
  c.SetCreationMode(Canvas::kCreateSurface);
  ASSERT_EQ(c.Create(4, 4), 0);
  Canvas sub;
  sub.CreateSubCanvas(&c, Rect{1, 1, 3, 3});
  // One lock is made to fail; GetPixels on the sub-canvas then returns null, and neither the
  // sub-canvas nor its owner stays locked.
  plat::HeadlessFailLocks(1);
  int32_t pitch = 7;
  EXPECT_EQ(sub.GetPixels(&pitch), nullptr);
  EXPECT_FALSE(sub.IsLocked());
  EXPECT_FALSE(c.IsLocked());
  // DetectPixelFormat gives 1 when its lock works and 0 when that lock fails.
  EXPECT_EQ(c.DetectPixelFormat(), 1);
  plat::HeadlessFailLocks(1);
  EXPECT_EQ(c.DetectPixelFormat(), 0);
  // Lost while locked: restored on the way out.
  ASSERT_NE(c.Lock(&pitch), nullptr);
  // The surface is marked lost while it is locked; EndDraw must restore it, or the next Lock would
  // not get pixels.
  c.GetSurface()->MarkLost();
  c.EndDraw();
  EXPECT_FALSE(c.GetSurface()->IsLost());
  EXPECT_NE(c.Lock(&pitch), nullptr);
  c.EndDraw();
}

// Once a cache reference, a canvas that is given pixels again draws again.
TEST_F(CanvasTest, CacheReferenceDoesNotStayReadOnly) {
  Canvas c;
  EXPECT_TRUE(c.IsReadOnly() == false);
  // Attaching a cache key makes the canvas a read-only cache reference, and Lock then returns
  // null.
  c.AttachCacheKey(3, 4);
  EXPECT_EQ(c.GetKind(), Canvas::kCacheReference);
  EXPECT_TRUE(c.IsReadOnly());
  int32_t pitch;
  EXPECT_EQ(c.Lock(&pitch), nullptr);
  Canvas sub;
  sub.CreateSubCanvas(&c, Rect{0, 0, 1, 1});
  EXPECT_TRUE(sub.IsReadOnly());  // the owner decides
  // Resize changes only the size of a cache reference; the kind stays the same.
  c.Resize(Rect{0, 0, 8, 9});
  EXPECT_EQ(c.Width(), 9);
  EXPECT_EQ(c.GetKind(), Canvas::kCacheReference);
  // Create gives it pixels again, which clears read-only for the owner and for its sub-canvas.
  ASSERT_EQ(c.Create(4, 4), 0);
  EXPECT_FALSE(c.IsReadOnly());
  EXPECT_FALSE(sub.IsReadOnly());
  c.AttachCacheKey(1, 2);
  c.Release();
  EXPECT_FALSE(c.IsReadOnly());
  Canvas view;
  view.SetImageView(nullptr, Rect{0, 0, 2, 2});
  EXPECT_TRUE(view.IsReadOnly());  // no owning canvas
}

TEST_F(CanvasTest, RowShiftTableWraps) {
  Canvas c;
  EXPECT_EQ(c.GetRowShift(3), 0);
  // With first argument 1, indices wrap modulo 4: -1 reads entry 3 (13), 5 reads entry 1 (11), and
  // base 2 moves index 0 to entry 2 (12).
  c.SetRowShiftTable(1, 4);
  for (int i = 0; i < 4; ++i) c.SetRowShift(i, 10 + i);
  c.SetRowShift(4, 99);  // outside: ignored
  EXPECT_EQ(c.GetRowShift(-1), 13);
  EXPECT_EQ(c.GetRowShift(5), 11);
  c.SetRowShiftBase(2);
  EXPECT_EQ(c.GetRowShift(0), 12);
  // With first argument 0 there is no wrapping: indices outside 0 to 3 read 0.
  c.SetRowShiftTable(0, 4);
  c.SetRowShift(3, 7);
  EXPECT_EQ(c.GetRowShift(3), 7);
  EXPECT_EQ(c.GetRowShift(4), 0);
  EXPECT_EQ(c.GetRowShift(-1), 0);
  c.SetRowShiftTable(2, 4);
  EXPECT_EQ(c.GetRowShift(0), 0);
}

TEST_F(CanvasTest, AlphaLayersOnlyOnMemoryCanvases) {
  Canvas c;
  // Alpha layers need a memory canvas with pixels, and only index 1 is accepted here.
  EXPECT_FALSE(c.CreateAlphaLayer(0, 5, 1));
  ASSERT_EQ(c.Create(300, 2), 0);
  EXPECT_FALSE(c.CreateAlphaLayer(2, 5, 1));
  ASSERT_TRUE(c.CreateAlphaLayer(1, 5, 1));
  HalfEncodedAlpha* layer = c.GetAlphaLayer(1);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->GetWidth(), 300);
  EXPECT_EQ(layer->LevelAt(299, 1), 5);
  c.SetAlphaLayerParams(1, 3, 4, 1);
  // Creating the layer again at the same size returns the same object but resets its parameters,
  // so all three read 0.
  ASSERT_TRUE(c.CreateAlphaLayer(1, 0, 0));
  EXPECT_EQ(c.GetAlphaLayer(1), layer);  // same size: reused
  int32_t v, h;
  uint8_t flag;
  c.GetAlphaLayerParams(1, &v, &h, &flag);
  EXPECT_EQ(v + h + flag, 0);
  EXPECT_TRUE(c.DeleteAlphaLayer(1));
  EXPECT_FALSE(c.DeleteAlphaLayer(1));
  Canvas s;
  s.SetCreationMode(Canvas::kCreateSurface);
  ASSERT_EQ(s.Create(4, 4), 0);
  EXPECT_FALSE(s.CreateAlphaLayer(0, 1, 1));
}

TEST_F(CanvasTest, ColorTableRecordsAndBuiltInRamps) {
  Canvas::ResetColorRampsForTests();
  // Separators of any kind; a minus sign only separates; ramp 7's last
  // colour runs out of numbers.
  const std::string text =
      "5: 255,0,0 0 255 0\n0 0 255 8 8 8 16 16 16 -24 24 24\n"
      "7 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17";
  // After ramp 5's six colours the next number starts a new record. Ramp 7 gets 17 numbers: five
  // full colours, with 16 and 17 left over, so entry 5 stays unset.
  Canvas::ReadColorTable(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  ASSERT_TRUE(Canvas::IsColorRampLoaded(5));
  const uint16_t* r5 = Canvas::GetColorRamp(5);
  EXPECT_EQ(r5[0], MakePixel565(255, 0, 0));
  EXPECT_EQ(r5[1], MakePixel565(0, 255, 0));
  EXPECT_EQ(r5[5], MakePixel565(24, 24, 24));
  ASSERT_TRUE(Canvas::IsColorRampLoaded(7));
  EXPECT_EQ(Canvas::GetColorRamp(7)[4], MakePixel565(13, 14, 15));
  EXPECT_EQ(Canvas::GetColorRamp(7)[5], 0);  // left unset

  // Through the archive: the file wins over the built-in ramp; ramps past
  // 13 come only from the file.
  std::vector<uint8_t> archive;
  const std::string table = "5 1 1 1 2 2 2 3 3 3 4 4 4 5 5 5 6 6 6 300 1 1 1";
  ASSERT_TRUE(qvfmt::BuildArchive({{"color.tbl", std::vector<uint8_t>(table.begin(), table.end())}},
                                  qvfmt::ArchiveLayout::Plain, archive));
  ASSERT_EQ(GetMainArchive()->OpenMemory(archive.data(), archive.size()), 1);
  PaletteMan* pm = new PaletteMan();
  uint8_t rgb[768];
  // Palette entry n is the grey (n, n, n), so colour index 200 gives the pixel for 200, 200, 200.
  for (int i = 0; i < 768; ++i) rgb[i] = static_cast<uint8_t>(i / 3);
  pm->SetPalette(0, rgb);
  Canvas::ResetColorRampsForTests();
  Canvas::EnsureColorRamp(5);
  EXPECT_EQ(Canvas::GetColorRamp(5)[0], MakePixel565(1, 1, 1));
  Canvas::EnsureColorRamp(20);
  EXPECT_FALSE(Canvas::IsColorRampLoaded(20));
  Canvas::EnsureColorRamp(1);
  EXPECT_EQ(Canvas::GetColorRamp(1)[3], MakePixel565(29, 29, 29));
  Canvas c;
  c.SetForeColorIndex(200);
  EXPECT_EQ(c.GetForeColor(), MakePixel565(200, 200, 200));
  delete pm;
  DeleteArchives();
  Canvas::ResetColorRampsForTests();
}

TEST_F(CanvasTest, PcxDecodesRunsClippedToTheCanvas) {
  std::vector<uint8_t> pcx(128, 0);
  auto put16 = [&](int at, int v) {
    pcx[at] = static_cast<uint8_t>(v);
    pcx[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  put16(4, 0);
  put16(6, 0);
  // The header's bytes 4 to 11 hold the little-endian min and max corners, which are inclusive, so
  // the image is 6 x 3; the run data starts after the 128-byte header.
  put16(8, 5);  // 6 wide
  put16(10, 2);  // 3 high
  // A byte of 0xC0 or above gives a run of its low six bits of the next byte: row 0 decodes as 1,
  // 1, 1, 2, 2, 2 and row 1 as six 3s.
  const uint8_t rows[] = {0xC3, 1, 2, 2, 2, 0xC6, 3, 0xC6, 2};
  pcx.insert(pcx.end(), rows, rows + sizeof rows);
  std::vector<uint8_t> palette(768, 0);
  for (int i = 0; i < 4; ++i) palette[3 * i] = static_cast<uint8_t>(64 * i);
  Canvas c;
  ASSERT_EQ(c.Create(4, 2), 0);
  c.DrawPcx(pcx.data(), pcx.size(), palette.data());
  c.EndDraw();
  const uint16_t p1 = MakePixel565(64, 0, 0), p2 = MakePixel565(128, 0, 0), p3 = MakePixel565(192, 0, 0);
  // Only the 4 x 2 part that fits the canvas is drawn, and palette index i is red 64 * i.
  const uint16_t want[2][4] = {{p1, p1, p1, p2}, {p3, p3, p3, p3}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(CanvasPixelAt(c, y, x), want[y][x]) << y << "," << x;
  c.DrawPcx(pcx.data(), 130, nullptr);  // too short for a trailing palette: nothing
}
