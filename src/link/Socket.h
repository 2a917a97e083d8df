#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

#include "core/LObject.h"
#include "core/PacketBufferPool.h"

// The link between the client and a game server. Every client packet leaves
// through SendPacket; every byte that arrives reaches the event manager
// through the link. Exactly one link object exists for the whole run: the
// event manager creates and owns it and publishes it with SetLink.
class Socket : public LObject {
  DECLARE_CLASSINFO()

 public:
  // Takes ownership of the pool; without one the link makes its own StringPool.
  explicit Socket(PacketBufferPool* pool = nullptr);
  ~Socket() override;
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;

  // While on, only the server-transfer packet (client opcode 0x10) is sent.
  virtual void SetIsTransferServer(bool on) = 0;
  // port 1 to 4: serial port at speed bits per second; 5: the network.
  virtual void OpenPort(int8_t port, uint32_t speed) = 0;
  virtual void ClosePort() = 0;
  // Asynchronous query: *out holds the answer once WaitReply(handle) returned.
  virtual uint32_t IsConnected(bool* out) = 0;
  // The connection state once every command issued before has been carried
  // out, given to answer (may be null) on the main thread. The caller is
  // never held: a link that knows at once answers before returning, the
  // network link from a later main-loop pass.
  using ConnectedAnswer = std::function<void(bool connected)>;
  virtual void AskConnected(ConnectedAnswer answer);
  // address: IPv4, least significant byte is the first octet; port in host order.
  virtual void TransferServer(uint32_t address, uint16_t port) = 0;
  // Bytes are waiting: read them and hand them to the event manager.
  virtual void HandleIncomingPacket() = 0;
  // data is opcode first; the bytes are copied before the call returns.
  virtual int32_t SendPacket(const uint8_t* data, int16_t length) = 0;
  virtual void DoGetRawBytes(bool raw) = 0;
  virtual void SendText(const char* text) = 0;
  virtual void SendByte(uint8_t byte) = 0;
  // n bytes raw, in one piece on a link that can (a text stops at its 0).
  virtual void SendBytes(const uint8_t* data, size_t n) {
    for (size_t i = 0; data && i < n; ++i) SendByte(data[i]);
  }
  virtual void SetServerMode(bool on) = 0;
  virtual void SetCryptKey(int32_t length, const uint8_t* key) = 0;
  virtual void SetCryptFunc(uint32_t function) = 0;
  virtual void OnConnectionLost() = 0;
  virtual void ResetConnection() {}
  virtual uint32_t WaitReply(uint32_t /*handle*/) { return 0; }

  PacketBufferPool* GetPool() const { return pool_; }
  // Replaces (and deletes) the pool the link owns; null puts a new
  // StringPool in its place. The received data still queued with buffers of
  // the old pool are dropped with it, as when the link ends.
  void SetPool(PacketBufferPool* pool);

  // The application-wide link, or null before the event manager made it.
  static Socket* GetLink();
  static void SetLink(Socket* link);

  // The opcode of the client packet that a link in transfer mode lets through.
  static constexpr uint8_t kTransferOpcode = 0x10;
  // True when transfer mode holds the packet back; SendPacket then sends
  // nothing and returns the packet's opcode.
  static bool TransferModeBlocks(bool transferMode, const uint8_t* data, int16_t length) {
    return transferMode && data && length >= 1 && data[0] != kTransferOpcode;
  }

 private:
  PacketBufferPool* pool_ = nullptr;
};
