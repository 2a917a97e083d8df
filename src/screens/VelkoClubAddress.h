#pragma once
// The address of the portal account check: the server's template filled
// with the percent-encoded ID and password, and the rules an address must
// meet before a password goes to it. Also the portal's registration page.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct EditionSettings;

namespace velko_club {

// The longest finished address; a longer one is refused, never cut.
inline constexpr size_t kMaxAddress = 127;
inline constexpr const char* kRegistrationPath = "/vkidregister.form";

// Why an address may not be used.
enum class AddressFault {
  kNone,
  kNoTemplate,  // the server has sent none
  kNotHttps,    // plain http, other than to this machine while allowed
  kOtherHost,   // not the portal host (or none is configured)
  kTooLong,     // over kMaxAddress bytes
};

// RFC 3986: the unreserved bytes (letters, digits, '-', '.', '_', '~')
// stay, every other byte becomes %XX in upper-case hex.
std::string PercentEncode(std::string_view bytes);

// The template with its first "%s" replaced by the encoded ID and its
// second by the encoded password. The template is the server's text, never
// a format: any other '%' sequence, and a third "%s", is copied as it is,
// so a template without placeholders gives its own fixed address.
std::string FillTemplate(std::string_view tmpl, std::string_view id, std::string_view password);

// Whether the finished address may carry the password: https to the
// portal host, or, while the settings allow it, http to the portal host on
// this machine; at most kMaxAddress bytes.
AddressFault CheckAddress(const std::string& address, const EditionSettings& settings);

// The registration page on the portal host; empty while none is set.
std::string RegistrationPage(const EditionSettings& settings);

// Overwrites the string's bytes before it lets them go: ID and password
// copies do not linger in freed memory.
void Wipe(std::string& secret);

}  // namespace velko_club
