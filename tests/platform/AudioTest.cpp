#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/Audio.h"
#include "platform/AudioDecode.h"
#include "platform/Clock.h"
#include "platform/Headless.h"
#include "support/formats/SoundSampleWriter.h"
#include "support/formats/WavWriter.h"

using namespace plat::audio;

namespace {

std::unique_ptr<PcmDecoder> Wav(const std::vector<uint8_t>& bytes, std::string* error = nullptr) {
  return OpenWav(std::make_unique<MemorySource>(bytes.data(), bytes.size()), error);
}

void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.at(at + i) = static_cast<uint8_t>(v >> (8 * i));
}

// Byte offsets in a file from BuildWav: RIFF size 4, fmt size 16, format 20,
// channels 22, rate 24, bits 34, "data" 36, data size 40, samples from 44.
TEST(WavReader, RefusesMalformedFiles) {
  const auto good = qvfmt::BuildWav(22050, 1, 16, {1, 2, 3, 4});
  ASSERT_NE(Wav(good), nullptr);
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> spoil;
  };
  const Case cases[] = {
      {"empty", [](auto& b) { b.clear(); }},
      {"not RIFF", [](auto& b) { b[0] = 'X'; }},
      {"not WAVE", [](auto& b) { b[8] = 'X'; }},
      {"float samples", [](auto& b) { b[20] = 3; }},
      {"no channels", [](auto& b) { b[22] = 0; }},
      {"three channels", [](auto& b) { b[22] = 3; }},
      {"24-bit", [](auto& b) { b[34] = 24; }},
      {"rate 0", [](auto& b) { PutU32(b, 24, 0); }},
      {"format chunk too short", [](auto& b) { PutU32(b, 16, 8); }},
      {"data past the end", [](auto& b) { PutU32(b, 40, 9); }},
      {"huge data size", [](auto& b) { PutU32(b, 40, 0xFFFFFFF0u); }},
      {"huge format size", [](auto& b) { PutU32(b, 16, 0xFFFFFFF0u); }},
      {"no data chunk", [](auto& b) { b.resize(36); }},
      {"cut in a chunk header", [](auto& b) { b.resize(40); }},
  };
  for (const Case& c : cases) {
    auto bytes = good;
    c.spoil(bytes);
    std::string error;
    EXPECT_EQ(Wav(bytes, &error), nullptr) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(WavReader, DecodesEightAndSixteenBitMonoAndStereoToMixFormat) {
  std::vector<int16_t> frames;
  // 16-bit stereo at the mixing rate passes unchanged.
  ASSERT_TRUE(DecodeWhole(Wav(qvfmt::BuildWav(22050, 2, 16, {100, -100, 200, -200, 300, -300})), frames, nullptr));
  EXPECT_THAT(frames, ::testing::ElementsAre(100, -100, 200, -200, 300, -300));
  // Mono is doubled; 8-bit is centred on 128.
  ASSERT_TRUE(DecodeWhole(Wav(qvfmt::BuildWav(22050, 1, 8, {0x4000, -0x4000})), frames, nullptr));
  EXPECT_THAT(frames, ::testing::ElementsAre(0x4000, 0x4000, -0x4000, -0x4000));
  // 44,100 Hz comes out at half the frame count.
  ASSERT_TRUE(DecodeWhole(Wav(qvfmt::BuildWav(44100, 1, 16, qvfmt::ToneSamples(44100, 1, 100, 300))), frames,
                          nullptr));
  EXPECT_NEAR(static_cast<double>(frames.size() / 2), 2205.0, 2.0);
  // An empty data chunk is no sound.
  EXPECT_FALSE(DecodeWhole(Wav(qvfmt::BuildWav(22050, 1, 16, {})), frames, nullptr));
}

// The sample data set's sounds are files the layer accepts.
TEST(WavReader, SampleDataSoundsDecode) {
  std::vector<int16_t> frames;
  for (const auto& e : qvfmt::SampleSoundEffects()) EXPECT_TRUE(DecodeWhole(Wav(e.data), frames, nullptr)) << e.name;
  ASSERT_TRUE(DecodeWhole(Wav(qvfmt::SampleMusic()), frames, nullptr));
  EXPECT_GT(frames.size() / 2, static_cast<size_t>(kMixRate) * 7);
  const std::vector<int16_t> field = frames;
  // The village's tune is a tune of its own.
  ASSERT_TRUE(DecodeWhole(Wav(qvfmt::SampleVillageMusic()), frames, nullptr));
  EXPECT_GT(frames.size() / 2, static_cast<size_t>(kMixRate) * 9);
  EXPECT_NE(frames, field);
}

TEST(Mp3Reader, RefusesDataWithoutFrames) {
  for (size_t n : {0u, 3u, 4096u}) {
    std::vector<uint8_t> zeros(n, 0);
    std::string error;
    auto d = OpenMp3(std::make_unique<MemorySource>(zeros.data(), zeros.size()), &error);
    std::vector<int16_t> frames;
    EXPECT_FALSE(d && DecodeWhole(std::move(d), frames, nullptr)) << n;
  }
}

TEST(AudioLayer, UnknownHandlesAreIgnored) {
  SetStreamVolume(12345, 3);
  StartSample(0);
  EndSample(999);
  CloseStream(0);
  EXPECT_FALSE(SetNamedSampleFile(4242, "1.wav", nullptr, 0, 0));
  EXPECT_EQ(AllocateSampleHandle(0), 0u);
  EXPECT_EQ(OpenStream(0, "x.mp3", 0), 0u);
}

// The real back end with the SDL dummy driver: a sample is mixed by the
// device's own thread until it ends.
TEST(AudioLayer, SdlDummyDriverPlaysASample) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SelectAudioBackend(plat::Backend::Sdl);
  ASSERT_TRUE(Startup());
  const uint32_t driver = OpenDigitalDriver(22050, 16, 2, 1);
  ASSERT_NE(driver, 0u);
  const uint32_t s = AllocateSampleHandle(driver);
  const auto wav = qvfmt::BuildWav(22050, 1, 16, qvfmt::ToneSamples(22050, 1, 30, 440));
  ASSERT_TRUE(SetNamedSampleFile(s, "1.wav", wav.data(), wav.size(), 0));
  StartSample(s);
  plat::UseRealClock();
  for (int i = 0; i < 300 && IsSamplePlaying(s); ++i) plat::Sleep(10);
  plat::UseFakeClock(0);
  EXPECT_FALSE(IsSamplePlaying(s));
  ReleaseSampleHandle(s);
  CloseDigitalDriver(driver);
  Shutdown();
  FollowProcessBackend();
}

