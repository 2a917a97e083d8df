/*
 * Resolves a host name to its first IPv4 address and reports this machine's name. A process-wide
 * override, which tests set and clear, answers in place of the system's name. LookupHostIPv4 asks
 * the resolver for IPv4 stream entries and copies the first usable one; under the headless back
 * end only numeric addresses are accepted.
 */
#include "platform/HostLookup.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "platform/Backend.h"

namespace plat {

namespace {
// set tells an override of the empty name apart from no override at all.
struct HostNameOverride {
  bool set = false;
  std::string name;
};
HostNameOverride& TheHostNameOverride() {
  static HostNameOverride value;
  return value;
}
}  // namespace

std::string HostName() {
  if (TheHostNameOverride().set) return TheHostNameOverride().name;
  char name[256] = {};
  // Only 255 bytes are offered and the last byte is zeroed, so a truncated name still ends in a
  // terminator.
  if (gethostname(name, 255) != 0) return std::string();
  name[255] = 0;
  return std::string(name);
}

void SetHostNameOverride(const std::string& name) { TheHostNameOverride() = HostNameOverride{true, name}; }
void ClearHostNameOverride() { TheHostNameOverride() = HostNameOverride{}; }

bool LookupHostIPv4(const std::string& host, uint8_t out[4]) {
  if (host.empty()) return false;
  addrinfo hints;
  std::memset(&hints, 0, sizeof hints);
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  if (CurrentBackend() == Backend::Headless) hints.ai_flags |= AI_NUMERICHOST;
  addrinfo* result = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &result) != 0 || !result) return false;
  bool found = false;
  for (addrinfo* a = result; a; a = a->ai_next) {
    // Skips entries that are not IPv4 or whose address is too short to be read as a sockaddr_in.
    if (a->ai_family != AF_INET || !a->ai_addr || a->ai_addrlen < sizeof(sockaddr_in)) continue;
    const sockaddr_in* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
    std::memcpy(out, &in->sin_addr.s_addr, 4);  // already in network order
    found = true;
    break;
  }
  // The list is freed whether or not an address was found.
  freeaddrinfo(result);
  return found;
}

}  // namespace plat
