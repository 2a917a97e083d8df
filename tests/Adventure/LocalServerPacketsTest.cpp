// The local server's client packet table: every opcode, every cut-short
// golden packet, the reports that go straight to the scripts, the click
// that is posted, the table request, whispers and the profile request.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Adventure/LocalServer.h"
#include "Adventure/ZA_HumanObject.h"
#include "Adventure/ZA_HumanObjectMan.h"
#include "Adventure/ZA_Map.h"
#include "core/EventDispatcher.h"
#include "link/SpecialPacketManager.h"
#include "support/formats/AdventureSampleData.h"
#include "support/LocalServerHarness.h"

namespace {

// Reads two hex digits at a time and skips spaces; the loop needs two characters left, so a lone
// trailing digit is dropped. Example: "06 01 07" gives {0x06, 0x01, 0x07}. A pair that is not hex
// makes std::stoul throw.
std::vector<uint8_t> ClientPacketBytes(const std::string& hex) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < hex.size();) {
    if (hex[i] == ' ') {
      ++i;
      continue;
    }
    out.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    i += 2;
  }
  return out;
}

// Writes the id most significant byte first, so 0x10000002 gives "10 00 00 02", the form in which
// ids appear in the golden packets; the 11 characters and the terminator fit in 16 bytes.
std::string ClientPacketId(uint32_t id) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "%02x %02x %02x %02x", id >> 24, (id >> 16) & 0xFF, (id >> 8) & 0xFF, id & 0xFF);
  return hex;
}

// The player on map 1 at (10, 30) facing up, the view centred there, the
// villager beside it.
void ClientPacketWorld(LocalServerHarness& h) {
  LocalServer& s = h.Server();
  s.SetCurrentMap(ZA_Map::GetOrLoad(adventure_sample::kStartMapNumber));
  ZA_Map* map = s.GetCurrentMap();
  map->SetViewCentre(10, 30);
  ASSERT_TRUE(map->AddObject(s.GetUserHuman(), 10, 30));
  ASSERT_TRUE(map->AddObject(ZA_HumanObjectMan::GetInstance()->FindByName("마을 사람"), 11, 30));
  // Drops the packets sent while the world was set up.
  h.TakeHexes();
}

// Keeps the text of each 0x0A packet from byte 4 on; bytes 2 and 3 hold the text's length, as the
// whisper test reads them.
std::vector<std::string> ClientPacketMessages(const LocalServerHarness& h) {
  std::vector<std::string> out;
  for (const auto& p : h.received.packets)
    if (p.size() >= 4 && p[0] == 0x0A) out.emplace_back(p.begin() + 4, p.end());
  return out;
}

}  // namespace

// Handled directly, a one-byte packet returns 1 only for the six answered opcodes and 0 for all
// the others.
TEST(LocalServerPackets, EveryOpcodeAloneGivesItsResultAndItsBufferBack) {
  const std::set<int> answered = {0x05, 0x13, 0x2D, 0x2E, 0x38, 0x39};
  LocalServerHarness h;
  for (int op = 0; op < 256; ++op) {
    // Exactly one byte on the heap, so a sanitizer catches any read past it.
    auto one = std::make_unique<uint8_t[]>(1);
    one[0] = static_cast<uint8_t>(op);
    EXPECT_EQ(h.Server().HandleClientPacket(one.get(), 1), answered.count(op) ? 1u : 0u) << op;
  }
  // A null buffer returns 0 even when a length is given.
  EXPECT_EQ(h.Server().HandleClientPacket(nullptr, 1), 0u);
  for (int op = 0; op < 256; ++op) h.SendBytes({static_cast<uint8_t>(op)});
  // Bytes sent through the link are queued, not handled, until the world is pumped.
  EXPECT_EQ(h.Server().PendingPacketCount(), 256u);
  h.Pump();
  EXPECT_EQ(h.Server().PendingPacketCount(), 0u);
}

TEST(LocalServerPackets, EveryPrefixOfAGoldenPacketIsReadWithinItsBytes) {
  const char* const goldens[] = {
      "05", "06 01 07", "07 01 00 0a 00 1e", "08 01 00 0a 00 1e 00 00 00 01", "0b 00", "0c 10 00 00 02",
      "0e 00 02 68 69", "0f 01 10 00 00 02 00 0b 00 1e", "11 02", "13", "19 04 bf eb bb e7 02 68 69", "1c 02",
      "1d 02", "24 00 00 00 01 00 0a 00 1d", "2d", "2e 00 02 68 69", "30 00 01 02", "38", "39 01 02", "3a 01 02",
      "3e 01", "3f 00 01", "43 01 10 00 00 02", "44 01", "47 01", "4d 02", "4e 02 68 69", "7b 01", "96 00 00 00 01"};
  LocalServerHarness h;
  ClientPacketWorld(h);
  for (const char* golden : goldens) {
    const std::vector<uint8_t> bytes = ClientPacketBytes(golden);
    for (size_t n = 1; n <= bytes.size(); ++n) {
      // Exactly n bytes on the heap, so that a read past them is caught.
      auto prefix = std::make_unique<uint8_t[]>(n);
      std::copy(bytes.begin(), bytes.begin() + static_cast<long>(n), prefix.get());
      h.Server().HandleClientPacket(prefix.get(), static_cast<int16_t>(n));
    }
    // Lets whatever the prefixes posted run before the next golden packet.
    h.Pump(600);
  }
  // After every prefix of every golden packet, the server has not left the idle state.
  EXPECT_EQ(h.Server().GetRunState(), LocalServer::kIdle);
}

