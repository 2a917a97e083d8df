// The web-address opener refuses everything but plain http and https
// addresses; the headless back end records what it would open.
#include "platform/UrlOpener.h"

#include <gtest/gtest.h>

#include "platform/Headless.h"

TEST(UrlOpener, OnlyPrintableHttpAndHttpsAddressesAreOpened) {
  struct Case {
    const char* url;
    bool opens;
  };
  const Case cases[] = {
      {"https://www.harrowen.example/", true},
      {"HTTP://host.example/a?b=c&d", true},
      {"http://", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"-https://x.example", false},
      {"https://x.example/ --new-window", false},
      {"https://x.example/\n", false},
      {"https://x.example/\xb0\xa1", false},
      {"", false},
  };
  for (const Case& c : cases) {
    plat::ClearHeadlessOpenedUrls();
    EXPECT_EQ(plat::OpenUrl(c.url), c.opens) << c.url;
    EXPECT_EQ(plat::HeadlessOpenedUrls().size(), c.opens ? 1u : 0u) << c.url;
  }
  plat::ClearHeadlessOpenedUrls();
  EXPECT_FALSE(plat::OpenUrl(std::string(3000, 'a').insert(0, "https://")));
}
