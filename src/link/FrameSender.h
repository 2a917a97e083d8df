#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class PayloadCrypt;

// Where the sender's bytes go: the link's socket, or a test's buffer. Write
// takes the whole run of bytes or reports failure.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual bool Write(const uint8_t* data, size_t n) = 0;
};

// Frames client payloads for the wire: binary frames (0xAA, a big-endian u16
// length, the payload) or the text armour (printable lines of 4-character
// groups, 3 bytes each, with a sequence digit per line). A payload is
// scrambled first unless its opcode is 0x00, 0x48 or 0x10. The sender owns
// the armour's line counter.
class FrameSender {
 public:
  enum class Result { Sent, Refused, Failed };

  // Armour lines carry at most this many groups (30 payload bytes).
  static constexpr int32_t kGroupsPerLine = 10;

  FrameSender(PayloadCrypt& crypt, ByteSink& sink);

  // payload: opcode first, length bytes (the link's trailing 0 included).
  // Refused (nothing sent, logged) when the payload is missing, empty, or
  // longer than a frame can carry once scrambled; Failed when the sink
  // failed, in which case the link closes.
  Result Send(const uint8_t* payload, int32_t length, bool textMode);

  // The next line takes digit 0 again.
  void Reset() { lineCounter_ = 0; }
  uint8_t LineCounter() const { return lineCounter_; }

  static bool IsPlainClientOpcode(uint8_t opcode) { return opcode == 0x00 || opcode == 0x48 || opcode == 0x10; }

 private:
  bool SendBinary(const uint8_t* data, int32_t n);
  bool SendArmour(const uint8_t* data, int32_t n);

  PayloadCrypt& crypt_;
  ByteSink& sink_;
  uint8_t lineCounter_ = 0;
  std::vector<uint8_t> scramble_;
  std::vector<uint8_t> frame_;
};
