/*
 * Keeps the server list and moves it between three forms: the one-value-per-line table files, the
 * compressed wire form the server sends, and the byte form whose CRC-32 is the list's checksum.
 * Load prefers the table with gateway flags and falls back to the older one. A failed load changes
 * no member. SetFromWire replaces the entries, keeps the selection only while it still points into
 * the list, and saves the table at once. Texts are stored with adjacent bytes swapped and their
 * line breaks turned into marker bytes.
 */
#include "screens/ServerList.h"

#include <zlib.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>

#include "platform/File.h"
#include "platform/Path.h"
#include "platform/Process.h"
#include "screens/FormatScanner.h"

namespace {
// The table files are one value per line with no escape of their own: line
// breaks inside a text (a stored terms text has them) are kept as two
// control bytes that never occur in code-page text.
constexpr char kServerListStoredLineFeed = '\x1E';
constexpr char kServerListStoredReturn = '\x1D';

// The largest wire form: a count and 255 entries of id, address, port, a
// 255-byte name with its zero and a gateway flag.
constexpr size_t kServerListMaxWireSize = 1 + 255 * (1 + 4 + 2 + ServerEntry::kNameMax + 1 + 1);

// Marker bytes already in the text are removed first; otherwise they would come back as line
// breaks when read. Swapping and marking work byte by byte, so the reader can undo them in either
// order.
std::string ServerListStoredText(const std::string& plain) {
  std::string t;
  t.reserve(plain.size());
  for (char c : plain)
    if (c != kServerListStoredLineFeed && c != kServerListStoredReturn) t.push_back(c);
  ServerList::SwapPairs(t);
  for (char& c : t) {
    if (c == '\n')
      c = kServerListStoredLineFeed;
    else if (c == '\r')
      c = kServerListStoredReturn;
  }
  return t;
}

// Undoes ServerListStoredText, then cuts the text to maxBytes with CutText.
std::string ServerListPlainText(std::string stored, size_t maxBytes) {
  for (char& c : stored) {
    if (c == kServerListStoredLineFeed)
      c = '\n';
    else if (c == kServerListStoredReturn)
      c = '\r';
  }
  ServerList::SwapPairs(stored);
  return std::string(CutText(stored, maxBytes));
}

// A line of the table file holding one decimal number (blanks around it).
bool ServerListNumberLine(const std::string& line, long long lo, long long hi, long long& out) {
  const char* s = line.c_str();
  while (*s == ' ' || *s == '\t') ++s;
  if (!*s) return false;
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(s, &end, 10);
  if (end == s || errno != 0) return false;
  while (*end == ' ' || *end == '\t') ++end;
  if (*end || v < lo || v > hi) return false;
  out = v;
  return true;
}

// Splits only at '\n'. A last line without one is still returned, and a text ending in '\n' yields
// no empty line after it.
class ServerListLineReader {
 public:
  explicit ServerListLineReader(std::string text) : text_(std::move(text)) {}
  bool Next(std::string& line) {
    if (pos_ >= text_.size()) return false;
    size_t lf = text_.find('\n', pos_);
    if (lf == std::string::npos) lf = text_.size();
    line.assign(text_, pos_, lf - pos_);
    pos_ = lf + 1;
    return true;
  }
  bool Number(long long lo, long long hi, long long& out) {
    std::string line;
    return Next(line) && ServerListNumberLine(line, lo, hi, out);
  }

 private:
  std::string text_;
  size_t pos_ = 0;
};

// Big-endian: the bytes 01 02 03 04 give 0x01020304.
uint32_t BE32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
}  // namespace

void ServerEntry::SetDescription(std::string_view text) { description = std::string(CutText(text, kDescriptionMax)); }

// Swaps bytes 1 and 2, 3 and 4, and so on, leaving byte 0 and any unpaired last byte: "abcde"
// becomes "acbed". Applied twice, it restores the text.
void ServerList::SwapPairs(std::string& text) {
  for (size_t k = 2; k < text.size(); k += 2) std::swap(text[k - 1], text[k]);
}

void ServerList::SwapTextPairs() {
  for (ServerEntry& e : entries) {
    SwapPairs(e.name);
    SwapPairs(e.description);
  }
}

// Null both for kNoSelection and for an index past the end of the list.
const ServerEntry* ServerList::Selected() const {
  if (selected == kNoSelection || selected >= entries.size()) return nullptr;
  return &entries[selected];
}

void ServerList::Load() {
  if (LoadTable2()) return;
  LoadTable(false);
}

bool ServerList::LoadTable2() { return LoadTable(true); }

// Layout: the reserved number, the count, then for each entry its id, address, port, a gateway
// line in the newer table only, name and description, and finally the selection. The old table
// leaves gateway at 0. The address accepts both its signed form, as Save writes it, and its
// unsigned form: -1 becomes 0xFFFFFFFF. Every failure returns before any member changes.
bool ServerList::LoadTable(bool withGateway) {
  auto path = plat::FindFile(withGateway ? kTableFile : kOldTableFile);
  std::vector<uint8_t> bytes;
  if (!path || !plat::ReadWholeFile(*path, bytes)) return false;
  ServerListLineReader in(FormatScanner::TextMode(bytes));
  long long reservedValue = 0, count = 0, selectedValue = 0;
  if (!in.Number(0, 255, reservedValue) || !in.Number(0, 255, count)) return false;
  std::vector<ServerEntry> list(static_cast<size_t>(count));
  for (ServerEntry& e : list) {
    long long id = 0, address = 0, port = 0, gateway = 0;
    std::string name, description;
    if (!in.Number(0, UINT32_MAX, id) || !in.Number(INT32_MIN, UINT32_MAX, address) || !in.Number(0, 65535, port))
      return false;
    if (withGateway && !in.Number(0, 255, gateway)) return false;
    if (!in.Next(name) || !in.Next(description)) return false;
    e.id = static_cast<uint32_t>(id);
    e.address = static_cast<uint32_t>(address);
    e.port = static_cast<uint32_t>(port);
    e.gateway = static_cast<uint8_t>(gateway);
    e.name = ServerListPlainText(std::move(name), ServerEntry::kNameMax);
    e.description = ServerListPlainText(std::move(description), ServerEntry::kDescriptionMax);
  }
  if (!in.Number(0, 255, selectedValue)) return false;
  reserved = static_cast<uint8_t>(reservedValue);
  Replace(std::move(list));
  selected = static_cast<uint8_t>(selectedValue);
  // A selection past the list becomes kNoSelection rather than a stale index.
  if (selected >= entries.size()) selected = kNoSelection;
  return true;
}

