#pragma once
#include <cstdint>
#include <string>

namespace plat {

// The first IPv4 address of a host name, as four bytes in network order.
// False when the name does not resolve. The headless back end resolves only
// numeric addresses ("10.0.0.1"), so tests never wait on a name server.
bool LookupHostIPv4(const std::string& host, uint8_t out[4]);

}  // namespace plat
