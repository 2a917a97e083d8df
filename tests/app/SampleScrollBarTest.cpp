// The scroll bars as a player sees them on the sample data set that
// make-sample-data builds: every place of a vertical and a horizontal bar
// shows the picture its piece number stands for (the arrow pointing the
// right way, raised or pressed, the thumb, the track).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/FastFile.h"
#include "display/PixelTables.h"
#include "panes/BlackHole.h"
#include "panes/GUI.h"
#include "panes/ListPane.h"
#include "panes/Screen.h"
#include "panes/ScreenPane.h"
#include "panes/ScrollPane.h"
#include "support/formats/CaptionWriter.h"
#include "support/PaneHarness.h"
#include "support/TempDir.h"

#ifndef QV_SAMPLE_DATA_BUILDER
#define QV_SAMPLE_DATA_BUILDER ""
#endif

namespace {

namespace ink = qvfmt::ink;

// A list wider and longer than its view, so that both bars are active.
class WideRows : public ListPane {
 public:
  WideRows() : ListPane(4, 8, 400, 20, 1, 1, 1) {
    for (int32_t i = 0; i < 40; ++i) AppendItem(&i);
  }
};

enum class Look { kUp, kDown, kLeft, kRight, kThumb, kTrack, kUnknown };

struct SeenPiece {
  Look look = Look::kUnknown;
  bool pressed = false;
};

const char* LookName(Look look) {
  static const char* const kNames[] = {"up arrow", "down arrow", "left arrow", "right arrow", "thumb", "track", "?"};
  return kNames[static_cast<int>(look)];
}

// What the square of side n at (top, left) of the bar shows. The sample's
// arrows are black triangles on a bevelled face; the thumb a raised light
// face without a triangle; the track a dark shadow field.
SeenPiece Classify(Pane* bar, int32_t top, int32_t left, int32_t n) {
  const uint16_t black = PaletteIndexToPixel(ink::kBlack);
  const uint16_t shadow = PaletteIndexToPixel(ink::kShadow);
  auto at = [&](int32_t r, int32_t c) { return PaneHarness::PanePixel(bar, top + r, left + c); };
  SeenPiece seen;
  if (at(n / 2, n - 1) == shadow && at(n / 2, n / 2) == shadow) {
    seen.look = Look::kTrack;
    return seen;
  }
  seen.pressed = at(0, 0) == black;
  // The triangle's pixels inside the bevel, counted per row and per column.
  std::vector<int> rows(static_cast<size_t>(n), 0), columns(static_cast<size_t>(n), 0);
  int total = 0;
  for (int32_t r = 2; r < n - 2; ++r)
    for (int32_t c = 2; c < n - 2; ++c) {
      if (at(r, c) != black) continue;
      ++rows[static_cast<size_t>(r)];
      ++columns[static_cast<size_t>(c)];
      ++total;
    }
  if (total == 0) {
    seen.look = Look::kThumb;
    return seen;
  }
  // The triangle is shorter along the way it points; its tip is the line
  // with the fewest pixels, its base the one with the most, opposite.
  auto span = [](const std::vector<int>& lines, size_t* tip, size_t* base) {
    int used = 0, fewest = 1 << 20, most = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (!lines[i]) continue;
      ++used;
      if (lines[i] < fewest) fewest = lines[i], *tip = i;
      if (lines[i] > most) most = lines[i], *base = i;
    }
    return used;
  };
  size_t rowTip = 0, rowBase = 0, columnTip = 0, columnBase = 0;
  const int usedRows = span(rows, &rowTip, &rowBase);
  const int usedColumns = span(columns, &columnTip, &columnBase);
  if (usedRows < usedColumns)
    seen.look = rowTip < rowBase ? Look::kUp : Look::kDown;
  else
    seen.look = columnTip < columnBase ? Look::kLeft : Look::kRight;
  return seen;
}

