/*
 * Picks the edition code from whichever profile file is present, checking the regional profiles in
 * a fixed order before the partner table. For the Japanese edition it also reads the partner
 * number from "japan.nfo" and looks up that number's home page in the national archive's scrambled
 * "japan2.nfo" entry. The two globals carry that state to later readers.
 */
#include "screens/RegionalProfile.h"

#include <vector>

#include "core/FastFile.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "screens/EditionSettings.h"
#include "screens/FormatScanner.h"

int16_t JapanPartnerNumber = 0;
std::string JapanHomePage;

namespace {
struct PartnerProfile {
  const char* name;
  int8_t code;
};
// The search order, not the code order: "pyrell.nfo" is looked for last.
constexpr PartnerProfile kPartnerProfiles[] = {
    {"Pellan.nfo", 2}, {"Arvel.nfo", 3},   {"Dunmar.nfo", 4},   {"Kestrin.nfo", 6}, {"Sorvex.nfo", 7},
    {"Travin.nfo", 8}, {"Zelvane.nfo", 10}, {"Haldrix.nfo", 11}, {"pyrell.nfo", 9},
};

// Only the entry's presence counts: it is opened and closed at once, and a missing archive counts
// as absent.
bool NationalHasEntry(const char* name) {
  FastFile* national = GetNationalArchive();
  FastFileHandle* h = national ? national->OpenEntry(name) : nullptr;
  if (!h) return false;
  FastFile::CloseEntry(h);
  return true;
}

// A failed scan leaves JapanPartnerNumber as it was, and the home page is still looked up for that
// value.
void ReadJapanProfile() {
  auto path = plat::FindFile("japan.nfo");
  std::vector<uint8_t> bytes;
  if (!path || !plat::ReadWholeFile(*path, bytes)) return;
  FormatScanner scan(FormatScanner::TextMode(bytes));
  int32_t number = 0;
  if (scan.Scan("isp : %d\n", &number)) JapanPartnerNumber = static_cast<int16_t>(number);
  ReadJapanHomePage();
}
}  // namespace

// The bytes are read only to prove that the file opens, then dropped.
bool ProfileOpens(const char* name) {
  auto path = plat::FindFile(name);
  std::vector<uint8_t> bytes;
  return path && plat::ReadWholeFile(*path, bytes);
}

// The order settles ties: with both "usa.nfo" and "japan.nfo" present the code is 1, and
// "japan.nfo" is never read.
int8_t SelectRegionalProfile() {
  if (ProfileOpens("usa.nfo")) return 1;
  if (ProfileOpens("singapore.nfo")) return 15;
  if (NationalHasEntry("taiwan.nfo")) return 14;
  if (ProfileOpens("japan.nfo")) {
    ReadJapanProfile();
    return 13;
  }
  for (const PartnerProfile& p : kPartnerProfiles)
    if (ProfileOpens(p.name)) return p.code;
  return 0;
}

std::optional<std::string> FindHomePage(const uint8_t* data, size_t size, uint8_t key, int16_t number) {
  const std::string wanted = std::to_string(number);
  std::string line;
  bool started = false;
  bool matched = false;
  for (size_t i = 0; i < size; ++i) {
    const uint8_t b = data[i] ^ key;
    if (b == '\r') continue;
    if (!started) {
      // A line begins at its first printable ASCII byte.
      if (b > 32 && b < 128) {
        started = true;
        line.assign(1, static_cast<char>(b));
      }
      continue;
    }
    if (b != '\n') {
      line.push_back(static_cast<char>(b));
      continue;
    }
    if (matched) return line;
    matched = line == wanted;
    started = false;
    line.clear();
  }
  if (matched) return line;
  return std::nullopt;
}

bool IsWebAddress(std::string_view text) {
  auto startsWith = [&](std::string_view prefix) {
    if (text.size() <= prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
      char c = text[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
      if (c != prefix[i]) return false;
    }
    return true;
  };
  if (!startsWith("http://") && !startsWith("https://")) return false;
  for (char c : text)
    if (static_cast<unsigned char>(c) <= 32 || c == 127) return false;
  return true;
}

// With no archive or entry the page is cleared; with no matching line, or a line that is not a web
// address, the old value stays.
void ReadJapanHomePage() {
  FastFile* national = GetNationalArchive();
  uint32_t size = 0;
  const uint8_t* data = national ? national->FindEntryData("japan2.nfo", &size) : nullptr;
  if (!data) {
    JapanHomePage.clear();
    return;
  }
  auto page = FindHomePage(data, size, GetEditionSettings().homePageKey, JapanPartnerNumber);
  if (!page) return;
  // A profile line that is not a web address is never handed to the browser.
  if (!page->empty() && !IsWebAddress(*page)) return;
  JapanHomePage = std::string(CutText(*page, kJapanHomePageMax));
}

void ResetJapanProfileForTests() {
  JapanPartnerNumber = 0;
  JapanHomePage.clear();
}
