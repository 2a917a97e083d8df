// The weather pane: the prefill and keeping of snow, falling and removed
// flakes, the rain's scroll by tick and by repaint with its wrapped copy,
// and a pane of no height.
#include "world/WeatherPane.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/EventDispatcher.h"
#include "core/Random.h"
#include "display/DirectDrawCanvas.h"
#include "panes/BlackHole.h"
#include "panes/ScreenPane.h"
#include "support/formats/EpfWriter.h"
#include "support/MapViewFixture.h"
#include "support/formats/PacketWriter.h"
#include "support/PaneHarness.h"
#include "world/SnowParticlePane.h"

namespace {

// Counts up: the schedule gets spread starts and places without a script.
class WeatherCountingRandom : public RandomSource {
 public:
  WeatherCountingRandom() { previous_ = SetRandomSource(this); }
  ~WeatherCountingRandom() override { SetRandomSource(previous_); }
  int32_t Next() override { return next_++ * 7919 % 100003; }

 private:
  int32_t next_ = 0;
  RandomSource* previous_ = nullptr;
};

// Rain: 4 wide, 16 tall, one index per row.
qvfmt::EpfFrame WeatherFullRain() {
  qvfmt::EpfFrame rain;
  rain.bottom = 16;
  rain.right = 4;
  for (int row = 0; row < 16; ++row)
    for (int col = 0; col < 4; ++col) rain.pixels.push_back(static_cast<uint8_t>(10 + row * 9));
  return rain;
}

// Rain of more streak bands than the pane composes apart: every third row
// holds one streak pixel, wandering across the 40 columns.
qvfmt::EpfFrame WeatherSparseRain() {
  qvfmt::EpfFrame rain;
  rain.bottom = 64;
  rain.right = 40;
  for (int row = 0; row < 64; ++row)
    for (int col = 0; col < 40; ++col)
      rain.pixels.push_back(row % 3 == 0 && col == (row * 7) % 40 ? static_cast<uint8_t>(30 + row) : uint8_t{0});
  return rain;
}

PaneHarness::Options WeatherHarnessOptions(const qvfmt::EpfFrame& rain = WeatherFullRain()) {
  PaneHarness::Options o;
  qvfmt::EpfFrame flake = qvfmt::DiscFrame(3, 3, 5);
  for (int kind = 0; kind < 4; ++kind) {
    char name[16];
    std::snprintf(name, sizeof name, "snowa%02d.epf", kind);
    o.mainEntries.push_back({name, qvfmt::BuildEpf({flake, flake}, 3, 3)});
  }
  o.mainEntries.push_back({"Rain01.epf", qvfmt::BuildEpf({rain}, rain.right, rain.bottom)});
  return o;
}

uint16_t WeatherPixel(Canvas& c, int32_t v, int32_t h) {
  int32_t pitch = 0;
  const auto* base = reinterpret_cast<const uint8_t*>(c.GetPixels(&pitch));
  const uint16_t value = reinterpret_cast<const uint16_t*>(base + static_cast<size_t>(v) * pitch)[h];
  c.Unlock();
  return value;
}

// The pane's pixels, row after row, as a rain painting leaves them: the
// picture where its copies fall (the wrapped rest last), cleared elsewhere.
std::vector<uint16_t> WeatherRainWanted(WeatherPane& pane) {
  Canvas& rain = *pane.Overlay();
  const int32_t height = pane.Height(), width = pane.Width();
  const int32_t shift = pane.RainOffset(), imageHeight = rain.Height();
  std::vector<int32_t> pictureRow(static_cast<size_t>(height), -1);
  const int32_t upper = std::min(height - shift, imageHeight);
  for (int32_t r = 0; r < upper; ++r) pictureRow[static_cast<size_t>(shift + r)] = r;
  for (int32_t r = upper; r < imageHeight && r - upper < height; ++r) pictureRow[static_cast<size_t>(r - upper)] = r;
  std::vector<uint16_t> want(static_cast<size_t>(height * width), 0);
  for (int32_t v = 0; v < height; ++v)
    for (int32_t h = 0; h < width && h < rain.Width(); ++h)
      if (const int32_t from = pictureRow[static_cast<size_t>(v)]; from >= 0)
        want[static_cast<size_t>(v * width + h)] = WeatherPixel(rain, from, h);
  return want;
}

struct WeatherStage {
  explicit WeatherStage(Rect frame = WeatherPane::kMapArea, const qvfmt::EpfFrame& rain = WeatherFullRain(),
                        RecordingPane* under = nullptr)
      : h(WeatherHarnessOptions(rain)) {
    SnowSchedule::Shared().Reset();
    if (under) h.Add(under, frame);
    pane = new WeatherPane;
    pane->Attach(frame, nullptr, h.Root());
  }
  ~WeatherStage() {
    BlackHole::DestroyPaneNow(pane);
    SnowSchedule::Shared().Reset();
  }
  void Paint() {
    pane->BeginDraw();
    pane->Draw();
    pane->EndDraw();
  }
  WeatherCountingRandom random;
  PaneHarness h;
  WeatherPane* pane = nullptr;
};

}  // namespace

