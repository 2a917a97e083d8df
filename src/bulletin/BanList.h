#pragma once
// The moderator's ban list: "banglist<server>.txt" in the program's folder,
// one 45-byte record per sanctioned author - '-', the name filled to 32
// bytes with '-', the warning count digit, the nine-digit date number of
// the last sanction, "\r\n". The file is read whole within a bound and
// rewritten whole; a record that is cut short or does not hold its digits
// and line end is passed over, never applied, and kept as it was.
//
// The game server's name reaches this folder through a source the
// application installs (the server choice lives in the start screens).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ban_list {

inline constexpr size_t kRecordBytes = 45;
inline constexpr size_t kNameBytes = 32;
// The count digit's and the date's place in a record.
inline constexpr size_t kCountAt = 33;
inline constexpr size_t kDateAt = 34;
inline constexpr size_t kDateDigits = 9;
inline constexpr uint8_t kMaxCount = 8;
inline constexpr char kFill = '-';
// A list this large is not the program's own: it is refused, not read.
inline constexpr size_t kMaxFileBytes = size_t{4} << 20;
// The server part of the file name, so the name stays one short component.
inline constexpr size_t kMaxServerNameBytes = 200;

// The chosen game server's name; empty when none was chosen. Null
// uninstalls.
using ServerNameSource = std::function<std::string()>;
void SetServerNameSource(ServerNameSource source);
std::string SelectedServerName();

// The text without its single-byte blanks; the second byte of a
// double-byte character is kept whatever it is.
std::string StripBlanks(std::string_view text);
// The server part of the file name: blanks stripped, the bytes that would
// leave the folder (separators, ':', control bytes) made '_', cut to
// kMaxServerNameBytes on a character boundary.
std::string FileServerName(std::string_view serverName);
// ".\banglist<server>.txt" for a server part made by FileServerName.
std::string SystemPath(std::string_view fileServerName);

// Year * 10000 + month * 100 + day of today's UTC date.
uint32_t TodayNumber();

// Whether the name can have a record of its own: 1 to 32 bytes, and not
// ending in the fill byte (it would read back as the shorter name).
bool NameFits(std::string_view name);

struct Record {
  uint8_t count = 0;
  uint32_t date = 0;
};

// One ban list, loaded whole.
class BanListFile {
 public:
  // Reads the list of a server part (FileServerName); a missing file is an
  // empty list. False, with a log line, when the file is there but cannot
  // be read or is too large.
  bool Load(std::string_view fileServerName);
  // The offset of the name's first whole record, or npos.
  size_t Find(std::string_view name) const;
  // The record at an offset Find answered.
  Record At(size_t offset) const;
  // Appends a fresh record (count 0, date 0) for a name that fits and
  // answers its offset. A list that does not end with a line end gets one
  // first, so that a cut record before it cannot swallow the new one.
  size_t Append(std::string_view name);
  // Writes the count digit and the date at the record's place.
  void Set(size_t offset, uint8_t count, uint32_t date);
  // Rewrites the whole file atomically; false, with a log line, when it
  // cannot be written (the old file stays).
  bool Save() const;

  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  std::string systemPath_;
  std::vector<uint8_t> bytes_;
};

}  // namespace ban_list
