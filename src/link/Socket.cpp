#include "link/Socket.h"

#include "core/StringPool.h"

namespace {
Socket* g_link = nullptr;
}

const ClassInfo Socket::classInfo{nullptr, &LObject::classInfo};

Socket::Socket(PacketBufferPool* pool) : pool_(pool ? pool : new StringPool) {}

Socket::~Socket() {
  if (g_link == this) g_link = nullptr;
  delete pool_;
}

void Socket::SetPool(PacketBufferPool* pool) {
  if (pool == pool_) return;
  delete pool_;
  // Every event that carries packet bytes gives its buffer back here, so the
  // link is never left without a pool.
  pool_ = pool ? pool : new StringPool;
}

void Socket::AskConnected(ConnectedAnswer answer) {
  bool connected = false;
  WaitReply(IsConnected(&connected));
  if (answer) answer(connected);
}

Socket* Socket::GetLink() { return g_link; }
void Socket::SetLink(Socket* link) { g_link = link; }
