#pragma once
// The state of a file received from the server block by block (the patch
// download): the header and block packets read within their bounds, the
// blocks' checksums, request counts and lengths, the file buffer, and the
// resume file a stopped download leaves behind. No pane and no link here:
// the download dialog drives it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// CRC-16 over the CCITT polynomial 0x1021, most significant bit first,
// starting at 0; each byte enters on the low side after the table step.
uint16_t PatchCrc16(const uint8_t* data, size_t length);

struct PatchHeader {
  std::string fileName;
  uint32_t fileSize = 0;
  uint16_t blockCount = 0;
  // The external downloader's location: the header's text, a '/' and the
  // file name; empty when the header carries no text.
  std::string location;
};

struct PatchBlock {
  uint16_t index = 0;
  uint16_t checksum = 0;
  const uint8_t* data = nullptr;
  uint16_t length = 0;
  std::string status;
};

namespace patch_packet {

inline constexpr uint16_t kHeaderIndex = 0xFFFF;
inline constexpr size_t kNameBytes = 16;
inline constexpr uint32_t kBlockBytes = 8192;

// The block index of a 0x40 payload (opcode included); false when short.
bool ReadIndex(const uint8_t* payload, size_t length, uint16_t* index);
// The header of a 0x40 payload. Empty text: the header is fine; otherwise
// why it is refused (the server chose a name, a size or a count the
// program will not take). maxFileSize is the largest file accepted.
std::string ReadHeader(const uint8_t* payload, size_t length, uint32_t maxFileSize, PatchHeader* out);
// A data block of a 0x40 payload; false when its lengths run past the
// payload. The data points into the payload.
bool ReadBlock(const uint8_t* payload, size_t length, PatchBlock* out);
// Whether a received file may take this name in the program's folder: one
// plain component that names none of the files the running program holds.
bool IsAcceptedFileName(const std::string& name);
// Whether the external downloader may be handed this location.
bool IsAcceptedLocation(const std::string& location);

}  // namespace patch_packet

class PatchTransfer {
 public:
  static constexpr uint16_t kNotRequested = 0;
  static constexpr uint16_t kGiveUpRequests = 9;
  static constexpr uint16_t kReceived = 10;
  static constexpr size_t kResumeHead = 6;

  enum class Arrival { kStored, kDuplicate, kBadChecksum, kOutOfBounds };

  // Every block unrequested, the buffer zeroed.
  void Start(const PatchHeader& header);
  void Reset();
  bool IsActive() const { return active_; }

  // Takes the blocks of a resume file written for this header; false (and
  // nothing taken) when its size is not the size this header's layout
  // makes.
  bool TakeResume(const std::vector<uint8_t>& file);
  // The resume file: received blocks as they are, every other block
  // cleared.
  std::vector<uint8_t> ResumeBytes() const;
  // The size and count at the start of a resume file; false when shorter.
  static bool ReadResumeHead(const std::vector<uint8_t>& file, uint32_t* size, uint16_t* count);

  Arrival Receive(const PatchBlock& block);

  // Counts a request of the block.
  void MarkRequested(uint16_t index);
  // Blocks requested and neither received nor waiting to be requested
  // again.
  int32_t InFlight() const;
  // The first block due a request (never requested, or back after a bad
  // checksum, and below the give-up count); -1 when none.
  int32_t NextToRequest() const;
  // The first outstanding block requested fewer than nine times; -1 when
  // none.
  int32_t NextToRetry() const;
  bool AnyGivenUp() const;
  bool AllReceived() const;
  // The received share, 0 to 100, rounded.
  int32_t ReceivedPercent() const;

  const std::vector<uint8_t>& Buffer() const { return buffer_; }
  uint16_t State(uint16_t index) const { return index < states_.size() ? states_[index] : 0; }
  uint16_t BlockCount() const { return count_; }
  uint32_t FileSize() const { return size_; }

 private:
  size_t ResumeSize() const;
  // Whether a block of this length fills exactly its place in the file.
  bool Fits(uint16_t index, uint16_t length) const;

  bool active_ = false;
  uint32_t size_ = 0;
  uint16_t count_ = 0;
  std::vector<uint16_t> checksums_;
  std::vector<uint16_t> states_;
  std::vector<uint16_t> lengths_;
  // A block whose data came damaged keeps its request count and waits to
  // be asked for again.
  std::vector<uint8_t> again_;
  std::vector<uint8_t> buffer_;
};
