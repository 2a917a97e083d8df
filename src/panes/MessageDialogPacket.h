#pragma once
// The server's message dialog packet (0x30), read with a bounded cursor. The
// packet comes from outside: a field that runs past the end is cut to what
// is there, never read beyond it, and each kind of damage is noted once.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct MessageDialogPacket {
  // The dialog types the packet names; other values open nothing.
  enum Type : int8_t {
    kPaged = 0,
    kSimplePaged = 1,
    kQuestion = 2,
    kSimpleQuestion = 3,
    kText = 4,
    kSimpleText = 5,
    kFaceQuestion = 6,
  };
  // What was wrong with the bytes; bits, each logged once per packet.
  enum Fault : uint32_t {
    kShortHeader = 1u << 0,     // under the 21 bytes every type has: nothing opens
    kTextCut = 1u << 1,         // the main text ran past the end
    kTextTooLong = 1u << 2,     // the main text was over kMaxText bytes
    kEntriesDropped = 1u << 3,  // fewer entries than the count
    kEntryCut = 1u << 4,        // an entry ran past the end
    kPromptCut = 1u << 5,       // the prompt ran past the end
    kInputLimitMissing = 1u << 6,
    kNoteCut = 1u << 7,  // the note ran past the end
  };
  static constexpr size_t kHeaderSize = 21;  // opcode to "next allowed"
  static constexpr size_t kMaxText = 1023;

  int8_t type = 0;
  uint8_t kind = 0;
  uint32_t objectId = 0;
  uint16_t picture = 0;
  uint16_t dialogId = 0;
  uint16_t page = 0;
  bool previousAllowed = false;
  bool nextAllowed = false;
  std::string text;                  // types 0, 2, 4, 6
  std::vector<std::string> entries;  // types 2, 3, 6
  std::string prompt;                // types 4, 5
  uint8_t maxInput = 0;              // types 4, 5
  std::string note;                  // types 4, 5
  uint32_t faults = 0;

  // Reads a whole packet (opcode byte first) of the given length. False,
  // with kShortHeader, when the common header is not all there; a damaged
  // body still reads (faults say what was cut) and answers true. A type
  // outside 0 to 6 reads only the header.
  bool Read(const uint8_t* packet, size_t length);

  // One line per fault bit, for the log.
  static std::vector<std::string> DescribeFaults(uint32_t faults);
};

// The longest prefix of at most max bytes that ends on a character
// boundary: a lead byte whose trail byte is cut off goes too.
std::string CutAtCharacter(const uint8_t* bytes, size_t size, size_t max);
