/*
 * Tests the canvas drawing paths against scalar models: each test fills canvases through Put or
 * MakeCanvas, draws with CopyBitsSoft, CopyImagePlanes, CopyBits, DrawPixMap, TilePixMap,
 * FadeRect, BlendRect or ScrollRect, and reads the whole destination back with Get. Every pixel is
 * compared, so pixels outside the drawn rectangle must keep their old values. The CopyTest fixture
 * owns the VideoSystem and PaletteMan, and Start must run before any canvas is made because it
 * fixes the pixel format and palette 0 that the expected values depend on. Hooks, colour ramps and
 * the blitter globals are process-wide, so the tests that change them set them back.
 */
#include "display/DirectDrawCanvasCopyBits.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "display/BitBlt.h"
#include "display/BlitReference.h"
#include "display/DirectDrawCanvas.h"
#include "display/HalfEncodedAlpha.h"
#include "display/PaletteMan.h"
#include "display/PixelTables.h"
#include "display/VideoSystem.h"
#include "platform/Display.h"
#include "platform/Headless.h"

namespace {

using blitref::Fmt;

struct CopyTest : testing::Test {
  void Start(const Fmt& f) {
    // Start runs once from SetUp and again for each format inside some tests, so it first drops
    // the objects from the previous call before building new ones.
    palettes.reset();
    video.reset();
    video = std::make_unique<VideoSystem>();
    // The headless format is set before Init so that Init picks it up; the next assert checks that
    // VideoSystem reports the same id the blitref model uses.
    plat::HeadlessSetFormat(f.id == 1 ? plat::PixelFormat::Rgb565 : plat::PixelFormat::Rgb555, 16);
    ASSERT_EQ(video->Init(64, 64, VideoSystem::kFullScreen), 0);
    ASSERT_EQ(VideoSystem::GetPixelFormat(), f.id);
    palettes = std::make_unique<PaletteMan>();
    uint8_t rgb[768];
    // 768 deterministic bytes, e.g. byte 0 is 11 and byte 1 is 48, so palette lookups in the tests
    // give varied, repeatable pixels.
    for (int i = 0; i < 768; ++i) rgb[i] = static_cast<uint8_t>((i * 37 + 11) & 0xFF);
    palettes->SetPalette(0, rgb);
  }
  // Tests that never call Start run in RGB565, which is why they use blitref::k565 as the model.
  void SetUp() override { Start(blitref::k565); }
  void TearDown() override {
    // Hooks are set through a static call, so they are cleared here; otherwise the image and cache
    // hooks of one test would stay active for every later test.
    Canvas::SetHooks({});
    palettes.reset();
    video.reset();
  }
  std::unique_ptr<VideoSystem> video;
  std::unique_ptr<PaletteMan> palettes;
};

using Pixels = std::vector<uint16_t>;

// The pitch is in bytes, so it is halved to index uint16_t pixels; px must hold Width() * Height()
// pixels in row order without padding.
void Put(Canvas& c, const Pixels& px) {
  int32_t pitch = 0;
  uint16_t* p = c.Lock(&pitch);
  ASSERT_NE(p, nullptr);
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) p[y * (pitch / 2) + x] = px[static_cast<size_t>(y * c.Width() + x)];
  c.EndDraw();
}

// Copies the canvas row by row into a tightly packed vector, dropping any pitch padding, so the
// result compares directly with vectors built from Pattern.
Pixels Get(Canvas& c) {
  int32_t pitch = 0;
  uint16_t* p = c.GetPixels(&pitch);
  Pixels out(static_cast<size_t>(c.Width() * c.Height()));
  for (int y = 0; y < c.Height(); ++y)
    for (int x = 0; x < c.Width(); ++x) out[static_cast<size_t>(y * c.Width() + x)] = p[y * (pitch / 2) + x];
  c.EndDraw();
  return out;
}

// A linear congruential generator; each pixel takes the state shifted right by 11 and cut to 16
// bits, so equal seeds always give equal patterns and a failure can be reproduced.
Pixels Pattern(int n, uint32_t seed) {
  Pixels px(static_cast<size_t>(n));
  uint32_t x = seed;
  for (auto& p : px) {
    x = x * 1103515245u + 12345u;
    p = static_cast<uint16_t>(x >> 11);
  }
  return px;
}

// px must hold w * h pixels, because Put reads exactly that many.
std::unique_ptr<Canvas> MakeCanvas(int w, int h, const Pixels& px) {
  auto c = std::make_unique<Canvas>();
  c->Create(w, h);
  Put(*c, px);
  return c;
}

