#pragma once
#include <cstdint>
#include <functional>

#include "core/EventMan.h"
#include "link/Socket.h"

// The link of the single-player edition: it joins the client to the
// in-process LocalServer without any line. A client packet becomes a
// zero-delay timer of the server (copied into a buffer of the link's pool,
// which the server gives back); a server packet, handed over by
// DeliverServerPacket, goes to the event manager as if it had been received.
class LocalSocket : public Socket {
  DECLARE_CLASSINFO()

 public:
  // The three bytes of the greeting: escape, 'S', blank.
  static constexpr char kGreeting[] = "\x1BS ";

  explicit LocalSocket(EventMan* owner);
  ~LocalSocket() override;

  // The event manager's link: made, published with SetLink and, when asked,
  // opened at once (the configuration's network flag).
  static EventMan::MadeLink MakeForEventMan(EventMan& owner, bool open, int8_t port, uint32_t speed);

  // Sees every client packet as it is handed to the server, so that a
  // test of the whole program can tell what the client sent. The program
  // installs none; an empty function takes the observer away.
  using SendObserver = std::function<void(const uint8_t* data, int16_t length)>;
  static void SetSendObserver(SendObserver observer);

  void SetIsTransferServer(bool on) override { transferMode_ = on ? 1 : 0; }
  void OpenPort(int8_t port, uint32_t speed) override;
  void ClosePort() override { connected_ = 0; }
  uint32_t IsConnected(bool* out) override;
  void TransferServer(uint32_t, uint16_t) override {}
  void HandleIncomingPacket() override;
  int32_t SendPacket(const uint8_t* data, int16_t length) override;
  void DoGetRawBytes(bool raw) override { rawMode_ = raw ? 1 : 0; }
  void SendText(const char*) override {}
  void SendByte(uint8_t) override {}
  void SetServerMode(bool) override {}
  void SetCryptKey(int32_t, const uint8_t*) override {}
  void SetCryptFunc(uint32_t) override {}
  // Closes the link, ends the server's session and opens the reconnect
  // alert.
  void OnConnectionLost() override;
  void ResetConnection() override;
  uint32_t WaitReply(uint32_t) override { return 1; }

  EventMan* GetOwner() const { return owner_; }
  bool IsOpen() const { return connected_ != 0; }
  bool IsRawMode() const { return rawMode_ != 0; }
  bool IsTransferMode() const { return transferMode_ != 0; }

 private:
  EventMan* owner_;
  uint8_t connected_ = 0;
  uint8_t rawMode_ = 1;
  uint8_t greetOnOpen_ = 0;
  uint8_t transferMode_ = 0;
};
