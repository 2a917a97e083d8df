// The map download's progress picture: the bar's length per row, the
// colour bar without pictures, the last row and the layout kept current.
#include "world/MapProgressDisplay.h"

#include <gtest/gtest.h>

#include <memory>

#include "display/DirectDrawCanvas.h"
#include "display/PixelTables.h"
#include "display/VideoSystem.h"
#include "panes/GUI.h"
#include "support/formats/EpfWriter.h"
#include "support/formats/LayoutWriter.h"
#include "support/PaneHarness.h"

namespace {

// The display offsets its drawing by the canvas centre, here dx = 200 and dy = 100.
constexpr int32_t kProgressCanvasW = 400, kProgressCanvasH = 200;
// The bar runs from Head's left (20) to Tail's right (120): 100 pixels.
constexpr Rect kProgressHead{50, 20, 60, 30};
// Rects read top, left, bottom, right. Head and Tail are the bar's first and last 10 columns (20
// to 29 and 110 to 119), on rows 50 to 59.
constexpr Rect kProgressTail{50, 110, 60, 120};

struct MapProgressStage {
  // The harness is built from the layout first, then the GUI and a memory canvas of the constant
  // size.
  explicit MapProgressStage(bool pictures) : harness(Options(pictures)) {
    gui = std::make_unique<GUI>();
    canvas.reset(VideoSystem::CreateMemoryCanvas(kProgressCanvasW, kProgressCanvasH));
  }
  // The canvas came from VideoSystem, so it is released from the unique_ptr and given back to
  // DestroyCanvas instead of being deleted.
  ~MapProgressStage() { VideoSystem::DestroyCanvas(canvas.release()); }
  // Head, Body and Tail controls get frames 0, 1 and 2 of pbar.epf only when pictures is set.
  // lother.txt is a second layout, used to check which layout is current after Load.
  static PaneHarness::Options Options(bool pictures) {
    qvfmt::LayoutText layout;
    layout.Control("Noname", Rect{0, 0, 20, 40});
    layout.Control("Head", kProgressHead).Color(40);
    if (pictures) layout.Image("pbar.epf", 0);
    layout.Control("Body", Rect{50, 30, 60, 110});
    if (pictures) layout.Image("pbar.epf", 1);
    layout.Control("Tail", kProgressTail);
    if (pictures) layout.Image("pbar.epf", 2);
    PaneHarness::Options o;
    o.advgEntries.push_back({MapProgressDisplay::kLayout, layout.Bytes()});
    o.advgEntries.push_back({"lother.txt", qvfmt::LayoutText().Control("Ok", Rect{0, 0, 1, 1}).Bytes()});
    if (pictures) {
      // Head and tail frames are 10 by 10 and the body 10 by 200. Each is filled with one palette
      // index (20, 31 and 88), so a pixel tells which frame it came from.
      qvfmt::EpfFrame head{0, 0, 10, 10, std::vector<uint8_t>(100, 20)};
      qvfmt::EpfFrame body{0, 0, 10, 200, std::vector<uint8_t>(2000, 31)};
      qvfmt::EpfFrame tail{0, 0, 10, 10, std::vector<uint8_t>(100, 88)};
      o.advgEntries.push_back({"pbar.epf", qvfmt::BuildEpf({head, body, tail}, 200, 10)});
    }
    return o;
  }
  // The pitch is in bytes, so the row is found on a byte pointer before indexing 16-bit pixels,
  // and the canvas is unlocked after every read.
  uint16_t Pixel(int32_t v, int32_t h) {
    int32_t pitch = 0;
    const auto* base = reinterpret_cast<const uint8_t*>(canvas->GetPixels(&pitch));
    const uint16_t value = reinterpret_cast<const uint16_t*>(base + static_cast<size_t>(v) * pitch)[h];
    canvas->Unlock();
    return value;
  }

