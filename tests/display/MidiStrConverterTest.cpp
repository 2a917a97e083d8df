/*
 * Drives the MIDI stream converter over small files built in memory. Each test mounts one file as
 * "a.mid" through the shared fixture, calls Init, then fills 1,024-byte stream buffers and decodes
 * them back into (delta, event) pairs for comparison. The tests cover header and chunk checks in
 * Init, running status, merging tracks by absolute tick, tempo scaling and the tick span of a
 * buffer, looping at the end of the file, buffer capacity with carry-over between fills, and
 * refusal of corrupt track data. The first fill of each test passes flags 1 and later fills pass
 * 0.
 */
#include <gmock/gmock.h>

#include <functional>

#include "MidiFixture.h"

using ::testing::ElementsAre;
using ::testing::Pair;
using qvfmt::BuildMidi;
using qvfmt::MidiTrackWriter;
using R = MidiStrConverter::Result;

namespace {

class Converter : public MidiTest {
 protected:
  MidiStrConverter& conv = MidiStrConverter::Instance();
  // Mounts one file as "a.mid" and opens it.
  int32_t Open(const std::vector<uint8_t>& file) {
    Mount({{"a.mid", file}});
    return conv.Init("a.mid");
  }
  // ResetConversion runs on the buffer before every conversion, so one OwnedBuffer can be
  // refilled, as the end-of-file test does. The return value is the result code from
  // ConvertToBuffer.
  int32_t Fill(OwnedBuffer& o, uint32_t flags = 0, bool looping = false) {
    o.b.ResetConversion();
    return conv.ConvertToBuffer(flags, &o.b, looping);
  }
};

TEST_F(Converter, HeaderAndChunkErrorsFailInit) {
  const auto track = MidiTrackWriter().Event(0, {0x90, 60, 100}).End().Bytes();
  const auto good = BuildMidi(1, 96, {track});
  struct Case {
    const char* what;
    std::function<std::vector<uint8_t>()> make;
  };
  // The offsets follow the standard MIDI header: "MThd" sits in bytes 0 to 3, the big-endian
  // header length in 4 to 7, the track count's low byte at 11 and the first track's "MTrk" at 14.
  // A cut at 11 bytes therefore ends inside the 14-byte header.
  const Case cases[] = {
      {"not MThd", [&] { auto f = good; f[1] = 'X'; return f; }},
      {"header length 5", [&] { return BuildMidi(1, 96, {track}, 5); }},
      {"header length past the end", [&] { auto f = good; f[4] = 0x7F; return f; }},
      {"cut inside the header", [&] { return std::vector<uint8_t>(good.begin(), good.begin() + 11); }},
      {"time division 0", [&] { return BuildMidi(1, 0, {track}); }},
      {"track not MTrk", [&] { auto f = good; f[14] = 'X'; return f; }},
      {"track longer than the file", [&] { return BuildMidi(1, 96, {track}, 6, {0x7FFFFFF0u}); }},
      {"missing track", [&] { auto f = good; f[11] = 2; return f; }},
      {"first delta runs on past four bytes", [&] {
         return BuildMidi(1, 96, {MidiTrackWriter().Raw({0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 60, 1}).Bytes()});
       }},
  };
  ASSERT_EQ(Open(good), R::kOk);
  EXPECT_EQ(conv.TrackCount(), 1u);
  EXPECT_EQ(conv.TimeDivision(), 96);
  // Each case closes the archive first, because Open mounts a new image. A failed Init must also
  // leave the track count at 0, not at the 1 of the last good file.
  for (const Case& c : cases) {
    GetMainArchive()->Close();
    EXPECT_EQ(Open(c.make()), R::kError) << c.what;
    EXPECT_EQ(conv.TrackCount(), 0u) << c.what;
  }
  GetMainArchive()->Close();
  Mount({{"a.mid", good}});
  EXPECT_EQ(conv.Init("b.mid"), R::kError);  // no such entry
  EXPECT_EQ(conv.Init(nullptr), R::kError);
}

TEST_F(Converter, RunningStatusCarriesOneOrTwoDataBytes) {
  ASSERT_EQ(Open(BuildMidi(0, 96, {MidiTrackWriter()
                                       .Event(0, {0xC2, 5})
                                       .Event(0, {7})  // program change again: one byte
                                       .Event(10, {0x91, 60, 100})
                                       .Event(5, {62, 90})  // note-on again: two bytes
                                       .End()
                                       .Bytes()})),
            R::kOk);
  OwnedBuffer o;
  EXPECT_EQ(Fill(o, 1), R::kOk);
  EXPECT_THAT(Decode(o.b), ElementsAre(Pair(0, Msg(0xC2, 5)), Pair(0, Msg(0xC2, 7)), Pair(10, Msg(0x91, 60, 100)),
                                       Pair(5, Msg(0x91, 62, 90))));
}

TEST_F(Converter, TracksMergeByTimeEarlierTrackFirstOnEqualTicks) {
  ASSERT_EQ(Open(BuildMidi(1, 480, {MidiTrackWriter().Tempo(0, 500000).Event(10, {0x90, 1, 1}).End().Bytes(),
                                   MidiTrackWriter().Event(5, {0x91, 2, 2}).Event(5, {0x91, 3, 3}).End().Bytes()})),
            R::kOk);
  OwnedBuffer o;
  EXPECT_EQ(Fill(o, 1), R::kOk);
  // The tempo is at tick 0, track 0's note at tick 10, and track 1's notes at ticks 5 and 10.
  // Deltas are gaps from the previous output entry: 0, 5, 5, then 0, because track 0's note wins
  // the tie at tick 10.
  EXPECT_THAT(Decode(o.b), ElementsAre(Pair(0, TempoWord(500000)), Pair(5, Msg(0x91, 2, 2)), Pair(5, Msg(0x90, 1, 1)),
                                       Pair(0, Msg(0x91, 3, 3))));
}

TEST_F(Converter, TempoScalesAndSetsTheSpanAndVolumeChangesAskForCallbacks) {
  ASSERT_EQ(Open(BuildMidi(0, 480, {MidiTrackWriter()
                                        .Tempo(0, 500000)
                                        .Event(0, {0xB3, 7, 80})
                                        .Event(0, {0xB3, 10, 64})
                                        .Event(0, {0xF0, 2, 0x7E, 0xF7})  // system exclusive: dropped
                                        .End()
                                        .Bytes()})),
            R::kOk);
  OwnedBuffer o;
  EXPECT_EQ(Fill(o, 1), R::kOk);
  // Only controller 7 gets kEventCallback. Controller 10 goes out plain, and the system exclusive
  // message leaves no entry at all.
  EXPECT_THAT(Decode(o.b), ElementsAre(Pair(0, TempoWord(500000)), Pair(0, Msg(0xB3, 7, 80) | plat::midi::kEventCallback),
                                       Pair(0, Msg(0xB3, 10, 64))));
  EXPECT_EQ(conv.Tempo(), 500000u);
  EXPECT_EQ(conv.BufferSpan(), 57u);  // 480 x 60,000 / 500,000

  conv.SetTempoScale(200);  // twice as fast
  OwnedBuffer again;
  EXPECT_EQ(Fill(again, 0, true), R::kOk);  // the end: rewound
  // After the rewind the first entry is the tempo event again, now halved to 250,000 by the 200
  // scale.
  EXPECT_EQ(Decode(again.b).front().second, TempoWord(250000));
  conv.SetTempoScale(0);  // refused
  conv.SetTempoScale(100);
}

TEST_F(Converter, AtTheEndItLoopsOrSaysDone) {
  ASSERT_EQ(Open(BuildMidi(0, 96, {MidiTrackWriter().Event(3, {0x90, 60, 1}).Event(4, {0x80, 60, 0}).End().Bytes()})),
            R::kOk);
  OwnedBuffer o;
  EXPECT_EQ(Fill(o, 1), R::kOk);
  EXPECT_EQ(Decode(o.b).size(), 2u);
  // Both notes are used up by the first fill. A looping fill rewinds and yields the same deltas 3
  // and 4 again, while a non-looping fill reports kDone on every call.
  EXPECT_EQ(Fill(o, 0, true), R::kOk);
  EXPECT_THAT(Decode(o.b), ElementsAre(Pair(3, Msg(0x90, 60, 1)), Pair(4, Msg(0x80, 60, 0))));
  EXPECT_EQ(Fill(o, 0, false), R::kDone);
  EXPECT_EQ(Fill(o, 0, false), R::kDone);
}

TEST_F(Converter, TimeUpLetsOneMoreEventInThenCarriesThePendingOneOver) {
  MidiTrackWriter t;
  t.Tempo(0, 500000);  // span 57 ticks at 480
  for (int i = 0; i < 5; ++i) t.Event(30, {0x90, static_cast<uint8_t>(60 + i), 1});
  ASSERT_EQ(Open(BuildMidi(0, 480, {t.End().Bytes()})), R::kOk);
  OwnedBuffer a, b;
  // The entries are the tempo at tick 0 and notes 60, 61 and 62 at ticks 30, 60 and 90. Note 63 at
  // tick 120 waits for the next fill.
  EXPECT_EQ(Fill(a, 1), R::kOk);
  // Ticks 0, 30, 60 are within 57 of the start; 90 is let in once time is up.
  EXPECT_EQ(Decode(a.b).size(), 4u);
  EXPECT_EQ(Fill(b), R::kOk);
  // The event held over keeps its own delta.
  EXPECT_EQ(Decode(b.b).front(), std::make_pair(30u, Msg(0x90, 63, 1)));
}

TEST_F(Converter, AFullBufferHoldsEightyFiveEvents) {
  MidiTrackWriter t;
  for (int i = 0; i < 100; ++i) t.Event(0, {0x90, static_cast<uint8_t>(i), 1});
  ASSERT_EQ(Open(BuildMidi(0, 96, {t.End().Bytes()})), R::kOk);
  OwnedBuffer a, b;
  EXPECT_EQ(Fill(a, 1), R::kOk);
  // 85 entries of 12 bytes use 1,020 of the 1,024 bytes, so an 86th does not fit. Notes 85 to 99,
  // fifteen of them, go into the second buffer.
  EXPECT_EQ(a.b.bytesRecorded, 1020);
  EXPECT_EQ(Fill(b), R::kOk);
  ASSERT_EQ(Decode(b.b).size(), 15u);
  EXPECT_EQ(Decode(b.b).front().second, Msg(0x90, 85, 1));
}

// Dropped events (text, system exclusive) do not swallow their time.
TEST_F(Converter, DroppedEventsKeepTheTiming) {
  ASSERT_EQ(Open(BuildMidi(0, 96, {MidiTrackWriter()
                                       .Meta(40, 0x01, {'h', 'i'})
                                       .Event(0, {0x90, 60, 1})
                                       .End()
                                       .Bytes()})),
            R::kOk);
  OwnedBuffer o;
  Fill(o, 1);
  // The text meta event adds no entry, but its 40 ticks are added to the note's own delta of 0.
  EXPECT_THAT(Decode(o.b), ElementsAre(Pair(40, Msg(0x90, 60, 1))));
}

// Broken tracks stop the conversion without reading past the data; later
// fills say stuck until a reset.
TEST_F(Converter, CorruptTracksAreRefused) {
  // Every header here is well formed, so Init succeeds. The damage is found only when
  // ConvertToBuffer walks the track.
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> tracks = {
      {"cut inside a note", MidiTrackWriter().Event(0, {0x90, 60}).Bytes()},
      {"running status without a status", MidiTrackWriter().Event(0, {60, 1}).End().Bytes()},
      {"undefined status", MidiTrackWriter().Event(0, {0xF4, 1}).End().Bytes()},
      {"status where data belongs", MidiTrackWriter().Event(0, {0x90, 0x90, 1}).End().Bytes()},
      {"sysex longer than the track", MidiTrackWriter().Event(0, {0xF0, 0x7F, 1, 2}).Bytes()},
      {"meta longer than the track", MidiTrackWriter().Event(0, {0xFF, 0x01, 0x85, 0x00, 1}).Bytes()},
      {"endless length", MidiTrackWriter().Event(0, {0xFF, 0x01, 0x81, 0x81, 0x81, 0x81, 0x01}).End().Bytes()},
      {"endless delta", MidiTrackWriter().Event(0, {0x90, 60, 1}).Raw({0x81, 0x81, 0x81, 0x81, 0x01}).Bytes()},
      {"tempo 0", MidiTrackWriter().Tempo(0, 0).End().Bytes()},
      {"short tempo", MidiTrackWriter().Meta(0, 0x51, {7, 0xA1}).End().Bytes()},
  };
  for (const auto& [what, track] : tracks) {
    GetMainArchive()->Close();
    ASSERT_EQ(Open(BuildMidi(0, 96, {track})), R::kOk) << what;
    OwnedBuffer o;
    // A second fill reports kStuck instead of rewinding, even with looping on.
    EXPECT_EQ(Fill(o, 1, true), R::kCorrupt) << what;
    EXPECT_EQ(Fill(o, 0, true), R::kStuck) << what;
  }
}

}  // namespace
