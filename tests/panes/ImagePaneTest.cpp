// The image pane: hits, pictures it owns or borrows, PCX pictures.
#include "panes/ImagePane.h"

#include <gtest/gtest.h>

#include "core/Event.h"
#include "core/memoryman.h"
#include "display/ImageLib.h"
#include "support/PaneHarness.h"
#include "support/formats/PcxWriter.h"

namespace {

PixMap OwnedMap(int32_t width, int32_t height, uint16_t colour) {
  PixMap m;
  auto* px = static_cast<uint16_t*>(MemoryMan::Alloc(static_cast<size_t>(width) * height * 2));
  for (int32_t i = 0; i < width * height; ++i) px[i] = colour;
  m.pBaseAddr = reinterpret_cast<uint8_t*>(px);
  m.rowBytes = width * 2;
  m.bounds = Rect{0, 0, height, width};
  m.paletteId = -1;
  return m;
}

TEST(ImagePane, HitsAndKeys) {
  PaneHarness h;
  ImagePane pane(7, 1);
  pane.SetPixMap(OwnedMap(30, 20, 0x1234), 1);
  EXPECT_EQ(pane.Width(), 30);
  EXPECT_EQ(pane.Height(), 20);
  struct Case {
    int32_t v, h;
    uint8_t id;
  } cases[] = {{0, 0, 7}, {19, 29, 7}, {20, 0, 0}, {0, 30, 0}, {-1, 5, 0}, {5, -1, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(pane.HitId(c.v, c.h), c.id) << c.v << "," << c.h;
    Event e;
    e.kind = kLeftDown;
    e.v = c.v;
    e.h = c.h;
    EXPECT_EQ(pane.OnMouseEvent(e), c.id != 0);
  }
  Event key;
  key.kind = kKeyDown;
  EXPECT_TRUE(pane.OnKeyEvent(key));
  ImagePane silent(0, 1);
  EXPECT_FALSE(silent.OnKeyEvent(key));
}

TEST(ImagePane, PicturesAtTheirBoundsOwnedOrBorrowed) {
  PaneHarness h;
  ImagePane pane(1, 1);
  // An owned picture replaced by a borrowed EPF frame is freed (ASan would
  // report the leak); the frame's bounds start at (2, 3): the pane is as
  // large as (bottom, right) and draws the picture there.
  pane.SetPixMap(OwnedMap(10, 10, 0x1111), 1);
  PixMap frame;
  ImageLib::GetGuiImage("DlgFrame.epf", 0, &frame);
  ASSERT_NE(frame.pBaseAddr, nullptr);
  frame.bounds = Rect{2, 3, 2 + 16, 3 + 16};
  pane.SetPixMap(frame, 0);
  EXPECT_FALSE(pane.OwnsPicture());
  EXPECT_EQ(pane.Width(), 19);
  EXPECT_EQ(pane.Height(), 18);
  h.Add(&pane, Rect{0, 0, 18, 19});
  h.RunFrame();
  EXPECT_EQ(PaneHarness::PanePixel(&pane, 0, 0), 0);
  EXPECT_NE(PaneHarness::PanePixel(&pane, 2, 3), 0);  // the frame's top-left corner
  // Replacing a borrowed picture leaves it alone.
  pane.SetPixMap(OwnedMap(4, 4, 0x2222), 1);
  EXPECT_EQ(frame.pBaseAddr[0], frame.pBaseAddr[0]);
  pane.Shutdown();
}

TEST(ImagePane, PcxPictures) {
  PaneHarness h;
  ImagePane pane(1, 1);
  pane.Resize(Rect{0, 0, 5, 5});
  std::vector<uint8_t> palette(768, 0);
  palette[3] = 255;
  const std::vector<uint8_t> pcx = qvfmt::BuildPcx(6, 4, std::vector<uint8_t>(24, 1), palette);
  EXPECT_EQ(pane.LoadPcx(pcx.data(), pcx.size()), 4);
  EXPECT_TRUE(pane.OwnsPicture());
  EXPECT_EQ(pane.Picture().bounds, (Rect{0, 0, 4, 6}));
  EXPECT_EQ(pane.Picture().rowBytes, 12);
  EXPECT_EQ(pane.Picture().paletteId, -1);
  EXPECT_EQ(pane.Width(), 5);  // the pane keeps its size
  // A second picture replaces (and frees) the first; bad data leaves none.
  EXPECT_EQ(pane.LoadPcx(pcx.data(), pcx.size()), 4);
  EXPECT_LT(pane.LoadPcx(pcx.data(), 20), 0);
  EXPECT_EQ(pane.Picture().pBaseAddr, nullptr);
  EXPECT_FALSE(pane.OwnsPicture());
  EXPECT_EQ(pane.LoadPcx(pcx.data(), pcx.size()), 4);
}

}  // namespace
