// The local link: client packets to the server as later timers, server
// packets to the client at once, raw text or packets, the greeting, transfer
// mode, the pool's buffers and the event manager's ownership.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Adventure/LocalSocket.h"
#include "Adventure/ZA_HumanObject.h"
#include "Adventure/ZA_Map.h"
#include "link/DeliverServerPacket.h"
#include "link/LinkScreens.h"
#include "support/LocalServerHarness.h"

namespace {

struct LocalLinkCounts {
  int taken = 0;
  int given = 0;
};

// Counts the buffers the link and the server take and give back.
class LocalLinkCountingPool : public PacketBufferPool {
 public:
  explicit LocalLinkCountingPool(LocalLinkCounts& counts) : counts_(counts) {}
  uint8_t* TakeBuffer(size_t n) override {
    ++counts_.taken;
    return new uint8_t[n];
  }
  void GiveBack(uint8_t* buffer) override {
    ++counts_.given;
    delete[] buffer;
  }

 private:
  LocalLinkCounts& counts_;
};

void LocalLinkCountPool(LocalServerHarness& h, LocalLinkCounts& counts) {
  auto* pool = new LocalLinkCountingPool(counts);
  h.Link().SetPool(pool);
  h.Events().SetPacketBufferPool(pool);
}

}  // namespace

TEST(LocalLink, TransferModeLetsOnlyTheTransferOpcodeThrough) {
  struct Case {
    bool transfer;
    uint8_t opcode;
    size_t reaches;
  };
  const Case cases[] = {{false, 0x10, 1}, {false, 0x11, 1}, {true, 0x10, 1}, {true, 0x11, 0}, {true, 0x05, 0}};
  for (const Case& c : cases) {
    LocalServerHarness h;
    // The observer sees what is handed to the server, as it was sent.
    std::vector<std::vector<uint8_t>> seen;
    LocalSocket::SetSendObserver([&seen](const uint8_t* data, int16_t length) { seen.emplace_back(data, data + length); });
    h.Link().SetIsTransferServer(c.transfer);
    h.SendBytes({c.opcode, 0x01});
    LocalSocket::SetSendObserver(nullptr);
    h.SendBytes({c.opcode, 0x02});
    // Never inside the send: the packet waits for its timer.
    EXPECT_EQ(h.Server().PendingPacketCount(), 2 * c.reaches) << c.transfer << " " << int{c.opcode};
    EXPECT_EQ(seen, std::vector<std::vector<uint8_t>>(c.reaches, std::vector<uint8_t>{c.opcode, 0x01}));
    h.Pump();
    EXPECT_EQ(h.Server().PendingPacketCount(), 0u);
  }
}

TEST(LocalLink, ServerPacketsArriveAsTextInRawModeAndParsedOtherwise) {
  for (bool raw : {true, false}) {
    LocalServerHarness h;
    h.Link().DoGetRawBytes(raw);
    const uint8_t block[2] = {0x51, 0x01};
    DeliverServerPacket(block, sizeof block);
    EXPECT_EQ(h.texts, raw ? std::vector<std::string>{"\x51\x01"} : std::vector<std::string>{}) << raw;
    EXPECT_EQ(h.TakeHexes(), raw ? std::vector<std::string>{} : std::vector<std::string>{"51 01"}) << raw;
    EXPECT_EQ(GetPendingServerDelivery().data, nullptr);
  }
}

TEST(LocalLink, GreetingFollowsOnlyAReset) {
  LocalServerHarness::Options options;
  options.packetMode = false;
  LocalServerHarness h(options);
  LocalSocket& link = h.Link();
  link.OpenPort(5, 0);
  EXPECT_TRUE(link.IsOpen());
  EXPECT_TRUE(h.texts.empty());  // open without a reset: nothing
  link.ClosePort();
  link.ResetConnection();
  EXPECT_TRUE(h.texts.empty());  // closed: the greeting waits for the open
  link.OpenPort(5, 0);
  EXPECT_EQ(h.texts, std::vector<std::string>{"\x1bS "});
  link.ResetConnection();  // open: at once, again
  EXPECT_EQ(h.texts, (std::vector<std::string>{"\x1bS ", "\x1bS "}));
  int alerts = 0;
  link_screens::Hooks screens;
  screens.openReconnectAlert = [&alerts] { ++alerts; };
  link_screens::SetHooks(std::move(screens));
  link.OnConnectionLost();
  link_screens::ResetHooks();
  EXPECT_FALSE(link.IsOpen());
  EXPECT_EQ(alerts, 1) << "a lost link opens the reconnect alert";
  bool connected = true;
  EXPECT_EQ(link.IsConnected(&connected), 0u);
  EXPECT_FALSE(connected);
  EXPECT_EQ(link.WaitReply(7), 1u);
}

