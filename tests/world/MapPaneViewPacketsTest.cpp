// The map view's other server packets: sounds and music, the hour and the
// status, the server's dialogs, field and world maps, group invitations and
// the server transfer, each through the real factory and dispatcher.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/FastFile.h"
#include "core/SpecialServerFlag.h"
#include "display/BGMPlayer.h"
#include "display/sound.h"
#include "platform/Headless.h"
#include "support/FakeWindowOpener.h"
#include "support/MapViewFixture.h"
#include "support/formats/PacketWriter.h"
#include "support/ScopedArchive.h"
#include "support/formats/WavWriter.h"
#include "world/GroupAskList.h"
#include "world/MapPacketVectors.h"
#include "world/MapPane.h"

namespace {

// Restores the settings and the special-server flag a test changed.
class ViewPacketsFixture : public testing::Test {
 protected:
  // Every test starts with the special-server flag cleared and the map view open and centred on
  // cell (20, 20), so each packet is handled by a view that has a map.
  ViewPacketsFixture() {
    SpecialServerFlag = 0;
    f.OpenMap();
    f.View()->CenterOnCell(20, 20);
  }
  // Drops any settings source a test installed and clears the flag again, so later tests see the
  // default link settings and no special server.
  ~ViewPacketsFixture() override {
    MapPane::SetLinkSettingsSource(nullptr);
    SpecialServerFlag = 0;
  }
  // The lambda keeps its own copy of settings, so the source returns the same values on every call
  // for the rest of the test.
  void UseSettings(MapPane::LinkSettings settings) {
    MapPane::SetLinkSettingsSource([settings] { return settings; });
  }

