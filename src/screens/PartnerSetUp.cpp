// The launch set-ups of the partner editions that take everything from the
// command line (Pellan, Dunmar, Sorvex, Travin, Pyrell, Haldrix), and the
// edition switch's entry.
#include "screens/PartnerSetUp.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/Random.h"
#include "link/PartnerBackend.h"
#include "platform/Process.h"
#include "screens/Config.h"
#include "screens/EditionSettings.h"
#include "screens/PartnerSetUpParts.h"
#include "screens/StartScreenHooks.h"

using namespace partner_parts;

namespace {

constexpr const char* kPellanOnly = "이 버전의 브룸의 큐르빈은 펠란 전용입니다.";
constexpr const char* kPellanRelayFailed = "Pellan Relay의 주소를 얻는 데 실패했습니다(host : ";
constexpr const char* kDunmarInput = "이 버전의 브룸의큐르빈은 Quenta 전용입니다.( 입력정보에 오류가 있습니다. )";
constexpr const char* kDunmarTooMany =
    "이 버전의 브룸의큐르빈은 Quenta 전용입니다.( 입력정보에 오류가 있습니다. Too many arguments )";
constexpr const char* kHaldrixOnly = "이 버전의 브룸의 큐르빈은 Haldrix 전용입니다. 입력정보에 오류가 있습니다.";

constexpr uint16_t kHaldrixPort = 9000;
// The exact word count, program path included, that the line must split into.
constexpr int32_t kDunmarWords = 12;
constexpr int32_t kHaldrixWords = 5;
// Eight or more words end the set-up quietly, with no refusal and no change.
constexpr int32_t kHaldrixSilentWords = 8;

// The three editions that take their words after a switch on the line.
struct SwitchEdition {
  const char* library;  // null: none
  const char* libraryFailed;
  // When set and the line starts with a quote, words are counted from the closing quote, so blanks
  // inside a quoted program path make no extra words.
  bool fromClosingQuote;
  const char* switchWord;
  const char* notFound;
  const char* unresolved;
  // Only when set does a successful set-up switch the network mode on.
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

// The switch word is matched without regard to case; the four words after it are host, port and
// the two session texts. For "prog /travin h 7000 s1 s2", k is 1, the host is word 2 and the port
// word 3.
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
    // Words are never empty, so an empty one means the line ran out before the switch was found.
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
  // Words missing after the switch arrive here empty.
  config.serverPort = ReadPort(partner::GetCommandLineToken(line, k + 2));
  CopyField(config.sessionText1, sizeof config.sessionText1, partner::GetCommandLineToken(line, k + 3));
  CopyField(config.sessionText2, sizeof config.sessionText2, partner::GetCommandLineToken(line, k + 4));
  if (e.setsFlags) SetNetworkMode(config);
}

}  // namespace

namespace partner {

// Words are split on spaces only, not tabs, and runs of spaces are passed over; n counts from 0,
// and an n past the last word, or a negative n, returns empty.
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
  // The quit hook runs before the program ends with code 0.
  if (const auto& quit = start_screens::GetHooks().quit) quit();
  plat::EndProgram(0);
}

// Edition codes not listed leave Config as it was.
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
  // Each value begins three characters after its key, skipping the key and one separator, and runs
  // up to the next '&'; "IP=h&PO=7000&" gives host "h" and port "7000", and a value with no '&'
  // after it refuses the launch.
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
  // On failure the refusal text adds serverHost and the last system error code.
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
  // Word 0 is the whole program path, so a path with blanks still counts as one word.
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
  // Both checks count the program path, so exactly eleven words must follow it.
  if (static_cast<int32_t>(words.size()) > kDunmarWords) {
    Refuse(launch, kDunmarTooMany);
    return;
  }
  if (static_cast<int32_t>(words.size()) < kDunmarWords) {
    Refuse(launch, kDunmarInput);
    return;
  }
  std::string launchLine = "qorvin.exe ";
  // The forwarded line is a fixed program name followed by words 1 to 11 joined by single blanks,
  // with no blank at the end.
  for (int32_t i = 1; i < kDunmarWords; ++i) launchLine += words[i] + (i + 1 < kDunmarWords ? " " : "");
  // Word 5 is the number of ports; only its first kPortDigitsCap characters are read, and text
  // that is not a number gives 0.
  const int32_t ports = std::atoi(words[5].substr(0, kPortDigitsCap).c_str());
  // A count of no port would divide by zero.
  if (ports <= 0 || !TakeHost(*this, launch, words[3])) {
    Refuse(launch, kDunmarInput);
    return;
  }
  CopyField(forwardedLaunchLine, sizeof forwardedLaunchLine, launchLine);
  serverPort = ReadPort(words[4]);
  // The draw is taken below 32768 and then spread over the ports: with 4 ports, a draw of 32771
  // becomes 3 and then 3.
  portOffset = static_cast<uint16_t>((NextRandom() % 32768) % ports);
  SetNetworkMode(*this);
}

void Config::SetUpSorvex(const PartnerLaunch& launch) { SetUpAfterSwitch(*this, launch, kSorvex); }
void Config::SetUpTravin(const PartnerLaunch& launch) { SetUpAfterSwitch(*this, launch, kTravin); }
void Config::SetUpPyrell(const PartnerLaunch& launch) { SetUpAfterSwitch(*this, launch, kPyrell); }

void Config::SetUpHaldrix(const PartnerLaunch& launch) {
  // The line is cut to 1023 characters before its arguments are taken; a line with no arguments
  // ends the set-up with no refusal.
  std::string line = launch.commandLine.substr(0, 1023);
  const std::optional<std::string> args = Arguments(line);
  if (!args) return;
  const std::vector<std::string> words = SplitWords(*args);
  if (static_cast<int32_t>(words.size()) >= kHaldrixSilentWords) return;
  // Exactly five words are needed, the first being /HLX in any case, and the host comes from the
  // edition settings, not the line; words 1 to 4 then fill the partner words.
  if (static_cast<int32_t>(words.size()) != kHaldrixWords || !SameNoCase(words[0], "/HLX") ||
      !ResolveInto(*this, launch, GetEditionSettings().haldrixHost)) {
    Refuse(launch, kHaldrixOnly);
    return;
  }
  for (int i = 0; i < 4; ++i) CopyField(partnerWords[i], kPartnerWordSize, words[static_cast<size_t>(i) + 1]);
  serverPort = kHaldrixPort;
  SetNetworkMode(*this);
}
