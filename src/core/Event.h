#pragma once
#include <cstddef>
#include <cstdint>

#include "core/LObject.h"
#include "core/PacketBufferPool.h"

class server_pck;


// Event kinds. Key events carry the program's own key codes (ASCII for
// characters, 0x80-0x94 for arrows, function and editing keys), never the
// host's key codes; there is no key-up event.
enum EventKind : int8_t {
  kEventNone = -1,  // 255 as a byte
  kMouseMove = 0,
  kLeftDown = 1,
  kLeftDoubleClick = 2,
  kLeftUp = 3,
  kRightDown = 4,
  kRightDoubleClick = 5,
  kRightUp = 6,
  kWheel = 7,
  kKeyDown = 8,
  kCompositionString = 9,
  kText = 10,
  kImeKey = 11,
  kImeOpenStatus = 12,
  kCompositionStart = 13,
  kCompositionEnd = 14,
  kCandidateList = 15,
  kCandidatesClosed = 16,
  kImeReserved = 17,
  kLinkData = 18,
  kAppStep = 19,
};

// Bits of the modifier byte.
enum : uint8_t {
  kModAlt = 0x01,
  kModCtrl = 0x02,
  kModShift = 0x04,
  kModLeftButton = 0x10,
  kModRightButton = 0x20,
};

// The one record through which input, link data and application steps reach
// the program's objects. Built on its maker's stack and copied whole when
// queued; the only owning pointers are `buffer` (link data, given back to
// `bufferPool`) and `candidates` (a MemoryMan block), both released by the
// dispatcher after dispatch through ReleaseOwned.
class Event : public LObject {
 public:
  static constexpr size_t kTextCapacity = 128;  // NUL included
  static constexpr size_t kMaxTextLength = kTextCapacity - 1;

  Event() = default;
  Event(const Event&) = default;
  Event& operator=(const Event&) = default;
  ~Event() override;

  bool IsMouse() const { return kind >= kMouseMove && kind <= kWheel; }
  bool IsKey() const { return kind >= kKeyDown && kind <= kImeKey; }
  bool IsIme() const { return kind >= kImeOpenStatus && kind <= kImeReserved; }
  bool IsLinkData() const { return kind == kLinkData; }

  // Copies exactly `size` bytes of `src` (never reading past them), cut to
  // 127 bytes without separating a lead byte from its trail byte, and adds a
  // NUL. A null source gives the empty text.
  void SetText(const char* src, size_t size);

  // Gives back the link buffer and frees the candidate block, if any.
  void ReleaseOwned();

  int8_t kind = kEventNone;

  // Mouse (kinds 0-7).
  int32_t v = 0;
  int32_t h = 0;
  int32_t wheelSteps = 0;
  // Mouse, key and text.
  uint8_t modifiers = 0;
  uint32_t time = 0;
  // Keys (kinds 8, 11).
  uint8_t keyCode = 0;
  uint32_t composing = 0;
  // Text and composition (kinds 9, 10, 13, 14).
  uint32_t fromIme = 0;
  char text[kTextCapacity] = {};
  int32_t length = 0;
  uint32_t isComposition = 0;
  // Input-method status (kind 12) and candidates (kind 15).
  uint32_t open = 0;
  void* candidates = nullptr;
  uint32_t candidateBytes = 0;
  // Link data (kind 18).
  uint8_t isText = 0;
  uint8_t notice = 0;
  uint8_t* buffer = nullptr;
  PacketBufferPool* bufferPool = nullptr;
  server_pck* packet = nullptr;
  // Application step (kind 19). The values are pointer-sized: callers pass
  // object pointers through them, which the receiver checks with
  // LObject::IsAlive before use.
  int32_t code = 0;
  uintptr_t a = 0;
  uintptr_t b = 0;
};
