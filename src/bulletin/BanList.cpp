// The moderator's ban list file: naming, reading within a bound, records
// found by their whole key, and the atomic rewrite.
#include "bulletin/BanList.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "core/Seams.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/LocalTime.h"
#include "platform/Path.h"
#include "world/WorldLog.h"

namespace ban_list {
namespace {

ServerNameSource& BanListInstalledServerNameSource() {
  static ServerNameSource source;
  return source;
}

bool BanListDigit(uint8_t b) { return b >= '0' && b <= '9'; }

// A whole record starts at the offset: the start byte, its digits and the
// line end all in place.
bool BanListWholeRecordAt(const std::vector<uint8_t>& bytes, size_t at) {
  // Callers pass an offset below the size, so the subtraction cannot wrap, and a tail shorter than
  // 45 bytes is rejected before any byte past it is read.
  if (bytes.size() - at < kRecordBytes || bytes[at] != kFill) return false;
  // One run checks offsets 33 through 42: the count digit and the nine date digits.
  for (size_t i = kCountAt; i < kDateAt + kDateDigits; ++i)
    if (!BanListDigit(bytes[at + i])) return false;
  return bytes[at + kRecordBytes - 2] == '\r' && bytes[at + kRecordBytes - 1] == '\n';
}

// The 32-byte key of a name that fits.
std::string BanListKey(std::string_view name) {
  // Name bytes first, then fill: "abc" gives "abc" followed by 29 '-'. The name must fit, or
  // replace would grow the key past 32 bytes.
  std::string key(kNameBytes, kFill);
  key.replace(0, name.size(), name);
  return key;
}

}  // namespace

void SetServerNameSource(ServerNameSource source) { BanListInstalledServerNameSource() = std::move(source); }

std::string SelectedServerName() {
  const ServerNameSource& source = BanListInstalledServerNameSource();
  // With no source installed, the name is empty.
  return source ? source() : std::string();
}

std::string StripBlanks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // A lead byte takes its trail byte with it, so a trail byte equal to ' ' is kept. A lead byte
    // at the very end is handled as a single byte.
    if (plat::IsLeadByte(text[i]) && i + 1 < text.size()) {
      out += text[i];
      out += text[++i];
      continue;
    }
    if (text[i] != ' ') out += text[i];
  }
  return out;
}

std::string FileServerName(std::string_view serverName) {
  std::string name = StripBlanks(serverName);
  for (size_t i = 0; i < name.size(); ++i) {
    // Trail bytes are stepped over, so only single-byte characters can be replaced.
    if (plat::IsDoubleByteAt(name, i)) {
      ++i;
      continue;
    }
    const auto b = static_cast<uint8_t>(name[i]);
    if (b < 0x20 || b == 0x7F || b == '/' || b == '\\' || b == ':') name[i] = '_';
  }
  // The cut comes after the replacement, so the bytes that are cut away are never checked.
  return std::string(plat::CutText(name, kMaxServerNameBytes));
}

std::string SystemPath(std::string_view fileServerName) { return ".\\banglist" + std::string(fileServerName) + ".txt"; }

uint32_t TodayNumber() {
  const plat::LocalTimeFields t = plat::UtcTime();
  // This gives the yyyymmdd form. Any year below 100000 keeps it within the nine date digits.
  return static_cast<uint32_t>(t.year * 10000 + t.month * 100 + t.day);
}

bool NameFits(std::string_view name) { return !name.empty() && name.size() <= kNameBytes && name.back() != kFill; }

bool BanListFile::Load(std::string_view fileServerName) {
  // The path is kept even when no file exists, so Save can create the file.
  systemPath_ = SystemPath(fileServerName);
  bytes_.clear();
  const std::optional<std::string> host = plat::FindFile(systemPath_);
  // A missing file is an empty list, not a failure.
  if (!host) return true;
  if (!plat::ReadFileUpTo(*host, kMaxFileBytes, bytes_)) {
    WorldLog(WorldLogLevel::Warning, "ban list %s cannot be read or is larger than %zu bytes; left alone",
             systemPath_.c_str(), kMaxFileBytes);
    return false;
  }
  return true;
}

size_t BanListFile::Find(std::string_view name) const {
  if (!NameFits(name)) return std::string_view::npos;
  const std::string key = BanListKey(name);
  size_t at = 0;
  // Bytes are scanned one by one for a '-' that starts a record. Bytes inside a whole record are
  // never visited, because each whole record is either answered or stepped over as a unit.
  while (at < bytes_.size()) {
    if (bytes_[at] != kFill) {
      ++at;
      continue;
    }
    if (!BanListWholeRecordAt(bytes_, at)) {
      // Passed over up to its line end, where the next record can start.
      while (at < bytes_.size() && bytes_[at] != '\n') ++at;
      continue;
    }
    // The 32 key bytes at offsets 1 to 32 are compared. The fill makes "ab" and "abc" differ.
    if (std::equal(key.begin(), key.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(at + 1))) return at;
    // A whole record of another name is stepped over, so its fill bytes are never taken as record
    // starts.
    at += kRecordBytes;
  }
  return std::string_view::npos;
}

Record BanListFile::At(size_t offset) const {
  Record r;
  // The offset must come from Find or Append, where the ten digit bytes are known to be ASCII
  // digits.
  r.count = static_cast<uint8_t>(bytes_[offset + kCountAt] - '0');
  for (size_t i = 0; i < kDateDigits; ++i)
    r.date = r.date * 10 + static_cast<uint32_t>(bytes_[offset + kDateAt + i] - '0');
  return r;
}

size_t BanListFile::Append(std::string_view name) {
  // Example: a 50-byte list ending in 'x' grows to 52 bytes, and the new record starts at 52.
  if (!bytes_.empty() && bytes_.back() != '\n') bytes_.insert(bytes_.end(), {'\r', '\n'});
  const size_t at = bytes_.size();
  const std::string key = BanListKey(name);
  bytes_.push_back(static_cast<uint8_t>(kFill));
  bytes_.insert(bytes_.end(), key.begin(), key.end());
  // Count 0, date 000000000 and the line end. With the start byte and the key, this makes the 45
  // bytes of a record.
  static constexpr std::string_view kFreshDigits = "0000000000\r\n";
  bytes_.insert(bytes_.end(), kFreshDigits.begin(), kFreshDigits.end());
  return at;
}

void BanListFile::Set(size_t offset, uint8_t count, uint32_t date) {
  char digits[16];
  // The count is clamped to 8 and the date is taken modulo 10^9, so exactly ten characters are
  // written. A date of 1234567890 is written as 234567890.
  std::snprintf(digits, sizeof digits, "%c%09u", '0' + (count > kMaxCount ? kMaxCount : count), date % 1000000000u);
  // Only the count and date bytes are overwritten; the record's line end stays.
  std::copy(digits, digits + 1 + kDateDigits, bytes_.begin() + static_cast<std::ptrdiff_t>(offset + kCountAt));
}

bool BanListFile::Save() const {
  const std::string host = plat::PathForWrite(systemPath_);
  // An empty write path counts as a failure too.
  if (host.empty() || !plat::AtomicWriteFile(host, bytes_.data(), bytes_.size())) {
    WorldLog(WorldLogLevel::Warning, "ban list %s cannot be written; left as it was", systemPath_.c_str());
    return false;
  }
  return true;
}

}  // namespace ban_list

// The seam check named here answers whether a server name source is installed.
QV_SEAM("ban_list.ServerNameSource", [] { return bool(ban_list::BanListInstalledServerNameSource()); });