// The scalar meaning of every mode for one source pixel over one
// destination pixel.
uint16_t Expected(const Fmt& f, int32_t mode, uint16_t s, uint16_t d, bool mirrored) {
  using namespace blitref;
  // Modes 4 and 5 single out the pixels of palette indices 255 and 31, so these values depend on
  // the palette loaded by Start.
  const uint16_t p255 = PaletteIndexToPixel(255), p31 = PaletteIndexToPixel(31);
  // Above 65535 the mode carries a level in its upper bits and a colour in its low 16 bits. For
  // example, 17 * 65536 + 0x1234 mixes s at 17/32 with 0x1234 at 15/32 per channel; level 32 gives
  // s itself, and level 33 leaves d.
  if (mode >= 65536) {
    const int level = mode / 65536;
    return level <= 32 ? Mix(f, s, static_cast<uint16_t>(mode & 0xFFFF), level) : d;
  }
  if (mode == 0) return s;
  // Zero source pixels count as transparent in mode 1 and mode 6; the caller also treats mode 6 as
  // mirrored.
  if (mode == 1 || mode == 6) return s ? s : d;
  if (mode == 2) return Half(f, s, d);
  if (mode == 3) return s ? Half(f, s, d) : d;
  // Mode 4 copies the palette-255 pixel opaque and half-blends every other non-zero pixel; mode 5
  // does the reverse, half-blending only the palette-31 pixel.
  if (mode == 4) return !s ? d : s == p255 ? s : Half(f, s, d);
  if (mode == 5) return !s ? d : s == p31 ? Half(f, s, d) : s;
  // Mode 8 is checked against MixPixels from the code under test, not against a blitref formula.
  if (mode == 8) return s ? MixPixels(s, d, -1) : d;
  // Fades to black at level mode - 10. Mode 26 is level 16, so Mix computes (x * 16) / 32 and
  // halves every channel; mode 42 is level 32 and keeps s.
  if (mode >= 10 && mode <= 42) return Mix(f, s, 0, mode - 10);
  // Same levels as the fade, but blended over d and skipping zero pixels: mode 60 is level 17.
  if (mode >= 43 && mode <= 75) return s ? Mix(f, s, d, mode - 43) : d;
  if (mode == 76) return Screen(f, s, d);
  if (mode == 77) return Add(f, s, d);
  // Grey modes use tint (mode - 80) % 4, and modes 84 to 87 also skip zero pixels. The model
  // depends on the path taken: packed weights only when unmirrored with BlitUseMmx set, otherwise
  // the rounded per-pixel weights. For example, mode 81 doubles the red channel up to 31.
  if (mode >= 80 && mode <= 87) {
    if (mode >= 84 && !s) return d;
    const bool packed = !mirrored && BlitUseMmx;
    return packed ? GreyPacked(f, s, (mode - 80) % 4) : GreyPerPixel(f, s, (mode - 80) % 4);
  }
  // Modes 88 to 120 blend over d at level mode - 88, zero pixels included. Any mode not handled
  // above (7, 9, 78, 79, 121 and -1 in the list below) must leave the destination pixel as it was.
  if (mode >= 88 && mode <= 120) return Mix(f, s, d, mode - 88);
  return d;
}

}  // namespace

// Every mode, both pixel formats, mirrored and not: a 4 x 3 source drawn at
// (2, 1) of an 8 x 6 destination, the whole destination checked.
TEST_F(CopyTest, EveryModeMatchesTheScalarModel) {
  // Each range is tested at both ends and at a middle value, together with values just past it
  // (121, level 33, -1) that must draw nothing.
  const std::vector<int32_t> modes = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,   10,  26,  42,
                                      43, 60, 75, 76, 77, 78, 79, 80, 81, 82,  83,  84,  87,
                                      88, 99, 120, 121, 1 * 65536 + 0xF800, 17 * 65536 + 0x1234,
                                      32 * 65536 + 0x07E0, 33 * 65536 + 5, -1};
  for (const Fmt& f : blitref::kFormats) {
    Start(f);
    // Start has already run, so PaletteIndexToPixel below gives this format's pixels. Zeros at 0
    // and 5 and the two palette pixels at 2 and 7 exercise the transparent and special-colour
    // branches.
    Pixels sp = Pattern(12, 3);
    sp[0] = 0;
    sp[5] = 0;
    sp[2] = PaletteIndexToPixel(255);
    sp[7] = PaletteIndexToPixel(31);
    const Pixels dp = Pattern(48, 9);
    for (int32_t mode : modes)
      for (uint8_t mirror : {0, 1}) {
        // Fresh canvases for every mode and mirror, because each draw changes the destination and
        // the next expectation starts from dp.
        auto src = MakeCanvas(4, 3, sp);
        auto dst = MakeCanvas(8, 6, dp);
        // Rows 1 to 3 and columns 2 to 5, exactly the size of the 4 x 3 source.
        const Rect d{1, 2, 4, 6};
        dst->CopyBitsSoft(src.get(), nullptr, &d, mode, mirror);
        const Pixels got = Get(*dst);
        const bool mirrored = mirror || mode == 6;
        for (int y = 0; y < 6; ++y)
          for (int x = 0; x < 8; ++x) {
            const uint16_t old = dp[static_cast<size_t>(y * 8 + x)];
            uint16_t want = old;
            if (y >= 1 && y < 4 && x >= 2 && x < 6) {
              // Mirrored, column x shows source column 5 - x: x = 2 reads column 3 and x = 5 reads
              // column 0.
              const int i = mirrored ? 5 - x : x - 2;
              want = Expected(f, mode, sp[static_cast<size_t>((y - 1) * 4 + i)], old, mirrored);
            }
            ASSERT_EQ(got[static_cast<size_t>(y * 8 + x)], want)
                << f.name << " mode " << mode << " mirror " << int(mirror) << " at " << x << "," << y;
          }
      }
  }
}

