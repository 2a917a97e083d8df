// The process-wide player name of the client.
#include "core/ClientPlayerName.h"

#include <cstring>
#include <string_view>

#include "platform/CodePage.h"

namespace {
// One byte past the limit holds the terminator.
char g_clientPlayerName[kClientPlayerNameBytes + 1] = {};
}

const char* ClientPlayerName() { return g_clientPlayerName; }

void SetClientPlayerName(const char* name) {
  const std::string_view cut = plat::CutText(name ? std::string_view(name) : std::string_view(), kClientPlayerNameBytes);
  if (!cut.empty()) std::memcpy(g_clientPlayerName, cut.data(), cut.size());
  // The terminator always follows the copied bytes; a null or empty name leaves the empty text.
  g_clientPlayerName[cut.size()] = '\0';
}
