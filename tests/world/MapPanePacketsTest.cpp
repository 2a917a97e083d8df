// The map view's front door for server packets: which opcodes it consumes and
// which it passes on, through the real dispatcher and packet factory; the
// inline cases (message windows, the echo); and bad payloads.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/Event.h"
#include "core/LObject.h"
#include "core/SpecialServerFlag.h"
#include "packet/GoldenPackets.h"
#include "packet/PacketFactory.h"
#include "support/FakeEffectLauncher.h"
#include "support/FakeWindowOpener.h"
#include "support/MapViewFixture.h"
#include "support/formats/PacketWriter.h"
#include "world/HumanPane.h"
#include "world/MapPacketVectors.h"
#include "world/MapPane.h"
#include "world/ObjectList.h"

namespace {

struct DispatchCase {
  const char* name;
  std::vector<uint8_t> bytes;
  bool consumed;
};

// Builds a 0x3C packet whose length grows with the fixture map's width: a U16 zero, then three U16
// values (1, 0, 0) for each column from 0 to kMapWidth - 1, so the row has an entry for every
// column of the open map.
std::vector<uint8_t> MapPacketsRow() {
  PacketWriter p(0x3C);
  p.U16(0);
  for (int x = 0; x < MapViewFixture::kMapWidth; ++x) p.U16(1).U16(0).U16(0);
  return p;
}

// Some opcodes appear twice or are chosen so the decision rests on more than the opcode: 0x42 is
// consumed when its first payload byte is 0 and passed on when it is 1, and 0x0A is only taken for
// message types 8 to 10 (see the message test below). 0x0B is a real packet that the map view
// still hands on.
std::vector<DispatchCase> MapPacketsDispatchTable() {
  using namespace mapvec;
  return {
      {"0x03 transfer", PacketWriter(0x03).U32(0x7F000001).U16(2000).Str8("tk"), true},
      {"0x04 position", PacketWriter(0x04).U16(5).U16(6), true},
      {"0x06 area", PacketWriter(0x06).U8(0).U8(0).U8(1).U8(1).U16(1).U16(0).U16(0), true},
      {"0x07 objects", DrawObjects({}), true},
      {"0x08 status", PacketWriter(0x08).U8(0), false},
      {"0x0A message 8", Message(8, "a"), true},
      {"0x0C move", MoveObject(99, 1, 1, 1), true},
      {"0x0D say", Say(0, 99, "hi"), false},
      {"0x0E remove", RemoveObject(99), true},
      {"0x11 turn", ChangeDirection(99, 2), true},
      {"0x13 hit", DamageEffect(99, 50, 0xFF), true},
      {"0x15 map size", PacketWriter(0x15).U16(1).U8(40).U8(40).U8(0).U8(0).U24(0), true},
      {"0x19 sound", PacketWriter(0x19).U8(3), true},
      {"0x1A motion", Motion(99, 1, 10), true},
      {"0x1B writable paper", WritablePaper(), true},
      {"0x1D notice", MapNotice(), true},
      {"0x1F weather", PacketWriter(0x1F).U8(1), true},
      {"0x20 hour", PacketWriter(0x20).U8(12), false},
      {"0x24 world map", WorldMap(), false},
      {"0x29 effect", EffectOnCell(3, 100, 5, 5), true},
      {"0x2E field map", FieldMap(), true},
      {"0x2F merchant", Merchant(), true},
      {"0x30 dialog", NpcDialog(7), true},
      {"0x32 doors", PacketWriter(0x32).U8(1).U8(2).U8(3).U8(0).U8(1), true},
      {"0x33 human", DrawHuman(0x10000009, 100, 100, "far"), true},
      {"0x34 other look", OtherLook(99), true},
      {"0x35 read-only paper", ReadOnlyPaper(), true},
      {"0x36 user counts", UserCounts(), true},
      {"0x39 self look", PacketWriter(0x39).U8(0), false},
      {"0x3B challenge", PacketWriter(0x3B).U16(0xBEEF), true},
      {"0x3C row", MapPacketsRow(), true},
      {"0x42 trade opens", Exchange(0), true},
      {"0x42 trade goes on", Exchange(1), false},
      {"0x4B echo", PacketWriter(0x4B).U16(2).U8(0x77).U8(0x01), true},
      {"0x4F not a shop", EmployeeShop(), false},
      {"0x62 web board", PacketWriter(0x62).Str8("b"), true},
      {"0x63 group", GroupInvite(), true},
      {"0x6B paper map", PacketWriter(0x6B).U8(4), true},
      {"0x0B own move (not the map view's)", PacketWriter(0x0B).U8(4).U16(1).U16(1).U16(0).U16(0).U8(0), false},
      {"0x99 unknown", PacketWriter(0x99).U8(1), false},
  };
}

// Feeds each table row through the fixture in order, against a single opened map, so earlier
// packets may leave state that later rows see.
TEST(MapPaneDispatch, EveryOpcodeIsConsumedOrPassedOnAsItsTableSays) {
  MapViewFixture f;
  FakeWindowOpener windows;
  // The flag is cleared because 0x24 is consumed only when it is set (see the special-server
  // test), while the table expects 0x24 to be passed on.
  SpecialServerFlag = 0;
  f.OpenMap();
  // The view is centred on cell 20,20 before any packet arrives, so the rows that carry cell
  // coordinates act on a map that is already open and placed.
  f.View()->CenterOnCell(20, 20);
  for (const DispatchCase& c : MapPacketsDispatchTable()) {
    SCOPED_TRACE(c.name);
    // Cleared for each row, so the check below sees only what this one packet passed on.
    f.Passed().opcodes.clear();
    EXPECT_EQ(f.Feed(c.bytes), c.consumed);
    // A consumed packet must pass nothing on, and a passed one must pass exactly its own opcode
    // once. For example, "0x08 status" expects {0x08}.
    EXPECT_EQ(f.Passed().opcodes, c.consumed ? std::vector<int32_t>{} : std::vector<int32_t>{c.bytes[0]});
    // Lets any work queued by the packet run before the next row, so a deferred failure is charged
    // to this row's trace.
    f.Run(1);
  }
  // One check after the loop covers every row: none of them may have raised a fatal error.
  EXPECT_EQ(GetFatalError(), 0);
}

// Every golden vector of every parsed class: the opcodes of the map view's
// table are consumed or passed on as it says, every other opcode goes on.
TEST(MapPaneDispatch, EveryGoldenPacketIsConsumedOrPassedOn) {
  MapViewFixture f;
  FakeWindowOpener windows;
  FakeEffectLauncher effects;
  SpecialServerFlag = 0;
  f.OpenMap();
  f.View()->CenterOnCell(20, 20);
  // Opcodes taken whatever their payload. 0x0A and 0x42 are left out because their outcome depends
  // on the second byte and is set just below.
  const std::vector<uint8_t> consumed = {0x03, 0x04, 0x06, 0x07, 0x0C, 0x0E, 0x11, 0x13, 0x15, 0x19,
                                         0x1A, 0x1F, 0x29, 0x2E, 0x32, 0x33, 0x4B, 0x62, 0x63, 0x6B};
  // The grid's own answers (0x3B, 0x3C) are the map grid's tests' business.
  const std::vector<uint8_t> gridAnswers = {0x3B, 0x3C};
  int checked = 0;
  for (const GoldenCase& c : AllGoldenCases()) {
    SCOPED_TRACE(c.name);
    const uint8_t op = c.bytes[0];
    bool expected = std::find(consumed.begin(), consumed.end(), op) != consumed.end();
    // Message type 9 gives {0x0A, 9, ...}, so it is expected to be consumed, while type 7 or a
    // one-byte vector is expected to go on. The size check keeps bytes[1] from being read on a
    // bare opcode.
    if (op == 0x0A) expected = c.bytes.size() > 1 && c.bytes[1] >= 8 && c.bytes[1] <= 10;
    // Only trade sub-type 0 (the trade opening) is expected to be consumed.
    if (op == 0x42) expected = c.bytes.size() > 1 && c.bytes[1] == 0;
    f.Passed().opcodes.clear();
    const bool taken = f.Feed(c.bytes);
    f.Run(1);
    // Grid answers are still fed and run above, so they go through dispatch, but their outcome is
    // not checked here.
    if (std::find(gridAnswers.begin(), gridAnswers.end(), op) != gridAnswers.end()) continue;
    EXPECT_EQ(taken, expected);
    EXPECT_EQ(f.Passed().opcodes, taken ? std::vector<int32_t>{} : std::vector<int32_t>{op});
    ++checked;
  }
  // Requires that more than 60 vectors, not counting grid answers, were actually compared, so a
  // golden set that has shrunk fails here.
  EXPECT_GT(checked, 60);
  EXPECT_EQ(GetFatalError(), 0);
}

// With the flag set, 0x24 is consumed even though the dispatch table passes it on. The flag is
// reset before the shop packet so the two cases stay separate.
TEST(MapPaneDispatch, SpecialServerWorldMapAndAnEmployeeShopAreConsumed) {
  MapViewFixture f;
  FakeWindowOpener windows;
  SpecialServerFlag = 1;
  EXPECT_TRUE(f.Feed(mapvec::WorldMap()));
  SpecialServerFlag = 0;
  // With the opener agreeing to the shop, 0x4F is consumed, unlike the table row where the
  // opener's answer is left as it is. The raw bytes reach the shop window unchanged.
  windows.shopAnswer = true;
  EXPECT_TRUE(f.Feed(mapvec::EmployeeShop()));
  ASSERT_EQ(windows.Windows(), std::vector<std::string>{"shop"});
  EXPECT_EQ(windows.calls[0].bytes, mapvec::EmployeeShop());
}

// Calls HandlePacket directly, without the dispatcher, to control which of the raw buffer and the
// parsed packet an event carries.
TEST(MapPaneDispatch, AbsentViewsAndTheRawMerchantBeforeAParsedPacket) {
  MapViewFixture f;
  FakeWindowOpener windows;
  f.OpenMap();
  MapPane* view = f.View();
  server_pck_factory factory;

  Event empty;
  empty.kind = kLinkData;
  // A link-data event with neither buffer nor packet is refused rather than treated as a packet.
  EXPECT_FALSE(view->HandlePacket(empty)) << "neither a payload nor a parsed packet";

  // A raw opcode without its payload goes on; a parsed one still works.
  std::vector<uint8_t> merchant = mapvec::Merchant();
  Event parsedOnly;
  parsedOnly.kind = kLinkData;
  parsedOnly.packet = factory.Create(merchant[0], merchant.data(), static_cast<uint32_t>(merchant.size()));
  // The factory has nothing for 0x2F, so the merchant window can only be reached through the raw
  // buffer.
  EXPECT_EQ(parsedOnly.packet, nullptr) << "no class reads 0x2F";
  // One object with id 5 at cell 20,20. It is handed over only as a parsed packet, with no buffer,
  // and must still be placed.
  std::vector<uint8_t> objects = mapvec::DrawObjects({{20, 20, 5, 0x4000}});
  parsedOnly.packet = factory.Create(objects[0], objects.data(), static_cast<uint32_t>(objects.size()));
  ASSERT_NE(parsedOnly.packet, nullptr);
  EXPECT_TRUE(view->HandlePacket(parsedOnly));
  EXPECT_NE(view->FindObject(5), nullptr);
  // The test created this packet through the factory, so it hands it back to the factory.
  factory.Release(parsedOnly.packet);

  // The raw 0x2F wins over whatever parsed packet comes with it.
  std::vector<uint8_t> other = mapvec::DrawObjects({{21, 20, 6, 0x4000}});
  Event both;
  both.kind = kLinkData;
  both.buffer = merchant.data();
  both.length = static_cast<int32_t>(merchant.size());
  both.packet = factory.Create(other[0], other.data(), static_cast<uint32_t>(other.size()));
  // Buffer and packet are both set. The raw 0x2F is handled and the call returns, so object 6 from
  // the parsed packet is never added.
  EXPECT_TRUE(view->HandlePacket(both));
  factory.Release(both.packet);
  EXPECT_EQ(windows.Windows(), std::vector<std::string>{"merchant"});
  EXPECT_EQ(windows.calls[0].bytes, merchant);
  EXPECT_EQ(view->FindObject(6), nullptr) << "nothing else is tried";
  // Both pointers are cleared before the event goes out of scope, so it refers neither to the
  // local vector nor to the released packet.
  both.buffer = nullptr;
  both.packet = nullptr;
}

TEST(MapPaneDispatch, MessagesEightToTenOpenTheWindowWithTabsAsLineEnds) {
  MapViewFixture f;
  FakeWindowOpener windows;
  struct MessageCase {
    uint8_t type;
    bool consumed;
    int32_t style;  // -1: no window
  };
  // Types 8 and 9 open the window with style 0, type 10 with style 1, and types 7 and 11 to 13 are
  // passed on without a window.
  const MessageCase cases[] = {{7, false, -1},  {8, true, 0},    {9, true, 0},   {10, true, 1},
                               {11, false, -1}, {12, false, -1}, {13, false, -1}};
  for (const MessageCase& c : cases) {
    SCOPED_TRACE(int{c.type});
    windows.calls.clear();
    f.Passed().opcodes.clear();
    EXPECT_EQ(f.Feed(mapvec::Message(c.type, "a\tb\t")), c.consumed);
    if (c.style < 0) {
      EXPECT_TRUE(windows.calls.empty());
      EXPECT_EQ(f.Passed().opcodes, std::vector<int32_t>{0x0A});
      continue;
    }
    ASSERT_EQ(windows.Windows(), std::vector<std::string>{"message"});
    EXPECT_EQ(windows.calls[0].value, static_cast<uint32_t>(c.style));
    // Each tab becomes byte 13: "a\tb\t" arrives as a, 13, b, 13.
    EXPECT_EQ(windows.calls[0].bytes, (std::vector<uint8_t>{'a', 13, 'b', 13}));
  }
}

// With no fake opener installed, the built-in opener shows the real window. The test only checks
// for a fatal error and then runs one step.
TEST(MapPaneDispatch, TheBuiltInOpenerShowsTheRealMessageWindow) {
  MapViewFixture f;
  EXPECT_TRUE(f.Feed(mapvec::Message(10, "plain\ttext")));
  EXPECT_EQ(GetFatalError(), 0);
  f.Run(1);
}

TEST(MapPaneDispatch, TheEchoSendsItsBytesBackUnchanged) {
  MapViewFixture f;
  const std::vector<uint8_t> echoed{0x77, 0x00, 0xFF, 0x10};
  // The payload is a U16 length followed by that many bytes. Those 4 bytes are sent back as one
  // packet whose first byte, 0x77, is its opcode.
  EXPECT_TRUE(f.Feed(PacketWriter(0x4B).U16(4).U8(0x77).U8(0x00).U8(0xFF).U8(0x10)));
  ASSERT_EQ(f.Sent(0x77).size(), 1u);
  EXPECT_EQ(f.Sent(0x77)[0], echoed);
  // A length that lies sends nothing back.
  EXPECT_TRUE(f.Feed(PacketWriter(0x4B).U16(9).U8(0x77).U8(0x01)));
  EXPECT_EQ(f.Sent(0x77).size(), 1u);
}

TEST(MapPaneDispatch, PaperMapAndUserCountsGoToTheirWindows) {
  MapViewFixture f;
  FakeWindowOpener windows;
  EXPECT_TRUE(f.Feed(PacketWriter(0x6B).U8(4)));
  EXPECT_TRUE(f.Feed(mapvec::UserCounts()));
  ASSERT_EQ(windows.Windows(), (std::vector<std::string>{"paper map", "users"}));
  // The single payload byte of 0x6B (4) is handed to the paper-map window as its value.
  EXPECT_EQ(windows.calls[0].value, 4u);
  EXPECT_EQ(windows.calls[1].bytes, mapvec::UserCounts());
}

// Every prefix, from an exact-size heap copy, through the real factory: no
// byte past the payload is read (ASan) and a packet cut short creates
// nothing, opens nothing and asks for nothing.
TEST(MapPaneDispatch, EveryPrefixOfTheRawAndObjectVectorsIsSafe) {
  MapViewFixture f;
  FakeWindowOpener windows;
  FakeEffectLauncher effects;
  f.OpenMap();
  MapPane* view = f.View();
  view->CenterOnCell(20, 20);
  // An existing human with id 0x10000005 is added and placed, so the look and effect vectors that
  // name this id refer to an object that is present.
  auto* human = new HumanPane(0x10000005, 19, 19, 1, nullptr);
  ASSERT_TRUE(view->GetObjectList()->Add(human));
  view->PlaceObject(human);
  const size_t before = view->GetObjectList()->GetObjectCount();

  using namespace mapvec;
  const std::vector<std::vector<uint8_t>> vectors = {OtherLook(0x10000005),
                                                     Exchange(0),
                                                     Merchant(),
                                                     UserCounts(),
                                                     EmployeeShop(),
                                                     MapNotice(),
                                                     WritablePaper(),
                                                     ReadOnlyPaper(),
                                                     NpcDialog(7),
                                                     FieldMap(),
                                                     WorldMap(),
                                                     GroupInvite(),
                                                     DrawObjects({{20, 21, 50, 0x4000, 1, 3}}),
                                                     DrawHuman(51, 21, 21, "Ann"),
                                                     DrawCreatureHuman(52, 22, 21, 0x4001, "C"),
                                                     MoveObject(53, 2, 2, 1),
                                                     Say(0, 54, "hi"),
                                                     ChangeDirection(55, 1),
                                                     EffectOnObjects(0x10000005, 0x10000005, 3, 4, 9),
                                                     EffectOnCell(3, 9, 20, 20)};
  for (const std::vector<uint8_t>& full : vectors) {
    // n runs from 1 to size - 1, so every proper prefix is tried and the full vector never is.
    for (size_t n = 1; n < full.size(); ++n) {
      SCOPED_TRACE(testing::Message() << "opcode " << int{full[0]} << " prefix " << n);
      windows.calls.clear();
      effects.started.clear();
      f.Link().sent.clear();
      // The copy is exactly n bytes on the heap, so any read past the end lands outside the
      // allocation, where ASan reports it.
      auto copy = std::make_unique<uint8_t[]>(n);
      std::copy(full.begin(), full.begin() + static_cast<long>(n), copy.get());
      Event e;
      e.kind = kLinkData;
      e.buffer = copy.get();
      e.length = static_cast<int32_t>(n);
      // Goes through the real dispatcher and packet factory rather than HandlePacket.
      f.Harness().Dispatcher()->Dispatch(e);
      // Cleared before the copy is freed at the end of the iteration.
      e.buffer = nullptr;
      // A cut-short packet must not add an object, start an effect or send an object request.
      EXPECT_EQ(view->GetObjectList()->GetObjectCount(), before);
      EXPECT_TRUE(effects.started.empty());
      EXPECT_TRUE(f.Sent(MapPane::kRequestObjectOpcode).empty());
      // The look window needs at least the id.
      for (const FakeWindowOpener::Call& c : windows.calls) {
        if (c.window == "look") {
          // A look window may open from a prefix, but only from one with at least the opcode and a
          // 4-byte id.
          EXPECT_GE(n, 5u);
        }
      }
    }
  }
  EXPECT_EQ(GetFatalError(), 0);
}

}  // namespace