// With the key 0x001F set, the keyed pixel is skipped and the zero pixel is copied, so the
// destination {7, 7} becomes {7, 0}.
TEST_F(CopyTest, ColourKeyAndSpotModes) {
  auto src = MakeCanvas(2, 1, {0x001F, 0});
  ASSERT_TRUE(src->SetColorKey(0x001F));
  auto dst = MakeCanvas(2, 1, {7, 7});
  dst->CopyBitsSoft(src.get(), nullptr, nullptr, 1, 0);
  EXPECT_EQ(Get(*dst), (Pixels{7, 0}));
  // Mode 2 of nothing but zeros halves the destination; mode 3 keeps it.
  auto zeros = MakeCanvas(2, 1, {0, 0});
  auto d2 = MakeCanvas(2, 1, {0xFFFF, 0x0842});
  // Mode 3 runs first, so d2 still holds its original pixels when mode 2 halves them. In RGB565,
  // 0xFFFF halves to red 15, green 31, blue 15, which is 0x7BEF; 0x0842 halves to 0, 1, 1, which
  // is 0x0021.
  d2->CopyBitsSoft(zeros.get(), nullptr, nullptr, 3, 0);
  EXPECT_EQ(Get(*d2), (Pixels{0xFFFF, 0x0842}));
  d2->CopyBitsSoft(zeros.get(), nullptr, nullptr, 2, 0);
  EXPECT_EQ(Get(*d2), (Pixels{0x7BEF, 0x0021}));
}

// Cutting columns or rows off the destination shows the same pixels in the
// same places as the uncut copy, mirrored, flipped or not.
TEST_F(CopyTest, ClippedCopiesEqualTheUnclippedCopyLessTheCutPart) {
  const Pixels sp = Pattern(35, 5);
  const Pixels dp = Pattern(120, 8);
  // One 5 x 7 plane over sp: a pitch of 14 bytes is 7 pixels, and 70 bytes is 5 rows. It is used
  // for the flipped copies, which only CopyImagePlanes takes as an argument.
  ImagePlanes planes;
  planes.data[0] = reinterpret_cast<const uint8_t*>(sp.data());
  planes.pitch[0] = 14;
  planes.size[0] = 70;
  planes.rect = Rect{0, 0, 5, 7};
  // The clips cut off the left three columns, the right column, the top two rows, the bottom two
  // rows, and finally everything but a 2 x 3 inside part.
  const Rect clips[] = {{0, 5, 12, 10}, {0, 0, 12, 8}, {4, 0, 12, 10}, {0, 0, 5, 10}, {3, 4, 5, 7}};
  for (int flipV = 0; flipV < 2; ++flipV)
    for (uint8_t mirror : {0, 1})
      for (int32_t mode : {0, 1, 88 + 16})
        for (const Rect& clip : clips) {
          // Rows 2 to 6 and columns 2 to 8, the source's full 5 x 7 size; mode 104 is a level-16
          // blend.
          const Rect d{2, 2, 7, 9};
          auto whole = MakeCanvas(10, 12, dp);
          auto cut = MakeCanvas(10, 12, dp);
          if (flipV) {
            whole->CopyImagePlanes(planes, nullptr, &d, mode, mirror, 1);
            cut->SetClipRect(&clip);
            cut->CopyImagePlanes(planes, nullptr, &d, mode, mirror, 1);
          } else {
            auto src = MakeCanvas(7, 5, sp);
            whole->CopyBitsSoft(src.get(), nullptr, &d, mode, mirror);
            cut->SetClipRect(&clip);
            cut->CopyBitsSoft(src.get(), nullptr, &d, mode, mirror);
          }
          const Pixels w = Get(*whole), c = Get(*cut);
          for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 10; ++x) {
              // Inside the clip the cut copy must equal the whole copy; outside it, it must equal
              // the untouched dp.
              const bool inside = y >= clip.top && y < clip.bottom && x >= clip.left && x < clip.right;
              const size_t i = static_cast<size_t>(y * 10 + x);
              ASSERT_EQ(c[i], inside ? w[i] : dp[i]) << "flip " << flipV << " mirror " << int(mirror) << " mode "
                                                      << mode << " clip left " << clip.left << " at " << x << "," << y;
            }
        }
}

// Keyed copies onto a locked canvas (the sprite path) land as the same copies
// onto an unlocked one: wholly inside, across every edge of the canvas, its
// clip and its valid area, and from source rectangles reaching past the
// source.
TEST_F(CopyTest, KeyedCopiesOntoALockedCanvasEqualTheGeneralPath) {
  Pixels sp = Pattern(35, 6);
  // Zeros for mode 1 to skip.
  sp[3] = sp[10] = sp[20] = 0;
  const Pixels dp = Pattern(120, 7);
  auto src = MakeCanvas(7, 5, sp);
  // Inside everything, then across each edge of the clip and the valid area
  // below, then across each edge of the canvas.
  const Rect dests[] = {{3, 1, 8, 8},  {3, 0, 8, 7},  {0, 2, 5, 9},  {3, 3, 8, 10}, {7, 2, 12, 9},
                        {-2, 2, 3, 9}, {2, -3, 7, 4}, {9, 2, 14, 9}, {2, 6, 7, 13}, {1, 1, 4, 3}};
  // Source rectangles that stick out past the top, left, bottom and right of the 7 x 5 source;
  // nullptr in sourceRects stands for the whole source.
  const Rect sources[] = {{0, 0, 5, 7}, {1, 2, 4, 5}, {-3, 0, 4, 6}, {0, -9, 4, 6}, {1, 4, 4, 9}, {2, 1, 7, 4}};
  std::vector<const Rect*> sourceRects = {nullptr};
  for (const Rect& s : sources) sourceRects.push_back(&s);
  // limits 0 uses neither limit, 1 uses only the clip rectangle, and 2 uses only the valid area;
  // both canvases get the same setting.
  for (int limits = 0; limits < 3; ++limits)
    for (const Rect& d : dests)
      for (const Rect* s : sourceRects) {
        auto general = MakeCanvas(10, 12, dp);
        auto sprite = MakeCanvas(10, 12, dp);
        for (Canvas* c : {general.get(), sprite.get()}) {
          const Rect clip{1, 1, 11, 9};
          if (limits == 1) c->SetClipRect(&clip);
          Region valid;
          valid.SetRect(Rect{2, 1, 11, 8});
          if (limits == 2) c->SetValidArea(valid);
        }
        int32_t pitch = 0;
        // The sprite canvas stays locked through its copy, while the general canvas is copied
        // unlocked, so the two paths must produce the same pixels.
        ASSERT_NE(sprite->Lock(&pitch), nullptr);
        general->CopyBitsSoft(src.get(), s, &d, 1, 0);
        sprite->CopyBitsSoft(src.get(), s, &d, 1, 0);
        ASSERT_EQ(Get(*sprite), Get(*general)) << "limits " << limits << " dest " << d.top << "," << d.left
                                               << " source " << (s ? s->top : 99) << "," << (s ? s->left : 99);
      }
}

