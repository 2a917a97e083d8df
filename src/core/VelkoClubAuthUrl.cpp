// The portal check's address template and its acceptance rule.
#include "core/VelkoClubAuthUrl.h"

#include "core/Seams.h"
#include "platform/Http.h"

namespace {
// A function-local static is built on first use, so it is ready even for callers that run during
// other files' static initialization.
std::string& VelkoClubAuthUrlText() {
  static std::string text;
  return text;
}

bool (*g_loopbackHttpAllowed)() = nullptr;

// https anywhere; plain http only to this machine while the hook allows it.
bool VelkoClubIsAcceptedScheme(const uint8_t* text, size_t length) {
  std::string scheme, host;
  // Only the scheme and host from the split are used; a text that cannot be split is refused.
  if (!plat::SplitHttpUrl(std::string(reinterpret_cast<const char*>(text), length), &scheme, &host)) return false;
  if (scheme == "https") return true;
  // The host is compared exactly, so other loopback spellings and differently cased names are
  // refused.
  return g_loopbackHttpAllowed && g_loopbackHttpAllowed() && (host == "127.0.0.1" || host == "localhost");
}
}  // namespace

bool SetVelkoClubAuthUrl(const uint8_t* text, size_t length) {
  if (!text || length == 0 || length > kVelkoClubAuthUrlBytes) return false;
  if (!VelkoClubIsAcceptedScheme(text, length)) return false;
  for (size_t i = 0; i < length; ++i)
    if (text[i] <= ' ' || text[i] == 0x7F) return false;
  // This is reached only after every check has passed; any refusal returns earlier and keeps the
  // stored template.
  VelkoClubAuthUrlText().assign(reinterpret_cast<const char*>(text), length);
  return true;
}

const std::string& VelkoClubAuthUrl() { return VelkoClubAuthUrlText(); }
void ResetVelkoClubAuthUrl() { VelkoClubAuthUrlText().clear(); }
void SetVelkoClubLoopbackHttpHook(bool (*allowed)()) { g_loopbackHttpAllowed = allowed; }

QV_SEAM("VelkoClubLoopbackHttpHook", [] { return g_loopbackHttpAllowed != nullptr; });
