// The story screens' one client packet.
#include "Adventure/story/MovieEndedPacket.h"

#include "link/PacketField.h"
#include "link/Socket.h"
#include "packet/Opcodes.h"

bool SendMovieEnded(uint32_t replyValue) {
  Socket* link = Socket::GetLink();
  if (!link) return false;
  // One byte beyond the packet for the field helpers' closing 0.
  uint8_t packet[6] = {};
  PacketPutU8(ClientOp::MovieEnded, packet);
  PacketPutU32(replyValue, packet + 1);
  link->SendPacket(packet, 5);
  return true;
}
