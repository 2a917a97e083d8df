/*
 * Checks that a client packet sends exactly the bytes its Serialize writes and sends nothing when
 * Serialize writes none, and which client opcodes the in-process server handles.
 */
#include <gtest/gtest.h>

#include "support/FakeLink.h"
#include "link/PacketField.h"
#include "packet/Opcodes.h"
#include "packet/Packet.h"

namespace {

class TurnPacket : public client_pck {
 public:
  TurnPacket() : client_pck(ClientOp::Turn) {}
  // Writes the opcode and one more byte and returns 2, the number of bytes written; the second
  // argument is not used.
  uint32_t Serialize(uint8_t* buffer, uint32_t) override {
    PacketPutU8(static_cast<uint8_t>(GetOpcode()), buffer);
    PacketPutU8(2, buffer + 1);
    return 2;
  }
};

TEST(ClientPacket, SendsWhatItSerializesAndNothingWhenEmpty) {
  FakeLink link;
  Socket::SetLink(&link);
  TurnPacket turn;
  EXPECT_TRUE(turn.Send());
  client_pck empty(0x11);
  EXPECT_FALSE(empty.Send());
  Socket::SetLink(nullptr);
  ASSERT_EQ(link.sent.size(), 1u);
  EXPECT_EQ(link.sent[0], (std::vector<uint8_t>{0x11, 2}));
}

TEST(OpcodeIndex, InProcessServerAnswersItsOwnOpcodesOnly) {
  EXPECT_TRUE(IsLocalServerOpcode(ClientOp::Walk));
  EXPECT_TRUE(IsLocalServerOpcode(ClientOp::MovieEnded));
  EXPECT_FALSE(IsLocalServerOpcode(ClientOp::TransferText));
  EXPECT_FALSE(IsLocalServerOpcode(0x01));
}

}  // namespace