TEST(LocalServerPackets, WorldMapChoiceAndMovieEndGoStraightToTheScripts) {
  LocalServerHarness::Options options;
  // Fades do not end on their own here, so the test ends each with FinishFades before pumping.
  options.instantFades = false;
  LocalServerHarness h(options);
  LocalServer& s = h.Server();
  h.StartNewGame();
  // The hand-over to the story and the player's arrival.
  h.FinishFades();
  h.Pump(1000);
  h.FinishFades();
  h.Pump(1000);
  EXPECT_EQ(s.GetRunState(), LocalServer::kRunning);
  // Handed to the scripts inside the packet's own handling: nothing is
  // posted, so nothing is held by a fade either.
  s.BeginFadeOut();
  for (const char* hex : {"3f 00 05", "96 00 00 00 07"}) {
    const std::vector<uint8_t> bytes = ClientPacketBytes(hex);
    // Set again before each packet, so each of the two packets must clear the movie flag by
    // itself.
    s.SetMovieShowing(1);
    EXPECT_EQ(s.HandleClientPacket(bytes.data(), static_cast<int16_t>(bytes.size())), 1u) << hex;
    EXPECT_EQ(s.PendingEventCount(), 0u) << hex;
    EXPECT_EQ(s.HeldEventCount(), 0u) << hex;
  }
  EXPECT_EQ(s.IsMovieShowing(), 0);
}

TEST(LocalServerPackets, AClickOnALivingObjectOfTheMapIsPostedForALaterTimer) {
  LocalServerHarness h;
  ClientPacketWorld(h);
  const uint32_t villager = LocalServerHarness::IdOf("마을 사람");
  // Registered by name but not placed on the map, so a click on it posts nothing.
  const uint32_t elder = LocalServerHarness::IdOf("촌장");  // registered, not on the map
  struct Case {
    std::string hex;
    size_t posted;
  };
  // Only the first case posts: a second byte of 0, a zero id, an id of all ones, an object off the
  // map, and an id cut to two bytes are each dropped.
  const Case cases[] = {{"43 01 " + ClientPacketId(villager), 1},
                        {"43 00 " + ClientPacketId(villager), 0},
                        {"43 01 00 00 00 00", 0},
                        {"43 01 ff ff ff ff", 0},
                        {"43 01 " + ClientPacketId(elder), 0},
                        {"43 01 10 00", 0}};
  for (const Case& c : cases) {
    const std::vector<uint8_t> bytes = ClientPacketBytes(c.hex);
    h.Server().HandleClientPacket(bytes.data(), static_cast<int16_t>(bytes.size()));
    EXPECT_EQ(h.Server().PendingEventCount(), c.posted) << c.hex;  // not inside the call
    // One dispatcher pass delivers the posted click and frees it, so the next case starts with no
    // pending events.
    h.time.Dispatcher().RunOnce();  // delivered and freed
    EXPECT_EQ(h.Server().PendingEventCount(), 0u) << c.hex;
  }
}

TEST(LocalServerPackets, TableRequestAnswersOnlyKindOne) {
  LocalServerHarness h;
  h.Send("7b 00");
  h.Send("7b 01");
  h.Pump();
  // Kind 0 gets no answer; kind 1 gets exactly one packet.
  EXPECT_EQ(h.TakeHexes(), std::vector<std::string>{"6f 01 00 00"});
}

TEST(LocalServerPackets, Whispers) {
  LocalServerHarness h;
  // "용사" is the player, "촌장" another human.
  h.Send("19 04 bf eb bb e7 02 68 69");
  h.Send("19 04 c3 cc c0 e5 02 68 6f");
  h.Send("19 03 61 62 63 02 68 69");
  h.Pump();
  EXPECT_EQ(ClientPacketMessages(h),
            (std::vector<std::string>{"용사\" hi", "용사> hi", "촌장> ho"}));
  h.TakeHexes();

  // A whisper of 255 bytes: the message is cut to 252.
  std::vector<uint8_t> whisper = {0x19, 0x04, 0xc3, 0xcc, 0xc0, 0xe5, 0xFF};
  whisper.insert(whisper.end(), 255, 'x');
  h.SendBytes(whisper);
  h.Pump();
  ASSERT_EQ(h.received.packets.size(), 1u);
  const std::vector<uint8_t>& p = h.received.packets[0];
  // The length field in bytes 2 and 3 holds 252, and the six bytes after the header are the
  // sender's name and "> ".
  ASSERT_EQ(p.size(), 4u + LocalServer::kMaxMessageBytes);
  EXPECT_EQ(p[2] << 8 | p[3], 252);
  EXPECT_EQ(std::string(p.begin() + 4, p.begin() + 10), "촌장> ");
}

TEST(LocalServerPackets, TheProfileRequestPassesTheHoldQueue) {
  LocalServerHarness h;
  SendSelfLookRequest();
  h.Pump();
  // After the pump the only packet out is 0x39.
  EXPECT_EQ(h.Opcodes(), std::vector<int>{0x39});
}