// A machine without a sound card: the sound library's own complaints are
// dropped and the program says once, in its own words, that it runs silent.
// On a machine with a device the probe succeeds and prints nothing at all.
TEST(AudioLayer, NoDeviceIsReportedInOneQuietLine) {
  const char* before = std::getenv("SDL_AUDIODRIVER");
  const std::string previous = before ? before : "";
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  ForgetNoDeviceReportForTests();  // the test runs again under --gtest_repeat
  SelectAudioBackend(plat::Backend::Headless);
  EXPECT_FALSE(ReportNoDevice());  // never on the headless back end
  SelectAudioBackend(plat::Backend::Sdl);
  testing::internal::CaptureStderr();
  uint32_t driver = Startup() ? OpenDigitalDriver(22050, 16, 2, 1) : 0;
  if (driver) CloseDigitalDriver(driver);
  Shutdown();
  bool printed = false, again = false;
  if (!driver) {
    printed = ReportNoDevice();
    again = ReportNoDevice();
  }
  const std::string err = testing::internal::GetCapturedStderr();
  if (driver) {
    EXPECT_EQ(err, "");
  } else {
    EXPECT_TRUE(printed);
    EXPECT_EQ(err, "no sound device; running silent\n");
  }
  EXPECT_FALSE(again);
  FollowProcessBackend();
  if (before)
    setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace

// A beep is recorded by the headless back end and mixed as a square wave of
// its length through the open driver; one asked for while another sounds
// follows it.
TEST(AudioLayer, BeepIsRecordedAndMixedAfterTheOneSounding) {
  SelectAudioBackend(plat::Backend::Headless);
  ClearHeadlessLog();
  plat::Beep(2000, 100);  // no driver: recorded, not mixed
  ASSERT_TRUE(Startup());
  const uint32_t driver = OpenDigitalDriver(22050, 16, 2, 1);
  ASSERT_NE(driver, 0u);
  plat::Beep(2000, 10);
  plat::Beep(1000, 10);
  EXPECT_EQ(std::count(HeadlessLog().begin(), HeadlessLog().end(), "beep 2000 100"), 1);
  EXPECT_EQ(std::count(HeadlessLog().begin(), HeadlessLog().end(), "beep 2000 10"), 1);
  EXPECT_EQ(std::count(HeadlessLog().begin(), HeadlessLog().end(), "beep 1000 10"), 1);
  // 10 ms are 220 frames; 2000 Hz has a period of 11 frames, 1000 Hz of 22.
  std::vector<int16_t> out(2 * 500);
  Mix(out.data(), 500);
  EXPECT_GT(out[0], 0);
  EXPECT_EQ(out[0], out[1]);
  EXPECT_LT(out[2 * 6], 0);     // second half of the first 2000 Hz period
  EXPECT_GT(out[2 * 225], 0);   // the 1000 Hz tone: frame 5 of its period
  EXPECT_LT(out[2 * 235], 0);   // frame 15
  EXPECT_EQ(out[2 * 440], 0);   // both have ended
  CloseDigitalDriver(driver);
  Shutdown();
  FollowProcessBackend();
}
