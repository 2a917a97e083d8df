// The background picture panes: their descriptions (both kinds, and the
// refused ones), the mapping of the map onto the picture's scroll range, the
// segmented picture repeated over the pane, the composed cells, repaints
// only for a new window, the window indicator, and the map view that keeps
// the background informed.
#include "world/MapBackImagePane.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/FastFile.h"
#include "core/GeneralTextFile.h"
#include "core/memoryman.h"
#include "display/pcxutil.h"
#include "panes/BlackHole.h"
#include "support/MapViewFixture.h"
#include "support/formats/PacketWriter.h"
#include "support/PaneHarness.h"
#include "support/formats/PcxWriter.h"
#include "world/HumanPane.h"
#include "world/MapBackImageOutPane.h"
#include "world/MapPane.h"

namespace {

// Column c has palette index c + 1; row r of a composed part adds nothing.
std::vector<uint8_t> BackPicture(int width, int height) {
  // Every pixel of column x gets palette index x + 1, the same down each row, so a decoded pixel
  // tells its column. The palette varies red and blue with the index and keeps green fixed.
  std::vector<uint8_t> indices;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) indices.push_back(static_cast<uint8_t>(x + 1));
  std::vector<uint8_t> palette(768);
  for (int i = 0; i < 256; ++i) {
    palette[static_cast<size_t>(i) * 3] = static_cast<uint8_t>(i * 8);
    palette[static_cast<size_t>(i) * 3 + 1] = 100;
    palette[static_cast<size_t>(i) * 3 + 2] = static_cast<uint8_t>(255 - i);
  }
  return qvfmt::BuildPcx(width, height, indices, palette);
}

// Decodes a one-row picture of the given width and returns one column's 16-bit value, giving the
// expected pixel without writing the colour conversion out. The decoder's buffer is released with
// MemoryMan::Free.
uint16_t BackColumnPixel(int width, int column) {
  const std::vector<uint8_t> pcx = BackPicture(width, 1);
  uint16_t* pixels = nullptr;
  int32_t w = 0, h = 0;
  EXPECT_EQ(DecodePcx16(pcx.data(), pcx.size(), &pixels, &w, &h, -1, nullptr, nullptr), 0);
  const uint16_t value = pixels[column];
  MemoryMan::Free(pixels);
  return value;
}

// The pitch is in bytes, so the row is found on a byte pointer before 16-bit pixels are indexed;
// the canvas is unlocked before returning.
uint16_t BackPixel(Canvas& c, int32_t v, int32_t h) {
  int32_t pitch = 0;
  const auto* base = reinterpret_cast<const uint8_t*>(c.GetPixels(&pitch));
  const uint16_t value = reinterpret_cast<const uint16_t*>(base + static_cast<size_t>(v) * pitch)[h];
  c.Unlock();
  return value;
}

// The program's folder of the harness with the picture files of the tests.
void BackWritePictures(const PaneHarness& h) {
  // Writes four files into the harness folder: an 8-wide, 4-high picture, a 10 by 10 part, an
  // empty file, and three bytes that are no picture.
  auto write = [&](const char* name, const std::vector<uint8_t>& bytes) {
    std::ofstream(h.Folder() + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  };
  write("back.pcx", BackPicture(8, 4));
  write("part.pcx", BackPicture(10, 10));
  write("empty.pcx", {});
  write("broken.pcx", {1, 2, 3});
}

MapBackImagePane* BackFromText(const std::string& text) {
  GeneralTextFile reader = GeneralTextFile::FromBuffer(text.data(), static_cast<int32_t>(text.size()));
  return MapBackImagePane::CreateFromText(reader);
}

void BackPaint(Pane* pane) {
  pane->BeginDraw();
  pane->Draw();
  pane->EndDraw();
}

}  // namespace