class SampleScrollBar : public testing::Test {
 protected:
  void SetUp() override {
    const std::string builder = QV_SAMPLE_DATA_BUILDER;
    if (builder.empty()) GTEST_SKIP() << "built without the sample data builder";
    const std::string command = "\"" + builder + "\" \"" + dir.Path() + "\" >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    FastFile built;
    ASSERT_EQ(built.OpenHostPath(dir.File("advg.dat")), 1) << built.LastError();
    // The built set's scroll-bar layout and pieces replace the harness's own.
    for (const char* name : {"lscroll.txt", "scroll.epf"}) {
      uint32_t size = 0;
      const uint8_t* data = built.FindEntryData(name, &size);
      ASSERT_NE(data, nullptr) << name;
      options.advgEntries.push_back({name, std::vector<uint8_t>(data, data + size)});
    }
    built.Close();
  }

  TempDir dir;
  PaneHarness::Options options;
};

TEST_F(SampleScrollBar, EveryPlaceShowsItsPiece) {
  PaneHarness h(options);
  GUI* gui = new GUI;
  Pane::LoadFrameImages();
  const int32_t n = Pane::scrollBarThickness;
  ASSERT_GT(n, 4);
  auto* list = new WideRows;
  h.Add(list, Rect{40, 40, 240, 240});
  list->RegisterInput(nullptr, h.Root());
  h.RunFrame();
  ScrollPane* vertical = list->Bar(ScrollablePane::kVertical);
  ScrollPane* horizontal = list->Bar(ScrollablePane::kHorizontal);
  ASSERT_TRUE(vertical->IsActive());
  ASSERT_TRUE(horizontal->IsActive());

  struct Place {
    ScrollPane* bar;
    int32_t part;
    Look look;
  };
  const Place places[] = {
      {vertical, ScrollPane::kFirstArrow, Look::kUp},      {vertical, ScrollPane::kThumb, Look::kThumb},
      {vertical, ScrollPane::kTrackAfter, Look::kTrack},   {vertical, ScrollPane::kSecondArrow, Look::kDown},
      {horizontal, ScrollPane::kFirstArrow, Look::kLeft},  {horizontal, ScrollPane::kThumb, Look::kThumb},
      {horizontal, ScrollPane::kTrackAfter, Look::kTrack}, {horizontal, ScrollPane::kSecondArrow, Look::kRight},
  };
  for (const Place& p : places) {
    const Rect r = p.bar->PartRect(p.part);
    SCOPED_TRACE(std::string(p.bar == vertical ? "vertical" : "horizontal") + " part " + std::to_string(p.part));
    const SeenPiece seen = Classify(p.bar, r.top, r.left, n);
    EXPECT_STREQ(LookName(seen.look), LookName(p.look));
    if (p.look != Look::kTrack) {
      EXPECT_FALSE(seen.pressed);
    }
  }

  // A held arrow shows its pressed piece, pointing the same way.
  for (const Place& p : {places[0], places[3], places[4], places[7]}) {
    const Rect r = p.bar->PartRect(p.part);
    Point origin{};
    h.Tree()->GetPaneOrigin(origin, p.bar);
    const int32_t v = origin.v + r.top + n / 2;
    const int32_t hpos = origin.h + r.left + n / 2;
    h.MouseMove(v, hpos);
    h.MouseDown(v, hpos);
    h.RunFrame();
    ASSERT_EQ(p.bar->Highlighted(), p.part);
    const SeenPiece seen = Classify(p.bar, r.top, r.left, n);
    EXPECT_STREQ(LookName(seen.look), LookName(p.look)) << "held part " << p.part;
    EXPECT_TRUE(seen.pressed) << LookName(p.look);
    h.MouseUp(v, hpos);
    h.RunFrame();
  }
  BlackHole::DestroyPaneNow(list);
  Pane::ReleaseFrameImages();
  delete gui;
}

}  // namespace
