/*
 * Tests MidiPlayer against the headless MIDI platform, which records each device call as a text
 * log entry and holds queued buffers until a test plays them. The fixture mounts a one-note song
 * and a broken file with a truncated note-on and no end of track. It clears the log so each test
 * sees only its own calls. Player state is read through static accessors such as IsLoaded and
 * Stream, while the fixture owns the pane instance and destroys it through BlackHole. The tests
 * cover priming, refill and looping, pause, stop with rewind, unload, and refusal of bad input.
 */
#include <gmock/gmock.h>

#include <algorithm>

#include "display/MidiFixture.h"
#include "panes/BlackHole.h"
#include "panes/MidiPlayer.h"
#include "platform/Headless.h"
#include "support/PaneHarness.h"

using ::testing::Contains;
using ::testing::ElementsAre;
using qvfmt::BuildMidi;
using qvfmt::MidiTrackWriter;

namespace {

class Player : public MidiTest {
 protected:
  void SetUp() override {
    // Division 96 and tempo 500000. Controller 7 (value 80), note-on and note-off all use channel
    // 3, and the note-off comes 48 ticks after the note-on.
    Mount({{"song.mid", BuildMidi(0, 96,
                                  {MidiTrackWriter()
                                       .Tempo(0, 500000)
                                       .Event(0, {0xB3, 7, 80})
                                       .Event(0, {0x93, 60, 100})
                                       .Event(48, {0x83, 60, 0})
                                       .End()
                                       .Bytes()})},
           {"bad.mid", BuildMidi(0, 96, {MidiTrackWriter().Event(0, {0x90, 60}).Bytes()})}});
    plat::midi::ClearHeadlessLog();
  }
  void TearDown() override {
    // release hands the pointer over to DestroyPaneNow, so the unique_ptr does not delete the pane
    // a second time.
    BlackHole::DestroyPaneNow(player.release());
    MidiTest::TearDown();
  }
  static std::vector<std::string> Log() { return plat::midi::HeadlessLog(); }
  // Counts exact matches only, so a test can require an event to repeat, which shows that the song
  // looped.
  static size_t Count(const std::string& entry) {
    const auto& l = plat::midi::HeadlessLog();
    return static_cast<size_t>(std::count(l.begin(), l.end(), entry));
  }

  std::unique_ptr<MidiPlayer> player = std::make_unique<MidiPlayer>();
};

// Load opens the device, sets the division and queues two buffers. The stream stays paused, so no
// buffer plays before Play.
TEST_F(Player, LoadPrimesBothBuffers) {
  player->Load("song.mid");
  EXPECT_TRUE(MidiPlayer::IsLoaded());
  EXPECT_FALSE(MidiPlayer::IsPlaying());
  EXPECT_EQ(Log().front(), "open");
  EXPECT_EQ(Log().at(1), "division 96");
  EXPECT_EQ(plat::midi::HeadlessQueued(MidiPlayer::Stream()), 2u);
  EXPECT_FALSE(plat::midi::HeadlessPlayBuffer(MidiPlayer::Stream()));  // paused until Play
}

// Twelve buffers are played while the queue stays at two, so each returned buffer was refilled.
// The log packs bytes into a little-endian word: {0x93, 60, 100} becomes 00643C93, and controller
// 7 = 80 on channel 3 becomes 005007B3.
TEST_F(Player, PlayingRefillsReturnedBuffersAndLoops) {
  player->Load("song.mid");
  player->Play();
  ASSERT_TRUE(MidiPlayer::IsPlaying());
  for (int i = 0; i < 12; ++i) ASSERT_TRUE(plat::midi::HeadlessPlayBuffer(MidiPlayer::Stream())) << i;
  EXPECT_EQ(plat::midi::HeadlessQueued(MidiPlayer::Stream()), 2u);  // each came back and went out again
  EXPECT_GE(Count("play 0 00643C93"), 2u);                         // the song started over
  EXPECT_GE(Count("play 48 00003C83"), 2u);
  // The volume change comes back through the callback and is sent again
  // at the master volume: 80 x 1,000 / 1,000.
  EXPECT_THAT(Log(), Contains("short 005007B3"));
  EXPECT_EQ(MidiPlayer::ChannelVolume(3), 80);
}

TEST_F(Player, PauseHoldsTheStream) {
  player->Load("song.mid");
  player->Play();
  EXPECT_FALSE(player->TogglePause());
  EXPECT_FALSE(plat::midi::HeadlessPlayBuffer(MidiPlayer::Stream()));
  EXPECT_TRUE(player->TogglePause());
  EXPECT_TRUE(plat::midi::HeadlessPlayBuffer(MidiPlayer::Stream()));
}

// Stop(0) stops, resets, closes and reopens the device in that order. It then primes two buffers
// again, so the song is still loaded and ready to play from the start. kUnload releases the
// stream, leaving it at 0.
TEST_F(Player, StopRewindsAndUnloadReleases) {
  player->Load("song.mid");
  player->Play();
  plat::midi::HeadlessPlayBuffer(MidiPlayer::Stream());
  plat::midi::ClearHeadlessLog();
  player->Stop(0);
  EXPECT_FALSE(MidiPlayer::IsPlaying());
  EXPECT_TRUE(MidiPlayer::IsLoaded());  // ready again from the start
  EXPECT_EQ(MidiPlayer::CallbackState(), MidiPlayer::kPlaying);
  const auto log = Log();
  ASSERT_GE(log.size(), 4u);
  EXPECT_THAT(std::vector<std::string>(log.begin(), log.begin() + 4), ElementsAre("stop", "reset", "close", "open"));
  EXPECT_EQ(plat::midi::HeadlessQueued(MidiPlayer::Stream()), 2u);

  player->Stop(MidiPlayer::kUnload);
  EXPECT_FALSE(MidiPlayer::IsLoaded());
  EXPECT_EQ(MidiPlayer::Stream(), 0u);
}

// Neither a file with a broken event nor a missing file loads, and Play without a loaded song does
// not start.
TEST_F(Player, ACorruptFileIsNotLoaded) {
  player->Load("bad.mid");
  EXPECT_FALSE(MidiPlayer::IsLoaded());
  player->Play();
  EXPECT_FALSE(MidiPlayer::IsPlaying());
  player->Load("missing.mid");
  EXPECT_FALSE(MidiPlayer::IsLoaded());
}

// A full frame leaves only the screen pane in the tree.
TEST(MidiPlayerPane, IsAPaneThatIsNeverComposed) {
  PaneHarness h;
  auto* player = new MidiPlayer;
  EXPECT_EQ(player->GetCopyMode(), 0);
  EXPECT_FALSE(player->IsInTree());
  EXPECT_FALSE(player->IsVisible());
  h.RunFrame();
  EXPECT_EQ(h.DumpTree(), "ScreenPane {0,0,480,640} shown\n");
  BlackHole::DestroyPaneNow(player);
}

}  // namespace
