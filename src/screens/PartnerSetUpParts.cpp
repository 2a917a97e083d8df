// What the partner editions' launch set-ups share.
#include "screens/PartnerSetUpParts.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/General.h"
#include "screens/Config.h"
#include "screens/PartnerSetUp.h"

namespace partner_parts {

// The copy is cut at size - 1 bytes and then TruncateText is run with that same bound, so the
// field always keeps room for its terminating zero.
void CopyField(char* field, size_t size, std::string_view text) {
  const size_t n = std::min(text.size(), size - 1);
  std::memcpy(field, text.data(), n);
  field[n] = 0;
  TruncateText(field, static_cast<int32_t>(size - 1));
}

// Texts of different lengths are unequal before any character is compared. Case is folded through
// unsigned char, so bytes above 127 do not reach tolower as negative values.
bool SameNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

uint16_t ReadPort(std::string_view text) {
  uint32_t value = 0;
  size_t digits = 0;
  for (char c : text) {
    // The digit counter goes up before the cap is tested, so an eighth digit stops the loop and
    // the test after it. For example, "8080abc" gives 8080, and "12345678" gives 0.
    if (c < '0' || c > '9' || ++digits > kPortDigitsCap) break;
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  return digits > kPortDigitsCap ? 0 : static_cast<uint16_t>(value);
}

// The four numbers go into a local array first, so out is written only when the whole text reads.
bool ReadDotted(std::string_view text, uint8_t out[4]) {
  uint8_t bytes[4] = {};
  size_t at = 0;
  for (int part = 0; part < 4; ++part) {
    if (part > 0) {
      if (at >= text.size() || text[at] != '.') return false;
      ++at;
    }
    uint32_t value = 0;
    size_t digits = 0;
    // Each number takes at most four digits, so "0255" reads as 255. A fifth digit is left over,
    // and the dot test or the end test then fails.
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 4) {
      value = value * 10 + static_cast<uint32_t>(text[at++] - '0');
      ++digits;
    }
    if (digits == 0 || value > 255) return false;
    bytes[part] = static_cast<uint8_t>(value);
  }
  if (at != text.size()) return false;
  std::memcpy(out, bytes, 4);
  return true;
}

std::optional<size_t> ProgramPathEnd(const std::string& line) {
  // Any double quote in the line selects the quoted form. The closing quote is then searched for
  // from the second character onward.
  if (line.find('"') != std::string::npos) {
    const size_t closing = line.find('"', 1);
    if (closing == std::string::npos) return std::nullopt;
    return closing + 1;
  }
  const size_t blank = line.find(' ');
  if (blank == std::string::npos) return std::nullopt;
  return blank;
}

std::optional<std::string> Arguments(const std::string& line) {
  const std::optional<size_t> end = ProgramPathEnd(line);
  if (!end) return std::nullopt;
  std::string rest = line.substr(*end);
  // Only the unquoted form drops the separating blank. For `q.exe -s h` this gives "-s h", and
  // after a closing quote the blank stays for SplitWords to skip.
  if (!rest.empty() && line.find('"') == std::string::npos) rest.erase(0, 1);  // the blank itself
  return rest;
}

std::vector<std::string> SplitWords(std::string_view text) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && text[at] == ' ') ++at;
    if (at >= text.size()) break;
    // A word runs to the next blank or to the end of the text. "  a  b " gives {"a","b"}, and an
    // empty text gives no words.
    const size_t end = std::min(text.find(' ', at), text.size());
    words.emplace_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

void SetNetworkMode(Config& config) {
  config.networkFlag = 1;
  // PatchPane compares connectionPort with its own kNetworkPort, which is also 5, to decide
  // whether a download location hands over to the external downloader.
  config.connectionPort = 5;
  config.returnFlag = 0;
}

bool ResolveInto(Config& config, const PartnerLaunch& launch, const std::string& host) {
  // The host text is stored before the look-up, so it stays in the configuration even when
  // resolving fails. The resolver receives the stored, possibly shortened, text.
  CopyField(config.serverHost, sizeof config.serverHost, host);
  uint8_t address[4];
  // Without a resolve function nothing is resolved and the result is false. serverAddress changes
  // only on success.
  if (!launch.resolve || !launch.resolve(config.serverHost, address)) return false;
  std::memcpy(config.serverAddress, address, 4);
  return true;
}

bool TakeHost(Config& config, const PartnerLaunch& launch, const std::string& host) {
  // A leading digit selects the dotted form, which writes serverAddress directly and leaves
  // serverHost as it was. A name is cut at its first blank before it is looked up.
  if (!host.empty() && host[0] >= '0' && host[0] <= '9') return ReadDotted(host, config.serverAddress);
  return ResolveInto(config, launch, host.substr(0, host.find(' ')));
}

// Without a refuse hook nothing happens, and the caller goes on past this call.
void Refuse(const PartnerLaunch& launch, const char* text) {
  if (launch.refuse) launch.refuse(text);
}

}  // namespace partner_parts
