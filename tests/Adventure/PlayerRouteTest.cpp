// The player's routes on a map with the real human and its user: the warp,
// the view scroll with the player's own move, and Clear.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "Adventure/UserTestKit.h"
#include "support/TestLiving.h"
#include "support/TestObject.h"

namespace {

// The server's answers to a warp, as the local server gives them: the
// user's position and the human's picture.
struct UserRouteServices : FakeServerServices {
  // The plain server fake records the position first; only then, and only when a user is attached,
  // does the user send its own position, so the capture holds both in that order.
  void SendPlayerPosition(uint16_t x, uint16_t y) override {
    FakeServerServices::SendPlayerPosition(x, y);
    if (user) user->SendUserPosition();
  }
  // Records the draw through the plain fake, then has the attached human send its picture, so a
  // warp's capture also holds the human's own draw packet.
  void SendPlayerDraw() override {
    FakeServerServices::SendPlayerDraw();
    if (human) human->SendDrawHuman();
  }
};

// Each test gets a fresh UserTestWorld, so its map, human, user, capture and clock start anew.
struct PlayerRouteFixture : testing::Test {
  UserTestWorld w;
};

}  // namespace

// The monster stands on (20,20), so the second warp lands on an occupied cell; both warps must
// succeed and send the same first three packets.
TEST_F(PlayerRouteFixture, PlayersWarpOnPassableAndBlockedCells) {
  UserRouteServices services;
  services.user = &w.user;
  services.human = w.human;
  services.player = w.human;
  TestLiving monster(0x20000001);
  ASSERT_TRUE(w.map->AddObject(&monster, 20, 20));
  for (auto [x, y] : {std::pair<uint16_t, uint16_t>{15, 12}, {20, 20}}) {
    SCOPED_TRACE(x);
    // Cleared on each pass so that the opcodes checked are only those of this warp.
    w.capture.Clear();
    ASSERT_TRUE(w.map->WarpObject(w.human, x, y));
    // Then the objects around, the player's own picture among them.
    const std::vector<int> opcodes = w.capture.Opcodes();
    // At (15,12) nothing else is near; at (20,20) the monster sharing the cell adds one 0x07 after
    // the player's own picture.
    const std::vector<int> around = x == 15 ? std::vector<int>{0x33} : std::vector<int>{0x33, 0x07};
    ASSERT_GE(opcodes.size(), 3u);
    EXPECT_EQ(std::vector<int>(opcodes.begin(), opcodes.begin() + 3), (std::vector<int>{0x15, 0x04, 0x33}));
    EXPECT_EQ(std::vector<int>(opcodes.begin() + 3, opcodes.end()), around);
    // Each coordinate goes as two bytes with the zero high byte first; for example (15,12) gives
    // "04 00 0f 00 0c".
    EXPECT_EQ(w.capture.Hex(1), PacketCapture::ToHex({0x04, 0, static_cast<uint8_t>(x), 0, static_cast<uint8_t>(y)}));
    EXPECT_EQ(w.capture.RemovedIds(), std::vector<uint32_t>{});
    EXPECT_EQ(w.map->GetViewCentreX(), x);
    EXPECT_EQ(w.human->GetX(), x);
  }
  // The monster is a local, so it leaves the map before it goes out of scope at the end of the
  // test.
  w.map->RemoveObject(&monster);
}

// One step in direction 1 moves the view centre from 10 to 11, so the object at x 23 comes into
// view and is drawn, while the one at (0,1) sends nothing: only the move and one draw go out.
TEST_F(PlayerRouteFixture, PlayersStepScrollsTheViewWithItsOwnMove) {
  TestObject edge(0x30000101), behind(0x30000102);
  ASSERT_TRUE(w.map->AddObject(&edge, 23, 10));
  ASSERT_TRUE(w.map->AddObject(&behind, 0, 1));
  w.capture.Clear();
  w.human->Move(1);
  EXPECT_EQ(w.capture.Opcodes(), (std::vector<int>{0x0B, 0x07}));
  EXPECT_EQ(w.capture.Hex(0), "0b 01 00 0a 00 0a 00 00 00 00 00");
  EXPECT_EQ(w.capture.DrawnIds(), std::vector<uint32_t>{0x30000101});
  EXPECT_EQ(w.map->GetViewCentreX(), 11);
  w.map->RemoveObject(&edge);
  w.map->RemoveObject(&behind);
  w.time.Pump(456);
}

TEST_F(PlayerRouteFixture, ClearKeepsTheHumansAndDeletesTheRest) {
  ZA_HumanObject* other = w.world.Make("Ann");
  ASSERT_TRUE(w.map->AddObject(other, 11, 10));
  ZA_ItemObject* apple = w.Item("apple");
  // The id is kept before Clear, since Clear deletes the apple and its pointer cannot be read
  // afterwards.
  const uint32_t appleId = apple->GetId();
  ASSERT_TRUE(w.map->AddObject(apple, 12, 10));
  w.capture.Clear();
  w.map->Clear();
  // Only Ann and the apple are announced as removed, in the order they were added; the player's
  // own human leaves the map without a removal packet.
  EXPECT_EQ(w.capture.RemovedIds(), (std::vector<uint32_t>{other->GetId(), appleId}));
  EXPECT_EQ(w.human->GetMap(), nullptr);
  EXPECT_EQ(other->GetMap(), nullptr);
  EXPECT_EQ(w.world.items.FindById(appleId), nullptr);
  EXPECT_FALSE(w.map->IsCurrent());
}
