// Filling and checking the portal account check's address.
#include "screens/VelkoClubAddress.h"

#include "platform/Http.h"
#include "screens/EditionSettings.h"

namespace velko_club {
namespace {

bool VelkoUnreservedByte(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

std::string VelkoLowerHost(const std::string& host) {
  std::string out = host;
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace

std::string PercentEncode(std::string_view bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Each byte yields at most three characters, so this reserves the largest possible output.
  out.reserve(bytes.size() * 3);
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (VelkoUnreservedByte(c)) {
      out += ch;
    } else {
      out += '%';
      // High nibble, then low: a space, 0x20, becomes "%20", and the byte 0xE9 becomes "%E9".
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

std::string FillTemplate(std::string_view tmpl, std::string_view id, std::string_view password) {
  std::string encoded[2] = {PercentEncode(id), PercentEncode(password)};
  std::string out;
  int filled = 0;
  for (size_t i = 0; i < tmpl.size(); ++i) {
    // Only the first two "%s" are filled: "a?i=%s&p=%s&x=%s" with ID "a b" and password "k" gives
    // "a?i=a%20b&p=k&x=%s". A '%' at the very end is copied as it is.
    if (filled < 2 && tmpl[i] == '%' && i + 1 < tmpl.size() && tmpl[i + 1] == 's') {
      out += encoded[filled++];
      ++i;
    } else {
      out += tmpl[i];
    }
  }
  // The encoded copies hold the ID and password, so they are wiped; the returned address still
  // carries both.
  Wipe(encoded[0]);
  Wipe(encoded[1]);
  return out;
}

AddressFault CheckAddress(const std::string& address, const EditionSettings& settings) {
  if (address.empty()) return AddressFault::kNoTemplate;
  std::string scheme, host;
  if (!plat::SplitHttpUrl(address, &scheme, &host)) return AddressFault::kNotHttps;
  // Only these two exact host spellings count as this machine.
  const bool loopback = host == "127.0.0.1" || host == "localhost";
  if (scheme != "https" && !(scheme == "http" && loopback && settings.allowLoopbackHttp))
    return AddressFault::kNotHttps;
  // The configured host is lowered before comparing; an empty one refuses every address.
  if (settings.portalHost.empty() || host != VelkoLowerHost(settings.portalHost)) return AddressFault::kOtherHost;
  // Length is tested last, so an overlong address to a wrong host reports kOtherHost.
  if (address.size() > kMaxAddress) return AddressFault::kTooLong;
  return AddressFault::kNone;
}

std::string RegistrationPage(const EditionSettings& settings) {
  if (settings.portalHost.empty()) return {};
  return "https://" + settings.portalHost + kRegistrationPath;
}

void Wipe(std::string& secret) {
  // Through a volatile pointer, so that the stores are not left out as dead.
  volatile char* p = secret.data();
  for (size_t i = 0; i < secret.size(); ++i) p[i] = 0;
  secret.clear();
}

}  // namespace velko_club
