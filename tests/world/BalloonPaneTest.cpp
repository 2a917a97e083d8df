// The speech balloon: the colour prefix, cutting long texts, English rows,
// sizes, the drawn rows, placing over or under the speaker, the end after
// three seconds and a balloon without a map view.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/Language.h"
#include "panes/BlackHole.h"
#include "panes/ScreenPane.h"
#include "support/FakeMapView.h"
#include "support/PaneHarness.h"
#include "world/BalloonPane.h"
#include "world/HumanPane.h"
#include "world/ObjectList.h"

namespace {

class BalloonPaneFixture : public testing::Test {
 protected:
  ~BalloonPaneFixture() override {
    // Balloons that threw themselves away are dead already and skipped.
    for (BalloonPane* b : made) harness.Bin()->ThrowPane(b);
    harness.Bin()->Purge();
  }
  BalloonPane* Make(const std::string& text, LivingObjectPane* speaker = nullptr, uint8_t type = 0) {
    return Keep(new BalloonPane(type, speaker, text.data(), static_cast<int32_t>(text.size())));
  }
  BalloonPane* Keep(BalloonPane* b) {
    made.push_back(b);
    return b;
  }
  PaneHarness harness;
  std::vector<BalloonPane*> made;
};

TEST_F(BalloonPaneFixture, ColourPrefixAndLongTexts) {
  BalloonPane* coloured = Make("3:Bob: hello there");
  EXPECT_STREQ(coloured->Text(), "Bob: hello there");
  EXPECT_EQ(coloured->NameColour(), 36u);
  EXPECT_EQ(coloured->NameLength(), 3u);
  BalloonPane* plain = Make("3:Bob: hello", nullptr, BalloonPane::kPlainText);
  EXPECT_STREQ(plain->Text(), "3:Bob: hello");
  EXPECT_EQ(plain->NameLength(), 0u);

  BalloonPane* longText = Make(std::string(80, 'a'));
  EXPECT_EQ(longText->TextLength(), 69);
  EXPECT_EQ(std::string(longText->Text()), std::string(66, 'a') + "...");
  // A double-byte character across byte 66 stays whole.
  BalloonPane* pair = Make(std::string(65, 'a') + "\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1");
  EXPECT_EQ(std::string(pair->Text()), std::string(65, 'a') + "\xB0\xA1..");

  // Only the given bytes are read: no terminator needed.
  const char raw[4] = {'h', 'i', '!', '?'};
  BalloonPane* cut = Keep(new BalloonPane(0, nullptr, raw, 3));
  EXPECT_STREQ(cut->Text(), "hi!");
}

TEST_F(BalloonPaneFixture, EnglishRowsAndSizes) {
  // 26 bytes, a space at the 15th, the 19th inside a word.
  const std::string text = "abcdefghijklmn opqrstuvwxy";
  char out[128];
  const int32_t n = BalloonPane::WrapEnglishRows(text.data(), static_cast<int32_t>(text.size()), out, sizeof out);
  ASSERT_EQ(n, 36);
  EXPECT_EQ(std::string(out, 36), "abcdefghijklmn    opqrstuvwxy       ");
  const char noSpace[] = "abcdefghijklmnopqrstuvwxyz";
  EXPECT_EQ(BalloonPane::WrapEnglishRows(noSpace, 26, out, sizeof out), 36);
  EXPECT_EQ(std::string(out, 18), "abcdefghijklmnopqr");

  Language::SetLanguage(1);
  BalloonPane* english = Make(text);
  Language::SetLanguage(0);
  EXPECT_EQ(english->TextLength(), 36);

  struct Case {
    int32_t length, width, height;
  };
  const Case cases[] = {{10, 112, 12}, {69, 112, 48}, {200, 186, 80}};
  for (const Case& c : cases) {
    int32_t w = 0, h = 0;
    BalloonPane::BoxSize(c.length, &w, &h);
    EXPECT_EQ(w, c.width) << c.length;
    EXPECT_EQ(h, c.height) << c.length;
  }
  BalloonPane* ten = Make("0123456789");
  EXPECT_EQ(ten->Width(), 128);
  EXPECT_EQ(ten->Height(), 28);
  BalloonPane* full = Make(std::string(69, 'x'));
  EXPECT_EQ(full->Height(), 64);
}

// A drawn balloon fills each row to its 18 columns: a double-byte
// character that would overhang starts the next row whole, and a space
// that would start a row is left out.
TEST_F(BalloonPaneFixture, DrawnRowsNeverSplitACharacter) {
  struct Case {
    std::string text;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"현자: 서두르지 말게. 길은 걷는 자에게 열리는 법이지.",
       {"현자: 서두르지 말", "게. 길은 걷는 자에", "게 열리는 법이지."}},
      {"abcdefghijklmnopqr stuvwxyzabcdefghi jk", {"abcdefghijklmnopqr", "stuvwxyzabcdefghi ", "jk"}},
      {"a가나다라마바사아자차", {"a가나다라마바사아", "자차"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> rows;
    const auto ranges = BalloonPane::DrawnRows(c.text.data(), static_cast<int32_t>(c.text.size()), 18);
    for (const auto& [start, end] : ranges) rows.push_back(c.text.substr(start, end - start));
    EXPECT_EQ(rows, c.rows) << c.text;
  }
}

TEST_F(BalloonPaneFixture, PlacedOverOrUnderTheSpeaker) {
  FakeMapView view;
  ObjectList list{40, 40};
  view.list = &list;
  auto* speaker = new HumanPane(0x10000001, 5, 5, 1, nullptr);
  ASSERT_TRUE(list.Add(speaker));
  speaker->SetFrame(Rect{200, 100, 284, 210});
  BalloonPane* b = Make("0123456789", speaker);
  b->Place();
  // Above a composite human, moved 16 down.
  EXPECT_EQ(b->GetPositionInParent(), (Point{200 - 28 + 16, 155 - 64}));
  EXPECT_EQ(b->IsBelow(), 0);
  // At the top of the map view: under the figure, tail on top.
  speaker->SetFrame(Rect{10, 100, 94, 210});
  b->Place();
  EXPECT_EQ(b->GetPositionInParent(), (Point{94, 155 - 64}));
  EXPECT_EQ(b->IsBelow(), BalloonPane::kBelow);

  // The balloon follows its speaker.
  speaker->SetBalloon(b);
  speaker->SetFrame(Rect{300, 100, 384, 210});
  speaker->MoveAttachments(1);
  EXPECT_EQ(b->GetPositionInParent(), (Point{300 - 28 + 16, 155 - 64}));
  // Timer 1 hands the balloon to the map view and the speaker forgets it.
  harness.RunPasses(1, 3000);
  ASSERT_EQ(view.timers.size(), 1u);
  EXPECT_EQ(view.timers[0].id, 1u);
  EXPECT_EQ(view.timers[0].b, reinterpret_cast<uintptr_t>(static_cast<LObject*>(static_cast<InputHandler*>(b))));
  EXPECT_EQ(speaker->GetBalloon(), nullptr);
  list.Remove(speaker);
  harness.Bin()->ThrowPane(speaker);
}

TEST_F(BalloonPaneFixture, DrawsBodyBorderAndTail) {
  BalloonPane* b = Make("0123456789");
  harness.Add(b, Rect{0, 0, 28, 128});
  harness.RunFrame();
  const uint16_t body = PaneHarness::PanePixel(b, 14, 64);
  const uint16_t border = PaneHarness::PanePixel(b, 14, 1);
  EXPECT_NE(body, 0);
  EXPECT_NE(border, 0);
  EXPECT_NE(body, border);
  // Above its speaker: the tail hangs from the bottom edge's middle.
  EXPECT_EQ(PaneHarness::PanePixel(b, 28 - 3, 64), body);
  EXPECT_EQ(PaneHarness::PanePixel(b, 28 - 3, 20), 0);
}

TEST_F(BalloonPaneFixture, WithoutASpeakerOrAMapViewItIsThrownAway) {
  BalloonPane* alone = Make("hello");
  LiveRef<LObject> ref(static_cast<InputHandler*>(alone));
  alone->Place();
  EXPECT_EQ(ref.Get(), nullptr);

  BalloonPane* b = Make("hello");
  LiveRef<LObject> timed(static_cast<InputHandler*>(b));
  harness.RunPasses(1, 2999);
  EXPECT_NE(timed.Get(), nullptr);
  harness.RunPasses(1, 1);
  EXPECT_EQ(timed.Get(), nullptr);
}

TEST_F(BalloonPaneFixture, DrawnOverAndOverItStillLastsItsThreeSeconds) {
  BalloonPane* b = Make("hello");
  LiveRef<LObject> ref(static_cast<InputHandler*>(b));
  harness.Add(b, Rect{0, 0, 28, 128});
  // A frame every 50 ms, each drawing the balloon again.
  const int frames = static_cast<int>(BalloonPane::kLifetime / ScreenPane::kFrameInterval);
  for (int frame = 1; frame < frames; ++frame) {
    b->Invalidate(nullptr);
    harness.RunFrame();
    ASSERT_NE(ref.Get(), nullptr) << "a drawn balloon ended after " << frame * ScreenPane::kFrameInterval << " ms";
  }
  harness.RunFrame();
  EXPECT_EQ(ref.Get(), nullptr);
}

}  // namespace
