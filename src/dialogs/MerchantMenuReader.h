#pragma once
// The bounded cursor through which every NPC menu reads its 0x2F packet:
// the shared header and the bodies of the menu types. A read past the end
// fails and the failure sticks; texts are cut at a character boundary.
#include <cstdint>
#include <string>

class MerchantMenuReader {
 public:
  // payload: the whole packet, opcode first.
  MerchantMenuReader(const uint8_t* payload, uint32_t length)
      : data_(payload), length_(payload ? length : 0) {}

  uint8_t U8();
  uint16_t U16();  // big-endian
  uint32_t U32();  // big-endian
  void Skip(uint32_t n);
  // n bytes of text, of which at most keep are kept (cut so that no
  // double-byte character is split).
  std::string Text(uint32_t n, uint32_t keep);

  bool Failed() const { return failed_; }
  uint32_t Offset() const { return offset_; }

 private:
  bool Take(uint32_t n);

  const uint8_t* data_ = nullptr;
  uint32_t length_ = 0;
  uint32_t offset_ = 0;
  bool failed_ = false;
};

// The 0x2F header that every menu type shares.
struct MerchantMenuHeader {
  static constexpr uint32_t kSize = 17;
  static constexpr uint32_t kMaxText = 1023;
  uint8_t type = 0;
  uint8_t kind = 0;
  uint32_t npcId = 0;
  uint16_t picture = 0;
  std::string text;
};

// Reads the header; the reader then stands at the menu body. False (and
// the reader failed) when the packet is no 0x2F or its header or text runs
// past the end.
bool ReadMerchantMenuHeader(MerchantMenuReader& r, MerchantMenuHeader* out);

// Cuts text to at most max bytes without splitting a double-byte character.
void CutMerchantText(std::string& text, uint32_t max);
