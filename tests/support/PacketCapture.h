#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "link/DeliverServerPacket.h"
#include "packet/PacketFactory.h"

// The test sink of DeliverServerPacket: installed for its lifetime, it keeps
// every packet the in-process server delivers. Each packet whose opcode has
// a client class is also parsed by the client's packet factory and must not
// come out truncated (draw records are walked to the last one).
class PacketCapture : public ServerPacketSink {
 public:
  PacketCapture();
  // Without installing itself: the owner feeds it packets that reached the
  // client some other way (the local server harness's input handler).
  struct NotInstalled {};
  explicit PacketCapture(NotInstalled);
  ~PacketCapture() override;
  PacketCapture(const PacketCapture&) = delete;
  PacketCapture& operator=(const PacketCapture&) = delete;

  void OnServerPacket(const uint8_t* bytes, uint32_t length) override;

  // Packet i as lowercase hex bytes separated by blanks ("07 00 01 ...").
  std::string Hex(size_t i) const;
  std::vector<std::string> Hexes() const;
  std::vector<int> Opcodes() const;
  // The ids of the records of every 0x07 packet, in order.
  std::vector<uint32_t> DrawnIds() const;
  // The ids of every 0x0E packet, in order.
  std::vector<uint32_t> RemovedIds() const;
  void Clear() { packets.clear(); }

  static std::string ToHex(const std::vector<uint8_t>& bytes);

  std::vector<std::vector<uint8_t>> packets;

 private:
  server_pck_factory factory_;
  bool installed_ = true;
  ServerPacketSink* previous_;
};
