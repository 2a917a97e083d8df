/*
 * Tests server_pck_factory: the opcode registry against the opcode index, and the rule of one
 * cached object per opcode with its release and reuse. It also covers rejection of unknown opcodes
 * and empty payloads, and bounds on every prefix of the golden vectors. Further tests clamp counts
 * and lengths that claim more than the payload holds, and run a seeded fuzz pass over the golden
 * corpus. Parse always takes the opcode from the payload's first byte.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "packet/GoldenPackets.h"
#include "packet/Opcodes.h"
#include "packet/PacketTouch.h"
#include "packet/ServerPacketFuzz.h"

namespace {

std::vector<uint8_t> Payload(std::initializer_list<uint8_t> b) { return std::vector<uint8_t>(b); }

server_pck* Parse(server_pck_factory& f, const std::vector<uint8_t>& p) {
  return f.Create(p[0], p.data(), static_cast<uint32_t>(p.size()));
}

TEST(ServerPacketFactory, RegistryMatchesTheIndexOfOpcodes) {
  // The QV_RECORD expansion maps each opcode in QV_SERVER_PACKETS to its class's classInfo, so the
  // registry can be compared record by record.
  std::map<uint32_t, const ClassInfo*> records = {
#define QV_RECORD(op, name) {op, &name::classInfo},
      QV_SERVER_PACKETS(QV_RECORD)
#undef QV_RECORD
  };
  std::set<uint32_t> indexed;
  // Only index entries with a class name count as having a packet class.
  for (const ServerOpcodeEntry& e : kServerOpcodeIndex)
    if (e.className) indexed.insert(e.opcode);
  ASSERT_EQ(indexed.size(), 56u);

  server_pck_factory factory;
  // The factory has one entry for each possible opcode byte.
  EXPECT_EQ(factory.EntryCount(), 256u);
  for (uint32_t op = 0; op < 256; ++op) {
    SCOPED_TRACE(op);
    // A 64-byte payload of zeros after the opcode must still give a packet for every indexed
    // opcode, and nothing for the others.
    std::vector<uint8_t> payload(64, 0);
    payload[0] = static_cast<uint8_t>(op);
    server_pck* p = Parse(factory, payload);
    if (!indexed.count(op)) {
      EXPECT_EQ(p, nullptr);
      EXPECT_EQ(factory.Lookup(op), nullptr);
      continue;
    }
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetOpcode(), op);
    EXPECT_EQ(p->GetClassInfo(), records.at(op));
    // Each registered class derives directly from server_pck in the class-info chain.
    EXPECT_EQ(p->GetClassInfo()->base, &server_pck::classInfo);
    factory.Release(p);
  }
}

TEST(ServerPacketFactory, ReusesOneObjectPerOpcodeAndKeepsFieldsNotCarried) {
  server_pck_factory factory;
  // The lock payload carries byte2 = 0x44; the release payload stops after its mode byte.
  auto lock = Payload({0x51, 0, 0x44}), release = Payload({0x51, 1});
  server_pck* first = Parse(factory, lock);
  factory.Release(first);
  // Once released, the object waits in its opcode's slot for the next packet of that opcode.
  EXPECT_EQ(factory.CachedObject(0x51), first);
  auto* second = dynamic_cast<SBlockInput*>(Parse(factory, release));
  EXPECT_EQ(second, first);
  EXPECT_EQ(factory.CachedObject(0x51), nullptr) << "the slot is emptied while the packet is out";
  EXPECT_EQ(second->mode, 1);
  // The release packet does not carry byte2, so the value from the lock packet is still there in
  // the reused object.
  EXPECT_EQ(second->byte2, 0x44);
  factory.Release(second);
}

TEST(ServerPacketFactory, NestedCreateOfTheSameOpcodeGetsItsOwnObject) {
  LiveRef<server_pck> kept, dropped;
  {
    server_pck_factory factory;
    auto a = Payload({0x0E, 0, 0, 0, 1}), b = Payload({0x0E, 0, 0, 0, 2});
    server_pck* outer = Parse(factory, a);
    // The slot is empty while outer is out, so the factory has to make a second object.
    server_pck* inner = Parse(factory, b);  // while outer is still being handled
    ASSERT_NE(outer, inner);
    EXPECT_EQ(dynamic_cast<SRemoveObjects*>(outer)->objectId, 1u);
    EXPECT_EQ(dynamic_cast<SRemoveObjects*>(inner)->objectId, 2u);
    kept = inner;
    dropped = outer;
    // Inner, released first, fills the empty slot. Outer, released while the slot is full, is
    // deleted, as the LiveRef checks show.
    factory.Release(inner);
    factory.Release(outer);
    EXPECT_EQ(factory.CachedObject(0x0E), inner);
    EXPECT_TRUE(kept);
    EXPECT_FALSE(dropped) << "the second one released is deleted";
    // Releasing null is accepted and changes nothing.
    factory.Release(nullptr);
  }
  EXPECT_FALSE(kept) << "the factory deletes what it holds";
}

TEST(ServerPacketFactory, OpcodesWithoutAClassAndEmptyPayloadsGiveNothing) {
  server_pck_factory factory;
  for (uint8_t op : {0x00, 0x01, 0x09, 0x30, 0x6E, 0x6F, 0xFF}) {
    auto p = Payload({op, 1, 2, 3});
    EXPECT_EQ(Parse(factory, p), nullptr) << int(op);
  }
  uint8_t op = 0x0B;
  // A zero length and a null data pointer both give nothing, even for an opcode that has a class.
  EXPECT_EQ(factory.Create(op, &op, 0), nullptr);
  EXPECT_EQ(factory.Create(op, nullptr, 5), nullptr);
}

// Every prefix of every class's golden vector: never a read out of bounds
// (the prefix lives in an exact-size heap buffer, watched by ASan), and the
// packet says it was cut.
TEST(ServerPacketFactory, EveryPrefixOfEveryGoldenVectorStaysInBounds) {
  std::map<uint8_t, GoldenCase> golden;
  // emplace keeps the first case of each opcode and ignores the others, so each class is cut from
  // one vector.
  for (GoldenCase& c : AllGoldenCases()) golden.emplace(c.bytes[0], std::move(c));
  ASSERT_EQ(golden.size(), 56u) << "one golden vector per class";

  for (auto& [op, c] : golden) {
    SCOPED_TRACE(c.name);
    server_pck_factory factory;
    // n starts at 1 so the opcode byte is always present, and every prefix must still give a
    // packet.
    for (size_t n = 1; n <= c.bytes.size(); ++n) {
      SCOPED_TRACE(n);
      std::vector<uint8_t> prefix(c.bytes.begin(), c.bytes.begin() + static_cast<long>(n));
      server_pck* p = Parse(factory, prefix);
      ASSERT_NE(p, nullptr);
      EXPECT_TRUE(TouchPacket(p).stringsTerminated);
      // When shortestWhole is set, prefixes at least that long count as complete. SMapPart sets 3,
      // so its 3-byte prefix with no cells is not reported as cut.
      bool whole = n == c.bytes.size() || (c.shortestWhole && n >= c.shortestWhole);
      EXPECT_EQ(p->IsTruncated(), !whole);
      factory.Release(p);
    }
  }
}

TEST(ServerPacketFactory, LyingCountsAndLengthsAreClampedToThePayload) {
  server_pck_factory factory;
  struct Lie {
    std::vector<uint8_t> bytes;
    std::function<void(server_pck*)> check;
  };
  // Each payload claims more than it holds. SMap claims 255 by 255 cells with 12 bytes present,
  // SMessage 60000 bytes with 3, and SStaticObjectState 200 records with 5 bytes, so one 4-byte
  // record fits. SDrawObjects claims 65535 objects but has one 13-byte object whose 0x8000 sprite
  // needs no creature byte.
  const Lie lies[] = {
      {PacketWriter(0x06).U8(0).U8(0).U8(255).U8(255).Fill(12, 1),
       [](server_pck* p) { EXPECT_EQ(dynamic_cast<SMap*>(p)->cellBytes, 12u); }},
      {PacketWriter(0x0A).U8(1).U16(60000).Raw("abc"),
       [](server_pck* p) { EXPECT_EQ(dynamic_cast<SMessage*>(p)->length, 3u); }},
      {PacketWriter(0x32).U8(200).U8(1).U8(2).U8(3).U8(4).U8(5),
       [](server_pck* p) { EXPECT_EQ(dynamic_cast<SStaticObjectState*>(p)->count, 1u); }},
      {PacketWriter(0x07).U16(65535).U16(1).U16(2).U32(3).U16(0x8000).U8(0).U8(0).U8(0),
       [](server_pck* p) {
         auto* d = dynamic_cast<SDrawObjects*>(p);
         SDrawObjects::Object o;
         EXPECT_TRUE(d->NextObject(o));
         EXPECT_FALSE(d->NextObject(o));
       }},
  };
  for (const Lie& lie : lies) {
    server_pck* p = Parse(factory, lie.bytes);
    ASSERT_NE(p, nullptr);
    lie.check(p);
    EXPECT_TRUE(p->IsTruncated());
    factory.Release(p);
  }
}

// The bounded fuzz run of CI: the golden corpus and seeded mutations of it.
TEST(ServerPacketFuzz, GoldenCorpusAndMutations) {
  // The fixed seed makes the mutations the same on every run.
  std::mt19937 rng(12345);
  server_pck_factory factory;
  std::vector<GoldenCase> corpus = AllGoldenCases();
  for (const GoldenCase& c : corpus) {
    ASSERT_TRUE(FuzzServerPacket(factory, c.bytes.data(), c.bytes.size())) << c.name;
    for (int round = 0; round < 300; ++round) {
      std::vector<uint8_t> m = c.bytes;
      int edits = 1 + static_cast<int>(rng() % 4);
      for (int e = 0; e < edits; ++e) {
        // at falls in 1..size-1, so the opcode byte is never edited; a one-byte payload gets 1,
        // which the edits below treat as past the end.
        size_t at = m.size() > 1 ? 1 + rng() % (m.size() - 1) : 1;
        switch (rng() % 4) {
          case 0: if (at < m.size()) m[at] = static_cast<uint8_t>(rng()); break;
          // 0xFF makes a count or length byte as large as it can be.
          case 1: if (at < m.size()) m[at] = 0xFF; break;
          case 2: m.insert(m.begin() + static_cast<long>(std::min(at, m.size())), static_cast<uint8_t>(rng())); break;
          // Truncation keeps at least one byte, so the opcode survives.
          case 3: m.resize(std::max<size_t>(1, std::min(at, m.size()))); break;
        }
      }
      ASSERT_TRUE(FuzzServerPacket(factory, m.data(), m.size())) << c.name;
    }
  }
}

}  // namespace