// A source rectangle reaching past the source is cut to it; the rest of the
// copy lands where it would have.
TEST_F(CopyTest, SourceRectangleIsCutToTheSource) {
  const Pixels sp = Pattern(12, 2);
  for (uint8_t mirror : {0, 1}) {
    auto src = MakeCanvas(4, 3, sp);
    auto dst = MakeCanvas(8, 6, Pixels(48, 0x1111));
    const Rect s{-1, -2, 4, 5};  // 6 x 5 around the 4 x 3 source
    const Rect d{0, 0, 5, 7};
    // Unmirrored, destination column x shows source column x - 2 and row y shows row y - 1,
    // because the source rectangle starts at (-1, -2). Mirrored, the 7-wide rectangle reverses, so
    // x = 4 reads column 0 and x = 1 reads column 3.
    dst->CopyBitsSoft(src.get(), &s, &d, 0, mirror);
    const Pixels got = Get(*dst);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 8; ++x) {
        // Destination column x shows source column x - 2 (mirrored: 4 - x).
        const int sx = mirror ? 4 - x : x - 2, sy = y - 1;
        // Only pixels that fall both inside the destination rectangle and inside the real source
        // change; the rest keep the 0x1111 fill.
        const bool covered = x < 7 && y < 5 && sx >= 0 && sx < 4 && sy >= 0 && sy < 3;
        ASSERT_EQ(got[static_cast<size_t>(y * 8 + x)], covered ? sp[static_cast<size_t>(sy * 4 + sx)] : 0x1111)
            << "mirror " << int(mirror) << " at " << x << "," << y;
      }
  }
}

TEST_F(CopyTest, SubCanvasesImageViewsAndCacheReferencesRedirect) {
  const Pixels sp = Pattern(20, 4);
  auto parentSrc = MakeCanvas(5, 4, sp);
  auto parentDst = MakeCanvas(10, 8, Pixels(80, 0));
  // A destination sub-canvas at (2, 3) of size 4 x 3: the copy lands in the
  // parent, cut to the sub-canvas.
  Canvas subDst;
  // Rows 2 to 4 and columns 3 to 6 of the parent; the source sub-canvas starts one row and one
  // column into its own parent, hence the +1 terms in want.
  subDst.CreateSubCanvas(parentDst.get(), Rect{2, 3, 5, 7});
  Canvas subSrc;
  subSrc.CreateSubCanvas(parentSrc.get(), Rect{1, 1, 4, 5});
  subDst.CopyBitsSoft(&subSrc, nullptr, nullptr, 0, 0);
  Pixels got = Get(*parentDst);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 10; ++x) {
      const bool in = y >= 2 && y < 5 && x >= 3 && x < 7;
      const uint16_t want = in ? sp[static_cast<size_t>((y - 2 + 1) * 5 + (x - 3 + 1))] : 0;
      ASSERT_EQ(got[static_cast<size_t>(y * 10 + x)], want) << x << "," << y;
    }

  // An image view flipped horizontally: view pixel x is image column
  // right - 1 - x; a mirrored copy of it is the image as it stands.
  ImagePlanes planes;
  // A pitch of 10 bytes is 5 pixels and 40 bytes is 4 rows; the rectangle spans all 4 rows and 5
  // columns.
  planes.data[0] = reinterpret_cast<const uint8_t*>(sp.data());
  planes.pitch[0] = 10;
  planes.size[0] = 40;
  planes.rect = Rect{0, 0, 4, 5};
  Canvas::Hooks hooks;
  // The hook gives these planes whatever Image it is asked about.
  hooks.imagePlanes = [&](const Image*, ImagePlanes* out) {
    *out = planes;
    return true;
  };
  Canvas::SetHooks(hooks);
  // The hook never reads its Image argument, so any aligned storage serves as the view's handle.
  alignas(8) static char fakeImage[8];
  Canvas view;
  // Rows 1 to 2 and columns 1 to 3 of the image.
  view.SetImageView(reinterpret_cast<Image*>(fakeImage), Rect{1, 1, 3, 4});  // 3 x 2
  view.SetViewFlip(true, false);
  for (uint8_t mirror : {0, 1}) {
    auto dst = MakeCanvas(3, 2, Pixels(6, 0));
    dst->CopyBitsSoft(&view, nullptr, nullptr, 0, mirror);
    got = Get(*dst);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) {
        // With the flipped view, x = 0 unmirrored reads image column 3; mirrored reads column 1,
        // the image as stored.
        const int ix = mirror ? 1 + x : 3 - x;
        ASSERT_EQ(got[static_cast<size_t>(y * 3 + x)], sp[static_cast<size_t>((1 + y) * 5 + ix)])
            << "mirror " << int(mirror) << " at " << x << "," << y;
      }
  }
  // Mode 9 without the run plane draws nothing.
  auto dst9 = MakeCanvas(3, 2, Pixels(6, 5));
  dst9->CopyBitsSoft(&view, nullptr, nullptr, 9, 0);
  EXPECT_EQ(Get(*dst9), Pixels(6, 5));

  // A cache reference reads the cache's canvas at the image's corner; an
  // unknown key draws nothing.
  Canvas* held = parentSrc.get();
  // Only key 7 resolves. The expected pixels sp[7], sp[8], sp[12], sp[13] are rows 1 and 2 and
  // columns 2 and 3 of the 5-wide parent source.
  hooks.resolveCache = [&](uint32_t key0, uint32_t, Point* topLeft) -> Canvas* {
    *topLeft = Point{1, 2};
    return key0 == 7 ? held : nullptr;
  };
  Canvas::SetHooks(hooks);
  Canvas ref;
  ref.AttachCacheKey(7, 0);
  auto dstC = MakeCanvas(2, 2, Pixels(4, 0));
  const Rect s{0, 0, 2, 2};
  dstC->CopyBitsSoft(&ref, &s, nullptr, 0, 0);
  EXPECT_EQ(Get(*dstC), (Pixels{sp[7], sp[8], sp[12], sp[13]}));
  Canvas unknown;
  unknown.AttachCacheKey(8, 0);
  auto dstU = MakeCanvas(2, 2, Pixels(4, 3));
  dstU->CopyBitsSoft(&unknown, &s, nullptr, 0, 0);
  EXPECT_EQ(Get(*dstU), Pixels(4, 3));
}

