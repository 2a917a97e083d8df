#include "link/Socket.h"

#include "core/EventDispatcher.h"
#include "core/StringPool.h"

namespace {
Socket* g_link = nullptr;

// Received data still queued for the main loop carries buffers of the pool
// and would give them back to it once dispatched or dropped: a pool that
// goes first takes those events with it. Nothing posts from the pool any
// more by then - a network link's worker has stopped when the link ends,
// and a pool is replaced only before the link is opened.
void DeletePool(PacketBufferPool* pool) {
  if (EventDispatcher* d = EventDispatcher::GetInstance()) d->DropLinkDataOf(pool);
  delete pool;
}
}  // namespace

const ClassInfo Socket::classInfo{nullptr, &LObject::classInfo};

Socket::Socket(PacketBufferPool* pool) : pool_(pool ? pool : new StringPool) {}

Socket::~Socket() {
  if (g_link == this) g_link = nullptr;
  DeletePool(pool_);
}

void Socket::SetPool(PacketBufferPool* pool) {
  if (pool == pool_) return;
  DeletePool(pool_);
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