  PaneHarness harness;
  std::unique_ptr<GUI> gui;
  std::unique_ptr<Canvas> canvas;
  MapProgressDisplay display;
};

TEST(MapProgressPicture, WithoutAHeadPictureTheBarIsAColourFillGrowingPerRow) {
  MapProgressStage stage(false);
  stage.gui->LoadLayout("lother.txt");
  const LayoutData* before = stage.gui->CurrentLayout();
  stage.display.Load();
  EXPECT_EQ(stage.gui->CurrentLayout(), before) << "the layout in force before is current again";
  ASSERT_FALSE(stage.display.HasHeadImage());
  // No background picture: the offsets centre an empty picture.
  const int32_t dx = kProgressCanvasW / 2, dy = kProgressCanvasH / 2;
  const uint16_t colour = PaletteIndexToPixel(40);
  ASSERT_NE(colour, 0);
  struct Case {
    int32_t y, height, filled;  // filled: bar pixels in colour
  };
  // Row y of n = height - 1 fills min(n, y + 2) / n of the 100 pixels.
  const Case cases[] = {{0, 11, 20}, {3, 11, 50}, {9, 11, 100}, {0, 2, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    ASSERT_TRUE(stage.display.Draw(*stage.canvas, c.y, c.height));
    int32_t count = 0;
    // Counting across the whole width of the Head's top row means the fill must be exactly its
    // length. The next two checks pin its start to Head's left and its rows down to Tail's bottom.
    for (int32_t h = 0; h < kProgressCanvasW; ++h) count += stage.Pixel(kProgressHead.top + dy, h) == colour ? 1 : 0;
    EXPECT_EQ(count, c.filled);
    EXPECT_EQ(stage.Pixel(kProgressHead.top + dy, kProgressHead.left + dx), colour);
    EXPECT_EQ(stage.Pixel(kProgressTail.bottom + dy - 1, kProgressHead.left + dx), colour);
  }
  // The last row and a map of one row show nothing.
  stage.canvas->SetForeColor(0x1111);
  const Rect all{0, 0, kProgressCanvasH, kProgressCanvasW};
  stage.canvas->FillRect(&all);
  EXPECT_FALSE(stage.display.Draw(*stage.canvas, 10, 11));
  EXPECT_FALSE(stage.display.Draw(*stage.canvas, 0, 1));
  EXPECT_EQ(stage.Pixel(0, 0), 0x1111);
}

TEST(MapProgressPicture, HeadBodyAndTailPicturesSpanTheFilledLength) {
  MapProgressStage stage(true);
  stage.display.Load();
  ASSERT_TRUE(stage.display.HasHeadImage());
  EXPECT_EQ(stage.gui->CurrentLayout(), nullptr);
  // The bar spans Head's top-left to Tail's bottom-right. No layout was current before Load, so
  // none is current after.
  EXPECT_EQ(stage.display.Bar(), (Rect{50, 20, 60, 120}));
  // Background: an empty picture, so the offsets are the canvas's centre.
  Canvas* wide = stage.canvas.get();
  const int32_t dx = kProgressCanvasW / 2, dy = kProgressCanvasH / 2;
  const uint16_t head = PaletteIndexToPixel(20), body = PaletteIndexToPixel(31), tail = PaletteIndexToPixel(88);
  auto at = [&](int32_t h) {
    int32_t pitch = 0;
    const auto* base = reinterpret_cast<const uint8_t*>(wide->GetPixels(&pitch));
    // Reads the bar's middle row, 55, offset by the centre like every drawn pixel.
    const uint16_t value = reinterpret_cast<const uint16_t*>(base + static_cast<size_t>(55 + dy) * pitch)[h + dx];
    wide->Unlock();
    return value;
  };
  struct Case {
    int32_t y, height, length;
  };
  // Length max(20, p x 100 / n): row 0 of 101 rows is the minimum.
  const Case cases[] = {{0, 101, 20}, {48, 101, 50}, {99, 101, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    ASSERT_TRUE(stage.display.Draw(*wide, c.y, c.height));
    // The head frame starts at column 20 and the tail frame ends the length. With 10-pixel head
    // and tail, a length of 20 leaves no room for body, so column 30 is checked only above that.
    EXPECT_EQ(at(20), head);
    EXPECT_EQ(at(20 + c.length - 1), tail);
    EXPECT_EQ(at(20 + c.length), 0);
    if (c.length > 20) {
      EXPECT_EQ(at(30), body);
    }
  }
}

}  // namespace
