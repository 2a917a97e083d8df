#pragma once
// One HTTP GET, for the little the program asks of web servers (the portal
// account check). The request blocks, so callers run it on a thread of
// their own; the system's client (libcurl) does the work. A headless run
// answers from a recorder instead and touches no network, unless a test
// chooses the real client (platform/Headless.h).
#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {

struct HttpResult {
  // True when a whole answer came back with a status line; the status may
  // still be any number.
  bool ok = false;
  int32_t status = 0;  // 0 when no answer came
  // At most the bytes asked for; a longer body is cut there and not waited
  // for.
  std::string body;
  // Why there is no answer, for the log; empty when ok.
  std::string error;
};

// The scheme ("http" or "https", lower case) and the host (lower case,
// without port) of an http or https address; false for any other address,
// an empty host, or an address whose authority names a user ('@'), which
// would make the host hard to tell.
bool SplitHttpUrl(const std::string& url, std::string* scheme, std::string* host);

// GETs the address and keeps at most maxBytes of the body. Only http and
// https addresses are asked for; no redirect is followed (a redirect comes
// back as its own status); timeoutMs bounds the whole request, connecting
// included. A loopback host is never sent through a proxy.
HttpResult HttpGet(const std::string& url, size_t maxBytes, uint32_t timeoutMs);

}  // namespace plat
