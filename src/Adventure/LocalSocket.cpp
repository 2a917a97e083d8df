// The local link: client packets to the in-process server as timers, server
// packets back to the event manager at once.
#include "Adventure/LocalSocket.h"

#include <cstring>

#include "Adventure/LocalServer.h"
#include "link/DeliverServerPacket.h"
#include "link/LinkScreens.h"

const ClassInfo LocalSocket::classInfo{nullptr, &Socket::classInfo};

namespace {
// The observer lives in a function-local static, so it is built on first use and shared by every
// LocalSocket. SetSendObserver replaces it, and each SendPacket reads it.
LocalSocket::SendObserver& SendObserverSlot() {
  static LocalSocket::SendObserver observer;
  return observer;
}
}  // namespace

// Starts with no pending server delivery, so a HandleIncomingPacket before any delivery posts
// nothing.
LocalSocket::LocalSocket(EventMan* owner) : owner_(owner) { ClearPendingServerDelivery(); }

LocalSocket::~LocalSocket() = default;

// The link is published with SetLink before it is opened, so it is already the current link when
// OpenPort runs.
EventMan::MadeLink LocalSocket::MakeForEventMan(EventMan& owner, bool open, int8_t port, uint32_t speed) {
  auto* link = new LocalSocket(&owner);
  Socket::SetLink(link);
  if (open) link->OpenPort(port, speed);
  return {link, link->GetPool()};
}

void LocalSocket::OpenPort(int8_t, uint32_t) {
  connected_ = 1;
  if (!greetOnOpen_) return;
  // Only after ResetConnection has set greetOnOpen_ does an open post the greeting, as if the
  // server had sent it. It is made the pending delivery, posted through HandleIncomingPacket, then
  // cleared so that a later call does not post it again.
  SetPendingServerDelivery(reinterpret_cast<const uint8_t*>(kGreeting),
                           static_cast<uint32_t>(std::strlen(kGreeting)));
  HandleIncomingPacket();
  ClearPendingServerDelivery();
}

// Always returns 0; the state is given only through out.
uint32_t LocalSocket::IsConnected(bool* out) {
  if (out) *out = connected_ != 0;
  return 0;
}

void LocalSocket::OnConnectionLost() {
  connected_ = 0;
  if (LocalServer* server = LocalServer::GetInstance()) server->DropSession();
  link_screens::OpenReconnectAlert();
}

void LocalSocket::ResetConnection() {
  greetOnOpen_ = 1;
  // A link that is already open is opened again, which now posts the greeting.
  if (connected_) OpenPort(0, 0);
}

void LocalSocket::HandleIncomingPacket() {
  const PendingServerDelivery pending = GetPendingServerDelivery();
  if (!pending.data || pending.length == 0 || !owner_) return;
  const int32_t length = static_cast<int32_t>(pending.length);
  // Raw mode starts on, so received bytes go out as text until DoGetRawBytes(false).
  if (rawMode_)
    owner_->PostReceivedText(pending.data, length);
  else
    owner_->PostReceivedPacket(pending.data, length);
}

void LocalSocket::SetSendObserver(SendObserver observer) { SendObserverSlot() = std::move(observer); }

int32_t LocalSocket::SendPacket(const uint8_t* data, int16_t length) {
  if (!data || length < 1) return 0;
  // When TransferModeBlocks holds the packet back, the packet's first byte is returned and nothing
  // reaches the server or the observer.
  if (TransferModeBlocks(transferMode_ != 0, data, length)) return data[0];
  LocalServer* server = LocalServer::GetInstance();
  PacketBufferPool* pool = GetPool();
  if (!server || !pool) return 0;
  // The observer sees the packet before the buffer is taken, so it also sees packets that are then
  // dropped for want of a buffer.
  if (const SendObserver& observer = SendObserverSlot()) observer(data, length);
  const size_t size = static_cast<size_t>(length);
  // One byte more than the packet for a closing zero: a 5-byte packet takes 6 bytes, and buffer[5]
  // is 0.
  uint8_t* buffer = pool->TakeBuffer(size + 1);
  if (!buffer) return 0;
  std::memcpy(buffer, data, size);
  buffer[size] = 0;
  server->PostClientPacket(buffer, length, pool);
  return 0;
}
