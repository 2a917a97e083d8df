// The help page: the "SGUIInfo" block grammar, choosing and leaving an area
// of the interface guide, choosing a key of the keyboard guide by its
// picture, and which sub-page each sub-tab shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "InfoWindowStage.h"
#include "dialogs/info/HelpInfoPane.h"
#include "panes/MetaTable.h"
#include "panes/TextEditPane.h"
#include "support/MetaTableBuilder.h"

namespace {

using Rows = std::vector<qvfmt::MetaRowContents>;

// The caller owns the returned table and must keep it alive while a page loads from it.
std::unique_ptr<MetaTable> GuideTable(const Rows& rows) { return qvtest::MetaTableBuilder(rows).Build(); }

// Builds one start..end block whose rows follow the order of words. Only "name", "xywh" and "desc"
// add a row. For example, Block("A", {"name", "xywh"}) gives A_start, A_name, A_xywh, A_end: a
// block without desc.
Rows Block(const std::string& id, const std::vector<std::string>& words) {
  Rows out = {{id + "_start", {}}};
  for (const std::string& w : words) {
    if (w == "name") out.push_back({id + "_name", {"Area " + id}});
    if (w == "xywh") out.push_back({id + "_xywh", {"10", "20", "30", "40"}});
    if (w == "desc") out.push_back({id + "_desc", {"one line"}});
  }
  out.push_back({id + "_end", {}});
  return out;
}

// Concatenates row lists in the order given, so cases can place blocks one after another.
Rows Join(std::initializer_list<Rows> parts) {
  Rows out;
  for (const Rows& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

struct HelpStage {
  // Both sub-pages are added at the frame of the layout's "Content" control (60, 10, 400, 590).
  HelpStage() : help(new HelpInfoPane("HelpInfoPane")) {
    s.h.Add(help->KeyboardPage(), Rect{60, 10, 400, 590});
    s.h.Add(help->GuidePage(), Rect{60, 10, 400, 590});
  }
  ~HelpStage() {
    // Deletes the help pane, then empties the harness bin; the stage member is only destroyed
    // after this body.
    delete help;
    s.h.Bin()->Purge();
  }
  // Builds a left-button press at vertical v and horizontal h; callers pass the row coordinate
  // first.
  static Event Press(int32_t v, int32_t h) {
    Event e;
    e.kind = kLeftDown;
    e.v = v;
    e.h = h;
    return e;
  }
  InfoWindowStage s;
  HelpInfoPane* help;
};

TEST(GuideGrammar, BlocksBecomeAreas) {
  HelpStage st;
  GUIInfoPane* guide = st.help->GuidePage();
  const Rect gui = guide->GuiRect();
  struct Case {
    const char* what;
    Rows rows;
    size_t areas;
  };
  const Case cases[] = {
      {"the five rows of one block", Block("A", {"name", "xywh", "desc"}), 1},
      {"an end without desc stops the table",
       Join({Block("A", {"name", "xywh"}), Block("B", {"name", "xywh", "desc"})}), 0},
      {"a complete block before it stays",
       Join({Block("A", {"name", "xywh", "desc"}), Block("B", {"name", "desc"}), Block("C", {"name", "xywh", "desc"})}),
       1},
      {"B_description counts as desc",
       {{"B_start", {}}, {"B_name", {"n"}}, {"B_xywh", {"1", "2", "3", "4"}}, {"B_description", {"d"}}, {"B_end", {}}},
       1},
      {"rows before start and keys without _ are ignored",
       Join({{{"A_name", {"early"}}, {"plain", {"x"}}}, Block("A", {"name", "xywh", "desc"})}), 1},
      {"a table ending inside a block", {{"A_start", {}}, {"A_name", {"n"}}}, 0},
      {"rows short of fields count as absent",
       {{"A_start", {}}, {"A_name", {"n"}}, {"A_xywh", {"1", "2", "3"}}, {"A_desc", {"d"}}, {"A_end", {}}},
       0},
  };
  // A fresh page for each case keeps rows from one case out of the next.
  for (const Case& c : cases) {
    GUIInfoPane page;
    const auto table = GuideTable(c.rows);
    // Only an empty row list may make LoadRows fail. Every case here has rows, so each must load,
    // even those expected to give zero areas.
    EXPECT_TRUE(page.LoadRows(table.get()) || c.rows.empty()) << c.what;
    EXPECT_EQ(page.Rows().size(), c.areas) << c.what;
  }

  GUIInfoPane page;
  const auto one = GuideTable(Block("A", {"name", "xywh", "desc"}));
  ASSERT_TRUE(page.LoadRows(one.get()));
  const GuideRow& row = page.Rows()[0];
  EXPECT_EQ(row.name, "Area A");
  // xywh 10, 20, 30, 40 reads as x, y, width, height, shifted by GuiRect: top = 20, left = 10,
  // bottom = 20 + 40 = 60, right = 10 + 30 = 40.
  EXPECT_EQ(row.area, (Rect{20 + gui.top, 10 + gui.left, 60 + gui.top, 40 + gui.left}));
  // Each desc row adds its text plus a newline.
  EXPECT_EQ(row.description, "one line\n");
  // A block with no image row has image index -1.
  EXPECT_EQ(row.imageIndex, -1);
}

TEST(GuideGrammar, PicturesNumbersAndTheOneLoading) {
  HelpStage st;
  GUIInfoPane* guide = st.help->GuidePage();
  Rows rows = {{"A_start", {}},
               {"A_name", {"n"}},
               {"A_xywh", {"x", "2", "3", "4"}},
               {"A_desc", {"one"}},
               {"A_desc", {"two"}},
               {"A_image", {"llguipic"}},
               {"A_end", {}},
               {"B_start", {}},
               {"B_name", {"m"}},
               {"B_xywh", {"99999999999", "-5", "1", "1"}},
               {"B_desc", {"d"}},
               {"B_image", {"llguipic.epf"}},
               {"B_end", {}}};
  const auto table = GuideTable(rows);
  // A null table and a table with no rows both fail to load.
  EXPECT_FALSE(guide->LoadRows(nullptr));
  const auto empty = GuideTable({});
  EXPECT_FALSE(guide->LoadRows(empty.get()));
  ASSERT_TRUE(guide->LoadRows(table.get()));
  ASSERT_EQ(guide->Rows().size(), 2u);
  const GuideRow& a = guide->Rows()[0];
  EXPECT_EQ(a.imageIndex, -1) << "a picture name without .epf is ignored";
  EXPECT_EQ(a.area.left, guide->GuiRect().left) << "a field that is no number counts as 0";
  EXPECT_EQ(a.description, "one\ntwo\n");
  const GuideRow& b = guide->Rows()[1];
  EXPECT_EQ(b.imageIndex, 0);
  ASSERT_EQ(guide->Images().size(), 1u);
  EXPECT_EQ(guide->Images()[0].bounds.Width(), 40);
  // An x of 99999999999 is held at kMaxCoordinate, while the negative y of -5 is kept, giving a
  // top 5 above GuiRect.
  EXPECT_EQ(b.area.left, guide->GuiRect().left + GUIInfoPane::kMaxCoordinate);
  EXPECT_EQ(b.area.top, guide->GuiRect().top - 5);

  // A second arrival does not reload.
  const auto other = GuideTable(Block("C", {"name", "xywh", "desc"}));
  // The second table is accepted, but the rows from the first load stay, as the checks on "n"
  // show.
  EXPECT_TRUE(st.help->LoadGuideTable(*other));
  ASSERT_EQ(guide->Rows().size(), 2u);
  EXPECT_EQ(guide->Rows()[0].name, "n");
  // Draws one frame with the loaded areas and picture.
  st.s.h.RunFrame();
}

TEST(GuidePage, AClickChoosesAnAreaAndOutsideEveryAreaShowsTheHintAgain) {
  HelpStage st;
  GUIInfoPane* guide = st.help->GuidePage();
  const auto t = GuideTable(info_deeds_sample::GuideTable());
  ASSERT_TRUE(guide->LoadRows(t.get()));
  ASSERT_EQ(guide->Rows().size(), 2u);
  const Rect second = guide->Rows()[1].area;

  // One pixel inside the top-left corner of the second area.
  Event in = HelpStage::Press(second.top + 1, second.left + 1);
  EXPECT_TRUE(guide->OnMouseEvent(in));
  EXPECT_EQ(guide->SelectedRow(), 1);
  EXPECT_EQ(guide->Text()->GetString(), "What the world tells you.\n");
  st.s.h.RunFrame();
  // Records the pixel at the area's corner while it is chosen, for the comparison after it is
  // left.
  const uint16_t shown = PaneHarness::PanePixel(guide, second.top, second.left);
  // The same area again changes nothing.
  EXPECT_TRUE(guide->OnMouseEvent(in));
  EXPECT_EQ(guide->SelectedRow(), 1);

  // A press inside DescRect, which lies outside every area.
  Event out = HelpStage::Press(guide->DescRect().top + 1, guide->DescRect().left + 1);
  EXPECT_TRUE(guide->OnMouseEvent(out)) << "every event inside the page is taken";
  EXPECT_EQ(guide->SelectedRow(), GUIInfoPane::kNoRow);
  EXPECT_EQ(guide->Text()->GetTextLength(), 0);
  st.s.h.RunFrame();
  EXPECT_NE(PaneHarness::PanePixel(guide, second.top, second.left), shown) << "the outline went with the choice";

  // v = -1 is above the page, so the press is not taken.
  Event away = HelpStage::Press(-1, 5);
  EXPECT_FALSE(guide->OnMouseEvent(away));
}

TEST(KeyboardPage, AKeyIsChosenOnlyWhereItsPictureShows) {
  HelpStage st;
  KeyboardInfoPane* keys = st.help->KeyboardPage();
  const Rect k0 = keys->KeyRect(0), k1 = keys->KeyRect(1);
  const Rect content = info_deeds_sample::kKeyContent;
  const Rect layout = info_deeds_sample::KeyRect(1);
  EXPECT_EQ(k1, (Rect{layout.top + content.top, layout.left + content.left, layout.bottom + content.top,
                      layout.right + content.left}))
      << "keys are kept in page coordinates";
  // Without an overlap, the checks in the shared strip below would not test which key wins.
  ASSERT_LT(k1.left, k0.right) << "the fixture's keys overlap";
  // The disc's corner: key 0's rectangle, transparent there, key 1's disc
  // neither, so none; the middle of key 0 is key 0.
  EXPECT_EQ(keys->KeyAtPoint(k0.top, k0.right - 1), KeyboardInfoPane::kNoKey);
  EXPECT_EQ(keys->KeyAtPoint(k0.top + k0.Height() / 2, k0.left + k0.Width() / 2), 0);
  // In the overlap, a little above the middle: key 0's disc has curved
  // away there, key 1's has not, so key 1 takes the point.
  EXPECT_EQ(keys->KeyAtPoint(k0.top + 5, k0.right - 1), 1);
  const int32_t mid = k0.top + k0.Height() / 2;
  // Just left of key 0 at mid height lies on no key.
  EXPECT_EQ(keys->KeyAtPoint(mid, k0.left - 1), KeyboardInfoPane::kNoKey);

  Event press = HelpStage::Press(mid, k1.left + k1.Width() / 2);
  EXPECT_TRUE(keys->OnMouseEvent(press));
  EXPECT_EQ(keys->SelectedKey(), 1);
  st.s.h.RunFrame();
  // (5, 5) is inside the page but on no key: the press is taken and clears the choice.
  Event nowhere = HelpStage::Press(5, 5);
  EXPECT_TRUE(keys->OnMouseEvent(nowhere));
  EXPECT_EQ(keys->SelectedKey(), KeyboardInfoPane::kNoKey);
  // (400, 5) lies outside the page, so the press is left for others.
  Event outside = HelpStage::Press(400, 5);
  EXPECT_FALSE(keys->OnMouseEvent(outside));
  st.s.h.RunFrame();
}

TEST(HelpPage, EachSubTabShowsItsPage) {
  HelpStage st;
  // Both pages start hidden, so each shown state comes from SetCurrentTab alone.
  for (Pane* p : {static_cast<Pane*>(st.help->KeyboardPage()), static_cast<Pane*>(st.help->GuidePage())}) p->Hide();
  st.help->SetCurrentTab(HelpInfoPane::kGuideTab, 1);
  EXPECT_TRUE(st.help->GuidePage()->IsShown());
  EXPECT_FALSE(st.help->KeyboardPage()->IsShown());
  st.help->SetCurrentTab(HelpInfoPane::kKeyboardTab, 1);
  EXPECT_FALSE(st.help->GuidePage()->IsShown());
  EXPECT_TRUE(st.help->KeyboardPage()->IsShown());
  // Page numbers out of range change nothing: the keyboard page stays shown.
  st.help->ShowPage(5);
  st.help->HidePage(-1);
  EXPECT_TRUE(st.help->KeyboardPage()->IsShown());
}

}  // namespace
