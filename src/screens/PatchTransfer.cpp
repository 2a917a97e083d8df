// The state of a file received block by block, and its packets.
#include "screens/PatchTransfer.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "core/ByteCursor.h"
#include "packet/Opcodes.h"

namespace {

// Entry i is byte i placed in the high half of a 16-bit value and put through eight shift steps;
// each step XORs in 0x1021 when the top bit was set.
std::array<uint16_t, 256> MakeCrcTable() {
  std::array<uint16_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t v = i << 8;
    for (int bit = 0; bit < 8; ++bit) v = (v & 0x8000) ? ((v << 1) ^ 0x1021) : (v << 1);
    table[i] = static_cast<uint16_t>(v);
  }
  return table;
}

// Both texts must end together. "abc" against "ab" or "abcd" is false.
bool SameNoCase(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return i == a.size() && !b[i];
}

// A text shorter than the suffix never matches. "PATCH.CFG" ends with ".cfg".
bool EndsWithNoCase(const std::string& a, const char* suffix) {
  const size_t n = std::char_traits<char>::length(suffix);
  return a.size() >= n && SameNoCase(a.substr(a.size() - n), suffix);
}

// The files the running program holds: its executables, its archives and
// its settings. A download never replaces one of them.
constexpr const char* kHeldFiles[] = {
    "Harrowen.exe", "Qorvin.exe", "Patcher.exe", "Harrowen.dat", "Qorvin.dat", "seo.dat",  "khan.dat",
    "setoa.dat",    "national.dat", "ia.dat",    "hades.dat",    "roh.dat",    "adv.dat", "advg.dat",
};

}  // namespace

// The table is built once, on the first call. The running value starts at 0 and each step takes
// its index from the high byte and puts the next data byte into the low byte. Null data or a zero
// length gives 0.
uint16_t PatchCrc16(const uint8_t* data, size_t length) {
  static const std::array<uint16_t, 256> table = MakeCrcTable();
  uint32_t value = 0;
  for (size_t i = 0; data && i < length; ++i) value = (table[(value >> 8) & 0xFF] ^ (value << 8) ^ data[i]) & 0xFFFF;
  return static_cast<uint16_t>(value);
}

namespace patch_packet {

// The opcode byte is followed by the 16-bit index. A payload too short for both fails through
// Ok(), and index is then not relied on.
bool ReadIndex(const uint8_t* payload, size_t length, uint16_t* index) {
  BEReader in(payload, length);
  if (in.ReadU8() != ServerOp::PatchData) return false;
  *index = in.ReadU16();
  return in.Ok();
}

// A name must be a plain file name in the program's folder. "maps\\a.dat", "..x", "Qorvin.EXE" and
// "net.CFG" are refused, while "new.dat" is accepted.
bool IsAcceptedFileName(const std::string& name) {
  if (name.empty() || name == "." || name.find("..") != std::string::npos) return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':') return false;
  for (const char* held : kHeldFiles)
    if (SameNoCase(name, held)) return false;
  return !EndsWithNoCase(name, ".cfg") && !EndsWithNoCase(name, ".nfo") && !EndsWithNoCase(name, ".lock");
}

