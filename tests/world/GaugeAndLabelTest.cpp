// Health gauges and name labels riding on a living figure.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/EventDispatcher.h"
#include "core/FastFile.h"
#include "display/FontImageLib.h"
#include "display/PixelTables.h"
#include "panes/BlackHole.h"
#include "platform/CodePage.h"
#include "support/formats/ArchiveWriter.h"
#include "support/FakeMapView.h"
#include "support/formats/FontFileWriter.h"
#include "support/PaneHarness.h"
#include "support/TestFigure.h"
#include "world/DamageEffectObjectPane.h"
#include "world/NameObjectPane.h"
#include "world/ObjectList.h"

namespace {

// Gauges and labels name this id to find their figure in the object list.
constexpr uint32_t kGaugeTargetId = 77;
// As Rect{top, left, bottom, right}, the figure is 60 tall and 40 wide, spanning 200 to 240
// across.
const Rect kGaugeTargetFrame{100, 200, 160, 240};

class GaugeAndLabelFixture : public testing::Test {
 protected:
  // The fake view is pointed at the list, and the target figure is listed under kGaugeTargetId.
  GaugeAndLabelFixture() {
    view.list = &list;
    target = new TestFigure(kGaugeTargetId, 5, 6);
    target->SetFrame(kGaugeTargetFrame);
    EXPECT_TRUE(list.Add(target));
  }
  // Only panes whose reference is still live are thrown, so a pane already destroyed during a test
  // is not thrown twice. The purge then deletes whatever is in the bin.
  ~GaugeAndLabelFixture() override {
    for (auto& [pane, ref] : made)
      if (ref.Get()) harness.Bin()->ThrowPane(pane);
    harness.Bin()->Purge();
  }
  // Keep records a pane next to a live reference to its object, which is how the destructor tells
  // whether the pane still needs disposing.
  template <class T>
  T* Keep(T* pane) {
    made.emplace_back(pane, LiveRef<LObject>(pane->AsObject()));
    return pane;
  }
  // Gauge builds a gauge for the target at the given level and lists it, but leaves Show to the
  // test.
  DamageEffectObjectPane* Gauge(uint16_t level) {
    auto* g = Keep(new DamageEffectObjectPane(kGaugeTargetId, level, 6, 5));
    EXPECT_TRUE(list.Add(g));
    return g;
  }

  PaneHarness harness;
  FakeMapView view;
  ObjectList list{20, 20};
  TestFigure* target = nullptr;
  std::vector<std::pair<ObjectPane*, LiveRef<LObject>>> made;

