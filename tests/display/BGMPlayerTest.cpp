/*
 * Drives the background-music player through SoundManager on the headless audio back end and
 * checks the calls it logs. The fixture writes three short RIFF tones as music/1.mus to
 * music/3.mus before sound starts. Requests name ".mp3" files, and the player's file callbacks
 * serve them from the matching ".mus". A change or a stop arms a fade timer on the shared
 * dispatcher, and RunFade ticks it until no timer is left. So each test makes a request, runs the
 * fade, then reads the logged pause, close, open, loop, start and stream_volume lines, or
 * CurrentVolume.
 */
#include <gmock/gmock.h>

#include "SoundFixture.h"
#include "platform/File.h"
#include "platform/Headless.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class Music : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    // The folder must exist before the files are written into it, and StartSound runs only after
    // all three 50 ms tones are on disk.
    ASSERT_TRUE(plat::MakeFolder(dir.File("music")));
    for (const char* name : {"1.mus", "2.mus", "3.mus"}) {
      auto wav = Tone(50);
      ASSERT_TRUE(plat::AtomicWriteFile(dir.File(std::string("music/") + name), wav.data(), wav.size()));
    }
    StartSound();
  }
  // The log names the driver by this handle in each open_stream line.
  static std::string Driver() { return std::to_string(SoundDriver::CurrentHandle()); }
  BGMPlayer& Player() { return *BGMPlayer::GetInstance(); }

  // Runs fade ticks until the player arms no more (at most limit).
  int RunFade(int limit = 200) {
    int ticks = 0;
    // Stops as soon as the dispatcher holds no timer. The limit keeps a fade that keeps rearming
    // from looping forever, and the returned count lets a test check how long a fade took.
    while (dispatcher->TimerCount() > 0 && ticks < limit) {
      Tick();
      ++ticks;
    }
    return ticks;
  }
  // The volumes given to a stream, in order.
  static std::vector<int> VolumesOf(uint32_t stream) {
    std::vector<int> out;
    // The trailing space keeps stream 1 from also matching the lines of stream 12 and so on.
    const std::string prefix = "stream_volume " + std::to_string(stream) + " ";
    for (const auto& s : Logged(prefix)) out.push_back(std::stoi(s.substr(prefix.size())));
    return out;
  }
};

TEST_F(Music, TheFileOpenedOnDiskEndsInMus) {
  uintptr_t h = 0;
  // The name asks for 3.mp3 with backslashes, yet the bytes read start with RIFF, the header of
  // the tone written as 3.mus.
  EXPECT_TRUE(BGMPlayer::FileOpen(".\\music\\3.mp3", &h));
  ASSERT_NE(h, 0u);
  char magic[4];
  EXPECT_EQ(BGMPlayer::FileRead(h, magic, 4), 4u);
  EXPECT_EQ(std::string(magic, 4), "RIFF");
  // Seek origins 2, 1 and 0 count from the end, the current position and the start. Each call
  // returns the new offset: the tone's size, four bytes before it, then 8.
  EXPECT_EQ(BGMPlayer::FileSeek(h, 0, 2), static_cast<int32_t>(Tone(50).size()));
  EXPECT_EQ(BGMPlayer::FileSeek(h, -4, 1), static_cast<int32_t>(Tone(50).size()) - 4);
  EXPECT_EQ(BGMPlayer::FileSeek(h, 8, 0), 8);
  BGMPlayer::FileClose(h);

  EXPECT_FALSE(BGMPlayer::FileOpen(".\\music\\4.mp3", &h));  // no 4.mus
  EXPECT_EQ(h, 0u);
  EXPECT_FALSE(BGMPlayer::FileOpen("a.mp", &h));  // shorter than 5
  EXPECT_FALSE(BGMPlayer::FileOpen("..\\music\\3.mp3", &h));  // outside the program's folder
  // Handle 0 reads nothing and seeks to 0.
  EXPECT_EQ(BGMPlayer::FileRead(0, nullptr, 4), 0u);
  EXPECT_EQ(BGMPlayer::FileSeek(0, 4, 0), 0);
}

