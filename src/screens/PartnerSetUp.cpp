// The launch set-ups of the partner editions.
#include "screens/PartnerSetUp.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "core/ByteCursor.h"
#include "core/General.h"
#include "core/Random.h"
#include "link/PartnerBackend.h"
#include "platform/File.h"
#include "platform/Process.h"
#include "screens/Config.h"
#include "screens/EditionSettings.h"
#include "screens/StartScreenHooks.h"

namespace {

constexpr const char* kPellanOnly = "이 버전의 브룸의 큐르빈은 펠란 전용입니다.";
constexpr const char* kPellanRelayFailed = "Pellan Relay의 주소를 얻는 데 실패했습니다(host : ";
constexpr const char* kDunmarInput = "이 버전의 브룸의큐르빈은 Quenta 전용입니다.( 입력정보에 오류가 있습니다. )";
constexpr const char* kDunmarTooMany =
    "이 버전의 브룸의큐르빈은 Quenta 전용입니다.( 입력정보에 오류가 있습니다. Too many arguments )";
constexpr const char* kHaldrixOnly = "이 버전의 브룸의 큐르빈은 Haldrix 전용입니다. 입력정보에 오류가 있습니다.";
constexpr const char* kArvelAuthentication = "사용인증에 오류가 있습니다.";
constexpr const char* kKestrinNoName = "이 버전의 브룸의 큐르빈은 케스트린 전용입니다.";
constexpr const char* kKestrinNoFile = "이 버전의 브룸의큐르빈은 케스트린 전용입니다.";
constexpr const char* kKestrinInput = "이 버전의 브룸의큐르빈은 케스트린 전용입니다.( 입력정보에 오류가 있습니다. )";
constexpr const char* kKestrinNoInstance = "이 버전의 브룸의 큐르빈은 케스트린 전용입니다.( Can't Create Instances )";
constexpr const char* kKestrinDll = "이 버전의 브룸의 큐르빈은 케스트린 전용입니다.( DLL 오류 )";
constexpr const char* kZelvaneMissing = "구성요소가 설치되지 않았습니다.";
constexpr const char* kZelvaneOnly = "이 버전의 브룸의 큐르빈은 Zelvane 전용입니다.";

constexpr uint16_t kHaldrixPort = 9000;
constexpr size_t kLauncherNameCap = 127;
constexpr size_t kLauncherFileCap = 4096;
constexpr size_t kLauncherHostLine = 127;
constexpr size_t kLauncherShortLine = 10;
constexpr size_t kArvelField = 32;
constexpr size_t kArvelRecord = 100;
constexpr int32_t kDunmarWords = 12;
constexpr int32_t kHaldrixWords = 5;
constexpr int32_t kHaldrixSilentWords = 8;
constexpr size_t kPortDigitsCap = 7;

// The three editions that take their words after a switch on the line.
struct SwitchEdition {
  const char* library;  // null: none
  const char* libraryFailed;
  bool fromClosingQuote;
  const char* switchWord;
  const char* notFound;
  const char* unresolved;
  bool setsFlags;
};
constexpr SwitchEdition kTravin{"Morvask.dll",
                                "travin 버젼의 라이브러리 초기화에 실패하였습니다",
                                false,
                                "/travin",
                                "본 게임은 travingame 전용으로 travingame Site\n\n  또는 Launcher에서만 실행이 가능합니다",
                                "본 게임은 travingame 전용으로 travingame Site\n\n  또는 Launcher에서만 실행이 가능합니다",
                                true};
constexpr SwitchEdition kSorvex{nullptr,
                                nullptr,
                                false,
                                "/Sorvex",
                                "이 버전의 브룸의 큐르빈은 Sorvex전용입니다. ( 입력 정보 오류 )",
                                "이 버전의 브룸의 큐르빈은 Sorvex전용입니다. ( 입력 정보 오류 )",
                                false};
constexpr SwitchEdition kPyrell{"tarnlink.dll",
                                "라이브러리 초기화에 실패하였습니다",
                                true,
                                "pyrell",
                                "이 버전의 브룸의 큐르빈은 전용 클라이언트입니다.",
                                "이 버젼의 브룸의 큐르빈은 전용 클라이언트입니다.",
                                true};

// text into a field of size bytes, terminated, never splitting a double-byte
// character.
void CopyField(char* field, size_t size, std::string_view text) {
  const size_t n = std::min(text.size(), size - 1);
  std::memcpy(field, text.data(), n);
  field[n] = 0;
  TruncateText(field, static_cast<int32_t>(size - 1));
}

bool SameNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Decimal up to the first non-digit; an empty or non-numeric text gives 0.
// Past seven digits the number is no port: 0.
uint16_t ReadPort(std::string_view text) {
  uint32_t value = 0;
  size_t digits = 0;
  for (char c : text) {
    if (c < '0' || c > '9' || ++digits > kPortDigitsCap) break;
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  return digits > kPortDigitsCap ? 0 : static_cast<uint16_t>(value);
}

// Four dotted decimal numbers of at most 255 each, and nothing else.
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

// Where the program path ends: after its closing quote when the line holds
// a double quote (nullopt without a closing one), else at the first blank
// (nullopt without one).
std::optional<size_t> ProgramPathEnd(const std::string& line) {
  if (line.find('"') != std::string::npos) {
    const size_t closing = line.find('"', 1);
    if (closing == std::string::npos) return std::nullopt;
    return closing + 1;
  }
  const size_t blank = line.find(' ');
  if (blank == std::string::npos) return std::nullopt;
  return blank;
}

// The arguments after the program path; nullopt when the path does not end.
std::optional<std::string> Arguments(const std::string& line) {
  const std::optional<size_t> end = ProgramPathEnd(line);
  if (!end) return std::nullopt;
  std::string rest = line.substr(*end);
  if (!rest.empty() && line.find('"') == std::string::npos) rest.erase(0, 1);  // the blank itself
  return rest;
}

// The line's words after the program path, split at runs of blanks.
std::vector<std::string> SplitWords(std::string_view text) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && text[at] == ' ') ++at;
    if (at >= text.size()) break;
    const size_t end = std::min(text.find(' ', at), text.size());
    words.emplace_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

void SetNetworkMode(Config& config) {
  config.networkFlag = 1;
  config.connectionPort = 5;
  config.returnFlag = 0;
}

// A host name into the host text, resolved into the address; false when it
// does not resolve.
bool ResolveInto(Config& config, const PartnerLaunch& launch, const std::string& host) {
  CopyField(config.serverHost, sizeof config.serverHost, host);
  uint8_t address[4];
  if (!launch.resolve || !launch.resolve(config.serverHost, address)) return false;
  std::memcpy(config.serverAddress, address, 4);
  return true;
}

// A host that is a dotted address when it starts with a digit, else a name;
// false when neither reads.
bool TakeHost(Config& config, const PartnerLaunch& launch, const std::string& host) {
  if (!host.empty() && host[0] >= '0' && host[0] <= '9') return ReadDotted(host, config.serverAddress);
  return ResolveInto(config, launch, host.substr(0, host.find(' ')));
}

void Refuse(const PartnerLaunch& launch, const char* text) {
  if (launch.refuse) launch.refuse(text);
}

// A launcher file as lines read the way a bounded line read goes on: a line
// longer than the read leaves its rest to the next read.
class LauncherReader {
 public:
  explicit LauncherReader(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  std::string Read(size_t max) {
    std::string out;
    while (at_ < bytes_.size() && out.size() < max) {
      const char c = static_cast<char>(bytes_[at_++]);
      if (c == '\n') break;
      out += c;
    }
    while (!out.empty() && (out.back() == '\r' || out.back() == '\n')) out.pop_back();
    return out;
  }

 private:
  std::vector<uint8_t> bytes_;
  size_t at_ = 0;
};

// The launcher file's name: after the program path's closing quote and one
// blank, or after the first blank; empty when there is none.
std::string LauncherFileName(const std::string& line) {
  std::string name;
  if (line.find('"') != std::string::npos) {
    const size_t closing = line.find('"', 1);
    if (closing != std::string::npos && closing + 2 <= line.size()) name = line.substr(closing + 2);
  } else if (const size_t blank = line.find(' '); blank != std::string::npos) {
    name = line.substr(blank + 1);
  }
  if (name.size() > kLauncherNameCap) name.resize(kLauncherNameCap);
  return name;
}

void SetUpAfterSwitch(Config& config, const PartnerLaunch& launch, const SwitchEdition& e) {
  if (e.library && !(launch.backend && launch.backend->LoadLibrary(e.library))) {
    Refuse(launch, e.libraryFailed);
    return;
  }
  std::string line = launch.commandLine;
  if (e.fromClosingQuote && !line.empty() && line[0] == '"') {
    const size_t closing = line.find('"', 1);
    if (closing != std::string::npos) line = line.substr(closing);
  }
  int32_t k = 0;
  for (;; ++k) {
    const std::string word = partner::GetCommandLineToken(line, k);
    if (word.empty()) {
      Refuse(launch, e.notFound);
      return;
    }
    if (SameNoCase(word, e.switchWord)) break;
  }
  if (!ResolveInto(config, launch, partner::GetCommandLineToken(line, k + 1))) {
    Refuse(launch, e.unresolved);
    return;
  }
  config.serverPort = ReadPort(partner::GetCommandLineToken(line, k + 2));
  CopyField(config.sessionText1, sizeof config.sessionText1, partner::GetCommandLineToken(line, k + 3));
  CopyField(config.sessionText2, sizeof config.sessionText2, partner::GetCommandLineToken(line, k + 4));
  if (e.setsFlags) SetNetworkMode(config);
}

}  // namespace

namespace partner {

std::string GetCommandLineToken(const std::string& line, int32_t n) {
  size_t at = 0;
  for (int32_t i = 0;; ++i) {
    while (at < line.size() && line[at] == ' ') ++at;
    if (at >= line.size()) return {};
    const size_t end = std::min(line.find(' ', at), line.size());
    if (i == n) return line.substr(at, end - at);
    at = end;
  }
}

void Refuse(const char* text) {
  // The launcher sees exit code 0 whatever happened, so the text is the
  // only trace: the message box writes it to the error stream as well.
  plat::ShowMessageBox(kRefusalTitle, text);
  if (const auto& quit = start_screens::GetHooks().quit) quit();
  plat::EndProgram(0);
}

void RunSetUp(Config& config, int8_t edition, const PartnerLaunch& launch) {
  switch (edition) {
    case 2: config.SetUpPellan(launch); break;
    case 3: config.SetUpArvel(launch); break;
    case 4: config.SetUpDunmar(launch); break;
    case 6: config.SetUpKestrin(launch); break;
    case 7: config.SetUpSorvex(launch); break;
    case 8: config.SetUpTravin(launch); break;
    case 9: config.SetUpPyrell(launch); break;
    case 10: config.SetUpZelvane(launch); break;
    case 11: config.SetUpHaldrix(launch); break;
    default: break;
  }
}

}  // namespace partner

void Config::SetUpPellan(const PartnerLaunch& launch) {
  const std::string& line = launch.commandLine;
  // The keys are looked for after the program path, so a folder named
  // "...IP..." does not pass for the host field.
  const size_t from = ProgramPathEnd(line).value_or(line.size());
  auto field = [&](const char* key, std::string* value) {
    const size_t at = line.find(key, from);
    if (at == std::string::npos || at + 3 > line.size()) return false;
    const size_t end = line.find('&', at + 3);
    if (end == std::string::npos) return false;
    *value = line.substr(at + 3, end - at - 3);
    return true;
  };
  std::string host, port;
  if (!field("IP", &host) || !field("PO", &port)) {
    Refuse(launch, kPellanOnly);
    return;
  }
  if (!ResolveInto(*this, launch, host)) {
    const std::string text = std::string(kPellanRelayFailed) + "\"" + serverHost + "\" err : " +
                             std::to_string(plat::LastSystemError()) + ").";
    Refuse(launch, text.c_str());
    return;
  }
  serverPort = ReadPort(port);
  SetNetworkMode(*this);
}

void Config::SetUpDunmar(const PartnerLaunch& launch) {
  const std::string& line = launch.commandLine;
  const std::optional<size_t> pathEnd = ProgramPathEnd(line);
  if (!pathEnd) {
    Refuse(launch, kDunmarInput);
    return;
  }
  std::vector<std::string> words{line.substr(0, *pathEnd)};
  // Each word ends at a blank and runs of blanks are passed over; a blank
  // at the very end starts one more, empty, word.
  size_t at = *pathEnd;
  while (at < line.size()) {
    while (at < line.size() && line[at] == ' ') ++at;
    const size_t end = std::min(line.find(' ', at), line.size());
    words.push_back(line.substr(at, end - at));
    at = end;
  }
  for (std::string& w : words)
    if (w.size() > kTextSize - 1) w.resize(kTextSize - 1);
  if (static_cast<int32_t>(words.size()) > kDunmarWords) {
    Refuse(launch, kDunmarTooMany);
    return;
  }
  if (static_cast<int32_t>(words.size()) < kDunmarWords) {
    Refuse(launch, kDunmarInput);
    return;
  }
  std::string launchLine = "qorvin.exe ";
  for (int32_t i = 1; i < kDunmarWords; ++i) launchLine += words[i] + (i + 1 < kDunmarWords ? " " : "");
  const int32_t ports = std::atoi(words[5].substr(0, kPortDigitsCap).c_str());
  // A count of no port would divide by zero.
  if (ports <= 0 || !TakeHost(*this, launch, words[3])) {
    Refuse(launch, kDunmarInput);
    return;
  }
  CopyField(forwardedLaunchLine, sizeof forwardedLaunchLine, launchLine);
  serverPort = ReadPort(words[4]);
  portOffset = static_cast<uint16_t>((NextRandom() % 32768) % ports);
  SetNetworkMode(*this);
}

void Config::SetUpSorvex(const PartnerLaunch& launch) { SetUpAfterSwitch(*this, launch, kSorvex); }
void Config::SetUpTravin(const PartnerLaunch& launch) { SetUpAfterSwitch(*this, launch, kTravin); }
void Config::SetUpPyrell(const PartnerLaunch& launch) { SetUpAfterSwitch(*this, launch, kPyrell); }

void Config::SetUpHaldrix(const PartnerLaunch& launch) {
  std::string line = launch.commandLine.substr(0, 1023);
  const std::optional<std::string> args = Arguments(line);
  if (!args) return;
  const std::vector<std::string> words = SplitWords(*args);
  if (static_cast<int32_t>(words.size()) >= kHaldrixSilentWords) return;
  if (static_cast<int32_t>(words.size()) != kHaldrixWords || !SameNoCase(words[0], "/HLX") ||
      !ResolveInto(*this, launch, GetEditionSettings().haldrixHost)) {
    Refuse(launch, kHaldrixOnly);
    return;
  }
  for (int i = 0; i < 4; ++i) CopyField(partnerWords[i], kPartnerWordSize, words[static_cast<size_t>(i) + 1]);
  serverPort = kHaldrixPort;
  SetNetworkMode(*this);
}

void Config::SetUpArvel(const PartnerLaunch& launch) {
  uint8_t record[kArvelRecord] = {};
  const bool loaded = launch.backend && launch.backend->LoadLibrary("velbrin.dll");
  const std::optional<int32_t> result =
      loaded ? launch.backend->WaitForSessionParameter(record) : std::optional<int32_t>();
  if (!result || *result != 0) {
    Refuse(launch, kArvelAuthentication);
    return;
  }
  // The library's fields may come unterminated: at most 31 bytes of each.
  auto text = [&](size_t offset) {
    const char* p = reinterpret_cast<const char*>(record + offset);
    return std::string(p, strnlen(p, kArvelField - 1));
  };
  CopyField(sessionText1, sizeof sessionText1, text(0));
  CopyField(sessionText2, sizeof sessionText2, text(kArvelField));
  // An unresolved host leaves the address as it was.
  ResolveInto(*this, launch, text(2 * kArvelField));
  LEReader port(record + 3 * kArvelField, 4);
  serverPort = static_cast<uint16_t>(port.ReadU32());
  SetNetworkMode(*this);
}

void Config::SetUpKestrin(const PartnerLaunch& launch) {
  const std::string name = LauncherFileName(launch.commandLine);
  if (name.empty()) {
    Refuse(launch, kKestrinNoName);
    return;
  }
  std::vector<uint8_t> bytes;
  if (!plat::ReadFilePrefix(name, kLauncherFileCap, bytes)) {
    Refuse(launch, kKestrinNoFile);
    return;
  }
  LauncherReader file(std::move(bytes));
  const std::string host = file.Read(kLauncherHostLine);
  const std::string port = file.Read(kLauncherShortLine);
  const std::string key = file.Read(kLauncherShortLine);
  if (!TakeHost(*this, launch, host)) {
    Refuse(launch, kKestrinInput);
    return;
  }
  const std::optional<std::string> session =
      launch.backend ? launch.backend->KestrinCheckKey(key) : std::optional<std::string>();
  if (!session) {
    Refuse(launch, kKestrinNoInstance);
    return;
  }
  if (!session->empty() && (*session)[0] == '*') {
    Refuse(launch, kKestrinDll);
    return;
  }
  CopyField(sessionText1, sizeof sessionText1, *session);
  serverPort = ReadPort(port);
  SetNetworkMode(*this);
}

void Config::SetUpZelvane(const PartnerLaunch& launch) {
  std::optional<std::string> text = Arguments(launch.commandLine);
  if (!text) return;
  text->erase(0, text->find_first_not_of(" \t") == std::string::npos ? text->size() : text->find_first_not_of(" \t"));
  std::shared_ptr<PartnerComponent> component = launch.backend ? launch.backend->CreateZelvane() : nullptr;
  if (!component) {
    Refuse(launch, kZelvaneMissing);
    return;
  }
  zelvane = component;
  if (text->empty()) {
    Refuse(launch, kZelvaneOnly);
    return;
  }
  component->SetCommandLine(*text);
  // A dotted host of fewer than four parts left the address half written
  // and the port unset: it is refused like a host that does not resolve.
  if (!TakeHost(*this, launch, component->GetHost())) {
    Refuse(launch, kZelvaneOnly);
    return;
  }
  serverPort = static_cast<uint16_t>(component->GetPort());
  SetNetworkMode(*this);
}