 public:
  // The target is made in the constructor and recorded here, so the destructor disposes of it like
  // the others.
  void SetUp() override { Keep(target); }
};

TEST_F(GaugeAndLabelFixture, AGaugeSitsCentredOnTheFigureAndANewOneReplacesIt) {
  DamageEffectObjectPane* first = Gauge(20);
  const size_t timers = harness.Dispatcher()->TimerCount();
  first->Show();
  EXPECT_EQ(target->GetChild(ObjectPane::kHealthGaugeSlot), first);
  EXPECT_EQ(first->GetOwner(), target);
  Rect frame;
  first->GetFrame(&frame);
  // The gauge is 27 wide on the figure's 40, so (40 - 27) / 2 rounds to 6 and the gauge runs from
  // 206 to 233. It is 5 rows tall from the figure's top at 100.
  EXPECT_EQ(frame, (Rect{100, 206, 105, 233}));
  EXPECT_EQ(harness.Dispatcher()->TimerCount(), timers + 1);
  // Its canvas refers to the cached picture; its place on the map is marked.
  EXPECT_EQ(static_cast<Canvas*>(first)->GetKind(), Canvas::kCacheReference);
  ASSERT_FALSE(view.dirty.empty());
  EXPECT_EQ(view.dirty.back(), frame);

  DamageEffectObjectPane* second = Gauge(3);
  second->Show();
  EXPECT_EQ(target->GetChild(ObjectPane::kHealthGaugeSlot), second);
  // Showing a second gauge takes over the slot and detaches the first. The first gauge's
  // dispatcher timer is removed, and a zero-interval remove timer posted to the view is what takes
  // it off the list.
  EXPECT_EQ(first->GetOwner(), nullptr);
  EXPECT_EQ(harness.Dispatcher()->TimerCount(), timers + 1);  // the old gauge's timer is gone
  ASSERT_EQ(view.timers.size(), 1u);
  EXPECT_EQ(view.timers[0].id, MapViewInterface::kRemoveListedTimer);
  EXPECT_EQ(view.timers[0].interval, 0u);
  EXPECT_EQ(view.RunRemoveTimers(), 1);
  EXPECT_FALSE(list.Contains(first));
  EXPECT_TRUE(list.Contains(second));
}

TEST_F(GaugeAndLabelFixture, AGaugeLeavesAfterTwoSeconds) {
  DamageEffectObjectPane* gauge = Gauge(12);
  gauge->Show();
  // At one tick short of kLifetime nothing has happened yet. The last tick empties the slot and
  // posts the remove timer, and running that timer unlists the gauge and ends it.
  harness.RunPasses(1, DamageEffectObjectPane::kLifetime - 1);
  EXPECT_TRUE(view.timers.empty());
  harness.RunPasses(1, 1);
  ASSERT_EQ(view.timers.size(), 1u);
  EXPECT_EQ(target->GetChild(ObjectPane::kHealthGaugeSlot), nullptr);
  EXPECT_EQ(view.RunRemoveTimers(), 1);
  EXPECT_FALSE(list.Contains(gauge));
  EXPECT_FALSE(LObject::IsAlive(gauge->AsObject()));
}

// A remove timer that reaches a pane no longer there does nothing. The test covers a pane that is
// only thrown and one that has been purged as well.
TEST_F(GaugeAndLabelFixture, TimerThreeIgnoresAGaugeThatIsGone) {
  DamageEffectObjectPane* gauge = Gauge(12);
  gauge->Show();
  view.PostRemoveListed(gauge);
  list.Remove(gauge);
  harness.Bin()->ThrowPane(gauge);
  EXPECT_EQ(view.RunRemoveTimers(), 0);
  DamageEffectObjectPane* deleted = Gauge(4);
  view.PostRemoveListed(deleted);
  list.Remove(deleted);
  harness.Bin()->ThrowPane(deleted);
  harness.Bin()->Purge();  // deleted, not only dead
  // The pane is read back from the timer's two words a and b. Once the pane is deleted, this
  // lookup gives null.
  EXPECT_EQ(MapViewInterface::ListedPaneFromTimer(view.timers[0].a, view.timers[0].b), nullptr);
  EXPECT_EQ(view.RunRemoveTimers(), 0);
}

// When the target is not living, neither the gauge nor the label attaches and no timer starts. A
// label naming an unlisted id gets no owner.
TEST_F(GaugeAndLabelFixture, GaugesAndLabelsNeedALivingTarget) {
  target->living = false;
  DamageEffectObjectPane* gauge = Gauge(12);
  const size_t timers = harness.Dispatcher()->TimerCount();
  gauge->Show();
  auto* label = Keep(new NameObjectPane(kGaugeTargetId, "name", 4, 6, 5));
  label->Show();
  EXPECT_EQ(target->GetChild(ObjectPane::kHealthGaugeSlot), nullptr);
  EXPECT_EQ(target->GetChild(ObjectPane::kNameLabelSlot), nullptr);
  EXPECT_EQ(harness.Dispatcher()->TimerCount(), timers);
  auto* orphan = Keep(new NameObjectPane(999, "name", 4, 6, 5));
  orphan->Show();
  EXPECT_EQ(orphan->GetOwner(), nullptr);
}

class NameLabelFixture : public GaugeAndLabelFixture {
 protected:
  NameLabelFixture() {
    // The Korean code page is set first. The test font is then written as "daz.lft", packed into a
    // plain archive and opened from memory as the national archive, and FontImageLib is created
    // only after that.
    plat::SetActiveCodePage(plat::kCodePageKorean);
    // Every letter fills its 6 by 12 cell.
    std::map<uint16_t, qvfmt::FontGlyph> glyphs;
    for (uint16_t c = 'A'; c <= 'z'; ++c) glyphs[c] = {6, std::vector<uint16_t>(12, 0xFC00)};
    std::vector<uint8_t> lft;
    EXPECT_TRUE(qvfmt::BuildFontFile(12, glyphs, lft));
    EXPECT_TRUE(qvfmt::BuildArchive({{"daz.lft", lft}}, qvfmt::ArchiveLayout::Plain, fontArchive));
    EXPECT_EQ(GetNationalArchive()->OpenMemory(fontArchive.data(), fontArchive.size()), 1);
    font = std::make_unique<FontImageLib>();
  }
  // The font is released before the archive it was loaded from is closed.
  ~NameLabelFixture() override {
    font.reset();
    GetNationalArchive()->Close();
  }
  // Label passes the whole name length and shows the label, but it never adds the label to the
  // list.
  NameObjectPane* Label(const char* name) {
    auto* label = Keep(new NameObjectPane(kGaugeTargetId, name, std::strlen(name), 6, 5));
    label->Show();
    return label;
  }

