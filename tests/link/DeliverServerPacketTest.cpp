// The road of the in-process server's packets to the client.
#include <gtest/gtest.h>

#include "link/DeliverServerPacket.h"
#include "support/PacketCapture.h"

TEST(DeliverServerPacket, GoesNowhereWithoutASinkAndToTheInnermostSink) {
  const uint8_t p[] = {0x0E, 0, 0, 0, 1};
  DeliverServerPacket(p, sizeof p);  // no sink: nothing happens
  PacketCapture outer;
  {
    PacketCapture inner;
    DeliverServerPacket(p, sizeof p);
    DeliverServerPacket(p, 0);
    EXPECT_EQ(inner.packets.size(), 1u);
  }
  DeliverServerPacket(p, sizeof p);
  EXPECT_EQ(outer.packets.size(), 1u);
}
