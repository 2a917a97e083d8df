// Splitting a web address into scheme, host, port and path.
#include "panels/WebAddress.h"

#include <cstddef>
#include <vector>

namespace {

// Lowers only the ASCII letters A to Z; every other byte, including each byte of a multibyte
// character, passes through unchanged.
std::string WebAddressLower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// "." and ".." as a browser reads them, percent-encoded dots included.
int WebAddressDotSegment(const std::string& segment) {
  // The test runs on a lowered copy, so "%2E" and "%2e" both count as an encoded dot.
  const std::string s = WebAddressLower(segment);
  if (s == "." || s == "%2e") return 1;
  // Returns 1 for a current-folder segment, 2 for a parent-folder segment and 0 for an ordinary
  // one.
  if (s == ".." || s == ".%2e" || s == "%2e." || s == "%2e%2e") return 2;
  return 0;
}

// raw starts with '/'. Empty segments stay, as a browser keeps them; a
// dot segment last leaves the path ending in '/'.
std::string WebAddressNormalPath(const std::string& raw) {
  std::vector<std::string> kept;
  // Starts past the leading '/' that raw always has, so the first segment is the text after it.
  size_t at = 1;
  for (;;) {
    size_t end = raw.find('/', at);
    const bool last = end == std::string::npos;
    if (last) end = raw.size();
    // Example: "/a/b/../c" yields the segments a, b, .. and c; the ".." pops b, so the result is
    // "/a/c".
    const std::string segment = raw.substr(at, end - at);
    const int dots = WebAddressDotSegment(segment);
    // A ".." with nothing kept is dropped rather than climbing, so "/../x" becomes "/x".
    if (dots == 2 && !kept.empty()) kept.pop_back();
    if (dots == 0)
      kept.push_back(segment);
    else if (last)
      kept.emplace_back();
    if (last) break;
    at = end + 1;
  }
  std::string path;
  for (const std::string& k : kept) path += "/" + k;
  return path.empty() ? "/" : path;
}

}  // namespace

bool WebAddress::Parse(const std::string& text, WebAddress* out) {
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    // Any byte at or below space, or DEL, fails the whole text, so a tab or newline anywhere
    // rejects it.
    if (b <= 0x20 || b == 0x7F) return false;
  }
  const size_t colon = text.find(':');
  // The first colon must begin "://", so "http:x" and "host:80/x" both fail.
  if (colon == std::string::npos || text.compare(colon, 3, "://") != 0) return false;
  WebAddress a;
  a.scheme = WebAddressLower(text.substr(0, colon));
  if (a.scheme == "http") {
    a.port = 80;
  } else if (a.scheme == "https") {
    a.port = 443;
  } else {
    return false;
  }
  const size_t start = colon + 3;
  // The authority ends at the first '/', '\\', '?' or '#'; a backslash counts because the path
  // reads it as a slash.
  size_t end = text.find_first_of("/\\?#", start);
  if (end == std::string::npos) end = text.size();
  std::string authority = text.substr(start, end - start);
  // Whatever stands before the last '@' is a user name, not the host.
  const size_t at = authority.rfind('@');
  if (at != std::string::npos) authority.erase(0, at + 1);
  std::string port;
  // A bracketed host is kept with its brackets, and only ":port" may follow the ']'.
  if (!authority.empty() && authority[0] == '[') {
    const size_t close = authority.find(']');
    if (close == std::string::npos) return false;
    a.host = authority.substr(0, close + 1);
    if (close + 1 < authority.size()) {
      if (authority[close + 1] != ':') return false;
      port = authority.substr(close + 2);
    }
  } else {
    // The first colon splits host from port: "h:8080" gives host "h" and port "8080", while "h:"
    // leaves the scheme's port.
    const size_t portColon = authority.find(':');
    a.host = authority.substr(0, portColon);
    if (portColon != std::string::npos) port = authority.substr(portColon + 1);
  }
  if (a.host.empty()) return false;
  a.host = WebAddressLower(a.host);
  if (!port.empty()) {
    // More than five digits fail before the sum is built, so the sum stays at most 99999 and
    // cannot overflow.
    if (port.size() > 5) return false;
    uint32_t value = 0;
    for (char c : port) {
      if (c < '0' || c > '9') return false;
      value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    if (value == 0 || value > 65535) return false;
    a.port = static_cast<uint16_t>(value);
  }
  size_t pathEnd = text.find_first_of("?#", end);
  if (pathEnd == std::string::npos) pathEnd = text.size();
  std::string raw = end < pathEnd ? text.substr(end, pathEnd - end) : "/";
  for (char& c : raw)
    if (c == '\\') c = '/';
  a.path = WebAddressNormalPath(raw);
  *out = a;
  return true;
}

bool WebAddress::IsWithin(const WebAddress& base, const WebAddress& address) {
  if (base.scheme != address.scheme || base.host != address.host || base.port != address.port) return false;
  std::string prefix = base.path;
  while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
  // A root base path holds every path on the same scheme, host and port.
  if (prefix.empty()) return true;
  if (address.path.compare(0, prefix.size(), prefix) != 0) return false;
  return address.path.size() == prefix.size() || address.path[prefix.size()] == '/';
}
