// The portal address store: https addresses only, and plain http to this
// machine only while the loopback hook allows it.
#include "panes/PortalAddress.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// Read by the hook: the hook is a captureless lambda turned into a plain function pointer with
// unary plus, so it can only reach state through a global.
bool g_portalLoopbackAllowed = false;
}  // namespace

// Cases with hook false install no hook at all, and allowed is what an installed hook answers.
// https is always kept, while plain http is kept only for a loopback host while the hook answers
// true.
TEST(PortalAddress, KeepsHttpsAndLoopbackHttpOnlyWhileAllowed) {
  struct Case {
    const char* address;
    bool hook;
    bool allowed;
    bool kept;
  };
  // The last three are rejected even while allowed: a host that is not loopback, a loopback
  // address in front of '@' that names another host, and an address containing a space.
  const Case cases[] = {
      {"https://portal.example/c?id=%s&pw=%s", false, false, true},
      {"http://127.0.0.1:80/c?id=%s", false, false, false},
      {"http://127.0.0.1:80/c?id=%s", true, false, false},
      {"http://127.0.0.1:80/c?id=%s", true, true, true},
      {"http://LOCALHOST/c", true, true, true},
      {"http://portal.example/c", true, true, false},
      {"http://127.0.0.1@portal.example/c", true, true, false},
      {"http://127.0.0.1/a b", true, true, false},
  };
  for (const Case& c : cases) {
    // Cleared before each case, so a rejected address shows as empty rather than the previous
    // case's address.
    portal_address::Clear();
    g_portalLoopbackAllowed = c.allowed;
    // The hook is installed before the address is set, since the check happens when the address is
    // stored.
    portal_address::SetLoopbackHttpHook(c.hook ? +[] { return g_portalLoopbackAllowed; } : nullptr);
    const std::string a = c.address;
    portal_address::SetVelkoClubAuthUrl(reinterpret_cast<const uint8_t*>(a.data()), a.size());
    EXPECT_EQ(portal_address::VelkoClubAuthUrl(), c.kept ? a : "") << a;
  }
  // Leaves no hook and no address behind for other tests.
  portal_address::SetLoopbackHttpHook(nullptr);
  portal_address::Clear();
}
