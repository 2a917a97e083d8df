// The portal check's address: the template filled with encoded values and
// never read as a format, and the rules an address must meet before a
// password goes to it.
#include "screens/VelkoClubAddress.h"

#include <gtest/gtest.h>

#include <string>

#include "screens/EditionSettings.h"

TEST(VelkoClubAddress, FillsTheFirstTwoPlaceholdersWithEncodedValues) {
  struct Case {
    const char* tmpl;
    const char* id;
    const char* password;
    const char* want;
  };
  const Case cases[] = {
      {"https://p.example/c?id=%s&pw=%s", "kim", "pw", "https://p.example/c?id=kim&pw=pw"},
      // '&', blank, '%', '+', '/' and a double-byte name are encoded;
      // unreserved bytes stay.
      {"https://p.example/c?id=%s&pw=%s", "a&b c", "5%+/", "https://p.example/c?id=a%26b%20c&pw=5%25%2B%2F"},
      {"https://p.example/c?id=%s&pw=%s", "\xB0\xA1-._~", "x", "https://p.example/c?id=%B0%A1-._~&pw=x"},
      // The template is no format: other '%' sequences and a third "%s"
      // are copied; none at all gives the fixed address.
      {"https://p.example/%d%n%%?a=%s&b=%s&c=%s", "i", "p", "https://p.example/%d%n%%?a=i&b=p&c=%s"},
      {"https://p.example/fixed", "i", "p", "https://p.example/fixed"},
      {"https://p.example/one?id=%s", "i", "p", "https://p.example/one?id=i"},
      {"https://p.example/end%", "i", "p", "https://p.example/end%"},
  };
  for (const Case& c : cases) EXPECT_EQ(velko_club::FillTemplate(c.tmpl, c.id, c.password), c.want) << c.tmpl;
}

TEST(VelkoClubAddress, OnlyHttpsToThePortalHostWithinTheLengthIsUsed) {
  EditionSettings s;
  s.portalHost = "Portal.Example";
  EditionSettings loopback;
  loopback.portalHost = "127.0.0.1";
  EditionSettings allowed = loopback;
  allowed.allowLoopbackHttp = true;
  const EditionSettings none;
  const std::string longest = "https://portal.example/" + std::string(velko_club::kMaxAddress - 23, 'a');
  using F = velko_club::AddressFault;
  struct Case {
    std::string address;
    const EditionSettings* settings;
    F want;
  };
  const Case cases[] = {
      {"https://portal.example/c?id=a", &s, F::kNone},
      {"https://PORTAL.example:8443/c", &s, F::kNone},
      {longest, &s, F::kNone},
      {longest + "a", &s, F::kTooLong},
      {"", &s, F::kNoTemplate},
      {"http://portal.example/c", &s, F::kNotHttps},
      {"https://other.example/c", &s, F::kOtherHost},
      {"https://portal.example@other.example/c", &s, F::kNotHttps},
      {"https://portal.example.other.example/c", &s, F::kOtherHost},
      {"https://portal.example/c", &loopback, F::kOtherHost},
      {"http://127.0.0.1:99/c", &loopback, F::kNotHttps},
      {"http://127.0.0.1:99/c", &allowed, F::kNone},
      {"http://localhost:99/c", &allowed, F::kOtherHost},
      {"https://portal.example/c", &none, F::kOtherHost},  // no portal host configured
  };
  for (const Case& c : cases) EXPECT_EQ(velko_club::CheckAddress(c.address, *c.settings), c.want) << c.address;
}

TEST(VelkoClubAddress, TheRegistrationPageNeedsAPortalHost) {
  EditionSettings s;
  EXPECT_EQ(velko_club::RegistrationPage(s), "");
  s.portalHost = "portal.example";
  EXPECT_EQ(velko_club::RegistrationPage(s), "https://portal.example/vkidregister.form");
}
