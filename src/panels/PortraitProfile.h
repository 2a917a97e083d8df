#pragma once
// The player's portrait and profile packet (client 0x4F): the picture and
// "profile.txt" read from the adventure folder, checked before use, and the
// packet read back into a portrait and a text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "display/GrafPort.h"

namespace portrait {

constexpr uint8_t kOpcode = 0x4F;
constexpr int32_t kWidth = 48;
constexpr int32_t kHeight = 56;
// A JFIF picture must be shorter than this.
constexpr size_t kJfifLimit = 8000;
// The one accepted form of the EPF picture: 2,800 pixel bytes from offset
// 12 and the first frame's rectangle at offset 2,812.
constexpr size_t kEpfFormBytes = 2844;
constexpr uint32_t kEpfPixelBytes = 2800;
constexpr size_t kEpfPixelOffset = 12;
constexpr size_t kEpfFrameOffset = 2812;
constexpr size_t kProfileLimit = 370;
// The largest packet: opcode, rest length, picture, text.
constexpr size_t kPacketCapacity = 16896;

// An owned portrait picture; empty when there is none.
class Picture {
 public:
  Picture() = default;
  ~Picture() { Free(); }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  void Free() { map_.Free(); }
  bool Empty() const { return map_.pBaseAddr == nullptr; }
  const PixMap& Map() const { return map_; }
  PixMap& Map() { return map_; }

 private:
  PixMap map_;
};

// Whether file bytes are a picture the packet may carry.
bool IsAcceptedPicture(const uint8_t* data, size_t size);
// The picture file of the adventure folder: the first that opens of the
// player's name, name + ".jpg", name + ".epf" and the first "*.epf"; empty
// when none opens or it is no accepted picture. A name that is not one
// plain file name is skipped.
std::vector<uint8_t> ReadPictureFile(const char* playerName);
// "profile.txt" of the adventure folder, at most 370 bytes, cut on a
// character boundary; empty when missing.
std::string ReadProfileText();
// Replaces "profile.txt" of the adventure folder (atomically) with text;
// false when it was not written.
bool WriteProfileText(const std::string& text);
// The whole packet, opcode first (picture length + text length + 7 bytes).
std::vector<uint8_t> BuildPacket(const std::vector<uint8_t>& picture, const std::string& profile);
std::vector<uint8_t> BuildPacket(const char* playerName);

// Reads packet data from its rest-length field on (length bytes). A rest
// length of 0 frees the portrait and empties the text. Otherwise a picture
// of 48 x 56 replaces the portrait (any other picture leaves it), and the
// text, cut to maxText bytes on a character boundary, is stored. Lengths
// that do not fit the data change nothing; false then.
bool ReadPortraitAndProfile(const uint8_t* data, size_t length, Picture* portrait, std::string* text, size_t maxText);

}  // namespace portrait
