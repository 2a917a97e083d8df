#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/ByteCursor.h"
#include "core/LObject.h"

// The server packet layer: the bounded payload cursor, the parsed-packet base,
// the generic opcode registry and the client-side packet base. The registry
// of every parsed packet stands above them, in PacketFactory.h.
//
// Payloads are untrusted. The cursor never reads past the payload: a read that
// would gives 0 (an empty string, a shorter block) and sets a sticky overrun,
// and the factory copies that flag into the packet (IsTruncated). A packet
// whose payload ends early or whose counts and lengths lie is parsed as far
// as its bytes go; counted records are kept only when complete.

// A run of payload bytes kept by reference; valid only while the data event
// that carries the payload is being handled. The event's buffer carries a 0
// after the payload, so a block that ends the payload reads as a C string.
struct pck_block {
  const uint8_t* data = nullptr;
  uint32_t length = 0;
};

// The big-endian face of the bounded cursor (core/ByteCursor.h): ReadU8,
// ReadU16, ReadI16, ... come from it with their exact types. Overrun is the
// cursor's sticky failure.
class pck_reader : public LObject, public ByteReader<ByteOrder::kBig> {
  DECLARE_CLASSINFO()
  using Cursor = ByteReader<ByteOrder::kBig>;

 public:
  pck_reader() : Cursor(kEmpty, 0) {}
  pck_reader(const uint8_t* payload, uint32_t length);

  // Pointer to the first skipped byte. Skipping past the end fails in place.
  const uint8_t* Skip(uint32_t n);

  // A u8 length L and L bytes of code-page text, stored 0-terminated. A text
  // longer than the buffer is cut on a character boundary; all L bytes are
  // consumed. Returns the number of bytes stored (without the terminator).
  uint32_t ReadString8(uint8_t* dst, uint32_t capacity);
  template <size_t N>
  uint32_t ReadString8(uint8_t (&dst)[N]) { return ReadString8(dst, N); }
  // As ReadString8 without the terminator (and cut at the byte).
  uint32_t ReadBytes8(uint8_t* dst, uint32_t capacity);
  // n bytes into dst (which holds n); bytes missing from the payload read 0.
  void ReadBytes(uint8_t* dst, int32_t n);
  uint32_t ReadString16(uint8_t* dst, uint32_t capacity);
  uint32_t ReadBytes16(uint8_t* dst, uint32_t capacity);

  // Blocks by reference, their length clamped to the bytes present.
  pck_block ReadBlock(uint32_t n);
  pck_block ReadBlock8();   // u8 length, then the bytes
  pck_block ReadBlock16();  // u16 length, then the bytes
  pck_block ReadRest();     // every unread byte (never an overrun)

  int32_t Advance(int32_t n);
  // Covers the parent's unread bytes, from position 0.
  void TakeRest(const pck_reader& parent);

  uint32_t Position() const { return static_cast<uint32_t>(Cursor::Position()); }
  // A position past the end is an overrun.
  void SetPosition(uint32_t position) { Seek(position); }
  uint32_t Length() const { return static_cast<uint32_t>(Size()); }
  uint32_t Remaining() const { return static_cast<uint32_t>(Cursor::Remaining()); }
  // Require(n): whether n more bytes are present; when not, the overrun (so a
  // record is read whole or not at all).
  bool Overrun() const { return Failed(); }
  void ClearOverrun() { ClearFailure(); }

 private:
  uint32_t ReadText(uint32_t lengthBytes, uint8_t* dst, uint32_t capacity, bool terminate);

  static const uint8_t kEmpty[1];
};

class server_pck : public LObject {
  DECLARE_CLASSINFO()

 public:
  explicit server_pck(uint32_t opcode) : opcode_(opcode) {}

  // Fills the fields from the payload, starting at the reader's position
  // (just after the opcode byte). Fields a payload does not carry keep the
  // values of the previous packet of this opcode.
  virtual void Read(pck_reader& reader, const uint8_t* payload, uint32_t length);
  // Called just before the factory keeps the object for reuse.
  virtual void Reset();

  uint32_t GetOpcode() const { return opcode_; }
  // True when the last payload ended before its layout (or a count or length
  // in it) did.
  bool IsTruncated() const { return truncated_; }
  void SetTruncated(bool truncated) { truncated_ = truncated; }

 private:
  uint32_t opcode_;
  bool truncated_ = false;
};

// Opcode registry: ClassInfo records indexed by opcode.
template <class T>
class ClassFactory : public LObject {
 public:
  explicit ClassFactory(uint32_t entries) : entries_(entries, nullptr) {}

  // A later registration of the same opcode replaces the earlier one.
  void Register(uint32_t opcode, const ClassInfo* record) {
    if (opcode >= entries_.size()) entries_.resize(size_t{opcode} + 1, nullptr);
    entries_[opcode] = record;
  }
  const ClassInfo* Lookup(uint32_t opcode) const {
    return opcode < entries_.size() ? entries_[opcode] : nullptr;
  }
  uint32_t EntryCount() const { return static_cast<uint32_t>(entries_.size()); }

 private:
  std::vector<const ClassInfo*> entries_;
};

// Client-side packet base; client packets are built as plain byte arrays, so
// nothing sends through it, but it works.
class client_pck : public LObject {
  DECLARE_CLASSINFO()

 public:
  static constexpr uint32_t kBufferSize = 1024;

  explicit client_pck(uint32_t opcode) : opcode_(opcode) {}
  // Writes the packet into buffer; returns the bytes written.
  virtual uint32_t Serialize(uint8_t* buffer, uint32_t capacity);
  virtual void Unused() {}

  uint32_t GetOpcode() const { return opcode_; }
  // Serializes into the shared buffer and sends through the link.
  bool Send();

 private:
  uint32_t opcode_;
};