TEST_F(CopyTest, EffectMaskModesReadTheirPlanes) {
  const Fmt& f = blitref::k565;
  const Pixels sp = Pattern(6, 6);
  const Pixels dp = Pattern(6, 12);
  // One level per pixel of the 2 x 3 image; 40 is above 32, to check clamping.
  Pixels levels = {0, 8, 16, 24, 32, 40};
  // Run plane: two u32 offsets, then per row one run of 3 pixels.
  std::vector<uint8_t> runs(8 + 4, 0);
  // Little-endian offsets 8 and 10 point at each row's single code. The code's high byte is the
  // run length 3 and its low byte is the level, 16 for row 0 and 32 for row 1.
  runs[0] = 8;
  runs[4] = 10;
  const uint16_t row0 = (3 << 8) | 16, row1 = (3 << 8) | 32;
  runs[8] = row0 & 0xFF;
  runs[9] = row0 >> 8;
  runs[10] = row1 & 0xFF;
  runs[11] = row1 >> 8;
  ImagePlanes planes;
  planes.data[0] = reinterpret_cast<const uint8_t*>(sp.data());
  planes.data[1] = reinterpret_cast<const uint8_t*>(levels.data());
  planes.data[2] = runs.data();
  // A pitch of 6 bytes is 3 pixels, and 12 bytes is 2 rows, for both the image and level planes.
  planes.pitch[0] = planes.pitch[1] = 6;
  planes.size[0] = planes.size[1] = 12;
  planes.size[2] = static_cast<int32_t>(runs.size());
  planes.rect = Rect{0, 0, 2, 3};
  auto run = [&](int32_t mode) {
    auto dst = MakeCanvas(3, 2, dp);
    dst->CopyImagePlanes(planes, nullptr, nullptr, mode, 0, 0);
    return Get(*dst);
  };
  const Pixels m9 = run(9), m78 = run(78), m79 = run(79);
  for (size_t i = 0; i < 6; ++i) {
    // Mode 9 takes its level from the run plane, mode 78 from the level plane clamped to 32, and
    // mode 79 treats the level as a packed alpha. For example, 8 leaves red and green at s + d and
    // gives blue s plus 24/32 of d, each clamped.
    EXPECT_EQ(m9[i], blitref::Mix(f, sp[i], dp[i], i < 3 ? 16 : 32)) << i;
    EXPECT_EQ(m78[i], blitref::Mix(f, sp[i], dp[i], std::min<int>(levels[i], 32))) << i;
    EXPECT_EQ(m79[i], blitref::Layer(f, sp[i], dp[i], levels[i])) << i;
  }
  // A level plane too short for the image draws nothing.
  planes.size[1] = 6;
  EXPECT_EQ(run(78), dp);
}

