#pragma once
// A web address split into the parts that decide which site and which part
// of it a page belongs to, for keeping the web board's browser on the
// board's own pages. Only http and https addresses are read; the path is
// read as a browser resolves it (backslashes as slashes, dot segments
// removed), so that a link cannot climb out of the board's folder.
#include <cstdint>
#include <string>

struct WebAddress {
  std::string scheme;  // "http" or "https"
  std::string host;    // lower case
  uint16_t port = 0;   // the scheme's own when none is written
  std::string path;    // starts with '/'

  // False for any other scheme, a missing host, a bad port, and blanks or
  // control bytes anywhere in the text.
  static bool Parse(const std::string& text, WebAddress* out);
  // Same scheme, host and port, and the base's path a prefix of the
  // address's on a '/' boundary ("/board" holds "/board/x", not "/boardx").
  static bool IsWithin(const WebAddress& base, const WebAddress& address);
};