bool ServerList::Save() { return SaveTable2(); }

// Nothing is written until a load or SetFromWire has set hasEntries. The newer layout is always
// written, gateway line included, with CRLF line ends.
bool ServerList::SaveTable2() {
  if (!hasEntries) return false;
  std::string out;
  auto line = [&](const std::string& s) {
    out += s;
    out += "\r\n";
  };
  line(std::to_string(reserved));
  line(std::to_string(entries.size()));
  for (const ServerEntry& e : entries) {
    line(std::to_string(e.id));
    line(std::to_string(static_cast<int32_t>(e.address)));
    line(std::to_string(e.port));
    line(std::to_string(e.gateway));
    line(ServerListStoredText(e.name));
    line(ServerListStoredText(e.description));
  }
  line(std::to_string(selected));
  std::string path = plat::PathForWrite(kTableFile);
  if (path.empty() || !plat::AtomicWriteFile(path, out)) {
    plat::ShowMessageBox("Qorvin of Brumhold", "서버 정보 파일이 손상되었습니다.");
    return false;
  }
  return true;
}

// Two big-endian length bytes precede the zlib data. With 01 2C, the next 300 bytes are inflated,
// and any bytes past them are ignored.
bool ServerList::SetFromCompressed(const uint8_t* bytes, size_t size) {
  if (!bytes || size < 2) return false;
  size_t length = size_t(bytes[0]) << 8 | bytes[1];
  if (length > size - 2) return false;
  return SetFromZlib(bytes + 2, length);
}

// The output buffer holds the largest wire form. zlib's uncompress fails when the data would
// inflate past it, so such data is refused.
bool ServerList::SetFromZlib(const uint8_t* data, size_t size) {
  if (!data || size == 0) return false;
  std::vector<uint8_t> wire(kServerListMaxWireSize);
  uLongf wireSize = static_cast<uLongf>(wire.size());
  if (uncompress(wire.data(), &wireSize, data, static_cast<uLong>(size)) != Z_OK) return false;
  return SetFromWire(wire.data(), wireSize);
}

// Each entry: an id byte, a big-endian address, a big-endian port, a zero-terminated name of at
// most kNameMax bytes, and a gateway byte. Descriptions become a single space. The checks keep pos
// at or below size, so size - pos never wraps. Bytes after the counted entries are ignored.
bool ServerList::SetFromWire(const uint8_t* data, size_t size) {
  if (!data || size < 1) return false;
  const size_t count = data[0];
  size_t pos = 1;
  std::vector<ServerEntry> list(count);
  for (ServerEntry& e : list) {
    if (size - pos < 7) return false;
    e.id = data[pos];
    e.address = BE32(data + pos + 1);
    e.port = uint32_t(data[pos + 5]) << 8 | data[pos + 6];
    pos += 7;
    size_t end = pos;
    while (end < size && data[end] != 0) ++end;
    if (end >= size || end - pos > ServerEntry::kNameMax) return false;
    e.name.assign(reinterpret_cast<const char*>(data + pos), end - pos);
    pos = end + 1;
    if (pos >= size) return false;
    e.gateway = data[pos++];
    e.description.assign(1, ' ');
  }
  Replace(std::move(list));
  if (selected != kNoSelection && selected >= entries.size()) selected = kNoSelection;
  // The new list is kept and true is returned even when saving fails.
  Save();
  return true;
}

// hasEntries is what lets Save write.
void ServerList::Replace(std::vector<ServerEntry> list) {
  entries = std::move(list);
  hasEntries = true;
}

// The wire layout without the gateway byte. Descriptions and gateway flags do not affect the
// checksum, and the count and ids are cut to one byte.
std::vector<uint8_t> ServerList::ChecksumForm() const {
  std::vector<uint8_t> out;
  out.push_back(static_cast<uint8_t>(entries.size()));
  for (const ServerEntry& e : entries) {
    out.push_back(static_cast<uint8_t>(e.id));
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(e.address >> shift));
    out.push_back(static_cast<uint8_t>(e.port >> 8));
    out.push_back(static_cast<uint8_t>(e.port));
    out.insert(out.end(), e.name.begin(), e.name.end());
    out.push_back(0);
  }
  return out;
}

// zlib's crc32, seeded with 0.
uint32_t ServerList::Checksum() const {
  std::vector<uint8_t> form = ChecksumForm();
  return static_cast<uint32_t>(crc32(0, form.data(), static_cast<uInt>(form.size())));
}

// Splits at the first ';' only: "a;b;c" gives "a" and "b;c". Without a ';', the whole text goes to
// copy and rest is cleared.
void SplitAtSemicolon(std::string_view text, std::string& copy, std::string& rest) {
  size_t semi = text.find(';');
  if (semi == std::string_view::npos) {
    copy.assign(text);
    rest.clear();
    return;
  }
  copy.assign(text.substr(0, semi));
  rest.assign(text.substr(semi + 1));
}