TEST_F(CopyTest, OpaqueCopyAppliesTintLightMapAndAlphaLayers) {
  const Fmt& f = blitref::k565;
  const Pixels sp = Pattern(8, 21);
  const Pixels dp = Pattern(8, 22);
  {
    auto src = MakeCanvas(4, 2, sp);
    // Tint level 8 keeps 8/32 of the source and takes 24/32 from the red made by MakePixel.
    src->SetTint(255, 0, 0, 8);
    auto dst = MakeCanvas(4, 2, dp);
    dst->CopyBitsSoft(src.get(), nullptr, nullptr, 0, 0);
    const uint16_t red = MakePixel(255, 0, 0);
    Pixels want(8);
    for (size_t i = 0; i < 8; ++i) want[i] = blitref::Mix(f, sp[i], red, 8);
    EXPECT_EQ(Get(*dst), want);
  }
  // A light map: full level on the first two columns, the tint's level
  // (the floor) elsewhere; with tint level 32 it is a plain copy.
  const uint16_t lightRow[] = {(2 << 8) | 32, (2 << 8) | 0};
  const uint16_t* rows[] = {lightRow, lightRow};
  for (uint8_t level : {4, 32}) {
    auto src = MakeCanvas(4, 2, sp);
    src->SetTint(0, 0, 0, level);
    src->SetLightMap(rows, 2, 0);
    auto dst = MakeCanvas(4, 2, dp);
    dst->CopyBitsSoft(src.get(), nullptr, nullptr, 0, 0);
    Pixels want(8);
    for (size_t i = 0; i < 8; ++i) want[i] = level == 32 || i % 4 < 2 ? sp[i] : blitref::Mix(f, sp[i], 0, level);
    EXPECT_EQ(Get(*dst), want) << int(level);
  }
  // Two alpha layers fade towards black at the higher of their levels; a
  // layer shifted down leaves the rows it no longer covers at its flag level.
  {
    auto src = MakeCanvas(4, 2, sp);
    ASSERT_TRUE(src->CreateAlphaLayer(0, 0, 0));
    ASSERT_TRUE(src->CreateAlphaLayer(1, 0, 0));
    // Layer 0 covers columns 0 to 1 of both rows at 32, and layer 1 covers row 1 at 16. Column 3
    // of row 1 therefore gets max(0, 16), which halves each channel, while column 3 of row 0 gets
    // level 0 and turns black.
    src->GetAlphaLayer(0)->FillRect(0, 0, 2, 2, 32);
    src->GetAlphaLayer(1)->FillRect(0, 1, 4, 1, 16);
    auto dst = MakeCanvas(4, 2, dp);
    dst->CopyBitsSoft(src.get(), nullptr, nullptr, 0, 0);
    Pixels want(8);
    for (size_t i = 0; i < 8; ++i) {
      const int level = std::max(i % 4 < 2 ? 32 : 0, i >= 4 ? 16 : 0);
      want[i] = blitref::Mix(f, sp[i], 0, level);
    }
    EXPECT_EQ(Get(*dst), want);
    src->SetAlphaLayerParams(1, 5, 0, 0);  // layer 1 moved off every row
    auto dst2 = MakeCanvas(4, 2, dp);
    dst2->CopyBitsSoft(src.get(), nullptr, nullptr, 0, 0);
    for (size_t i = 0; i < 8; ++i) want[i] = blitref::Mix(f, sp[i], 0, i % 4 < 2 ? 32 : 0);
    EXPECT_EQ(Get(*dst2), want);
  }
}

TEST_F(CopyTest, RowShiftedCopyFillsPastTheSourceEdges) {
  const Pixels sp = Pattern(8, 31);
  auto src = MakeCanvas(4, 2, sp);
  // Row 0 shifts by -1, so destination x shows source x - 1; row 1 shifts by 9, past the 4-wide
  // source. Pixels from past the edge become HalfTable[c], and pixels from the source are Half of
  // c with the source pixel.
  src->SetRowShiftTable(0, 2);
  src->SetRowShift(0, -1);
  src->SetRowShift(1, 9);
  auto dst = MakeCanvas(4, 2, Pixels(8, 0));
  dst->CopyBitsSoft(src.get(), nullptr, nullptr, 0, 0);
  const uint16_t c = MakePixel(116, 177, 177);
  const uint16_t fill = HalfTable[c];
  const Fmt& f = blitref::k565;
  EXPECT_EQ(Get(*dst), (Pixels{fill, blitref::Half(f, c, sp[0]), blitref::Half(f, c, sp[1]),
                               blitref::Half(f, c, sp[2]), fill, fill, fill, fill}));
}

TEST_F(CopyTest, HardwareCopyBetweenSurfacesAndMemory) {
  // The creation mode is set before Create, so each canvas is a surface or a memory canvas as
  // asked.
  auto make = [](int32_t creation, const Pixels& px) {
    auto c = std::make_unique<Canvas>();
    c->SetCreationMode(creation);
    c->Create(3, 1);
    Put(*c, px);
    return c;
  };
  for (int32_t srcMode : {Canvas::kCreateSurface, Canvas::kCreateMemory})
    for (int32_t mode : {0, 1, 3}) {
      auto src = make(srcMode, {0, 0x1234, 0x4321});
      auto dst = make(Canvas::kCreateSurface, {9, 9, 9});
      ASSERT_EQ(dst->GetKind(), Canvas::kSurface);
      // One row, all three columns: mode 0 copies, mode 1 skips the zero, mode 3 skips the zero
      // and half-blends the rest over 9.
      const Rect d{0, 0, 1, 3};
      dst->CopyBits(src.get(), nullptr, &d, mode);
      const Pixels want = mode == 0 ? Pixels{0, 0x1234, 0x4321}
                          : mode == 1 ? Pixels{9, 0x1234, 0x4321}
                                      : Pixels{9, blitref::Half(blitref::k565, 0x1234, 9),
                                               blitref::Half(blitref::k565, 0x4321, 9)};
      EXPECT_EQ(Get(*dst), want) << srcMode << " " << mode;
    }
  // Within one surface: the source is read before it is overwritten.
  auto same = make(Canvas::kCreateSurface, {1, 2, 3});
  // The source columns 0 to 1 overlap the destination columns 1 to 2. Reading ahead of writing
  // gives {1, 1, 2}; copying forward pixel by pixel would give {1, 1, 1}.
  const Rect s{0, 0, 1, 2}, d{0, 1, 1, 3};
  same->CopyBits(same.get(), &s, &d, 0);
  EXPECT_EQ(Get(*same), (Pixels{1, 1, 2}));
}