// Composed fields as used here: cell width, cell height, three numbers for the cell's fill, the
// part count and names, then the placement count and a part index, x and y for each placement. A
// minus sign followed by whitespace still negates the next number. A part that fails to load keeps
// its slot, and the description is still accepted.
TEST(MapBackImageDescription, KindsAndRefusedDescriptions) {
  PaneHarness h;
  BackWritePictures(h);
  struct Case {
    const char* name;
    std::string text;
    char kind;  // 0: refused
  };
  const Case cases[] = {
      {"segmented", "Type S back.pcx", 'S'},
      {"segmented, case-blind file name", "Type S BACK.PCX", 'S'},
      {"composed", "Type C 100 50 10 20 30 1 part.pcx 2 0 0 0 0 40 20", 'C'},
      {"composed with a part that does not load", "Type C 100 50 1 2 3 2 part.pcx gone.pcx 1 1 5 5", 'C'},
      {"composed, negative placement", "Type C 100 50 1 2 3 1 part.pcx 1 0 - 5 -\t7", 'C'},
      {"another kind", "Type X back.pcx", 0},
      {"a kind of two letters", "Type SC back.pcx", 0},
      {"not Type", "Kind S back.pcx", 0},
      {"empty", "", 0},
      {"no name", "Type S", 0},
      {"a missing picture", "Type S gone.pcx", 0},
      {"an empty picture", "Type S empty.pcx", 0},
      {"a picture that does not decode", "Type S broken.pcx", 0},
      {"a name leaving the folder", "Type S ..\\back.pcx", 0},
      {"an absolute name", "Type S /back.pcx", 0},
      {"cell width 0", "Type C 0 50 1 2 3 0 0", 0},
      {"negative cell height", "Type C 100 - 50 1 2 3 0 0", 0},
      {"negative part count", "Type C 100 50 1 2 3 - 1 part.pcx 0", 0},
      {"huge part count", "Type C 100 50 1 2 3 100000 part.pcx 0", 0},
      {"a number past 32 bits", "Type C 100 50 1 2 3 99999999999 0", 0},
      {"a word for a number", "Type C 100 fifty 1 2 3 0 0", 0},
      {"negative placement count", "Type C 100 50 1 2 3 0 - 2 0 0 0", 0},
      {"huge placement count", "Type C 100 50 1 2 3 0 100000 0 0 0", 0},
      {"negative part index", "Type C 100 50 1 2 3 1 part.pcx 1 - 1 0 0", 0},
      {"placements cut short", "Type C 100 50 1 2 3 1 part.pcx 2 0 0 0 0", 0},
      {"parts cut short", "Type C 100 50 1 2 3 2 part.pcx", 0},
      {"tiny cells with many placements", "Type C 1 1 1 2 3 0 20 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapBackImagePane* pane = BackFromText(c.text);
    if (!c.kind) {
      EXPECT_EQ(pane, nullptr);
      continue;
    }
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetDivisor(), MapBackImagePane::kDivisor);
    if (c.kind == 'S') {
      auto* segmented = dynamic_cast<MapBackImagePaneSegmented*>(pane);
      ASSERT_NE(segmented, nullptr);
      // A segmented pane keeps the decoded picture; back.pcx's 8 columns and 4 rows show as bounds
      // {0, 0, 4, 8}.
      EXPECT_EQ(segmented->Picture().bounds, (Rect{0, 0, 4, 8}));
    } else {
      EXPECT_NE(dynamic_cast<MapBackImagePaneComposed*>(pane), nullptr);
    }
    BlackHole::DestroyPaneNow(pane);
  }
  // The composed description's fields.
  auto* composed =
      dynamic_cast<MapBackImagePaneComposed*>(BackFromText("Type C 100 50 1 2 3 2 part.pcx gone.pcx 1 1 5 - 5"));
  ASSERT_NE(composed, nullptr);
  // Width 100 and height 50 give the cell rect {0, 0, 50, 100}. gone.pcx keeps slot 1 with no
  // pixels, so part indices stay aligned, and the placement reads part 1 at (5, -5).
  EXPECT_EQ(composed->CellRect(), (Rect{0, 0, 50, 100}));
  ASSERT_EQ(composed->Parts().size(), 2u);
  EXPECT_EQ(composed->Parts()[0].bounds, (Rect{0, 0, 10, 10}));
  EXPECT_EQ(composed->Parts()[1].pBaseAddr, nullptr);
  ASSERT_EQ(composed->Placements().size(), 1u);
  EXPECT_EQ(composed->Placements()[0].x, 5);
  EXPECT_EQ(composed->Placements()[0].y, -5);
  BlackHole::DestroyPaneNow(composed);
}

