// The board protocol's requests and its bounded reply readers.
#include "bulletin/BulletinProtocol.h"

#include "core/ByteCursor.h"
#include "link/Socket.h"
#include "packet/Opcodes.h"
#include "platform/CodePage.h"
#include "world/WorldLog.h"

namespace bulletin {
namespace {

// Without a link, the packet is dropped silently.
void BulletinSend(const uint8_t* data, int16_t length) {
  if (Socket* link = Socket::GetLink()) link->SendPacket(data, length);
}

// A string of n bytes, cut to max bytes without splitting a double-byte
// character.
std::string BulletinReadText(BEReader& in, size_t n, size_t max) {
  // A body with fewer than n bytes left yields an empty string here; the callers catch the
  // shortfall through in.Ok().
  const uint8_t* bytes = in.Take(n);
  if (!bytes) return {};
  return std::string(CutOnCharacter(std::string_view(reinterpret_cast<const char*>(bytes), n), max));
}

// A one-byte length prefix, so at most 255 bytes come off the wire before the cut to kMaxText.
std::string BulletinReadStr8(BEReader& in) { return BulletinReadText(in, in.ReadU8(), kMaxText); }

void BulletinPutStr8(BEWriter& out, std::string_view text) {
  // Cutting before the length is written keeps the length byte equal to the bytes that follow.
  const std::string_view cut = CutOnCharacter(text, kMaxText);
  out.PutU8(static_cast<uint8_t>(cut.size()));
  out.PutBytes(cut.data(), cut.size());
}

void BulletinPutStr16(BEWriter& out, std::string_view text) {
  // The same for content, with a two-byte length and the kMaxSentContent cut.
  const std::string_view cut = CutOnCharacter(text, kMaxSentContent);
  out.PutU16(static_cast<uint16_t>(cut.size()));
  out.PutBytes(cut.data(), cut.size());
}

}  // namespace

void SendOpenRequest() {
  // Two bytes, the request opcode and the request kind, with no body.
  const uint8_t packet[2] = {kRequestOpcode, kOpenRequest};
  BulletinSend(packet, sizeof packet);
}

// Seven bytes: opcode, kind, list and starting number as big-endian 16-bit values, then the count
// as a signed byte.
void SendListRequest(uint16_t list, uint16_t from, int8_t count) {
  uint8_t packet[7];
  BEWriter out(packet, sizeof packet);
  out.PutU8(kRequestOpcode);
  out.PutU8(kListRequest);
  out.PutU16(list);
  out.PutU16(from);
  out.PutI8(count);
  BulletinSend(packet, sizeof packet);
}

void SendReadRequest(uint16_t list, uint16_t item, int8_t direction) {
  uint8_t packet[7];
  BEWriter out(packet, sizeof packet);
  out.PutU8(kRequestOpcode);
  out.PutU8(kReadRequest);
  out.PutU16(list);
  out.PutU16(item);
  out.PutI8(direction);
  BulletinSend(packet, sizeof packet);
}

void SendHighlightRequest(uint16_t board, uint16_t article) {
  uint8_t packet[6];
  BEWriter out(packet, sizeof packet);
  out.PutU8(kRequestOpcode);
  out.PutU8(kHighlightRequest);
  out.PutU16(board);
  out.PutU16(article);
  BulletinSend(packet, sizeof packet);
}

// The trailing zero byte is added only for a delete from the mail list, so the packet is 6 or 7
// bytes and its length comes from the writer.
void SendDeleteRequest(uint16_t list, uint16_t item, bool fromMailList) {
  uint8_t packet[7];
  BEWriter out(packet, sizeof packet);
  out.PutU8(kRequestOpcode);
  out.PutU8(kDeleteRequest);
  out.PutU16(list);
  out.PutU16(item);
  if (fromMailList) out.PutU8(0);
  BulletinSend(packet, static_cast<int16_t>(out.Size()));
}

void SendPostRequest(uint16_t board, std::string_view title, std::string_view content) {
  // Sized for the longest packet: opcode and kind, board, a title with its length byte, and
  // content with its two-byte length, each cut to its maximum before it is written.
  uint8_t packet[2 + 2 + 1 + kMaxText + 2 + kMaxSentContent];
  BEWriter out(packet, sizeof packet);
  out.PutU8(kRequestOpcode);
  out.PutU8(kPostRequest);
  out.PutU16(board);
  BulletinPutStr8(out, title);
  BulletinPutStr16(out, content);
  BulletinSend(packet, static_cast<int16_t>(out.Size()));
}

void SendMailRequest(uint16_t mailbox, std::string_view receiver, std::string_view title, std::string_view content) {
  // The receiver and the title each take a length byte and up to kMaxText bytes.
  uint8_t packet[2 + 2 + 2 * (1 + kMaxText) + 2 + kMaxSentContent];
  BEWriter out(packet, sizeof packet);
  out.PutU8(kRequestOpcode);
  out.PutU8(kSendMailRequest);
  out.PutU16(mailbox);
  BulletinPutStr8(out, receiver);
  BulletinPutStr8(out, title);
  BulletinPutStr16(out, content);
  BulletinSend(packet, static_cast<int16_t>(out.Size()));
}

// The platform cut comes first; then the end is walked one character at a time, a double-byte pair
// advancing two, so a lead byte left at the end without its trail byte is dropped.
std::string_view CutOnCharacter(std::string_view text, size_t max) {
  text = plat::CutText(text, max);
  size_t end = 0;
  while (end < text.size()) {
    if (plat::IsDoubleByteAt(text, end)) {
      end += 2;
    } else if (plat::IsLeadByte(text[end]) && end + 1 == text.size()) {
      break;
    } else {
      ++end;
    }
  }
  return text.substr(0, end);
}

bool SplitReply(const uint8_t* payload, size_t length, uint8_t* type, const uint8_t** body, size_t* size) {
  // The body starts after the opcode and the reply type; a short payload or another opcode is
  // refused with the outputs untouched.
  if (!payload || length < kReplyBodyOffset || payload[0] != ServerOp::Board) return false;
  *type = payload[1];
  *body = payload + kReplyBodyOffset;
  *size = length - kReplyBodyOffset;
  return true;
}

// Parsed into a local and moved into *out only at the end, so a failed read leaves *out as it was.
bool ReadBoardList(const uint8_t* body, size_t size, BoardListBody* out) {
  BEReader in(body, size);
  BoardListBody r;
  r.title = BulletinReadStr8(in);
  const int8_t count = in.ReadI8();
  // A negative count is refused; a signed byte caps it at 127, so the reserve stays small whatever
  // the body holds.
  if (!in.Ok() || count < 0) return false;
  r.boards.reserve(static_cast<size_t>(count));
  for (int8_t i = 0; i < count; ++i) {
    BoardEntry e;
    e.number = in.ReadI16();
    e.name = BulletinReadStr8(in);
    if (!in.Ok()) return false;
    r.boards.push_back(std::move(e));
  }
  *out = std::move(r);
  return true;
}

bool ReadList(const uint8_t* body, size_t size, ListBody* out) {
  BEReader in(body, size);
  ListBody r;
  // Layout: close flag, list number, title, signed count, then for each entry its highlight,
  // number, name, month, day and title.
  r.closeFlag = in.ReadU8();
  r.list = in.ReadI16();
  r.title = BulletinReadStr8(in);
  r.count = in.ReadI8();
  if (!in.Ok() || r.count < 0) return false;
  r.entries.reserve(static_cast<size_t>(r.count));
  for (int8_t i = 0; i < r.count; ++i) {
    ListEntry e;
    e.highlight = in.ReadU8();
    e.number = in.ReadI16();
    e.name = BulletinReadStr8(in);
    e.month = in.ReadU8();
    e.day = in.ReadU8();
    e.title = BulletinReadStr8(in);
    // Ok is checked for each entry, so a truncated body stops the loop at the first entry it cuts
    // short.
    if (!in.Ok()) return false;
    r.entries.push_back(std::move(e));
  }
  *out = std::move(r);
  return true;
}

// Reads only the list number past the first byte, so MergeList can check the list without parsing
// the page.
bool ReadListNumber(const uint8_t* body, size_t size, int16_t* out) {
  BEReader in(body, size);
  in.Skip(1);
  const int16_t n = in.ReadI16();
  if (!in.Ok()) return false;
  *out = n;
  return true;
}

// The item number sits past two leading bytes, where ReadItem reads its number after the newer
// flag and one skipped byte.
bool ReadItemNumber(const uint8_t* body, size_t size, int16_t* out) {
  BEReader in(body, size);
  in.Skip(2);
  const int16_t n = in.ReadI16();
  if (!in.Ok()) return false;
  *out = n;
  return true;
}

bool ReadItem(const uint8_t* body, size_t size, ItemBody* out) {
  BEReader in(body, size);
  ItemBody r;
  r.newer = in.ReadU8();
  in.Skip(1);
  r.number = in.ReadI16();
  r.name = BulletinReadStr8(in);
  r.month = in.ReadU8();
  r.day = in.ReadU8();
  r.title = BulletinReadStr8(in);
  // The content has a two-byte length and is cut to kMaxContent.
  r.content = BulletinReadText(in, in.ReadU16(), kMaxContent);
  if (!in.Ok()) return false;
  *out = std::move(r);
  return true;
}

bool ReadWriteResult(const uint8_t* body, size_t size, uint8_t* result, std::string* text) {
  BEReader in(body, size);
  const uint8_t r = in.ReadU8();
  std::string t = BulletinReadStr8(in);
  if (!in.Ok()) return false;
  *result = r;
  *text = std::move(t);
  return true;
}

// The leading byte is skipped; only the text is returned.
bool ReadDeleteResult(const uint8_t* body, size_t size, std::string* text) {
  BEReader in(body, size);
  in.Skip(1);
  std::string t = BulletinReadStr8(in);
  if (!in.Ok()) return false;
  *text = std::move(t);
  return true;
}

bool ReadHighlightResult(const uint8_t* body, size_t size, uint8_t* result) {
  BEReader in(body, size);
  const uint8_t r = in.ReadU8();
  if (!in.Ok()) return false;
  *result = r;
  return true;
}

// Only the reply type and body size are logged, not the bytes.
void LogRefusedReply(uint8_t type, size_t size) {
  WorldLog(WorldLogLevel::Warning, "board reply of type %u with a body of %zu bytes does not hold its record; ignored",
           static_cast<unsigned>(type), size);
}

}  // namespace bulletin