TEST(WeatherPaneSnow, ClearToSnowPrefillsSnowToSnowKeepsAndClearRemoves) {
  WeatherStage s;
  EXPECT_EQ(WeatherPane::GetInstance(), s.pane);
  EXPECT_EQ(s.pane->GetCopyMode(), WeatherPane::kIdleCopyMode);
  s.pane->SetWeather(WeatherKind::Snow);
  const std::vector<SnowParticlePane*> first = s.pane->Flakes();
  // One pane height (308) of steps: a whole schedule and part of the next.
  EXPECT_GT(first.size(), static_cast<size_t>(SnowSchedule::kEntryCount));
  EXPECT_EQ(SnowSchedule::Shared().Countdown(), 2 * SnowSchedule::kSteps - 308);
  for (SnowParticlePane* flake : first) {
    EXPECT_EQ(flake->GetParent(), s.pane);
    EXPECT_EQ(flake->Width(), 3);
  }
  s.pane->SetWeather(WeatherKind::Snow);
  EXPECT_EQ(s.pane->Flakes(), first);  // kept, not prefilled again
  s.pane->SetWeather(WeatherKind::Clear);
  EXPECT_TRUE(s.pane->Flakes().empty());
  EXPECT_EQ(s.pane->GetCopyMode(), WeatherPane::kIdleCopyMode);
}

TEST(WeatherPaneSnow, FlakesFallTwoPixelsATickAndLeaveAtTheBottom) {
  WeatherStage s(Rect{2, 2, 22, 618});  // 20 rows
  s.pane->SetWeather(WeatherKind::Snow);
  ASSERT_FALSE(s.pane->Flakes().empty());
  SnowParticlePane* flake = s.pane->Flakes().front();
  // New flakes may be made at a fallen one's address: watched by serial.
  const LiveRef<SnowParticlePane> watched(flake);
  Rect before;
  flake->GetFrame(&before);
  s.h.RunPasses(1, WeatherPane::kTickInterval);
  ASSERT_EQ(watched.Get(), flake);
  Rect after;
  flake->GetFrame(&after);
  EXPECT_EQ(after.top, before.top + WeatherPane::kFlakeFallStep);
  EXPECT_EQ(after.left, before.left);
  // Every flake is gone within the pane's height of ticks; new ones come.
  s.h.RunPasses(20, WeatherPane::kTickInterval);
  EXPECT_EQ(watched.Get(), nullptr);
  for (SnowParticlePane* f : s.pane->Flakes()) {
    Rect r;
    f->GetFrame(&r);
    EXPECT_LT(r.top, 20);
  }
}

