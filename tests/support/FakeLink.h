#pragma once
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "link/Socket.h"

// A link that records what is sent, honouring transfer mode like the real ones.
// The raw side (texts and single bytes) goes to `wire` as one byte stream and,
// with the port and mode calls, to `calls` in order; tests hook the reset and
// the port opening to deliver what a server would answer.
class FakeLink : public Socket {
 public:
  using Socket::Socket;

  void SetIsTransferServer(bool on) override { transfer = on; }
  void OpenPort(int8_t port, uint32_t speed) override {
    calls.push_back("open " + std::to_string(port) + " " + std::to_string(speed));
    if (onOpenPort) onOpenPort();
  }
  void ClosePort() override {}
  uint32_t IsConnected(bool* out) override {
    if (!out) return 0;
    *out = connected;
    if (!transfers.empty() && transfers.size() <= transferAnswers.size()) *out = transferAnswers[transfers.size() - 1];
    return 0;
  }
  // With deferAnswers the answer (as IsConnected gives it now) is held until
  // GiveAnswers, as the network link answers from a later main-loop pass.
  void AskConnected(ConnectedAnswer answer) override {
    if (!deferAnswers) return Socket::AskConnected(std::move(answer));
    bool now = false;
    IsConnected(&now);
    calls.push_back("ask");
    heldAnswers.emplace_back(std::move(answer), now);
  }
  void GiveAnswers() {
    auto answers = std::move(heldAnswers);
    heldAnswers.clear();
    for (auto& [answer, now] : answers)
      if (answer) answer(now);
  }
  void TransferServer(uint32_t address, uint16_t port) override {
    transfers.emplace_back(address, port);
    calls.push_back("transfer");
  }
  void HandleIncomingPacket() override {}
  int32_t SendPacket(const uint8_t* data, int16_t length) override {
    if (TransferModeBlocks(transfer, data, length)) return data[0];
    sent.emplace_back(data, data + length);
    if (onSend) onSend();
    return 0;
  }
  void DoGetRawBytes(bool raw) override { calls.push_back(raw ? "raw on" : "raw off"); }
  void SendText(const char* text) override {
    if (!text) return;
    wire.insert(wire.end(), text, text + std::strlen(text));
    calls.push_back(std::string("text ") + text);
  }
  void SendByte(uint8_t byte) override {
    wire.push_back(static_cast<char>(byte));
    calls.push_back("byte " + std::to_string(byte));
  }
  void SetServerMode(bool on) override { calls.push_back(on ? "server on" : "server off"); }
  void ResetConnection() override {
    calls.push_back("reset");
    if (onReset) onReset();
  }
  void SetCryptKey(int32_t length, const uint8_t* key) override {
    calls.push_back("key " + std::to_string(length));
    cryptKey.assign(key, key + (key && length > 0 ? length : 0));
  }
  void SetCryptFunc(uint32_t function) override { calls.push_back("func " + std::to_string(function)); }
  uint32_t WaitReply(uint32_t) override {
    calls.push_back("wait");
    return 1;
  }
  void OnConnectionLost() override {}

  bool transfer = false;
  bool connected = true;
  bool deferAnswers = false;
  std::vector<std::pair<ConnectedAnswer, bool>> heldAnswers;
  // The servers transferred to, and what IsConnected answers after each
  // (empty: `connected`).
  std::vector<std::pair<uint32_t, uint16_t>> transfers;
  std::vector<bool> transferAnswers;
  std::vector<std::vector<uint8_t>> sent;
  std::vector<uint8_t> cryptKey;
  std::string wire;
  std::vector<std::string> calls;
  std::function<void()> onSend;
  std::function<void()> onReset;
  std::function<void()> onOpenPort;
};
