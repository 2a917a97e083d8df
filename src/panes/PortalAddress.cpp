// The portal account-check address store.
#include "panes/PortalAddress.h"

#include <cctype>

#include "platform/Http.h"

namespace portal_address {
namespace {

std::string& Stored() {
  static std::string address;
  return address;
}

bool (*g_loopbackHttpAllowed)() = nullptr;

bool IsLoopbackHttp(const uint8_t* text, size_t length) {
  if (!g_loopbackHttpAllowed || !g_loopbackHttpAllowed()) return false;
  std::string scheme, host;
  if (!plat::SplitHttpUrl(std::string(reinterpret_cast<const char*>(text), length), &scheme, &host)) return false;
  return scheme == "http" && (host == "127.0.0.1" || host == "localhost");
}

bool IsHttps(const uint8_t* text, size_t length) {
  static const char kPrefix[] = "https://";
  const size_t n = sizeof(kPrefix) - 1;
  if (length < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(text[i]) != kPrefix[i]) return false;
  return true;
}

}  // namespace

void SetVelkoClubAuthUrl(const uint8_t* text, size_t length) {
  if (!text || length == 0 || length > kCap) return;
  if (!IsHttps(text, length) && !IsLoopbackHttp(text, length)) return;
  for (size_t i = 0; i < length; ++i)
    if (text[i] <= ' ' || text[i] == 0x7F) return;
  Stored().assign(reinterpret_cast<const char*>(text), length);
}

const std::string& VelkoClubAuthUrl() { return Stored(); }

void Clear() { Stored().clear(); }

void SetLoopbackHttpHook(bool (*allowed)()) { g_loopbackHttpAllowed = allowed; }

}  // namespace portal_address