TEST(WeatherPaneRain, TicksAddFiveRepaintsFiftyAndTheImageWraps) {
  WeatherStage s(Rect{2, 2, 22, 618});  // 20 rows
  s.pane->SetWeather(WeatherKind::Rain);
  EXPECT_EQ(s.pane->GetCopyMode(), WeatherPane::kRainLoadCopyMode);
  ASSERT_NE(s.pane->Overlay(), nullptr);
  EXPECT_EQ(s.pane->RainOffset(), 0);
  s.pane->OnTimer(WeatherPane::kRainTimer, WeatherPane::kTickInterval, 0);
  EXPECT_EQ(s.pane->RainOffset(), 5);
  s.pane->SetWeather(WeatherKind::Rain);  // rain again: the offset goes on
  EXPECT_EQ(s.pane->RainOffset(), 5);
  s.Paint();
  EXPECT_EQ(s.pane->GetCopyMode(), WeatherPane::kRainCopyMode);
  EXPECT_EQ(s.pane->RainOffset(), 15);  // (5 + 50) modulo 20
  Canvas& rain = *s.pane->Overlay();
  ASSERT_NE(WeatherPixel(rain, 0, 0), WeatherPixel(rain, 5, 0));
  // Rows 0..4 of the picture at 15..19, rows 5..15 at 0..10.
  EXPECT_EQ(WeatherPixel(*s.pane, 15, 1), WeatherPixel(rain, 0, 1));
  EXPECT_EQ(WeatherPixel(*s.pane, 19, 3), WeatherPixel(rain, 4, 3));
  EXPECT_EQ(WeatherPixel(*s.pane, 0, 0), WeatherPixel(rain, 5, 0));
  EXPECT_EQ(WeatherPixel(*s.pane, 10, 2), WeatherPixel(rain, 15, 2));
  s.pane->SetWeather(WeatherKind::Night);
  EXPECT_EQ(s.pane->GetCopyMode(), WeatherPane::kNightCopyMode);
  s.pane->SetWeather(WeatherKind::Clear);
  EXPECT_EQ(s.pane->GetCopyMode(), WeatherPane::kIdleCopyMode);
}

// Every pixel of the pane after a rain painting over anything: the picture
// where its copies fall (the wrapped rest last), cleared elsewhere; panes
// shorter than the picture, leaving rows between the copies, and below them.
// From a pane painted over before the rain starts, and over repaints and
// ticks that move the rain (rows of ink and rows without, wrapping): every
// pixel is the picture's or cleared.
TEST(WeatherPaneRain, EveryPixelIsThePictureOrCleared) {
  const qvfmt::EpfFrame pictures[] = {WeatherFullRain(), WeatherSparseRain()};
  for (const qvfmt::EpfFrame& picture : pictures)
    for (int32_t height : {10, 20, 40, 100}) {
      SCOPED_TRACE(testing::Message() << picture.bottom << " rows of picture, pane " << height);
      WeatherStage s(Rect{2, 2, 2 + height, 618}, picture);
      s.pane->SetWeather(WeatherKind::Rain);
      ASSERT_NE(s.pane->Overlay(), nullptr);
      s.pane->BeginDraw();
      s.pane->SetForeColorIndex(200);
      s.pane->FillRect(nullptr);
      s.pane->EndDraw();
      for (int repaint = 0; repaint < 6; ++repaint) {
        if (repaint % 2) s.pane->OnTimer(WeatherPane::kRainTimer, WeatherPane::kTickInterval, 0);
        s.Paint();
        const std::vector<uint16_t> want = WeatherRainWanted(*s.pane);
        for (int32_t v = 0; v < height; ++v)
          for (int32_t h = 0; h < s.pane->Width(); ++h)
            ASSERT_EQ(WeatherPixel(*s.pane, v, h), want[static_cast<size_t>(v * s.pane->Width() + h)])
                << "repaint " << repaint << " at " << v << "," << h;
      }
    }
}

