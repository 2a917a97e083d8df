// The weather pane: the prefill and keeping of snow, falling and removed
// flakes, the rain's scroll by tick and by repaint with its wrapped copy,
// and a pane of no height.
#include "world/WeatherPane.h"

#include <gtest/gtest.h>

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

PaneHarness::Options WeatherHarnessOptions() {
  PaneHarness::Options o;
  qvfmt::EpfFrame flake = qvfmt::DiscFrame(3, 3, 5);
  for (int kind = 0; kind < 4; ++kind) {
    char name[16];
    std::snprintf(name, sizeof name, "snowa%02d.epf", kind);
    o.mainEntries.push_back({name, qvfmt::BuildEpf({flake, flake}, 3, 3)});
  }
  // Rain: 4 wide, 16 tall, one index per row.
  qvfmt::EpfFrame rain;
  rain.bottom = 16;
  rain.right = 4;
  for (int row = 0; row < 16; ++row)
    for (int col = 0; col < 4; ++col) rain.pixels.push_back(static_cast<uint8_t>(10 + row * 9));
  o.mainEntries.push_back({"Rain01.epf", qvfmt::BuildEpf({rain}, 4, 16)});
  return o;
}

uint16_t WeatherPixel(Canvas& c, int32_t v, int32_t h) {
  int32_t pitch = 0;
  const auto* base = reinterpret_cast<const uint8_t*>(c.GetPixels(&pitch));
  const uint16_t value = reinterpret_cast<const uint16_t*>(base + static_cast<size_t>(v) * pitch)[h];
  c.Unlock();
  return value;
}

struct WeatherStage {
  explicit WeatherStage(Rect frame = WeatherPane::kMapArea) : h(WeatherHarnessOptions()) {
    SnowSchedule::Shared().Reset();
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
TEST(WeatherPaneRain, EveryPixelIsThePictureOrCleared) {
  for (int32_t height : {10, 20, 40}) {
    SCOPED_TRACE(height);
    WeatherStage s(Rect{2, 2, 2 + height, 618});
    s.pane->SetWeather(WeatherKind::Rain);
    ASSERT_NE(s.pane->Overlay(), nullptr);
    s.pane->BeginDraw();
    s.pane->SetForeColorIndex(200);
    s.pane->FillRect(nullptr);
    s.pane->EndDraw();
    s.Paint();
    Canvas& rain = *s.pane->Overlay();
    const int32_t shift = s.pane->RainOffset(), imageHeight = rain.Height(), width = s.pane->Width();
    std::vector<int32_t> pictureRow(static_cast<size_t>(height), -1);
    const int32_t upper = std::min(height - shift, imageHeight);
    for (int32_t r = 0; r < upper; ++r) pictureRow[static_cast<size_t>(shift + r)] = r;
    for (int32_t r = upper; r < imageHeight && r - upper < height; ++r) pictureRow[static_cast<size_t>(r - upper)] = r;
    for (int32_t v = 0; v < height; ++v)
      for (int32_t h = 0; h < width; ++h) {
        const int32_t from = pictureRow[static_cast<size_t>(v)];
        const uint16_t want = from >= 0 && h < rain.Width() ? WeatherPixel(rain, from, h) : uint16_t{0};
        ASSERT_EQ(WeatherPixel(*s.pane, v, h), want) << v << "," << h;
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
