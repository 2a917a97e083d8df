// The portal address template store: https addresses only, and plain http to this
// machine only while the loopback hook allows it.
#include "core/VelkoClubAuthUrl.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// The hook reads this at call time, because a captureless lambda can reach test state only through
// a global like this.
bool g_portalLoopbackAllowed = false;
}  // namespace

TEST(VelkoClubAuthUrl, KeepsHttpsAndLoopbackHttpOnlyWhileAllowed) {
  struct Case {
    const char* address;
    bool hook;
    bool allowed;
    bool kept;
  };
  // Refused cases: plain http to any non-loopback host, an @ before the host, a space, an empty
  // host and user info. Scheme letters match in either case.
  const Case cases[] = {
      {"https://portal.example/c?id=%s&pw=%s", false, false, true},
      {"http://127.0.0.1:80/c?id=%s", false, false, false},
      {"http://127.0.0.1:80/c?id=%s", true, false, false},
      {"http://127.0.0.1:80/c?id=%s", true, true, true},
      {"http://LOCALHOST/c", true, true, true},
      {"http://portal.example/c", true, true, false},
      {"http://127.0.0.1@portal.example/c", true, true, false},
      {"http://127.0.0.1/a b", true, true, false},
      {"HTTPS://portal.example/c", false, false, true},
      {"https:///c", false, false, false},
      {"https://user@portal.example/c", false, false, false},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty store, so a refused address reads back as "".
    ResetVelkoClubAuthUrl();
    g_portalLoopbackAllowed = c.allowed;
    // Unary + turns the lambda into a function pointer, so both branches of the conditional have a
    // pointer type.
    SetVelkoClubLoopbackHttpHook(c.hook ? +[] { return g_portalLoopbackAllowed; } : nullptr);
    const std::string a = c.address;
    SetVelkoClubAuthUrl(reinterpret_cast<const uint8_t*>(a.data()), a.size());
    EXPECT_EQ(VelkoClubAuthUrl(), c.kept ? a : "") << a;
  }
  // Later tests see no hook and an empty store.
  SetVelkoClubLoopbackHttpHook(nullptr);
  ResetVelkoClubAuthUrl();
}