// The root halves the streaks onto the pane beneath exactly as composing the
// whole pane would, through the bands the pane names: pictures of one band
// and of more bands than are composed apart, panes shorter and taller than
// the picture, over repaints that move the rain.
TEST(WeatherPaneRain, TheRootShowsTheStreaksAsTheWholePaneComposed) {
  constexpr uint16_t kUnder = 0x1234;
  const qvfmt::EpfFrame pictures[] = {WeatherFullRain(), WeatherSparseRain()};
  for (const qvfmt::EpfFrame& picture : pictures)
    for (int32_t height : {10, 20, 40, 100}) {
      SCOPED_TRACE(testing::Message() << picture.bottom << " rows of picture, pane " << height);
      const Rect frame{2, 2, 2 + height, 618};
      WeatherStage s(frame, picture, new RecordingPane("under", 0, kUnder));
      s.pane->SetWeather(WeatherKind::Rain);
      for (int repaint = 0; repaint < 3; ++repaint) {
        s.pane->Invalidate(nullptr);
        s.h.Root()->Refresh();
        const int32_t width = s.pane->Width();
        const int32_t n = s.pane->GetDrawRects(nullptr);
        ASSERT_GE(n, 1);
        ASSERT_LE(n, WeatherPane::kMaxRainRects);
        std::vector<Rect> rects(static_cast<size_t>(n));
        s.pane->GetDrawRects(rects.data());
        for (size_t i = 1; i < rects.size(); ++i) EXPECT_LE(rects[i - 1].bottom, rects[i].top);
        // The reference: the whole pane as painted, halved onto the colour.
        Canvas whole, shown;
        ASSERT_EQ(whole.Create(width, height), 0);
        ASSERT_EQ(shown.Create(width, height), 0);
        const std::vector<uint16_t> want = WeatherRainWanted(*s.pane);
        int32_t pitch = 0;
        auto* w = reinterpret_cast<uint8_t*>(whole.GetPixels(&pitch));
        for (int32_t v = 0; v < height; ++v)
          std::copy_n(want.data() + static_cast<size_t>(v * width), width,
                      reinterpret_cast<uint16_t*>(w + static_cast<ptrdiff_t>(v) * pitch));
        whole.Unlock();
        shown.BeginDraw();
        shown.SetForeColor(kUnder);
        shown.FillRect(nullptr);
        shown.CopyBits(&whole, nullptr, nullptr, WeatherPane::kRainCopyMode);
        shown.EndDraw();
        int32_t inked = 0;
        for (int32_t v = 0; v < height; ++v)
          for (int32_t h = 0; h < width; ++h) {
            inked += want[static_cast<size_t>(v * width + h)] != 0;
            ASSERT_EQ(s.h.BackPixel(frame.top + v, frame.left + h), WeatherPixel(shown, v, h)) << v << "," << h;
          }
        EXPECT_GT(inked, 0);
      }
    }
}

TEST(WeatherPaneRain, APaneOfNoHeightDrawsNoRainAndNoSnow) {
  WeatherStage s(Rect{2, 2, 2, 618});
  s.pane->SetWeather(WeatherKind::Snow);
  EXPECT_TRUE(s.pane->Flakes().empty());
  s.h.RunPasses(3, WeatherPane::kTickInterval);
  EXPECT_TRUE(s.pane->Flakes().empty());
  s.pane->SetWeather(WeatherKind::Rain);
  s.pane->OnTimer(WeatherPane::kRainTimer, WeatherPane::kTickInterval, 0);
  s.Paint();
  EXPECT_EQ(s.pane->RainOffset(), 5);
}

TEST(WeatherPaneMapEntry, TheMapFlagsOfEachEntrySetTheWeather) {
  SnowSchedule::Shared().Reset();
  WeatherCountingRandom random;
  MapViewFixture f;
  f.OpenMap();
  auto* pane = new WeatherPane;
  pane->Attach(WeatherPane::kMapArea, nullptr, f.Harness().Root());
  struct Case {
    uint8_t flags;
    WeatherKind kind;
  };
  const Case cases[] = {{0x01, WeatherKind::Snow}, {0x43, WeatherKind::Night}, {0x02, WeatherKind::Rain},
                        {0x04, WeatherKind::Clear}, {0x0F, WeatherKind::Clear}, {0x11, WeatherKind::Snow}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.flags));
    ASSERT_TRUE(f.Feed(PacketWriter(0x15)
                           .U16(MapViewFixture::kMapNumber)
                           .U8(MapViewFixture::kMapWidth)
                           .U8(MapViewFixture::kMapHeight)
                           .U8(c.flags)
                           .U8(4)
                           .U24(0)));
    EXPECT_EQ(pane->GetWeather(), c.kind);
    EXPECT_EQ(pane->Flakes().empty(), c.kind != WeatherKind::Snow);
  }
  BlackHole::DestroyPaneNow(pane);
  SnowSchedule::Shared().Reset();
}
