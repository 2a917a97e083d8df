// Hands packets of the in-process server to the installed sink or the link.
#include "link/DeliverServerPacket.h"

#include "link/Socket.h"

namespace {
ServerPacketSink* g_sink = nullptr;
PendingServerDelivery g_pending;
}  // namespace

ServerPacketSink* SetServerPacketSink(ServerPacketSink* sink) {
  ServerPacketSink* previous = g_sink;
  g_sink = sink;
  return previous;
}

ServerPacketSink* GetServerPacketSink() { return g_sink; }

PendingServerDelivery GetPendingServerDelivery() { return g_pending; }

void SetPendingServerDelivery(const uint8_t* data, uint32_t length) { g_pending = {data, length}; }

void ClearPendingServerDelivery() { g_pending = {}; }

void DeliverServerPacket(const uint8_t* bytes, uint32_t length) {
  if (!bytes || length == 0) return;
  if (g_sink) {
    g_sink->OnServerPacket(bytes, length);
    return;
  }
  Socket* link = Socket::GetLink();
  if (!link) {
    ClearPendingServerDelivery();
    return;
  }
  // The event manager copies the bytes inside this call, so nothing keeps
  // the pointer past it.
  SetPendingServerDelivery(bytes, length);
  link->HandleIncomingPacket();
  ClearPendingServerDelivery();
}
