/*
 * The bounded reader of server payloads, and default bodies for the packet bases. Block and text
 * reads clamp to the bytes present but still consume what the payload declared, leaving the
 * cursor's sticky overrun set when that runs past the end. client_pck::Send serializes into one
 * buffer shared by all client packets and hands it to the published link.
 */
#include "packet/Packet.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "link/Socket.h"
#include "packet/Opcodes.h"
#include "platform/CodePage.h"

// ---- pck_reader ----

const ClassInfo pck_reader::classInfo{nullptr, &LObject::classInfo};
const uint8_t pck_reader::kEmpty[1] = {0};

// A null payload reads as an empty one over kEmpty, so Current() never yields null.
pck_reader::pck_reader(const uint8_t* payload, uint32_t length)
    : Cursor(payload ? payload : kEmpty, payload ? length : 0) {}

const uint8_t* pck_reader::Skip(uint32_t n) {
  const uint8_t* first = Current();
  Cursor::Skip(n);
  return first;
}

pck_block pck_reader::ReadBlock(uint32_t n) {
  pck_block b;
  b.data = Current();
  // Clamped before Skip, which sets the overrun: with 3 bytes left, n = 5 gives a 3-byte block.
  b.length = std::min(n, Remaining());
  Skip(n);
  return b;
}

pck_block pck_reader::ReadBlock8() {
  if (!Require(1)) return pck_block{Current(), 0};
  return ReadBlock(ReadU8());
}

pck_block pck_reader::ReadBlock16() {
  if (!Require(2)) return pck_block{Current(), 0};
  return ReadBlock(ReadU16());
}

pck_block pck_reader::ReadRest() { return ReadBlock(Remaining()); }

uint32_t pck_reader::ReadText(uint32_t lengthBytes, uint8_t* dst, uint32_t capacity,
                              bool terminate) {
  uint32_t declared = lengthBytes == 1 ? ReadU8() : ReadU16();
  // After a failed length read, or with a declared length past the end, nothing is copied and a
  // terminated destination gets an empty string.
  bool whole = Ok() && declared <= Remaining();
  const uint8_t* src = Skip(declared);
  if (!dst || capacity == 0) return 0;
  // With capacity 8, room is 7. A 10-byte text keeps 7 bytes, or 6 when the cut would split a
  // double-byte character.
  uint32_t room = terminate ? capacity - 1 : capacity;
  uint32_t n = 0;
  if (whole) {
    // Never leave half of a double-byte character at the cut.
    std::string_view text(reinterpret_cast<const char*>(src), declared);
    n = static_cast<uint32_t>(terminate ? plat::CutText(text, room).size() : std::min(declared, room));
    std::memcpy(dst, src, n);
  }
  if (terminate) dst[n] = 0;
  return n;
}

uint32_t pck_reader::ReadString8(uint8_t* dst, uint32_t capacity) {
  return ReadText(1, dst, capacity, true);
}
uint32_t pck_reader::ReadBytes8(uint8_t* dst, uint32_t capacity) {
  return ReadText(1, dst, capacity, false);
}
uint32_t pck_reader::ReadString16(uint8_t* dst, uint32_t capacity) {
  return ReadText(2, dst, capacity, true);
}
uint32_t pck_reader::ReadBytes16(uint8_t* dst, uint32_t capacity) {
  return ReadText(2, dst, capacity, false);
}

void pck_reader::ReadBytes(uint8_t* dst, int32_t n) {
  if (n < 1 || !dst) return;
  pck_block b = ReadBlock(static_cast<uint32_t>(n));
  std::memcpy(dst, b.data, b.length);
  // With n = 4 and one byte left, this copies 1 byte and zeroes 3.
  std::memset(dst + b.length, 0, static_cast<uint32_t>(n) - b.length);
}

int32_t pck_reader::Advance(int32_t n) {
  // Zero or a negative n moves nothing and is returned as given.
  if (n > 0) Skip(static_cast<uint32_t>(n));
  return n;
}

void pck_reader::TakeRest(const pck_reader& parent) {
  static_cast<Cursor&>(*this) = Cursor(parent.Current(), parent.Remaining());
}

// ---- server_pck ----

const ClassInfo server_pck::classInfo{nullptr, &LObject::classInfo};

void server_pck::Read(pck_reader&, const uint8_t*, uint32_t) {}
void server_pck::Reset() {}

// ---- client_pck ----

const ClassInfo client_pck::classInfo{nullptr, &LObject::classInfo};

uint32_t client_pck::Serialize(uint8_t*, uint32_t) { return 0; }

bool client_pck::Send() {
  static uint8_t buffer[kBufferSize + 1];
  uint32_t n = Serialize(buffer, kBufferSize);
  // The base Serialize writes nothing, so a class that does not override it never sends.
  if (n == 0) return false;
  // This keeps n within 1,024, which fits the int16_t length that SendPacket takes.
  n = std::min<uint32_t>(n, kBufferSize);
  if (Socket* link = Socket::GetLink()) link->SendPacket(buffer, static_cast<int16_t>(n));
  return true;
}