// The entry's comment line is passed over. An unknown entry name or a null name gives no pane.
TEST(MapBackImageDescription, CreateReadsTheArchiveEntry) {
  MapViewFixture f([] {
    MapViewFixture::Options o;
    const std::string text = "# the sea\nType S back.pcx\n";
    o.seoEntries.push_back({"sea.txt", std::vector<uint8_t>(text.begin(), text.end())});
    return o;
  }());
  BackWritePictures(f.Harness());
  MapBackImagePane* pane = MapBackImagePane::Create("sea.txt", GetSeoArchive());
  ASSERT_NE(pane, nullptr);
  BlackHole::DestroyPaneNow(pane);
  EXPECT_EQ(MapBackImagePane::Create("none.txt", GetSeoArchive()), nullptr);
  EXPECT_EQ(MapBackImagePane::Create(nullptr, GetSeoArchive()), nullptr);
}

TEST(MapBackImageView, TheMapsPixelRangeMapsOntoThePicture) {
  PaneHarness h;
  BackWritePictures(h);
  MapBackImagePane* pane = BackFromText("Type S back.pcx");
  ASSERT_NE(pane, nullptr);
  pane->SetMapSize(100, 100);
  // A 100 by 100 map spans a picture range 3388 wide and 1694 high.
  EXPECT_EQ(pane->PictureWidth(), 3388);
  EXPECT_EQ(pane->PictureHeight(), 1694);
  // These limits keep the window inside the range. 308 is half the window's 616 width and 3080 =
  // 3388 − 308; 196 and 1582 = 1694 − 112 come from the window reaching 196 above and 112 below
  // its centre.
  EXPECT_EQ(pane->CentreLimits(), (Rect{196, 308, 1582, 3080}));
  // Cell (50, 50) centres at row 896, column 1694, which gives this window, 308 high and 616 wide.
  EXPECT_EQ(pane->GetViewRect(50, 50, 0, 0), (Rect{700, 1386, 1008, 2002}));
  // The corners of the map reach the ends of the picture's range.
  EXPECT_EQ(pane->GetViewRect(0, 0, 0, 0).top, 0);
  EXPECT_EQ(pane->GetViewRect(99, 99, 0, 0).bottom, 1694);
  EXPECT_EQ(pane->GetViewRect(0, 99, 0, 0).right, 3388);
  // A 1 x 1 map has empty ranges: the centre stays at (0, 0).
  pane->SetMapSize(1, 1);
  // The window sits around the centre (0, 0) unclamped, showing its reach: 196 above, 112 below
  // and 308 to each side.
  EXPECT_EQ(pane->GetViewRect(0, 0, 0, 0), (Rect{-196, -308, 112, 308}));
  BlackHole::DestroyPaneNow(pane);
}