  MapViewFixture f;
  FakeWindowOpener windows;
};

// A group packet, opcode 0x63: the type byte, then the name as a length byte followed by its
// bytes.
std::vector<uint8_t> ViewPacketsGroup(uint8_t type, const std::string& name) {
  return PacketWriter(0x63).U8(type).Str8(name);
}

TEST_F(ViewPacketsFixture, SoundNumbersPlayASoundOrMusicOrKeepTheMusic) {
  qvtest::ScopedArchive sounds(GetMainArchive(),
                               {{"127.wav", qvfmt::BuildWav(22050, 1, 16, qvfmt::ToneSamples(22050, 1, 50, 440))}});
  plat::audio::SetHeadlessOptions({});
  SoundManager manager;
  manager.CreatePlayers();
  ASSERT_NE(BGMPlayer::GetInstance(), nullptr);
  struct SoundCase {
    uint8_t number;
    int samples;
    std::string music;
  };
  // Number 127 plays one sample and no music. Number 128 starts music 0 and 255 starts music 255 -
  // 128 = 127. Number 228 plays nothing and leaves the file name that 128's case set, so the cases
  // must run in this order.
  const SoundCase cases[] = {
      {127, 1, ""}, {128, 0, ".\\music\\0.mp3"}, {228, 0, ".\\music\\0.mp3"}, {255, 0, ".\\music\\127.mp3"}};
  for (const SoundCase& c : cases) {
    SCOPED_TRACE(int(c.number));
    plat::audio::ClearHeadlessLog();
    EXPECT_TRUE(f.Feed(PacketWriter(0x19).U8(c.number)));
    int samples = 0;
    // Counts only log lines that begin with start_sample; the log is cleared before each packet,
    // so each case sees only its own samples.
    for (const std::string& s : plat::audio::HeadlessLog()) samples += s.rfind("start_sample", 0) == 0 ? 1 : 0;
    EXPECT_EQ(samples, c.samples);
    EXPECT_EQ(std::string(BGMPlayer::GetInstance()->FileName()), c.music);
  }
}

TEST_F(ViewPacketsFixture, HourRenewsTheLightWithRetriesAndStatusSetsItsFlags) {
  // The hour packet stores hour 12 and makes one table request. Six frames spaced 1000 apart bring
  // the count to 6: the first request and five retries.
  EXPECT_FALSE(f.Feed(PacketWriter(0x20).U8(12)));
  EXPECT_EQ(f.View()->GetHour(), 12);
  EXPECT_EQ(f.Tables().requests, 1);
  f.Run(6, 1000);
  EXPECT_EQ(f.Tables().requests, 6) << "five retries";
  EXPECT_TRUE(f.Feed(PacketWriter(0x1F).U8(2)));

  // A status packet with bit 0x04 carries a 13-byte block after its flag byte; with this block the
  // status byte becomes 1 and flag A stays 0.
  std::vector<uint8_t> plain = PacketWriter(0x08).U8(0x04);
  for (uint8_t b : {0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}) plain.push_back(b);
  EXPECT_FALSE(f.Feed(plain));
  EXPECT_EQ(f.View()->GetStatusFlagA(), 0);
  EXPECT_EQ(f.View()->GetStatusByte(), 1);
  // Bit 0x02 alone sets flag A and carries no block, so the status byte keeps the 1 from the
  // packet before.
  EXPECT_FALSE(f.Feed(PacketWriter(0x08).U8(0x02)));
  EXPECT_EQ(f.View()->GetStatusFlagA(), 1);
  EXPECT_EQ(f.View()->GetStatusByte(), 1) << "without its block the byte stays";
}

TEST_F(ViewPacketsFixture, DialogTypesOpenTheirDialogOrNothing) {
  struct DialogCase {
    uint8_t type;
    bool network;
    bool opens;
  };
  // Types 0 and 6 open a dialog. Types 7, 8, 10 and 0xFF do not. Type 9 opens only when the second
  // link setting is true.
  const DialogCase cases[] = {{0, false, true},  {6, false, true},  {7, false, false}, {8, false, false},
                              {0xFF, false, false}, {9, false, false}, {9, true, true},   {10, true, false}};
  for (const DialogCase& c : cases) {
    SCOPED_TRACE(int(c.type));
    UseSettings({false, c.network, "", 0});
    windows.calls.clear();
    EXPECT_TRUE(f.Feed(mapvec::NpcDialog(c.type)));
    ASSERT_EQ(windows.calls.size(), c.opens ? 1u : 0u);
    if (c.opens) {
      // The window gets the type read as a signed byte and widened to 32 bits; for the opening
      // types 0, 6 and 9 this equals the type itself.
      EXPECT_EQ(windows.calls[0].value, uint32_t(int32_t(int8_t(c.type))));
    }
  }
  EXPECT_TRUE(f.Feed(mapvec::WritablePaper()));
  EXPECT_TRUE(f.Feed(mapvec::ReadOnlyPaper()));
  EXPECT_TRUE(f.Feed(mapvec::Exchange(0)));
  // Exchange(1) is refused and opens nothing, so the list below holds a single trade window.
  EXPECT_FALSE(f.Feed(mapvec::Exchange(1)));
  EXPECT_TRUE(f.Feed(PacketWriter(0x62).U8(1).Str8("b").Str8("").Str8("")));
  // The loop's last case opened nothing, so only the windows of these four packets appear, in the
  // order they were fed.
  EXPECT_EQ(windows.Windows(), (std::vector<std::string>{"writable paper", "paper", "trade", "web board"}));
}

// Builds a field map (0x2E, with an extra byte read as valueB) or a world map (0x24): a name, a
// count byte that may differ from the two destinations written, and for each destination x = 10 +
// i, y = 20, a text-length byte with at most 4 'a' bytes after it, four 16-bit values and, when
// special, two more bytes.
std::vector<uint8_t> ViewPacketsFieldMap(uint8_t opcode, uint8_t count, uint8_t textLength, bool special) {
  PacketWriter p(opcode);
  p.Str8("field").U8(count).U8(7);
  if (opcode == 0x2E) p.U8(8);
  for (int i = 0; i < 2; ++i) {
    p.U16(10 + i).U16(20).U8(textLength).Raw(std::string(textLength < 4 ? textLength : 4, 'a'));
    p.U16(1).U16(2).U16(3).U16(4);
    if (special) p.U8(5).U8(6);
  }
  return p;
}

TEST_F(ViewPacketsFixture, FieldAndWorldMapsOpenOnlyWhenTheirBytesAddUp) {
  // Destination 1 has x = 10 + 1 = 11, the text "aaaa" and y2 = 4, the last of its four 16-bit
  // values.
  EXPECT_TRUE(f.Feed(ViewPacketsFieldMap(0x2E, 2, 4, false)));
  ASSERT_EQ(windows.Windows(), (std::vector<std::string>{"field map"}));
  const FieldMapRequest& r = windows.maps[0];
  EXPECT_EQ(r.name, "field");
  EXPECT_EQ(r.valueA, 7);
  EXPECT_EQ(r.valueB, 8);
  ASSERT_EQ(r.destinations.size(), 2u);
  EXPECT_EQ(r.destinations[1].x, 11);
  EXPECT_EQ(r.destinations[1].text, "aaaa");
  EXPECT_EQ(r.destinations[1].y2, 4);

  windows.calls.clear();
  // Each packet claims more than it carries: a count of 3 over two destinations, or a text length
  // of 5 or 200 over 4 bytes. Each is consumed and opens no window.
  for (const auto& lying : {ViewPacketsFieldMap(0x2E, 3, 4, false), ViewPacketsFieldMap(0x2E, 2, 5, false),
                            ViewPacketsFieldMap(0x2E, 2, 200, false)}) {
    EXPECT_TRUE(f.Feed(lying));
  }
  EXPECT_FALSE(f.Feed(ViewPacketsFieldMap(0x24, 2, 4, false))) << "no world map without the special server";
  EXPECT_TRUE(windows.calls.empty());

  // With the flag set, every destination carries the two extra bytes. Both windows opened are
  // territory maps, given the values 0 and 1, and the second extra byte, 6, is read as valueF.
  SpecialServerFlag = 1;
  EXPECT_TRUE(f.Feed(ViewPacketsFieldMap(0x24, 2, 4, true)));
  EXPECT_TRUE(f.Feed(ViewPacketsFieldMap(0x24, 3, 4, true)));
  EXPECT_TRUE(f.Feed(ViewPacketsFieldMap(0x2E, 2, 4, true)));
  ASSERT_EQ(windows.Windows(), (std::vector<std::string>{"territory map", "territory map"}));
  EXPECT_EQ(windows.calls[0].value, 0u);
  EXPECT_EQ(windows.calls[1].value, 1u);
  EXPECT_EQ(windows.maps[1].destinations[0].valueF, 6);
}

TEST_F(ViewPacketsFixture, GroupInvitationsAlertOnceAnswerAtOnceOrStop) {
  GroupAskList* asks = GroupAskList::GetInstance();
  ASSERT_NE(asks, nullptr);
  // Type 2 adds no alert. Type 1 adds one per name, so feeding Mira twice still leaves one entry.
  EXPECT_TRUE(f.Feed(ViewPacketsGroup(2, "Mira")));
  EXPECT_EQ(asks->Count(), 0u);
  EXPECT_TRUE(f.Feed(ViewPacketsGroup(1, "Mira")));
  EXPECT_TRUE(f.Feed(ViewPacketsGroup(1, "Mira")));
  EXPECT_EQ(asks->Count(), 1u) << "one alert per name";
  // A name length of 9 over 3 bytes is consumed without an alert.
  EXPECT_TRUE(f.Feed(PacketWriter(0x63).U8(1).U8(9).Raw("abc")));
  EXPECT_EQ(asks->Count(), 1u) << "a name longer than its packet";

  // The list stops growing at kMaxNames, so the last name fed, n64, is not in it.
  for (int i = 1; i < 65; ++i) EXPECT_TRUE(f.Feed(ViewPacketsGroup(1, "n" + std::to_string(i))));
  EXPECT_EQ(asks->Count(), GroupAskList::kMaxNames);
  EXPECT_FALSE(asks->Contains("n64"));

  // With the first setting true, the view answers at once with a 0x2E packet instead of an alert:
  // the opcode, a 3, the length 3, the name's bytes and a 0, which is the name plus 4 bytes.
  UseSettings({true, false, "", 0});
  EXPECT_TRUE(f.Feed(ViewPacketsGroup(1, "Kim")));
  ASSERT_EQ(f.Sent(0x2E).size(), 1u);
  EXPECT_EQ(f.Sent(0x2E)[0], (std::vector<uint8_t>{0x2E, 3, 3, 'K', 'i', 'm', 0}));
  // A 246-byte name makes a 246 + 4 = 250-byte answer and is sent. A 247-byte name would make 251
  // bytes, and nothing is sent.
  EXPECT_TRUE(f.Feed(ViewPacketsGroup(1, std::string(246, 'x'))));
  EXPECT_TRUE(f.Feed(ViewPacketsGroup(1, std::string(247, 'y'))));
  ASSERT_EQ(f.Sent(0x2E).size(), 2u) << "an answer stays within 250 bytes";
  EXPECT_EQ(f.Sent(0x2E)[1].size(), 250u);
}

TEST_F(ViewPacketsFixture, TransferFallsBackToTheConfiguredServerAndSendsTheTokenWhateverTheOutcome) {
  // A transfer packet holds a 32-bit address, port 2000 and the token "tok". The token is handed
  // on as a 0x10 packet of its bare bytes, with no length byte.
  const std::vector<uint8_t> transfer = PacketWriter(0x03).U32(0x0100007F).U16(2000).Str8("tok");
  const std::vector<uint8_t> token{0x10, 't', 'o', 'k'};
  EXPECT_TRUE(f.Feed(transfer));
  EXPECT_TRUE(f.Link().transfers.empty()) << "a link that does not transfer";
  ASSERT_EQ(f.Sent(0x10).size(), 1u) << "still hands the token on";
  EXPECT_EQ(f.Sent(0x10)[0], token);

  // 16777343 is 0x0100007F in decimal, so the configured server is the packet's address on port
  // 2001 instead of 2000. The second setting turns transferring on.
  UseSettings({false, true, "16777343", 2001});
  EXPECT_TRUE(f.Feed(transfer));
  ASSERT_EQ(f.Link().transfers.size(), 1u);
  EXPECT_EQ(f.Link().transfers[0], (std::pair<uint32_t, uint16_t>{0x0100007F, 2000}));
  ASSERT_EQ(f.Sent(0x10).size(), 2u);
  EXPECT_EQ(f.Sent(0x10)[1], token);

  f.Link().transfers.clear();
  // The link refuses the first move and accepts the second, which goes to the configured server;
  // the token is still sent once.
  f.Link().transferAnswers = {false, true};
  EXPECT_TRUE(f.Feed(transfer));
  ASSERT_EQ(f.Link().transfers.size(), 2u);
  EXPECT_EQ(f.Link().transfers[1], (std::pair<uint32_t, uint16_t>{16777343u, 2001}));
  EXPECT_EQ(f.Sent(0x10).size(), 3u);

  f.Link().transfers.clear();
  // Both moves fail, yet the token is sent anyway.
  f.Link().transferAnswers = {false, false};
  EXPECT_TRUE(f.Feed(transfer));
  EXPECT_EQ(f.Link().transfers.size(), 2u);
  EXPECT_EQ(f.Sent(0x10).size(), 4u) << "the token goes after both moves failed too";

  // A link that answers later: the handler has returned long before, and
  // the answers carry the move and the token on.
  f.Link().transfers.clear();
  f.Link().transferAnswers = {false, false};
  f.Link().deferAnswers = true;
  // With deferred answers, the feed makes only the first move. The first GiveAnswers makes the
  // second move, and only the second GiveAnswers sends the token.
  EXPECT_TRUE(f.Feed(transfer));
  EXPECT_EQ(f.Link().transfers.size(), 1u);
  EXPECT_EQ(f.Sent(0x10).size(), 4u) << "not before the move is over";
  f.Link().GiveAnswers();
  EXPECT_EQ(f.Link().transfers.size(), 2u) << "not connected: the configured server";
  EXPECT_EQ(f.Sent(0x10).size(), 4u);
  f.Link().GiveAnswers();
  ASSERT_EQ(f.Sent(0x10).size(), 5u);
  EXPECT_EQ(f.Sent(0x10)[4], token);
  f.Link().deferAnswers = false;

  // The configured address is read as a decimal 32-bit number: 4294967295 parses, while one more,
  // a non-digit or an empty string gives 0.
  EXPECT_EQ(MapPane::ParseServerAddress("4294967295"), 0xFFFFFFFFu);
  EXPECT_EQ(MapPane::ParseServerAddress("4294967296"), 0u);
  EXPECT_EQ(MapPane::ParseServerAddress("12a"), 0u);
  EXPECT_EQ(MapPane::ParseServerAddress(""), 0u);
}

}  // namespace
