#pragma once
#include <functional>
#include <vector>

#include "link/Socket.h"

// A link that records what is sent, honouring transfer mode like the real ones.
class FakeLink : public Socket {
 public:
  using Socket::Socket;

  void SetIsTransferServer(bool on) override { transfer = on; }
  void OpenPort(int8_t, uint32_t) override {}
  void ClosePort() override {}
  uint32_t IsConnected(bool* out) override {
    if (out) *out = true;
    return 0;
  }
  void TransferServer(uint32_t, uint16_t) override {}
  void HandleIncomingPacket() override {}
  int32_t SendPacket(const uint8_t* data, int16_t length) override {
    if (TransferModeBlocks(transfer, data, length)) return data[0];
    sent.emplace_back(data, data + length);
    if (onSend) onSend();
    return 0;
  }
  void DoGetRawBytes(bool) override {}
  void SendText(const char*) override {}
  void SendByte(uint8_t) override {}
  void SetServerMode(bool) override {}
  void SetCryptKey(int32_t, const uint8_t*) override {}
  void SetCryptFunc(uint32_t) override {}
  void OnConnectionLost() override {}

  bool transfer = false;
  std::vector<std::vector<uint8_t>> sent;
  std::function<void()> onSend;
};
