// The sample adventure's second human: the smith stands on the start map
// wearing two pieces, and his look (0x34) carries their sprite numbers.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Adventure/ZA_HumanObject.h"
#include "Adventure/ZA_Map.h"
#include "Adventure/ZA_MapObjectList.h"
#include "support/formats/AdventureSampleData.h"
#include "support/LocalServerHarness.h"

TEST(SampleLook, TheSmithWearsTwoPiecesAndShowsThemInHisLook) {
  LocalServerHarness h;
  h.StartNewGame();
  const uint32_t id = LocalServerHarness::IdOf(adventure_sample::kSmith);
  ASSERT_NE(id, 0u);
  ASSERT_NE(h.Server().GetCurrentMap(), nullptr);
  auto* smith = dynamic_cast<ZA_HumanObject*>(h.Server().GetCurrentMap()->GetObjectList()->FindById(id));
  ASSERT_NE(smith, nullptr);
  EXPECT_EQ(smith->GetX(), adventure_sample::kSmithStart.x);
  EXPECT_EQ(smith->GetY(), adventure_sample::kSmithStart.y);
  h.TakeHexes();
  smith->SendProfile();
  const std::vector<std::string> sent = h.TakeHexes();
  ASSERT_EQ(sent.size(), 1u);
  // Slot 1 the wooden sword (sprite 101), slot 2 the leather armour (201),
  // each as sprite + 0x8000: the client shows item icons 100 and 200, where
  // the sample icon file keeps those pictures.
  char head[48];
  std::snprintf(head, sizeof head, "34 %02x %02x %02x %02x 80 65 80 c9 00 00", id >> 24, (id >> 16) & 0xFF,
                (id >> 8) & 0xFF, id & 0xFF);
  EXPECT_EQ(sent[0].substr(0, std::string(head).size()), head);
}
