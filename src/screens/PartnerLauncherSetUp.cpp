// The partner set-ups that go through a session library, a launcher file or
// a partner component: Arvel, Kestrin and Zelvane.
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ByteCursor.h"
#include "link/PartnerBackend.h"
#include "platform/File.h"
#include "screens/Config.h"
#include "screens/PartnerSetUp.h"
#include "screens/PartnerSetUpParts.h"

using namespace partner_parts;

namespace {

constexpr const char* kArvelAuthentication = "사용인증에 오류가 있습니다.";
constexpr const char* kArvelFileOnly = "이 버전의 브룸의큐르빈은 Arvel Internet Wendix 전용입니다.";
constexpr const char* kArvelFileInput =
    "이 버전의 브룸의큐르빈은 Arvel Internet Wendix 전용입니다.( 입력정보에 오류가 있습니다. )";
constexpr const char* kKestrinNoName = "이 버전의 브룸의 큐르빈은 케스트린 전용입니다.";
constexpr const char* kKestrinNoFile = "이 버전의 브룸의큐르빈은 케스트린 전용입니다.";
constexpr const char* kKestrinInput = "이 버전의 브룸의큐르빈은 케스트린 전용입니다.( 입력정보에 오류가 있습니다. )";
constexpr const char* kKestrinNoInstance = "이 버전의 브룸의 큐르빈은 케스트린 전용입니다.( Can't Create Instances )";
constexpr const char* kKestrinDll = "이 버전의 브룸의 큐르빈은 케스트린 전용입니다.( DLL 오류 )";
constexpr const char* kZelvaneMissing = "구성요소가 설치되지 않았습니다.";
constexpr const char* kZelvaneOnly = "이 버전의 브룸의 큐르빈은 Zelvane 전용입니다.";

constexpr size_t kLauncherNameCap = 127;
constexpr size_t kLauncherFileCap = 4096;
constexpr size_t kLauncherHostLine = 127;
constexpr size_t kLauncherShortLine = 10;
constexpr size_t kArvelField = 32;
constexpr size_t kArvelRecord = 100;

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

}  // namespace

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

void Config::SetUpArvelFromFile(const PartnerLaunch& launch) {
  // No launcher-file name is a file that does not open.
  const std::string name = LauncherFileName(launch.commandLine);
  std::vector<uint8_t> bytes;
  if (name.empty() || !plat::ReadFilePrefix(name, kLauncherFileCap, bytes)) {
    Refuse(launch, kArvelFileOnly);
    return;
  }
  LauncherReader file(std::move(bytes));
  const std::string host = file.Read(kLauncherHostLine);
  const std::string port = file.Read(kLauncherShortLine);
  // A dotted host of fewer than four numbers is input as wrong as a name
  // that does not resolve.
  if (!TakeHost(*this, launch, host)) {
    Refuse(launch, kArvelFileInput);
    return;
  }
  serverPort = ReadPort(port);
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