// The pane is 10 high and 20 wide over an 8 by 4 picture. A pane column shows picture column
// (window left + column) mod 8: window left 21 and column 0 give 5, and window left 5 and column 3
// give 0. Copies start at the picture's origin 0, so with the window at -10, pane columns 0 to 9
// stay erased and column 10 shows picture column 0.
TEST(MapBackImageDraw, ASegmentedPictureRepeatsAcrossThePane) {
  PaneHarness h;
  BackWritePictures(h);
  MapBackImagePane* pane = BackFromText("Type S back.pcx");  // 8 x 4
  ASSERT_NE(pane, nullptr);
  h.Add(pane, Rect{0, 0, 10, 20});
  struct Case {
    const char* name;
    Rect window;
    int32_t row, column;
    int32_t pictureColumn;  // -1: not painted
  };
  const Case cases[] = {
      {"window at 0: the first copy", {0, 0, 10, 20}, 0, 0, 0},
      {"the second copy side by side", {0, 0, 10, 20}, 0, 9, 1},
      {"the third, cut at the pane's edge", {0, 0, 10, 20}, 9, 19, 3},
      {"window at 5: the first copy reaches in", {0, 5, 10, 25}, 0, 0, 5},
      {"window at 5: then whole copies", {0, 5, 10, 25}, 0, 3, 0},
      {"window at 21: moved right by whole pictures", {0, 21, 10, 41}, 0, 0, 5},
      {"window at -10: the strip on the left stays", {0, -10, 10, 10}, 0, 9, -1},
      {"window at -10: the first copy 10 right", {0, -10, 10, 10}, 0, 10, 0},
      {"window below: rows move down by whole pictures", {9, 0, 19, 20}, 0, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Erasing first makes unpainted pixels read 0, which the -1 cases expect.
    pane->EraseAll();
    pane->SetViewRect(c.window);
    BackPaint(pane);
    EXPECT_EQ(BackPixel(*pane, c.row, c.column), c.pictureColumn < 0 ? 0 : BackColumnPixel(8, c.pictureColumn));
  }
}

// The first view marks the pane dirty, and the paint records the window it drew, the same as
// GetViewRect for cell (50, 50). After validation the same view leaves nothing dirty, while cell
// (51, 50) dirties the pane again.
TEST(MapBackImageDraw, OnlyANewWindowRepaints) {
  PaneHarness h;
  BackWritePictures(h);
  MapBackImagePane* pane = BackFromText("Type S back.pcx");
  ASSERT_NE(pane, nullptr);
  h.Add(pane, Rect{0, 0, 10, 20});
  pane->SetMapSize(100, 100);
  pane->SetView(50, 50, 0, 0);
  EXPECT_TRUE(pane->HasDirtyArea());
  BackPaint(pane);
  EXPECT_EQ(pane->LastDrawnWindow(), (Rect{700, 1386, 1008, 2002}));
  pane->ValidateRect(Rect{0, 0, 10, 20});
  pane->SetView(50, 50, 0, 0);
  EXPECT_FALSE(pane->HasDirtyArea());
  pane->SetView(51, 50, 0, 0);
  EXPECT_TRUE(pane->HasDirtyArea());
}

TEST(MapBackImageDraw, ComposedCellsOfTheWindow) {
  PaneHarness h;
  BackWritePictures(h);
  // A 100 x 50 cell of one colour with part 0 (10 x 10) at its corner and a
  // placement of a part that does not exist.
  auto* pane = dynamic_cast<MapBackImagePaneComposed*>(BackFromText("Type C 100 50 255 0 0 1 part.pcx 2 0 0 0 7 1 1"));
  ASSERT_NE(pane, nullptr);
  // The 120-high, 250-wide pane covers cell rows at 0, 50 and 100 and columns at 0, 100 and 200.
  // Each of the nine cells draws part 0 at its corner, listed row by row, and the placement of
  // part 7 draws nothing.
  h.Add(pane, Rect{0, 0, 120, 250});
  pane->SetViewRect(Rect{0, 0, 120, 250});
  BackPaint(pane);
  std::vector<Rect> drawn;
  for (const auto& d : pane->LastDrawnParts()) {
    EXPECT_EQ(d.part, 0);
    drawn.push_back(d.rect);
  }
  std::vector<Rect> expected;
  for (int32_t row = 0; row <= 2; ++row)
    for (int32_t col = 0; col <= 2; ++col) expected.push_back(Rect{row * 50, col * 100, row * 50 + 10, col * 100 + 10});
  EXPECT_EQ(drawn, expected);
  // Pixel (50, 103) is column 3 of the part in the cell at row 50, column 100; (30, 30) lies
  // outside every part and shows the nonzero fill.
  EXPECT_EQ(BackPixel(*pane, 50, 103), BackColumnPixel(10, 3));
  EXPECT_NE(BackPixel(*pane, 30, 30), 0) << "the cell's colour";
  EXPECT_NE(BackPixel(*pane, 30, 30), BackPixel(*pane, 50, 103));

  // The window moved 30 left and 20 up: cell rows and columns from 0 (the
  // divisions truncate toward zero), each part moved with the window.
  pane->SetViewRect(Rect{-20, -30, 100, 220});
  BackPaint(pane);
  ASSERT_FALSE(pane->LastDrawnParts().empty());
  // The first part lands at the cell origin minus the window's origin: 0 − (−20) = 20 down and 0 −
  // (−30) = 30 across.
  EXPECT_EQ(pane->LastDrawnParts()[0].rect, (Rect{20, 30, 30, 40}));
}

TEST(MapBackImageIndicator, TheWindowScaledToThePane) {
  MapViewFixture f;
  BackWritePictures(f.Harness());
  f.OpenMap();
  MapBackImagePane* background = BackFromText("Type S back.pcx");
  ASSERT_NE(background, nullptr);
  // The indicator is given a 1708 by 854 range, and creating it makes it the single instance.
  auto* indicator = new MapBackImageOutPane(1708, 854);
  EXPECT_EQ(MapBackImageOutPane::GetInstance(), indicator);
  f.Harness().Add(indicator, Rect{0, 0, 50, 100});
  indicator->SetBackground(background);
  // Map 40 x 40, no player: cell (0, 0), the window {0, 546, 308, 1162}.
  indicator->Update(0, 0);
  EXPECT_EQ(background->PictureWidth(), 1708);
  // Scaling the window to the 50-high, 100-wide pane truncates: 546 × 100 / 1708 gives 31, 1162 ×
  // 100 / 1708 gives 68, and 308 × 50 / 854 gives 18.
  EXPECT_EQ(indicator->Indicator(), (Rect{0, 31, 18, 68}));
  BackPaint(indicator);
  // Row 10 at column 40 lies inside the drawn indicator; column 20 lies left of it.
  EXPECT_NE(BackPixel(*indicator, 10, 40), 0);
  EXPECT_EQ(BackPixel(*indicator, 10, 20), 0);
  // The indicator owns the background it follows.
  f.Harness().Bin()->ThrowPane(indicator);
  f.Harness().Bin()->Purge();
  // Purging the indicator destroys the background too and clears the instance.
  EXPECT_FALSE(LObject::IsAlive(static_cast<InputHandler*>(background)));
  EXPECT_EQ(MapBackImageOutPane::GetInstance(), nullptr);
}

TEST(MapBackImageMapView, TheMapSizeAndThePlayersCellReachTheBackground) {
  MapViewFixture f;
  BackWritePictures(f.Harness());
  MapBackImagePane* background = BackFromText("Type S back.pcx");
  ASSERT_NE(background, nullptr);
  MapPane* view = f.View();
  // A map-size packet before any background is set leaves the view with none. After
  // SetBackgroundPane, the same packet passes the 40 by 40 size on, which gives a picture width of
  // 1708.
  ASSERT_TRUE(f.Feed(PacketWriter(0x15).U16(1).U8(40).U8(40).U8(0).U8(0).U24(0)));
  EXPECT_FALSE(view->HasBackground());
  view->SetBackgroundPane(background);
  ASSERT_TRUE(f.Feed(PacketWriter(0x15).U16(1).U8(40).U8(40).U8(0).U8(0).U24(0)));
  EXPECT_TRUE(view->HasBackground());
  EXPECT_EQ(background->PictureWidth(), 1708);
  view->SetBackgroundCell(20, 10);
  // Cell (20, 10) reaches GetViewRect as (10, 20).
  EXPECT_EQ(background->WindowToDraw(), background->GetViewRect(10, 20, 0, 0));
  // A step frame moves the view: the background follows by the pane's
  // offset from where it rests, for the player's cell.
  auto* player = new HumanPane(0x10000001, 20, 10, 1, nullptr);
  view->SetPlayer(player);
  // A step frame moves the view off its home frame, and the background's window takes the home
  // position minus the current one as its offsets.
  view->ScrollStepFrame(1, 4, 4);
  const Point at = view->GetPositionInParent();
  ASSERT_NE(at, (Point{MapPane::kHomeFrame.top, MapPane::kHomeFrame.left}));
  EXPECT_EQ(background->WindowToDraw(),
            background->GetViewRect(10, 20, MapPane::kHomeFrame.top - at.v, MapPane::kHomeFrame.left - at.h));
  // The map view throws it away with itself.
  f.DestroyView();
  // Destroying the view destroys the background it holds.
  EXPECT_FALSE(LObject::IsAlive(static_cast<InputHandler*>(background)));
}
