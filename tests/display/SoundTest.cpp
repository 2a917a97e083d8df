/*
 * Tests sound effects, volume scaling, driver opening and shutdown against the headless audio
 * layer by reading back its text log of requests. The SoundEffects fixture mounts an archive where
 * effects 12 and 13 are valid tones, 14 has an mp3 entry that fails beside a good wav, and 15 is a
 * truncated wav. Each test calls StartSound, plays numbers through the static SoundManager calls,
 * then checks log lines, the effect player's voice list and sample handles. Handles are recovered
 * by allocation order, so no expectation depends on their values.
 */
#include <gmock/gmock.h>

#include "SoundFixture.h"
#include "platform/Headless.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class SoundEffects : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    // Entries are named by effect number plus extension; 14 carries both extensions to show that
    // the mp3 is looked up first.
    MountArchive({{"12.wav", Tone()},
                  {"13.wav", Tone()},
                  {"14.mp3", std::vector<uint8_t>(600, 0)},  // no MP3 frame: refused
                  {"14.wav", Tone()},                         // not tried: the mp3 entry exists
                  {"15.wav", {'R', 'I', 'F', 'F', 1, 0}}});   // truncated
  }
  // Walks the effect player's singly linked voice list, so refused and idle nodes are counted as
  // well.
  static int VoiceCount() {
    int n = 0;
    for (auto* v = SndEffectPlayer::GetInstance()->Voices(); v; v = v->next.get()) ++n;
    return n;
  }
  // The sample handle the log gave to the n-th allocation.
  static std::string Allocated(size_t n) { return Logged("allocate_sample").at(n).substr(16); }
};

TEST_F(SoundEffects, ReplayingANumberRestartsItsOwnVoice) {
  StartSound();
  // Level 10 is stored as 200, the value every sample_volume line below carries.
  SoundManager::SetSoundVolume(10);
  // Clears the volume request so the log holds only what the plays caused.
  plat::audio::ClearHeadlessLog();
  SoundManager::PlaySound(12);
  SoundManager::PlaySound(12);
  SoundManager::PlaySound(13);
  // Replaying 12 reuses voice a instead of allocating, so three plays make only two allocations.
  ASSERT_EQ(Logged("allocate_sample").size(), 2u);
  const std::string a = Allocated(0), b = Allocated(1);
  EXPECT_THAT(Logged("sample_file"), ElementsAre("sample_file " + a + " 12.wav", "sample_file " + b + " 13.wav"));
  EXPECT_THAT(Logged("sample_volume"),
              ElementsAre("sample_volume " + a + " 200", "sample_volume " + a + " 200", "sample_volume " + b + " 200"));
  EXPECT_THAT(Logged("start_sample"), ElementsAre("start_sample " + a, "start_sample " + a, "start_sample " + b));
  EXPECT_EQ(VoiceCount(), 2);
  EXPECT_TRUE(plat::audio::IsSamplePlaying(std::stoul(a)));
  EXPECT_TRUE(plat::audio::IsSamplePlaying(std::stoul(b)));
}

TEST_F(SoundEffects, Mp3FirstThenWavAndRefusedVoicesAreReused) {
  StartSound();
  SoundManager::PlaySound(14);  // the mp3 entry is taken and refused; the wav is not tried
  EXPECT_THAT(Logged("sample_file"), ElementsAre("sample_file " + Allocated(0) + " 14.mp3 refused"));
  EXPECT_THAT(Logged("release_sample"), ElementsAre("release_sample " + Allocated(0)));
  EXPECT_THAT(Logged("start_sample"), IsEmpty());
  ASSERT_EQ(VoiceCount(), 1);
  // The refused voice stays in the list with inUse 0, ready for the next play.
  EXPECT_EQ(SndEffectPlayer::GetInstance()->Voices()->inUse, 0u);

  SoundManager::PlaySound(15);  // a malformed wav: refused the same way
  EXPECT_EQ(Logged("sample_file").back(), "sample_file " + Allocated(1) + " 15.wav refused");
  SoundManager::PlaySound(99);  // neither file: no voice, no sample
  // Effect 99 has no entry, so nothing is allocated; the count stays at the two made for 14 and
  // 15.
  EXPECT_EQ(Logged("allocate_sample").size(), 2u);

  SoundManager::PlaySound(12);  // takes the refused node
  // Effect 15 also reused the node 14 left free, so the list still holds one voice.
  EXPECT_EQ(VoiceCount(), 1);
  EXPECT_EQ(SndEffectPlayer::GetInstance()->Voices()->number, 12);
  EXPECT_EQ(Logged("start_sample").back(), "start_sample " + Allocated(2));
}