TEST_F(CopyTest, PixMapsThroughTheirPalette) {
  const uint16_t* pal = palettes->GetPalette(0);
  uint8_t indices[] = {0, 5, 98, 101, 7, 0};
  PixMap pm;
  pm.pBaseAddr = indices;
  // 2 rows of 3 indices, one byte each, looked up in palette 0.
  pm.rowBytes = 3;
  pm.bounds = Rect{0, 0, 2, 3};
  pm.paletteId = 0;
  const Pixels dp = Pattern(6, 40);
  auto draw = [&](int32_t mode, uint8_t mirror) {
    auto dst = MakeCanvas(3, 2, dp);
    dst->DrawPixMap(&pm, nullptr, nullptr, mode, mirror);
    return Get(*dst);
  };
  Pixels want(6);
  for (size_t i = 0; i < 6; ++i) want[i] = pal[indices[i]];
  EXPECT_EQ(draw(0, 0), want);  // index 0 too
  for (size_t i = 0; i < 6; ++i) {
    // Mirrors within each row, e.g. i = 0 reads index 2; unlike the unmirrored copy, the mirrored
    // draw skips index 0.
    const size_t m = (i / 3) * 3 + 2 - i % 3;  // mirrored source pixel
    want[i] = indices[m] ? pal[indices[m]] : dp[i];
  }
  EXPECT_EQ(draw(0, 1), want);
  for (size_t i = 0; i < 6; ++i) want[i] = blitref::Half(blitref::k565, pal[indices[i]], dp[i]);
  EXPECT_EQ(draw(2, 0), want);
  for (size_t i = 0; i < 6; ++i) want[i] = indices[i] ? blitref::Half(blitref::k565, pal[indices[i]], dp[i]) : dp[i];
  EXPECT_EQ(draw(3, 0), want);
  // Mode 4 draws nothing from a pixel map.
  EXPECT_EQ(draw(4, 0), dp);

  // 16-bit maps are copied as they stand.
  uint16_t wide[] = {0, 0x1111, 0x2222, 0x3333, 0, 0x4444};
  PixMap pw;
  pw.pBaseAddr = reinterpret_cast<uint8_t*>(wide);
  // 6 bytes per row is 3 uint16_t pixels; a paletteId of -1 selects the 16-bit map, and mode 1
  // skips its zeros.
  pw.rowBytes = 6;
  pw.bounds = Rect{10, 20, 12, 23};
  pw.paletteId = -1;
  auto dst = MakeCanvas(3, 2, dp);
  dst->DrawPixMap(&pw, nullptr, nullptr, 1, 0);
  EXPECT_EQ(Get(*dst), (Pixels{dp[0], 0x1111, 0x2222, 0x3333, dp[4], 0x4444}));

  // The ramp draw recolours indices 98 to 103.
  Canvas::ResetColorRampsForTests();
  auto dr = MakeCanvas(3, 2, dp);
  const Rect all{0, 0, 2, 3};
  dr->DrawPixMapRamp(&pm, &all, &all, 3);
  const uint16_t* ramp = Canvas::GetColorRamp(3);
  ASSERT_NE(ramp, nullptr);
  EXPECT_EQ(Get(*dr), (Pixels{dp[0], pal[5], ramp[0], ramp[3], pal[7], dp[5]}));
  Canvas::ResetColorRampsForTests();
}

TEST_F(CopyTest, TilingFillsTheRectangleAndKeepsTheClip) {
  std::vector<uint8_t> tile(100);
  for (size_t i = 0; i < tile.size(); ++i) tile[i] = static_cast<uint8_t>(1 + i);
  PixMap pm;
  pm.pBaseAddr = tile.data();
  pm.rowBytes = 10;
  pm.bounds = Rect{0, 0, 10, 10};
  auto dst = MakeCanvas(40, 40, Pixels(1600, 0));
  const Rect clip{1, 1, 39, 39};
  dst->SetClipRect(&clip);
  // A 25 x 25 area whose tiling starts at its own corner: pixel (17, 5) reads tile column 2 of row
  // 0, index 3.
  const Rect r{5, 5, 30, 30};
  dst->TilePixMap(&r, &pm);
  Region after;
  // TilePixMap must leave the canvas clip as it found it.
  dst->GetClipRegion(&after);
  EXPECT_EQ(after.GetRect(), clip);
  const uint16_t* pal = palettes->GetPalette(0);
  const Pixels got = Get(*dst);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      const bool in = y >= 5 && y < 30 && x >= 5 && x < 30;
      const uint16_t want = in ? pal[tile[static_cast<size_t>(((y - 5) % 10) * 10 + (x - 5) % 10)]] : 0;
      ASSERT_EQ(got[static_cast<size_t>(y * 40 + x)], want) << x << "," << y;
    }
  // An empty picture draws nothing (and does not divide by zero).
  PixMap empty;
  empty.pBaseAddr = tile.data();
  auto e = MakeCanvas(4, 4, Pixels(16, 2));
  e->TilePixMap(nullptr, &empty);
  EXPECT_EQ(Get(*e), Pixels(16, 2));
}

