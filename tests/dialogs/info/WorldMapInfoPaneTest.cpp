// The world-map tab's contents and the town card: the field-map page's
// paging, the town card's pictures, its name's place and its closing, and
// the world page's halves with their points opening cards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InfoMapsStage.h"
#include "core/Edition.h"
#include "dialogs/FieldMapInfo.h"
#include "dialogs/info/QorvinInfoPane.h"
#include "dialogs/info/NewWorldMapInfoPane.h"
#include "dialogs/info/TownInfoPane.h"
#include "dialogs/info/WorldMapInfo_QV_Pane.h"
#include "panes/BlackHole.h"

namespace {

using info_maps_test::InfoMapsStage;

Event MapsMouse(EventKind kind, int32_t v, int32_t h) {
  Event e;
  e.kind = kind;
  e.v = v;
  e.h = h;
  return e;
}

TEST(WorldMapQvPage, ClicksPageToTheFirstMissingMapAndRoundAgain) {
  InfoMapsStage m;
  auto* page = new WorldMapInfo_QV_Pane;
  EXPECT_EQ(page->MapNumber(), 0);
  page->Open(m.s.h.Root());
  EXPECT_EQ(page->OpenUnder(), m.s.h.Root());
  const int32_t palette = WorldMapInfo_QV_Pane::PaletteId();
  EXPECT_NE(palette, -1);
  std::vector<int32_t> shown;
  for (int i = 0; i < 5; ++i) {
    Event click = MapsMouse(kLeftDown, 5, 5);
    EXPECT_TRUE(page->OnMouseEvent(click));
    shown.push_back(page->MapNumber());
    EXPECT_EQ(page->FieldImage().bounds.Width(), 40 + page->MapNumber());
    EXPECT_EQ(page->FieldImage().paletteId, palette) << "one palette id for every field map";
  }
  EXPECT_EQ(shown, (std::vector<int32_t>{1, 2, 3, 4, 0}));
  Event outside = MapsMouse(kLeftDown, -1, 5);
  EXPECT_FALSE(page->OnMouseEvent(outside));
  EXPECT_EQ(page->MapNumber(), 0);
  // A missing picture keeps the number and empties the picture.
  EXPECT_FALSE(page->SetMap(9));
  EXPECT_EQ(page->MapNumber(), 0);
  EXPECT_FALSE(page->FieldImage().pBaseAddr);
  page->Close();
  EXPECT_FALSE(page->OpenUnder());
  BlackHole::DestroyPaneNow(page);
}

TEST(WorldMapQvPage, MapWithoutPaletteStillShows) {
  InfoMapsStage m(info_maps_sample::FieldMapEntries(2, false));
  auto* page = new WorldMapInfo_QV_Pane;
  EXPECT_TRUE(page->SetMap(1));
  EXPECT_EQ(page->MapNumber(), 1);
  EXPECT_EQ(page->FieldImage().paletteId, WorldMapInfo_QV_Pane::PaletteId());
  BlackHole::DestroyPaneNow(page);
}

TEST(TownCard, DrawMapShowsTownsPicturesOrTheNotice) {
  InfoMapsStage m;
  struct Case {
    int32_t mode, n;
    bool drawn;
    TownPictureControl::Shows shows;
  };
  using S = TownPictureControl::Shows;
  // Town 15 has its picture; town 1 is in the table without one; town 99
  // is not in the table.
  const Case cases[] = {
      {0, 15, true, S::kTown},    {0, 1, false, S::kNothing}, {0, 99, false, S::kNothing},
      {0, -1, true, S::kText},    {1, -1, true, S::kText},    {1, 1, true, S::kPicture},
      {1, 6, true, S::kPicture},  {1, 7, false, S::kNothing}, {1, 0, false, S::kNothing},
      {2, 1, false, S::kNothing},
  };
  for (const Case& c : cases) {
    auto* card = new TownInfoPane("Brannhold", "A harbour town");
    EXPECT_EQ(card->DrawMap(c.mode, c.n), c.drawn) << c.mode << " " << c.n;
    EXPECT_EQ(card->Picture()->What(), c.shows) << c.mode << " " << c.n;
    if (c.shows == S::kText) {
      EXPECT_EQ(card->Picture()->Text(), "No map");
    }
    BlackHole::DestroyPaneNow(card);
  }
  // What the control shows reaches its pixels: picture n - 1 of "MAP".
  auto* card = new TownInfoPane("Brannhold", "");
  ASSERT_TRUE(card->DrawMap(1, 3));
  m.s.h.RunFrame();
  EXPECT_NE(PaneHarness::PanePixel(card->Picture(), 5, 5), 0);
  BlackHole::DestroyPaneNow(card);
}

TEST(TownCard, IsCentredWithItsNameInTheMiddleAndClosesOnReleasesAndEscape) {
  InfoMapsStage m;
  struct Case {
    const char* name;
    int32_t width;
  };
  // 6 pixels a byte in the 100-pixel "MAPNAME"; a wider name keeps it all
  // instead of a negative width.
  for (const Case& c : {Case{"Brannholde", 60}, Case{"", 0}, Case{"A name far too long to fit in", 100}}) {
    auto* card = new TownInfoPane(c.name, "");
    Rect r;
    card->GetControl(1)->GetFrame(&r);
    EXPECT_EQ(r.Width(), c.width) << c.name;
    EXPECT_EQ((r.left + r.right) / 2, (info_maps_sample::kNameRect.left + info_maps_sample::kNameRect.right) / 2);
    BlackHole::DestroyPaneNow(card);
  }
  std::vector<Event> closers = {MapsMouse(kLeftUp, 3, 3), MapsMouse(kRightUp, 3, 3), InfoWindowStage::InfoKey(0x1B)};
  for (Event& e : closers) {
    auto* card = new TownInfoPane("Brannhold", "");
    Rect frame;
    card->GetFrame(&frame);
    EXPECT_EQ(frame, (Rect{130, 170, 350, 470})) << "the 220 x 300 card centred on the screen";
    LiveRef<TownInfoPane> ref(card);
    const bool taken = e.kind == kKeyDown ? card->OnKeyEvent(e) : card->OnMouseEvent(e);
    EXPECT_TRUE(taken);
    EXPECT_FALSE(card->GetParent());
    m.s.h.Bin()->Purge();
    EXPECT_FALSE(ref.Get()) << "thrown away";
  }
  // Another key leaves it open.
  auto* card = new TownInfoPane("Brannhold", "");
  Event other = InfoWindowStage::InfoKey('a');
  card->OnKeyEvent(other);
  EXPECT_EQ(card->GetParent(), m.s.h.Root());
  BlackHole::DestroyPaneNow(card);
}

TEST(WorldPage, HalvesShowTheirPointsAndAPointOpensItsTownCard) {
  InfoMapsStage m;
  ResetWorldMapTable();
  WorldMapTable& table = GetWorldMapTable();
  table.sides[0].push_back({"Brannhold", "b", 30, 100, 15, "A harbour"});
  table.sides[0].push_back({"Nowhere", "n", 10, 20, 99, "Gone"});
  table.sides[1].push_back({"Westmark", "w", 5, 6, -1, "Far"});
  auto* page = new NewWorldMapInfoPane("WorldInfo");
  WorldMapInfo_Normal_Pane* view = page->MapView();
  view->Open(m.s.h.Root());
  page->ShowPage(0);
  EXPECT_EQ(view->World(), 0);
  ASSERT_EQ(view->PointPanes().size(), 2u);
  EXPECT_EQ(view->PointEntries(), (std::vector<int32_t>{0, 1}));
  Rect frame;
  view->PointPanes()[0]->GetFrame(&frame);
  const Point origin = view->WorldOrigin();
  EXPECT_EQ(origin, (Point{info_maps_sample::kWorldRect.top, info_maps_sample::kWorldRect.left}));
  EXPECT_EQ((Point{frame.top, frame.left}), (Point{origin.v + 30, origin.h + 100})) << "value 2 down, value 1 across";
  // The point shows on the east half's picture.
  Rect viewFrame;
  view->GetFrame(&viewFrame);
  m.s.h.RunFrame();
  const int32_t py = viewFrame.top + frame.top + 2, px = viewFrame.left + frame.left + 2;
  EXPECT_NE(m.s.h.FrontPixel(py, px), m.s.h.FrontPixel(py, px + 20));
  EXPECT_NE(m.s.h.FrontPixel(py, px + 20), 0);

  // A click on the first point: the card of town 15 on the next pass.
  m.s.h.MouseDown(viewFrame.top + frame.top + 2, viewFrame.left + frame.left + 2);
  m.s.h.MouseUp(viewFrame.top + frame.top + 2, viewFrame.left + frame.left + 2);
  EXPECT_TRUE(m.Panes<TownInfoPane>().empty()) << "never inside the click";
  m.s.h.RunPasses(1);
  std::vector<TownInfoPane*> cards = m.Panes<TownInfoPane>();
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(cards[0]->Picture()->What(), TownPictureControl::Shows::kTown);
  BlackHole::DestroyPaneNow(cards[0]);

  // A town without a picture closes its card at once; a number past the
  // points is ignored.
  EXPECT_TRUE(view->OnTimer(WorldMapInfo_Normal_Pane::kPointTimer, 1, 0));
  EXPECT_TRUE(view->OnTimer(WorldMapInfo_Normal_Pane::kPointTimer, 2, 0));
  EXPECT_TRUE(m.Panes<TownInfoPane>().empty());

  // The west half: its one point; a town number below 0 shows the notice.
  page->ShowPage(1);
  EXPECT_EQ(view->World(), 1);
  ASSERT_EQ(view->PointPanes().size(), 1u);
  view->OnTimer(WorldMapInfo_Normal_Pane::kPointTimer, 0, 0);
  cards = m.Panes<TownInfoPane>();
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(cards[0]->Picture()->What(), TownPictureControl::Shows::kText);
  page->ShowPage(2);
  EXPECT_EQ(view->World(), 1) << "no third half";
  view->ClearPoints();
  EXPECT_TRUE(view->PointPanes().empty());
  view->Close();
  BlackHole::DestroyPaneNow(page);
  ResetWorldMapTable();
}

TEST(WorldMapQvPage, EditionOneWindowBuildsTheFieldMapPageInsteadOfTheWorldPage) {
  InfoMapsStage m;
  SetEditionCode(1);
  auto* w = new QorvinInfoPane(1);
  SetEditionCode(0);
  ASSERT_TRUE(w->AlternativeMapPage());
  EXPECT_EQ(w->AlternativeMapPage()->MapNumber(), 0);
  EXPECT_FALSE(w->MapPage());
  w->Open();
  // The map tab has no page to show in this edition.
  w->OnTimer(SessionLayeredTabPane::kSwitchTabTimer, QorvinInfoPane::kMapTab, 0);
  EXPECT_EQ(w->CurrentTab(), QorvinInfoPane::kMapTab);
  EXPECT_FALSE(w->AlternativeMapPage()->GetParent());
  delete w;
}

}  // namespace