  std::vector<uint8_t> fontArchive;
  std::unique_ptr<FontImageLib> font;
};

// "2:" with show mode 2 draws in one colour, and "0:" with highlight 1 in another. Show mode 1
// uses kPinnedColour. No prefix, or the prefix "7:", uses kTextColour. "2:" with show mode 0 and
// no highlight draws nothing.
TEST_F(NameLabelFixture, TheNameIsCentredInItsColourWithADarkEdge) {
  const uint16_t edge = PaletteIndexToPixel(NameObjectPane::kEdgeColour);
  struct Case {
    const char* name;
    uint8_t showMode;
    uint8_t highlight;
    uint16_t colour;  // 0: nothing drawn
  } cases[] = {
      {"2:Abc", 2, 0, MakePixel(254, 255, 127)},
      {"0:Abc", 0, 1, MakePixel(127, 255, 127)},
      {"2:Abc", 1, 0, PaletteIndexToPixel(NameObjectPane::kPinnedColour)},
      {"Abc", 2, 0, PaletteIndexToPixel(NameObjectPane::kTextColour)},
      {"7:Abc", 2, 0, PaletteIndexToPixel(NameObjectPane::kTextColour)},
      {"2:Abc", 0, 0, 0},
  };
  for (const Case& c : cases) {
    NameObjectPane* label = Label(c.name);
    label->SetHighlight(c.highlight);
    label->SetShowMode(c.showMode);
    // Three 6-pixel letters make 18 pixels centred on 60, so they run from 51 to 68. The edge
    // colour sits one pixel beyond each side and on row 12, and two pixels to the left is blank.
    const int32_t x = 60 - 3 * 3;  // three letters
    EXPECT_EQ(PaneHarness::PanePixel(label, 5, x), c.colour) << c.name;
    EXPECT_EQ(PaneHarness::PanePixel(label, 5, x + 17), c.colour) << c.name;
    EXPECT_EQ(PaneHarness::PanePixel(label, 5, x + 18), c.colour ? edge : 0) << c.name;
    EXPECT_EQ(PaneHarness::PanePixel(label, 5, x - 1), c.colour ? edge : 0) << c.name;
    EXPECT_EQ(PaneHarness::PanePixel(label, 12, x), c.colour ? edge : 0) << c.name;
    EXPECT_EQ(PaneHarness::PanePixel(label, 5, x - 2), 0) << c.name;
    harness.Bin()->ThrowPane(label);
  }
}

TEST_F(NameLabelFixture, ALabelStandsOverItsFigureAndReplacesTheOldOne) {
  NameObjectPane* first = Label("Abc");
  EXPECT_EQ(target->GetChild(ObjectPane::kNameLabelSlot), first);
  EXPECT_EQ(first->Width(), NameObjectPane::kWidth);
  EXPECT_EQ(first->Height(), NameObjectPane::kHeight);
  // Across, 160 + 60 = 220, which is the centre of the figure's 200 to 240 span. The human in a
  // creature's shape sits 20 rows higher.
  EXPECT_EQ(first->GetPositionInParent(), (Point{106, 160}));
  NameObjectPane* second = Label("Abd");
  EXPECT_EQ(target->GetChild(ObjectPane::kNameLabelSlot), second);
  EXPECT_EQ(first->GetOwner(), nullptr);
  EXPECT_FALSE(list.Contains(second));

  // A human in a creature's shape carries its label above.
  auto* human = Keep(new TestFigure(78, 7, 7, kObjectHuman));
  human->creatureShape = true;
  human->SetFrame(kGaugeTargetFrame);
  ASSERT_TRUE(list.Add(human));
  auto* label = Keep(new NameObjectPane(78, "Abc", 3, 7, 7));
  label->Show();
  EXPECT_EQ(label->GetPositionInParent(), (Point{86, 160}));
}

// The name is copied up to the given length and stops at a NUL. A Korean lead byte is kept only
// together with its second byte, and only if both fit. fill leaves room for one more byte before
// the terminator.
TEST(NameObjectPaneName, IsCopiedWithItsLengthAndCutOnACharacterBoundary) {
  plat::SetActiveCodePage(plat::kCodePageKorean);
  const std::string fill(NameObjectPane::kNameCapacity - 2, 'a');  // room for one more byte
  struct Case {
    std::string name;
    size_t length;
    std::string kept;
  } cases[] = {
      {"abcdef", 3, "abc"},
      {"ab\xB0\xA1", 4, "ab\xB0\xA1"},
      {"ab\xB0\xA1", 3, "ab"},                     // the pair's second byte lies beyond the length
      {"ab\xB0", 3, "ab"},                         // a lead byte without its pair
      {fill + "\xB0\xA1", fill.size() + 2, fill},  // the pair would not fit
      {fill + "xyz", fill.size() + 3, fill + "x"},
      {std::string("a\0b", 3), 3, "a"},
  };
  for (const Case& c : cases) {
    NameObjectPane label(1, c.name.data(), c.length, 0, 0);
    EXPECT_EQ(std::string(label.GetName()), c.kept) << c.name;
  }
  // A null name gives an empty string whatever length is passed.
  NameObjectPane none(1, nullptr, 5, 0, 0);
  EXPECT_STREQ(none.GetName(), "");
}

}  // namespace