TEST_F(Music, AChangeFadesOutSwitchesAndFadesIn) {
  SoundManager::SetMusicVolume(10);
  SoundManager::PlayMusic(".\\music\\1.mp3");
  RunFade();
  const uint32_t first = Player().StreamHandle();
  ASSERT_NE(first, 0u);
  // Music volume 10 shows as 200 here; later tests show 9 as 180 and 64 when no volume was set.
  EXPECT_EQ(Player().CurrentVolume(), 200);
  EXPECT_TRUE(plat::audio::IsStreamPlaying(first));

  plat::audio::ClearHeadlessLog();
  SoundManager::PlayMusic(".\\music\\2.mp3");
  EXPECT_EQ(RunFade(), 70);  // 35 down (the last one switches), 35 up
  const auto down = VolumesOf(first);
  ASSERT_EQ(down.size(), 35u);
  // The figures fit each step taking away a tenth, rounded down: 200−20=180, 180−18=162,
  // 162−16=146, 146−14=132. Once the volume is 9 a tenth is 0, so the 35th step drops straight to
  // 0 and the switch follows.
  EXPECT_THAT(std::vector<int>(down.begin(), down.begin() + 4), ElementsAre(180, 162, 146, 132));
  EXPECT_THAT(std::vector<int>(down.end() - 5, down.end()), ElementsAre(12, 11, 10, 9, 0));

  const uint32_t second = Player().StreamHandle();
  ASSERT_NE(second, 0u);
  ASSERT_NE(second, first);
  const auto s1 = std::to_string(first), s2 = std::to_string(second);
  // The switch: the old stream is paused and closed before the new one opens,
  // which starts silent and loops without end.
  std::vector<std::string> sw;
  for (const auto& s : plat::audio::HeadlessLog())
    if (s.rfind("stream_volume", 0) != 0) sw.push_back(s);
  EXPECT_THAT(sw, ElementsAre("pause_stream " + s1 + " 1", "close_stream " + s1, "open_stream " + Driver() + " .\\music\\2.mp3",
                              "stream_loop " + s2 + " 0", "start_stream " + s2));
  const auto up = VolumesOf(second);
  ASSERT_EQ(up.size(), 36u);  // set to 0 on opening, then 35 steps
  // On the way up, each step adds a tenth of what is left to 200: 0+20=20, 20+18=38, 38+16=54.
  // From 191 the tenth is 0, so the last step sets 200.
  EXPECT_THAT(std::vector<int>(up.begin(), up.begin() + 4), ElementsAre(0, 20, 38, 54));
  EXPECT_THAT(std::vector<int>(up.end() - 4, up.end()), ElementsAre(189, 190, 191, 200));
}

TEST_F(Music, TheNewestNameDuringAFadeIsTheOneOpened) {
  SoundManager::PlayMusic(".\\music\\1.mp3");
  RunFade();
  plat::audio::ClearHeadlessLog();
  SoundManager::PlayMusic(".\\music\\2.mp3");
  // One tick puts the fade under way before the newer request arrives, so 2.mp3 must never be
  // opened.
  Tick();
  SoundManager::PlayMusic(".\\music\\3.mp3");
  RunFade();
  EXPECT_THAT(Logged("open_stream"), ElementsAre("open_stream " + Driver() + " .\\music\\3.mp3"));
}

TEST_F(Music, StopFadesOutAndClosesAndAVolumeAloneOpensNothing) {
  SoundManager::PlayMusic(".\\music\\1.mp3");
  RunFade();
  const uint32_t s = Player().StreamHandle();
  SoundManager::StopMusic();
  RunFade();
  EXPECT_EQ(Player().StreamHandle(), 0u);
  EXPECT_EQ(Logged("close_stream").back(), "close_stream " + std::to_string(s));
  EXPECT_EQ(Player().CurrentVolume(), 64);  // back at the set volume, without a stream
  plat::audio::ClearHeadlessLog();
  SoundManager::SetMusicVolume(9);
  RunFade();
  EXPECT_THAT(Logged("open_stream"), IsEmpty());
  // The volume alone fades to 180; there is no stream to open or adjust.
  EXPECT_EQ(Player().CurrentVolume(), 180);
}

TEST_F(Music, VolumeZeroSilencesWithoutClosing) {
  SoundManager::PlayMusic(".\\music\\1.mp3");
  RunFade();
  const uint32_t s = Player().StreamHandle();
  SoundManager::SetMusicVolume(0);
  RunFade();
  EXPECT_EQ(Player().StreamHandle(), s);
  EXPECT_EQ(VolumesOf(s).back(), 0);
  EXPECT_THAT(Logged("close_stream"), IsEmpty());
}

TEST_F(Music, MissingFilesLongNamesAndOtherTimersChangeNothing) {
  SoundManager::PlayMusic(".\\music\\9.mp3");  // no 9.mus
  RunFade();
  EXPECT_EQ(Player().StreamHandle(), 0u);
  // A name whose file is missing leaves no stream and no pending request behind.
  EXPECT_EQ(Player().RequestPending(), 0);

  const std::string longName = ".\\music\\" + std::string(60, 'x') + ".mp3";
  SoundManager::PlayMusic(longName.c_str());
  // The 60-character name is turned away: the stored name stays the previous one and no fade timer
  // is armed.
  EXPECT_STREQ(Player().FileName(), ".\\music\\9.mp3");
  EXPECT_EQ(dispatcher->TimerCount(), 0u);

  // OnTimer with id 1 still returns true and arms no timer.
  EXPECT_TRUE(Player().OnTimer(1, 0, 0));
  EXPECT_EQ(dispatcher->TimerCount(), 0u);
}

// The stream is read through the callbacks and repeats without end.
TEST_F(Music, TheStreamLoops) {
  SoundManager::SetMusicVolume(10);
  SoundManager::PlayMusic(".\\music\\1.mp3");
  RunFade();
  std::vector<int16_t> out(2 * 22050);
  // 22050 stereo frames fill both halves of out. A loud tail near the end shows that the 50 ms
  // file kept repeating instead of going silent.
  plat::audio::Mix(out.data(), 22050);  // a second of a 50 ms file
  int peakTail = 0;
  for (size_t i = out.size() - 2000; i < out.size(); ++i) peakTail = std::max(peakTail, std::abs(int(out[i])));
  EXPECT_GT(peakTail, 6000);
  EXPECT_TRUE(plat::audio::IsStreamPlaying(Player().StreamHandle()));
}

}  // namespace
