/*
 * Tests the MIDI stream layer. On the headless back end, only prepared buffers can be queued, and
 * a buffer comes back through the callback when it is played or when the stream stops. Reading
 * packed events from a buffer is bounded by its recorded bytes and by its length. The synthesiser
 * back end then plays one buffer through the SDL audio layer using the dummy driver. Record and
 * CountDone are the stream callbacks: one keeps every message with its header, the other counts
 * finished buffers.
 */
#include <gmock/gmock.h>

#include <atomic>
#include <cstdlib>
#include <vector>

#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Headless.h"
#include "platform/Midi.h"

using namespace plat::midi;

namespace {

// A function-local static gives the plain callback a place to store calls that lives across tests,
// so each test clears it first.
std::vector<std::pair<uint32_t, StreamHeader*>>& Calls() {
  static std::vector<std::pair<uint32_t, StreamHeader*>> calls;
  return calls;
}
void Record(StreamHandle, uint32_t message, uintptr_t, StreamHeader* header) { Calls().emplace_back(message, header); }

TEST(MidiStream, QueuesOnlyPreparedSoundBuffersAndHandsThemBackOnStop) {
  Calls().clear();
  StreamHandle s = 0;
  ASSERT_EQ(StreamOpen(&s, -1, Record, 0), 0u);
  std::vector<uint8_t> block(24);
  // Each event takes 12 bytes, so two events fill the 24-byte block. The second event carries
  // kEventCallback, which is why playing the buffer reports kMsgPosition before kMsgDone.
  WriteStreamEvent(block.data(), 5, 0x00403C90);
  WriteStreamEvent(block.data() + 12, 0, 0x004007B0 | kEventCallback);
  StreamHeader h{block.data(), 24, 24};
  EXPECT_EQ(StreamOut(s, &h), kErrorUnprepared);
  StreamHeader noData{};
  EXPECT_EQ(PrepareHeader(s, &noData), kErrorInvalidParam);
  ASSERT_EQ(PrepareHeader(s, &h), 0u);
  // Recorded bytes of 25 exceed the 24-byte buffer, so the header is refused even though it is
  // flagged as prepared.
  StreamHeader overlong{block.data(), 24, 25, 0, kHeaderPrepared};
  EXPECT_EQ(StreamOut(s, &overlong), kErrorInvalidParam);
  ASSERT_EQ(StreamOut(s, &h), 0u);
  // A queued header can be neither queued again nor unprepared until it comes back.
  EXPECT_EQ(StreamOut(s, &h), kErrorStillPlaying);
  EXPECT_EQ(UnprepareHeader(s, &h), kErrorStillPlaying);

  StreamRestart(s);
  // HeadlessPlayBuffer plays the queued buffer at once, so both callbacks are already in Calls
  // when it returns.
  ASSERT_TRUE(HeadlessPlayBuffer(s));
  EXPECT_THAT(Calls(), ::testing::ElementsAre(std::make_pair(kMsgPosition, &h), std::make_pair(kMsgDone, &h)));
  EXPECT_TRUE(h.flags & kHeaderDone);

  Calls().clear();
  ASSERT_EQ(StreamOut(s, &h), 0u);
  // Stopping hands the queued buffer back with kMsgDone only, with no position message, and
  // empties the queue.
  EXPECT_EQ(StreamStop(s), 0u);
  EXPECT_THAT(Calls(), ::testing::ElementsAre(std::make_pair(kMsgDone, &h)));
  EXPECT_EQ(HeadlessQueued(s), 0u);
  EXPECT_EQ(UnprepareHeader(s, &h), 0u);
  EXPECT_EQ(StreamClose(s), 0u);
  // After closing, the handle is no longer known to the stream layer.
  EXPECT_EQ(StreamRestart(s), kErrorInvalidHandle);
}

TEST(MidiStream, EventsAreReadOnlyWithinTheRecordedBytes) {
  std::vector<uint8_t> block(30);
  WriteStreamEvent(block.data(), 7, 0x1234);
  uint32_t d = 0, e = 0;
  // The buffer is 30 bytes but only 12 are recorded, so only the event at offset 0 can be read.
  // Offset 0xFFFFFFF8 plus an event's length would wrap a 32-bit sum, and it is still refused.
  StreamHeader h{block.data(), 30, 12};
  EXPECT_TRUE(ReadStreamEvent(h, 0, &d, &e));
  EXPECT_EQ(d, 7u);
  EXPECT_EQ(e, 0x1234u);
  EXPECT_FALSE(ReadStreamEvent(h, 12, &d, &e));
  EXPECT_FALSE(ReadStreamEvent(h, 0xFFFFFFF8u, &d, &e));
  // The limit is now the 30-byte buffer. Offset 12 ends at 24 and fits; offset 24 would end at 36
  // and does not.
  h.bytesRecorded = 40;  // more than the buffer: only the buffer counts
  EXPECT_TRUE(ReadStreamEvent(h, 12, &d, &e));
  EXPECT_FALSE(ReadStreamEvent(h, 24, &d, &e));
  StreamHeader none{};
  EXPECT_FALSE(ReadStreamEvent(none, 0, &d, &e));
}

}  // namespace

namespace {

// Atomic, so the callback's increment and the polling loop's reads do not race if they run on
// different threads.
std::atomic<int> g_done{0};
void CountDone(StreamHandle, uint32_t message, uintptr_t, StreamHeader*) {
  if (message == kMsgDone) ++g_done;
}

// The synthesiser back end renders through the audio layer (SDL dummy
// driver): a buffer of a short note plays out and comes back.
TEST(MidiStream, SynthesiserPlaysABufferThroughTheAudioLayer) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  plat::audio::SelectAudioBackend(plat::Backend::Sdl);
  ASSERT_TRUE(plat::audio::Startup());
  const uint32_t driver = plat::audio::OpenDigitalDriver(22050, 16, 2, 1);
  ASSERT_NE(driver, 0u);
  SelectMidiBackend(plat::Backend::Sdl);
  g_done = 0;
  StreamHandle s = 0;
  ASSERT_EQ(StreamOpen(&s, -1, CountDone, 0), 0u);
  ASSERT_EQ(StreamSetTimeDivision(s, 96), 0u);
  std::vector<uint8_t> block(36);
  WriteStreamEvent(block.data(), 0, kEventTempo | 100000);  // fast: 96 ticks = 0.1 s
  WriteStreamEvent(block.data() + 12, 0, 0x00643C90);
  WriteStreamEvent(block.data() + 24, 96, 0x00003C80);
  StreamHeader h{block.data(), 36, 36};
  ASSERT_EQ(PrepareHeader(s, &h), 0u);
  ASSERT_EQ(StreamOut(s, &h), 0u);
  ASSERT_EQ(StreamRestart(s), 0u);
  // The real clock lets Sleep actually wait, for up to 300 × 10 ms = 3 s. Afterwards the fake
  // clock is restored at 0.
  plat::UseRealClock();
  for (int i = 0; i < 300 && g_done == 0; ++i) plat::Sleep(10);
  plat::UseFakeClock(0);
  EXPECT_EQ(g_done, 1);
  EXPECT_EQ(StreamClose(s), 0u);
  // Tear-down runs in reverse: the stream is closed, then the MIDI back end is handed back, then
  // the driver is closed, audio is shut down and the audio back end is handed back.
  plat::midi::FollowProcessBackend();
  plat::audio::CloseDigitalDriver(driver);
  plat::audio::Shutdown();
  plat::audio::FollowProcessBackend();
}

}  // namespace