TEST(LocalLink, PacketsAreHandledInOrderInLaterPasses) {
  LocalServerHarness h;
  h.Server().SetCurrentMap(ZA_Map::GetOrLoad(1));
  h.Server().GetCurrentMap()->SetViewCentre(10, 30);
  ASSERT_TRUE(h.Server().GetCurrentMap()->AddObject(h.Server().GetUserHuman(), 10, 30));
  h.TakeHexes();
  h.Send("11 03");
  h.Send("11 02");
  h.Send("");  // no opcode: dropped at once
  EXPECT_TRUE(h.TakeHexes().empty());
  h.Pump();
  const uint32_t id = h.Server().GetUserHuman()->GetId();
  char expected[2][64];
  for (int i = 0; i < 2; ++i)
    std::snprintf(expected[i], sizeof expected[0], "11 %02x %02x %02x %02x 0%d", id >> 24, (id >> 16) & 0xFF,
                  (id >> 8) & 0xFF, id & 0xFF, 3 - i);
  EXPECT_EQ(h.TakeHexes(), (std::vector<std::string>{expected[0], expected[1]}));
}

TEST(LocalLink, PoolStaysBalanced) {
  LocalLinkCounts counts;
  {
    // No server: the packet is dropped and its buffer given back.
    LocalSocket alone(nullptr);
    alone.SetPool(new LocalLinkCountingPool(counts));
    const uint8_t turn[2] = {0x11, 0x01};
    alone.SendPacket(turn, 2);
    alone.SendPacket(turn, 0);
  }
  EXPECT_EQ(counts.taken, 0);  // no server, no buffer
  {
    LocalServerHarness h;
    LocalLinkCountPool(h, counts);
    h.Send("11 01");
    h.Send("0b 01");  // the restart kills the timers of the packets after it
    h.Send("11 02");
    h.Send("11 03");
    h.Pump();
    EXPECT_EQ(h.Server().PendingPacketCount(), 0u);
    EXPECT_GE(counts.taken, 4);  // the four packets and what the client received
    EXPECT_EQ(counts.given, counts.taken);
    h.Send("11 01");  // still waiting when the server goes
    EXPECT_EQ(counts.given + 1, counts.taken);
  }
  EXPECT_EQ(counts.given, counts.taken);
}

TEST(LocalLink, EventManMakesPublishesAndDeletesTheLink) {
  for (bool open : {false, true}) {
    EventMan::LinkFactory previous = EventMan::SetLinkFactory(
        [open](EventMan& owner) { return LocalSocket::MakeForEventMan(owner, open, 5, 9600); });
    {
      EventMan events;
      auto* link = dynamic_cast<LocalSocket*>(Socket::GetLink());
      ASSERT_NE(link, nullptr);
      EXPECT_EQ(events.GetOwnedLink(), link);
      EXPECT_EQ(events.GetPacketBufferPool(), link->GetPool());
      EXPECT_EQ(link->GetOwner(), &events);
      EXPECT_EQ(link->IsOpen(), open);
      EXPECT_TRUE(link->IsRawMode());
    }
    EXPECT_EQ(Socket::GetLink(), nullptr);
    EventMan::SetLinkFactory(std::move(previous));
  }
  EventMan without;
  EXPECT_EQ(without.GetOwnedLink(), nullptr);
}

TEST(LocalLink, TheTestSinkWinsOverTheLink) {
  LocalServerHarness h;
  const uint8_t block[2] = {0x51, 0x01};
  {
    PacketCapture sink;
    DeliverServerPacket(block, sizeof block);
    EXPECT_EQ(sink.Hexes(), std::vector<std::string>{"51 01"});
    EXPECT_TRUE(h.TakeHexes().empty());
  }
  DeliverServerPacket(block, 0);  // empty: never posted
  DeliverServerPacket(block, sizeof block);
  EXPECT_EQ(h.TakeHexes(), std::vector<std::string>{"51 01"});
}
