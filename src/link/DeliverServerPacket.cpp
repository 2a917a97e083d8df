// Hands packets of the in-process server to the installed sink.
#include "link/DeliverServerPacket.h"

namespace {
ServerPacketSink* g_sink = nullptr;
}

ServerPacketSink* SetServerPacketSink(ServerPacketSink* sink) {
  ServerPacketSink* previous = g_sink;
  g_sink = sink;
  return previous;
}

ServerPacketSink* GetServerPacketSink() { return g_sink; }

void DeliverServerPacket(const uint8_t* bytes, uint32_t length) {
  if (!bytes || length == 0 || !g_sink) return;
  g_sink->OnServerPacket(bytes, length);
}
