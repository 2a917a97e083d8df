#pragma once
#include <cstdint>

// The road of server packets made inside the program (the in-process game
// server) to the client: a finished packet, opcode first, is handed to the
// installed sink when there is one (tests), otherwise to the one link, which
// reads it from the pending delivery and hands it to the event manager. Both
// handle it completely before the call returns. Without either the packet
// goes nowhere.
class ServerPacketSink {
 public:
  virtual ~ServerPacketSink() = default;
  virtual void OnServerPacket(const uint8_t* bytes, uint32_t length) = 0;
};

// Installs a sink (null: none) and returns the one it replaces. The caller
// keeps ownership and uninstalls the sink before destroying it.
ServerPacketSink* SetServerPacketSink(ServerPacketSink* sink);
ServerPacketSink* GetServerPacketSink();

// length counts the opcode byte; an empty packet is not delivered.
void DeliverServerPacket(const uint8_t* bytes, uint32_t length);

// The packet being delivered, held only during one delivery (and during the
// local link's greeting); the link reads it in HandleIncomingPacket.
struct PendingServerDelivery {
  const uint8_t* data = nullptr;
  uint32_t length = 0;
};
PendingServerDelivery GetPendingServerDelivery();
void SetPendingServerDelivery(const uint8_t* data, uint32_t length);
void ClearPendingServerDelivery();