TEST_F(SoundEffects, VolumeLevelsAreStoredTimesTwentyAndApplyAtOnce) {
  StartSound();
  SoundManager::PlaySound(12);
  struct Case {
    uint8_t level;
    uint8_t stored;
    uint8_t readBack;
  };
  // Levels above 10 are capped to 10 (stored 200), and 3 is stored as 3 * 20 = 60.
  for (const Case& c : {Case{10, 200, 10}, Case{0, 0, 0}, Case{3, 60, 3}, Case{13, 200, 10}, Case{255, 200, 10}}) {
    plat::audio::ClearHeadlessLog();
    SoundManager::SetSoundVolume(c.level);
    EXPECT_EQ(SndEffectPlayer::GetInstance()->GetVolume(), c.stored) << int(c.level);
    EXPECT_EQ(SoundManager::GetSoundVolume(), c.readBack) << int(c.level);
    // The voice playing 12 gets exactly one volume request per change, carrying the stored value.
    EXPECT_THAT(Logged("sample_volume"), ElementsAre(::testing::EndsWith(std::string(" ").append(std::to_string(c.stored)))));
  }
  SoundManager::SetSoundVolume(8);
  // 8 halved gives 4, and doubled twice gives 16, which reads back capped at 10.
  SoundManager::HalveSoundVolume();
  EXPECT_EQ(SoundManager::GetSoundVolume(), 4);
  SoundManager::DoubleSoundVolume();
  SoundManager::DoubleSoundVolume();
  EXPECT_EQ(SoundManager::GetSoundVolume(), 10);  // 16 counts as 10

  SoundManager::SetMusicVolume(7);
  // Music uses the same times-twenty scale: 7 becomes 140.
  EXPECT_EQ(BGMPlayer::GetInstance()->GetVolume(), 140);
  EXPECT_EQ(SoundManager::GetMusicVolume(), 7);
}

TEST_F(SoundEffects, DriverOpensExactFormatThenAnyFormat) {
  // The exact-format open fails and the any-format open succeeds.
  plat::audio::SetHeadlessOptions({.startup = true, .exactFormat = false, .anyFormat = true});
  SoundDriver driver;
  EXPECT_THAT(Logged("open_driver"), ElementsAre("open_driver 22050 16 2 1", "open_driver 22050 16 2 0"));
  EXPECT_NE(driver.GetDriver(), 0u);
}

TEST_F(SoundEffects, WithoutADriverEverythingIsSilentButVolumesAreKept) {
  // Both open attempts fail, so the manager runs without a driver.
  plat::audio::SetHeadlessOptions({.startup = true, .exactFormat = false, .anyFormat = false});
  StartSound();
  SoundManager::PlaySound(12);
  SoundManager::SetSoundVolume(5);
  manager->DisableSound();
  SoundManager::PlayMusic(".\\music\\1.mp3");
  // Nothing reaches the audio layer, yet the volume level was still recorded.
  EXPECT_THAT(plat::audio::HeadlessLog(), IsEmpty());
  EXPECT_EQ(SoundManager::GetSoundVolume(), 5);
  EXPECT_STREQ(BGMPlayer::GetInstance()->FileName(), "");  // the name is not even kept
  // PlayMusic without a driver returns 1, the same as with no manager.
  EXPECT_EQ(SoundManager::PlayMusic("x"), 1);
}

TEST_F(SoundEffects, DisableStopsPlayingEffectsButDoesNotGatePlay) {
  StartSound();
  SoundManager::PlaySound(12);
  SoundManager::PlaySound(13);
  manager->DisableSound();
  EXPECT_EQ(manager->IsSoundEnabled(), 0);
  // Disabling ends both started samples.
  EXPECT_EQ(Logged("end_sample").size(), 2u);
  SoundManager::PlaySound(12);
  // Play is not blocked after DisableSound; a new start is logged.
  EXPECT_EQ(Logged("start_sample").size(), 3u);
}

TEST_F(SoundEffects, StaticOperationsWithoutAManagerDoNothing) {
  SoundManager::PlaySound(12);
  SoundManager::SetSoundVolume(4);
  SoundManager::StopMusic();
  // With no manager, SetSoundVolume is dropped and both getters read 0.
  EXPECT_EQ(SoundManager::GetSoundVolume(), 0);
  EXPECT_EQ(SoundManager::GetMusicVolume(), 0);
  EXPECT_EQ(SoundManager::PlayMusic(".\\music\\1.mp3"), 1);
  EXPECT_THAT(plat::audio::HeadlessLog(), IsEmpty());
}

TEST_F(SoundEffects, ShutdownReleasesVoicesAndClosesTheDriver) {
  StartSound();
  SoundManager::PlaySound(12);
  const std::string a = Allocated(0);
  // Destroying the manager releases each voice's sample, closes the driver once and clears both
  // player singletons.
  manager.reset();
  EXPECT_THAT(Logged("release_sample"), ElementsAre("release_sample " + a));
  EXPECT_EQ(Logged("close_driver").size(), 1u);
  EXPECT_EQ(SndEffectPlayer::GetInstance(), nullptr);
  EXPECT_EQ(BGMPlayer::GetInstance(), nullptr);
}

// The mixer plays what was started, at the voice's volume, and stops at the
// end of the data.
TEST_F(SoundEffects, MixerPlaysStartedSamplesAtTheirVolume) {
  StartSound();
  // Two int16 values per frame for 4410 stereo frames.
  std::vector<int16_t> out(2 * 4410);
  auto peak = [&] {
    int p = 0;
    for (int16_t s : out) p = std::max(p, std::abs(int(s)));
    return p;
  };
  SoundManager::SetSoundVolume(10);
  SoundManager::PlaySound(12);
  plat::audio::Mix(out.data(), 4410);
  // At level 10 the tone's peak lands near 8000.
  EXPECT_NEAR(peak(), 8000, 40);
  SoundManager::SetSoundVolume(0);
  plat::audio::Mix(out.data(), 4410);
  // Level 0 mixes silence while the started sample keeps playing.
  EXPECT_EQ(peak(), 0);
  SoundManager::SetSoundVolume(10);
  plat::audio::Mix(out.data(), 4410);  // 100 ms of tone: 300 ms in, it is over
  EXPECT_EQ(peak(), 0);
  EXPECT_FALSE(plat::audio::IsSamplePlaying(std::stoul(Allocated(0))));
}

}  // namespace
