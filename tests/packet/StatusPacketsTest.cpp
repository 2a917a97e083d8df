/*
 * Runs the status golden vectors and checks an SStatus parsed into the factory's reused object.
 * Fields a later packet leaves out keep the values an earlier packet set.
 */
#include "packet/GoldenPackets.h"

TEST(StatusPackets, GoldenVectors) {
  for (const GoldenCase& c : StatusGoldenCases()) RunGoldenCase(c);
}

TEST(StatusPackets, AbsentPartsKeepTheLastValues) {
  server_pck_factory factory;
  std::vector<uint8_t> full = GoldenStatusPacket(0x3C), health = GoldenStatusPacket(0x10);
  // Parsing and releasing the full packet leaves its object in the 0x08 slot for the health-only
  // packet to reuse.
  factory.Release(factory.Create(0x08, full.data(), static_cast<uint32_t>(full.size())));
  auto* p = dynamic_cast<SStatus*>(factory.Create(0x08, health.data(), static_cast<uint32_t>(health.size())));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(health.size(), 10u);
  EXPECT_TRUE(p->hasHealth);
  EXPECT_FALSE(p->hasBase);
  EXPECT_EQ(p->maxHealth, 0x06070809u) << "kept from the earlier packet";
  // Money also comes from the full packet, since the health-only packet does not carry it.
  EXPECT_EQ(p->Money(), 0x46474849u);
  factory.Release(p);
}