bool IsAcceptedLocation(const std::string& location) {
  const bool http = location.rfind("http://", 0) == 0 || location.rfind("https://", 0) == 0;
  if (!http) return false;
  return std::none_of(location.begin(), location.end(),
                      [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

std::string ReadHeader(const uint8_t* payload, size_t length, uint32_t maxFileSize, PatchHeader* out) {
  BEReader in(payload, length);
  // The opcode and the 16-bit index that ReadIndex already checked take the first three bytes.
  in.Skip(3);
  const uint8_t* name = in.Take(kNameBytes);
  const uint32_t size = in.ReadU32();
  const uint16_t count = in.ReadU16();
  const uint8_t n = in.ReadU8();
  const uint8_t* text = in.Take(n);
  // Every field is read before any check, so a short packet is refused as a whole and out stays
  // untouched on any refusal.
  if (!in.Ok()) return "the header is shorter than its fields";
  PatchHeader header;
  header.fileName.assign(reinterpret_cast<const char*>(name),
                         std::find(name, name + kNameBytes, uint8_t{0}) - name);
  if (!IsAcceptedFileName(header.fileName)) return "the file name is not a plain name the program may write";
  if (size == 0 || size > maxFileSize) return "the file size is outside the accepted range";
  // The count must be the size rounded up to whole blocks: a size of 2 * kBlockBytes + 1 needs 3
  // blocks.
  if (count == 0 || count != (size + kBlockBytes - 1) / kBlockBytes) return "the block count does not fit the size";
  header.fileSize = size;
  header.blockCount = count;
  if (n > 0) {
    header.location.assign(reinterpret_cast<const char*>(text), n);
    if (header.location.back() != '/') header.location += '/';
    header.location += header.fileName;
  }
  *out = std::move(header);
  return {};
}

// The block's data points into the payload, so it is valid only while the packet's buffer is. Both
// length-prefixed parts must fit inside the packet, or nothing is written to out.
bool ReadBlock(const uint8_t* payload, size_t length, PatchBlock* out) {
  BEReader in(payload, length);
  in.Skip(1);
  PatchBlock block;
  block.index = in.ReadU16();
  block.checksum = in.ReadU16();
  block.length = in.ReadU16();
  block.data = in.Take(block.length);
  const uint8_t m = in.ReadU8();
  const uint8_t* status = in.Take(m);
  if (!in.Ok()) return false;
  block.status.assign(reinterpret_cast<const char*>(status), m);
  *out = std::move(block);
  return true;
}

}  // namespace patch_packet

// Every per-block table gets one entry per block. The states entry counts requests until it
// reaches kGiveUpRequests, and kReceived marks a stored block. The file buffer starts zeroed, so
// missing blocks read as zeros.
void PatchTransfer::Start(const PatchHeader& header) {
  active_ = true;
  size_ = header.fileSize;
  count_ = header.blockCount;
  checksums_.assign(count_, 0);
  states_.assign(count_, kNotRequested);
  lengths_.assign(count_, 0);
  again_.assign(count_, 0);
  buffer_.assign(size_, 0);
}

void PatchTransfer::Reset() { *this = PatchTransfer{}; }

// The resume file is the head, three 16-bit values per block (checksum, state, length), then the
// whole file. For 3 blocks that is kResumeHead + 18 + size_ bytes.
size_t PatchTransfer::ResumeSize() const { return kResumeHead + size_t{count_} * 6 + size_; }

// Only the size and the block count are read, so the caller needs just the file's first bytes to
// decide whether to ask about resuming.
bool PatchTransfer::ReadResumeHead(const std::vector<uint8_t>& file, uint32_t* size, uint16_t* count) {
  LEReader in(file.data(), file.size());
  *size = in.ReadU32();
  *count = in.ReadU16();
  return in.Ok();
}

bool PatchTransfer::Fits(uint16_t index, uint16_t length) const {
  // A block fills its whole place in the file: every block but the last is
  // full, the last holds what remains. A shorter one would leave a gap.
  if (index >= count_) return false;
  const uint64_t at = uint64_t{index} * patch_packet::kBlockBytes;
  // The 64-bit offset keeps index * kBlockBytes from overflowing. For example, with size_ = 2 *
  // kBlockBytes + 10, blocks 0 and 1 must be full and block 2 must be exactly 10 bytes.
  return at < size_ && length == std::min<uint64_t>(patch_packet::kBlockBytes, size_ - at);
}

bool PatchTransfer::TakeResume(const std::vector<uint8_t>& file) {
  // Any early return happens before the transfer's state changes, so a rejected file leaves the
  // fresh state from Start.
  if (!active_ || file.size() != ResumeSize()) return false;
  LEReader in(file.data(), file.size());
  if (in.ReadU32() != size_ || in.ReadU16() != count_) return false;
  std::vector<uint16_t> checksums(count_), states(count_), lengths(count_);
  for (auto& v : checksums) v = in.ReadU16();
  for (auto& v : states) v = in.ReadU16();
  for (auto& v : lengths) v = in.ReadU16();
  const uint8_t* data = in.Take(size_);
  if (!in.Ok()) return false;
  for (uint16_t i = 0; i < count_; ++i) {
    // Only a block the file says was received, with a length that fits, is
    // taken; anything else is asked for again.
    if (states[i] != kReceived || !Fits(i, lengths[i])) {
      checksums[i] = states[i] = lengths[i] = 0;
      continue;
    }
    const size_t at = size_t{i} * patch_packet::kBlockBytes;
    std::copy(data + at, data + at + lengths[i], buffer_.begin() + static_cast<std::ptrdiff_t>(at));
  }
  checksums_ = std::move(checksums);
  states_ = std::move(states);
  lengths_ = std::move(lengths);
  // Pending re-request marks are cleared, since no request from the earlier session is answered in
  // this one.
  again_.assign(count_, 0);
  return true;
}

std::vector<uint8_t> PatchTransfer::ResumeBytes() const {
  std::vector<uint8_t> out;
  LEWriter w(out, ResumeSize());
  w.PutU32(size_);
  w.PutU16(count_);
  // Only received blocks keep their fields; every other block is saved as zeros, so request counts
  // are never carried into the file. The order matches TakeResume.
  auto kept = [this](const std::vector<uint16_t>& values, uint16_t i) { return states_[i] == kReceived ? values[i] : 0; };
  for (uint16_t i = 0; i < count_; ++i) w.PutU16(kept(checksums_, i));
  for (uint16_t i = 0; i < count_; ++i) w.PutU16(kept(states_, i));
  for (uint16_t i = 0; i < count_; ++i) w.PutU16(kept(lengths_, i));
  w.PutBytes(buffer_.data(), buffer_.size());
  return out;
}

PatchTransfer::Arrival PatchTransfer::Receive(const PatchBlock& block) {
  // The order of checks matters: bounds first, then the duplicate check, so a stored block is
  // never overwritten, then the checksum.
  if (!active_ || !Fits(block.index, block.length)) return Arrival::kOutOfBounds;
  const uint16_t i = block.index;
  // A received block is final: a later copy, damaged or not, changes
  // nothing.
  if (states_[i] == kReceived) return Arrival::kDuplicate;
  if (PatchCrc16(block.data, block.length) != block.checksum) {
    // A damaged block keeps its request count, so repeated damage still reaches the give-up limit.
    // The mark takes it out of InFlight and lets NextToRequest pick it again.
    again_[i] = 1;
    return Arrival::kBadChecksum;
  }
  checksums_[i] = block.checksum;
  lengths_[i] = block.length;
  states_[i] = kReceived;
  again_[i] = 0;
  std::copy(block.data, block.data + block.length,
            buffer_.begin() + static_cast<std::ptrdiff_t>(size_t{i} * patch_packet::kBlockBytes));
  return Arrival::kStored;
}

void PatchTransfer::MarkRequested(uint16_t index) {
  // Indexes outside the file and blocks already at kGiveUpRequests are left as they are, so the
  // count stops at the limit.
  if (index >= count_ || states_[index] >= kGiveUpRequests) return;
  ++states_[index];
  again_[index] = 0;
}

// A block counts as in flight when it was requested, is not stored, and is not waiting to be asked
// for again after a bad checksum.
int32_t PatchTransfer::InFlight() const {
  int32_t n = 0;
  for (uint16_t i = 0; i < count_; ++i)
    if (states_[i] > kNotRequested && states_[i] < kReceived && !again_[i]) ++n;
  return n;
}

// This returns the lowest block never asked for, or marked after a bad checksum while still under
// the limit, or -1 when there is none.
int32_t PatchTransfer::NextToRequest() const {
  for (uint16_t i = 0; i < count_; ++i)
    if (states_[i] == kNotRequested || (again_[i] && states_[i] < kGiveUpRequests)) return i;
  return -1;
}

// This returns the lowest block whose request count lies above kNotRequested and below
// kGiveUpRequests, even one still in flight, or -1 when there is none.
int32_t PatchTransfer::NextToRetry() const {
  for (uint16_t i = 0; i < count_; ++i)
    if (states_[i] > kNotRequested && states_[i] < kGiveUpRequests) return i;
  return -1;
}

// Only a count equal to kGiveUpRequests counts as given up.
bool PatchTransfer::AnyGivenUp() const {
  return std::find(states_.begin(), states_.end(), kGiveUpRequests) != states_.end();
}

// An inactive transfer is never complete, so ticks after Reset do not send the whole-file request
// again.
bool PatchTransfer::AllReceived() const {
  return active_ && std::all_of(states_.begin(), states_.end(), [](uint16_t s) { return s == kReceived; });
}

int32_t PatchTransfer::ReceivedPercent() const {
  if (count_ == 0) return 0;
  const auto received = std::count(states_.begin(), states_.end(), kReceived);
  // Adding count_ / 2 rounds to the nearest percent: 1 of 3 blocks gives (100 + 1) / 3 = 33, and 2
  // of 3 gives (200 + 1) / 3 = 67.
  return static_cast<int32_t>((received * 100 + count_ / 2) / count_);
}