TEST_F(CopyTest, FadeBlendAndScrollInPlace) {
  const Fmt& f = blitref::k565;
  const Pixels px = {0, 0x1234, 0xFFFF, 0x0800};
  for (int32_t level : {-1, 0, 33}) {
    auto c = MakeCanvas(2, 2, px);
    // Levels outside 1 to 32 leave the canvas unchanged.
    c->FadeRect(nullptr, 0xF800, level);
    EXPECT_EQ(Get(*c), px) << level;
  }
  auto c = MakeCanvas(2, 2, px);
  c->FadeRect(nullptr, 0xF800, 32);
  // Level 32 replaces every non-zero pixel with the colour; zero pixels are never faded.
  EXPECT_EQ(Get(*c), (Pixels{0, 0xF800, 0xF800, 0xF800}));
  auto h = MakeCanvas(2, 2, px);
  h->FadeRect(nullptr, 0x001F, 8);
  // Level 8 gives the colour 8/32, so the pixel keeps weight 24 in Mix.
  EXPECT_EQ(Get(*h), (Pixels{0, blitref::Mix(f, 0x1234, 0x001F, 24), blitref::Mix(f, 0xFFFF, 0x001F, 24),
                             blitref::Mix(f, 0x0800, 0x001F, 24)}));
  auto b = MakeCanvas(2, 2, px);
  b->SetForeColor(0x07E0);
  b->BlendRect(nullptr);
  EXPECT_EQ(Get(*b), (Pixels{0, blitref::Half(f, 0x1234, 0x07E0), blitref::Half(f, 0xFFFF, 0x07E0),
                             blitref::Half(f, 0x0800, 0x07E0)}));

  // Scrolling by (1, -1) inside {0, 0, 3, 4}: the uncovered column and row
  // become 0 and make the region.
  Pixels grid(16);
  for (size_t i = 0; i < 16; ++i) grid[i] = static_cast<uint16_t>(i + 1);
  auto s = MakeCanvas(4, 4, grid);
  Region uncovered;
  const Rect r{0, 0, 3, 4};
  // Rows 0 to 2 move up one and right one: old row 1 columns 0 to 2 land in row 0 columns 1 to 3.
  // Column 0 and row 2 become 0, and row 3 lies outside the rectangle and is kept. The bounding
  // box of that L-shaped uncovered part is the whole rectangle.
  s->ScrollRect(&r, 1, -1, &uncovered);
  EXPECT_EQ(Get(*s), (Pixels{0, 5, 6, 7, 0, 9, 10, 11, 0, 0, 0, 0, 13, 14, 15, 16}));
  EXPECT_EQ(uncovered.GetRect(), r);
  auto still = MakeCanvas(4, 4, grid);
  // No movement leaves nothing uncovered and changes no pixel.
  still->ScrollRect(nullptr, 0, 0, &uncovered);
  EXPECT_TRUE(uncovered.IsEmpty());
  EXPECT_EQ(Get(*still), grid);
}

// The 50 percent blend with a colour over a canvas, in either format, with
// the blitters in every form and with blitters of the other format (which
// leave the blend to the tables): the tables' blend on every pixel but 0,
// inside the rectangle only.
TEST_F(CopyTest, BlendRectIsTheTablesBlendInEveryForm) {
  for (const Fmt& f : blitref::kFormats) {
    Start(f);
    constexpr int kW = 69, kH = 4;
    Pixels px = Pattern(kW * kH, 77);
    for (size_t i = 0; i < px.size(); i += 3) px[i] = 0;
    px[1] = 0x8000;  // only bit 15, which RGB555 ignores
    // Rows 1 to 3 and columns 3 to 67, so row 0 and the outer columns must stay unchanged.
    const Rect part{1, 3, kH, kW - 1};
    for (uint16_t colour : {uint16_t{0x07E0}, uint16_t{0xFFFF}, uint16_t{0x8421}}) {
      Pixels expected = px;
      for (int y = part.top; y < part.bottom; ++y)
        for (int x = part.left; x < part.right; ++x) {
          const uint16_t p = px[static_cast<size_t>(y * kW + x)];
          // The table blend is computed only for non-zero pixels, matching the zero skip of
          // BlendRect.
          if (p)
            expected[static_cast<size_t>(y * kW + x)] =
                static_cast<uint16_t>(HalfTable[p] + HalfTable[colour] + (LowBitsTable[p] & LowBitsTable[colour]));
        }
      for (int form = 0; form < 4; ++form) {
        // Forms 0 to 2: per pixel, packed, vector; 3: the other format's blitters.
        ASSERT_EQ(InitBlitTable(form == 3 ? 3 - f.id : f.id), 1);
        BlitUseMmx = form > 0;
        BlitUseVectorRuns = form == 2 ? kBlitVectorRunsBuilt : 0;
        auto c = MakeCanvas(kW, kH, px);
        c->SetForeColor(colour);
        c->BlendRect(&part);
        EXPECT_EQ(Get(*c), expected) << f.name << " colour " << colour << " form " << form;
      }
      // Form 3 left the other format's table loaded, so this format's table is restored before the
      // next colour or format.
      ASSERT_EQ(InitBlitTable(f.id), 1);
    }
  }
}
