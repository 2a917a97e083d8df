#pragma once
#include <cstdint>
#include <string>

namespace plat {

// The first IPv4 address of a host name, as four bytes in network order.
// False when the name does not resolve. The headless back end resolves only
// numeric addresses ("10.0.0.1"), so tests never wait on a name server.
bool LookupHostIPv4(const std::string& host, uint8_t out[4]);

// This machine's host name (at most 255 bytes); empty when the system does
// not give one. A name set with SetHostNameOverride takes its place, so
// tests choose the answer (the headless back end resolves numeric names).
std::string HostName();
void SetHostNameOverride(const std::string& name);
void ClearHostNameOverride();

}  // namespace plat
