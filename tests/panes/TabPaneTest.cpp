// Tab dialogs: tabs chosen by button and by key through the deferred
// switch, disabled tabs, the record blocks, and the image layer.
#include <gtest/gtest.h>

#include <vector>

#include "core/Event.h"
#include "display/ImageLib.h"
#include "panes/BlackHole.h"
#include "panes/ScreenPane.h"
#include "panes/TabPane.h"
#include "support/PaneHarness.h"

namespace {

class TabProbe : public LayeredTabPane {
 public:
  TabProbe() : LayeredTabPane("tabs") {}
  void SelectTab(int32_t index) override { selected.push_back(index); }
  std::vector<int32_t> selected;
};

Event TabKey(uint8_t code) {
  Event e;
  e.kind = kKeyDown;
  e.keyCode = code;
  return e;
}

TEST(TabPane, KeysAndClicksSwitchOnTheNextPass) {
  PaneHarness h;
  auto* d = new TabProbe;
  const Rect b0{0, 0, 20, 40}, b1{0, 40, 20, 80}, b2{0, 80, 20, 120};
  EXPECT_EQ(d->AddLayeredTab(&b0, nullptr, nullptr, nullptr, nullptr, nullptr, 'a'), 0);
  EXPECT_EQ(d->AddLayeredTab(&b1, nullptr, nullptr, nullptr, nullptr, nullptr, 'a'), 1);
  EXPECT_EQ(d->AddLayeredTab(&b2, nullptr, nullptr, nullptr, nullptr, nullptr, -3), 2);
  EXPECT_FALSE(d->GetTab(2)->hasKey);
  EXPECT_EQ(d->GetTab(1)->controlIndex, 1);
  h.Add(d, Rect{100, 100, 300, 300});
  d->RegisterInput(nullptr, h.Root());
  h.RunFrame();

  // Two tabs with one key: the lower index. Nothing happens before the
  // next pass.
  Event key = TabKey('a');
  EXPECT_TRUE(d->OnKeyEvent(key));
  EXPECT_TRUE(d->selected.empty());
  h.RunPasses(1);
  EXPECT_EQ(d->selected, (std::vector<int32_t>{0}));

  // A click on a tab's button, whatever the code.
  h.MouseMove(110, 190);
  h.MouseDown(110, 190);
  h.MouseUp(110, 190);
  EXPECT_EQ(d->selected.size(), 1u);
  h.RunPasses(1);
  EXPECT_EQ(d->selected, (std::vector<int32_t>{0, 2}));

  // A disabled tab: the timer fires and does nothing.
  d->SetTabEnabled(1, 0);
  d->SetTabEnabled(7, 0);  // no such tab
  d->OnControlEvent(1, 7);
  h.RunPasses(2);
  EXPECT_EQ(d->selected.size(), 2u);
  EXPECT_FALSE(d->OnTimer(TabPane<LayeredImage>::kSwitchTimer, 0, 1));
  EXPECT_FALSE(d->OnTimer(TabPane<LayeredImage>::kSwitchTimer, 0, 99));
  EXPECT_FALSE(d->OnTimer(5, 0, 0));
  EXPECT_TRUE(d->OnTimer(TabPane<LayeredImage>::kSwitchTimer, 0, 2));

  // Any other key goes to the dialog's own handling.
  Event other = TabKey('z');
  EXPECT_TRUE(d->OnKeyEvent(other));
  h.RunPasses(1);
  EXPECT_EQ(d->selected.size(), 3u);
}

TEST(TabPane, SeventeenthTabGrowsTheRecordsByABlock) {
  PaneHarness h;
  TabProbe d;
  const Rect b{0, 0, 10, 10};
  for (int i = 0; i < 16; ++i) d.AddLayeredTab(&b, nullptr, nullptr, nullptr, nullptr, nullptr, i);
  EXPECT_EQ(d.RecordCapacity(), 16);
  EXPECT_EQ(d.AddLayeredTab(&b, nullptr, nullptr, nullptr, nullptr, nullptr, 16), 16);
  EXPECT_EQ(d.RecordCapacity(), 32);
  EXPECT_EQ(d.TabCount(), 17);
  EXPECT_EQ(d.GetTab(17), nullptr);
  EXPECT_EQ(d.GetControlCount(), 17);
  EXPECT_EQ(d.GetBackgroundName(), "noback.epf");
}

TEST(TabPane, LayerShowsTheCurrentTabsPictureOverItsParent) {
  PaneHarness h;
  auto* parent = new RecordingPane("parent");
  h.Add(parent, Rect{0, 0, 300, 300});
  parent->RegisterInput(nullptr, h.Root());
  auto* d = new TabProbe;
  PixMap picture;
  ImageLib::GetGuiImage("butt001.epf", 0, &picture);
  ASSERT_NE(picture.pBaseAddr, nullptr);
  const Rect b0{0, 0, 20, 40}, b1{0, 40, 20, 80}, layerFrame{50, 60, 70, 120};
  d->AddLayeredTab(&b0, nullptr, nullptr, nullptr, &layerFrame, &picture, 'p');
  d->AddLayeredTab(&b1, nullptr, nullptr, nullptr, nullptr, nullptr, 'q');
  h.Add(d, Rect{320, 0, 420, 200});

  // Off until a parent is named.
  d->ShowLayer(0);
  EXPECT_EQ(d->LayerPane(), nullptr);
  d->SetLayerShown(parent);
  EXPECT_EQ(d->IsLayerShown(), parent);
  d->OnTimer(TabPane<LayeredImage>::kSwitchTimer, 0, 0);
  LayeredTabImagePane* layer = d->LayerPane();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->GetParent(), parent);
  Rect f;
  layer->GetFrame(&f);
  EXPECT_EQ(f, layerFrame);
  EXPECT_TRUE(layer->IsRegisteredForInput());
  EXPECT_TRUE(layer->IsInputTransparent());

  // The layer passes the tab keys on to the dialog, deferred.
  Event q = TabKey('q');
  EXPECT_TRUE(layer->OnKeyEvent(q));
  Event x = TabKey('x');
  EXPECT_FALSE(layer->OnKeyEvent(x));
  h.RunPasses(1);
  EXPECT_EQ(d->selected, (std::vector<int32_t>{0, 1}));
  // Tab 1 has no picture: the layer leaves the screen.
  EXPECT_FALSE(layer->IsInTree());
  EXPECT_FALSE(layer->IsRegisteredForInput());

  d->OnTimer(TabPane<LayeredImage>::kSwitchTimer, 0, 0);
  EXPECT_TRUE(layer->IsInTree());
  d->HideLayer();
  EXPECT_FALSE(layer->IsInTree());
  EXPECT_EQ(d->IsLayerShown(), nullptr);
  // The dialog's end throws the layer away (ASan watches).
  h.Bin()->ThrowPane(d);
  h.RunPasses(2);
}

}  // namespace
