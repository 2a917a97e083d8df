// The portal check's address template and its acceptance rule.
#include "core/VelkoClubAuthUrl.h"

#include "platform/Http.h"

namespace {
std::string& VelkoClubAuthUrlText() {
  static std::string text;
  return text;
}

bool (*g_loopbackHttpAllowed)() = nullptr;

bool VelkoClubIsLoopbackHttp(const uint8_t* text, size_t length) {
  if (!g_loopbackHttpAllowed || !g_loopbackHttpAllowed()) return false;
  std::string scheme, host;
  if (!plat::SplitHttpUrl(std::string(reinterpret_cast<const char*>(text), length), &scheme, &host)) return false;
  return scheme == "http" && (host == "127.0.0.1" || host == "localhost");
}

bool VelkoClubIsHttps(const uint8_t* text, size_t length) {
  static constexpr char kScheme[] = "https://";
  constexpr size_t n = sizeof kScheme - 1;
  if (length < n) return false;
  for (size_t i = 0; i < n; ++i) {
    uint8_t c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<uint8_t>(c + 32);
    if (c != static_cast<uint8_t>(kScheme[i])) return false;
  }
  return true;
}
}  // namespace

bool SetVelkoClubAuthUrl(const uint8_t* text, size_t length) {
  if (!text || length == 0 || length > kVelkoClubAuthUrlBytes) return false;
  if (!VelkoClubIsHttps(text, length) && !VelkoClubIsLoopbackHttp(text, length)) return false;
  for (size_t i = 0; i < length; ++i)
    if (text[i] <= ' ' || text[i] == 0x7F) return false;
  VelkoClubAuthUrlText().assign(reinterpret_cast<const char*>(text), length);
  return true;
}

const std::string& VelkoClubAuthUrl() { return VelkoClubAuthUrlText(); }
void ResetVelkoClubAuthUrl() { VelkoClubAuthUrlText().clear(); }
void SetVelkoClubLoopbackHttpHook(bool (*allowed)()) { g_loopbackHttpAllowed = allowed; }
