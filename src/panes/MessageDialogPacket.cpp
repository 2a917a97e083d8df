// Reading the server's message dialog packet within its length.
#include "panes/MessageDialogPacket.h"

#include <algorithm>
#include <cstdio>

#include "core/ByteCursor.h"
#include "platform/CodePage.h"

// Walks one character at a time: two bytes after a lead byte, one otherwise. It stops before a
// character that would cross min(size, max). For example, bytes {A, lead, trail} with max 2 give
// end 1, so only "A" is kept. No byte past that limit is ever read.
std::string CutAtCharacter(const uint8_t* bytes, size_t size, size_t max) {
  const size_t limit = std::min(size, max);
  size_t end = 0;
  while (end < limit) {
    const size_t n = plat::IsLeadByte(static_cast<char>(bytes[end])) ? 2 : 1;
    if (end + n > limit) break;
    end += n;
  }
  return std::string(reinterpret_cast<const char*>(bytes), end);
}

namespace {

using MessageDialogReader = ByteReader<ByteOrder::kBig>;

// A length-prefixed text: what is there of it, cut at a character. True
// when it was whole.
bool ReadMessageDialogText(MessageDialogReader& r, bool wideLength, std::string* out) {
  // With no room for the length prefix, the reader is marked failed and the text is empty.
  // Otherwise it takes only what remains. For example, a wanted length of 10 with 4 bytes left
  // keeps those 4 (cut at a character), leaves the cursor at the end and returns false.
  const size_t have = r.Remaining();
  if (have < (wideLength ? 2u : 1u)) {
    r.Fail();
    out->clear();
    return false;
  }
  const size_t want = wideLength ? r.ReadU16() : r.ReadU8();
  const size_t take = std::min(want, r.Remaining());
  const uint8_t* p = r.Take(take);
  *out = CutAtCharacter(p, take, take);
  if (take < want) {
    r.Fail();
    return false;
  }
  return true;
}

// A missing count byte drops every entry. The loop stops as soon as nothing is left before an
// entry, so a count of 3 over one entry's bytes keeps one. An entry with a length byte but short
// text is kept, cut, and marked kEntryCut.
void ReadMessageDialogEntries(MessageDialogReader& r, MessageDialogPacket* m) {
  if (r.Remaining() < 1) {
    m->faults |= MessageDialogPacket::kEntriesDropped;
    return;
  }
  const uint8_t count = r.ReadU8();
  for (uint32_t i = 0; i < count; ++i) {
    if (r.Remaining() < 1) {
      m->faults |= MessageDialogPacket::kEntriesDropped;
      return;
    }
    std::string entry;
    if (!ReadMessageDialogText(r, false, &entry)) m->faults |= MessageDialogPacket::kEntryCut;
    m->entries.push_back(std::move(entry));
  }
}

// The 16-bit length lets up to 65535 bytes be read. The text is then cut to kMaxText at a
// character boundary, and a cut text is still stored.
void ReadMessageDialogMainText(MessageDialogReader& r, MessageDialogPacket* m) {
  std::string text;
  if (!ReadMessageDialogText(r, true, &text)) m->faults |= MessageDialogPacket::kTextCut;
  if (text.size() > MessageDialogPacket::kMaxText) {
    m->faults |= MessageDialogPacket::kTextTooLong;
    text = CutAtCharacter(reinterpret_cast<const uint8_t*>(text.data()), text.size(), MessageDialogPacket::kMaxText);
  }
  m->text = std::move(text);
}

// Without the limit byte, the note is not read, so maxInput stays 0 and the note stays empty.
void ReadMessageDialogInput(MessageDialogReader& r, MessageDialogPacket* m) {
  if (!ReadMessageDialogText(r, false, &m->prompt)) m->faults |= MessageDialogPacket::kPromptCut;
  if (r.Remaining() < 1) {
    m->faults |= MessageDialogPacket::kInputLimitMissing;
    return;
  }
  m->maxInput = r.ReadU8();
  if (!ReadMessageDialogText(r, false, &m->note)) m->faults |= MessageDialogPacket::kNoteCut;
}

}  // namespace

// Resetting every field first keeps no text, entry or fault from an earlier packet. The fixed
// reads total 21 bytes (1+1+1+4+1+2+5+2+2+1+1), which is exactly kHeaderSize, so the header never
// reads past the end once the length check has passed.
bool MessageDialogPacket::Read(const uint8_t* packet, size_t length) {
  *this = MessageDialogPacket{};
  if (!packet || length < kHeaderSize) {
    faults = kShortHeader;
    std::fprintf(stderr, "%s (%zu bytes)\n", DescribeFaults(faults)[0].c_str(), packet ? length : 0);
    return false;
  }
  MessageDialogReader r(packet, length);
  r.Skip(1);  // opcode
  type = r.ReadI8();
  kind = r.ReadU8();
  objectId = r.ReadU32();
  r.Skip(1);
  picture = r.ReadU16();
  r.Skip(5);
  dialogId = r.ReadU16();
  page = r.ReadU16();
  previousAllowed = r.ReadU8() != 0;
  nextAllowed = r.ReadU8() != 0;
  // Types 1 and those outside 0 to 6 have no body to read. Their fields stay at the defaults set
  // above.
  switch (type) {
    case kPaged:
      ReadMessageDialogMainText(r, this);
      break;
    case kQuestion:
    case kFaceQuestion:
      ReadMessageDialogMainText(r, this);
      ReadMessageDialogEntries(r, this);
      break;
    case kSimpleQuestion:
      ReadMessageDialogEntries(r, this);
      break;
    case kText:
      ReadMessageDialogMainText(r, this);
      ReadMessageDialogInput(r, this);
      break;
    case kSimpleText:
      ReadMessageDialogInput(r, this);
      break;
    default:
      break;
  }
  // Each fault is logged once here, after the whole body, however often it was hit.
  for (const std::string& line : DescribeFaults(faults)) std::fprintf(stderr, "%s\n", line.c_str());
  return true;
}

// Line i describes bit i, in the Fault enum's order. Bits above the eighth give no line.
std::vector<std::string> MessageDialogPacket::DescribeFaults(uint32_t faults) {
  static const char* const kLines[] = {
      "message dialog packet shorter than its 21-byte header: not opened",
      "message dialog text runs past the packet's end: cut",
      "message dialog text over 1023 bytes: cut",
      "message dialog has fewer answers than its count: the count drops",
      "message dialog answer runs past the packet's end: cut",
      "message dialog prompt runs past the packet's end: cut",
      "message dialog has no input limit: the field takes nothing",
      "message dialog note runs past the packet's end: cut",
  };
  std::vector<std::string> lines;
  for (size_t i = 0; i < std::size(kLines); ++i)
    if (faults & (1u << i)) lines.emplace_back(kLines[i]);
  return lines;
}
