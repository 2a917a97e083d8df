// The NPC dialog base's own measures: the text area, the wrapped text's
// size by portrait, the default rectangle with the drag offset, and the
// dialog's screen dimmer, made once and gone with the dialog.
#include <gtest/gtest.h>

#include <string>

#include "support/MerchantMenuStage.h"

namespace {

TEST(MerchantDialogPane, TextAreaAndWrappedTextMeasure) {
  MerchantMenuStage s;
  auto* d = new MerchantDialogPane(0);
  int32_t w = 0, h = 0;
  MerchantDialogPane::GetTextAreaSize(&w, &h);
  EXPECT_EQ(w, 240);
  EXPECT_EQ(h, 52);
  struct Case {
    uint32_t npcId;  // not 0: the dialog has a portrait
    size_t length;
    int32_t width, height;
  };
  const Case cases[] = {
      {0, 0, 480, 12},  {0, 1, 480, 12},  {0, 40, 480, 12}, {0, 41, 480, 24},
      {0, 81, 480, 36}, {7, 32, 384, 12}, {7, 33, 384, 24}, {7, 65, 384, 36},
  };
  for (const Case& c : cases) {
    d->SetSpeaker(0, c.npcId);
    const std::string text(c.length, 'a');
    w = h = -1;
    d->MeasureText(text.c_str(), &w, &h);
    EXPECT_EQ(w, c.width) << c.npcId << " " << c.length;
    EXPECT_EQ(h, c.height) << c.npcId << " " << c.length;
  }
  d->Close();
}

TEST(MerchantDialogPane, DefaultRectMovesWithTheDragOffset) {
  MerchantMenuStage s;
  EXPECT_EQ(GetNpcDialogDefaultRect(), (Rect{20, 160, 420, 480}));
  *s.pref.GetValue(MerchantDialogPane::kOffsetXEntry) = 30;
  *s.pref.GetValue(MerchantDialogPane::kOffsetYEntry) = -10;
  EXPECT_EQ(GetNpcDialogDefaultRect(), (Rect{10, 190, 410, 510}));
}

TEST(MerchantDialogPane, TheDimmerIsMadeOnceWithShadeFiveAndGoesWithTheDialog) {
  MerchantMenuStage s;
  auto* d = new MerchantDialogPane(0);
  d->CreateDimmer();
  ScreenDimmer* dimmer = d->Dimmer();
  ASSERT_NE(dimmer, nullptr);
  EXPECT_EQ(dimmer->Shade(), 5);
  EXPECT_TRUE(dimmer->IsInTree());
  d->CreateDimmer();
  EXPECT_EQ(d->Dimmer(), dimmer) << "one dimmer while it lives";
  LiveRef<ScreenDimmer> ref(dimmer);
  d->Close();
  s.h.RunFrame();
  EXPECT_FALSE(ref) << "thrown away with the dialog";
}

}  // namespace
