// The Pellan partner's relay message.
#include "screens/PellanPane.h"

#include <cstring>
#include <string_view>

#include "core/Event.h"
#include "platform/HostLookup.h"
#include "screens/Config.h"
#include "screens/PartnerSetUp.h"
#include "screens/PartnerSetUpParts.h"

const ClassInfo PellanPane::classInfo(nullptr, &Pane::classInfo);

PellanPane::PellanPane() : Pane(7, 0) {}

PellanPane::~PellanPane() = default;

bool PellanPane::Parse(const uint8_t* bytes, size_t length) {
  // Text events carry no terminator: only the event's own bytes are read.
  const std::string_view text(reinterpret_cast<const char*>(bytes), bytes ? length : 0);
  if (text.empty()) return false;
  size_t at = text[0] == '&' ? 0 : text.find('&', 1);
  // '&', keyLength characters of key, then the value up to the next '&'.
  auto field = [&](size_t keyLength, std::string_view* value) {
    if (at == std::string_view::npos || at + 1 + keyLength > text.size()) return false;
    const size_t start = at + 1 + keyLength;
    const size_t end = text.find('&', start);
    if (end == std::string_view::npos) return false;
    *value = text.substr(start, end - start);
    at = end;
    return true;
  };
  std::string_view host, port;
  if (!field(3, &host) || !field(3, &port)) return false;
  const size_t code = at + 1 + 4;
  if (code + kSessionCodeBytes > text.size()) return false;
  if (host.size() > kHostCap || port.size() > partner_parts::kPortDigitsCap) return false;
  relayHost_.assign(host);
  relayPort_ = partner_parts::ReadPort(port);
  sessionCode_.assign(text.substr(code, kSessionCodeBytes));
  return true;
}

bool PellanPane::HandlePacket(Event& event) {
  if (!event.buffer || event.length <= 0) return false;
  uint8_t address[4];
  if (!Parse(event.buffer, static_cast<size_t>(event.length)) || !plat::LookupHostIPv4(relayHost_, address)) {
    partner::Refuse(kRefusal);
    return false;
  }
  if (Config* config = Config::Instance()) {
    std::memcpy(config->serverAddress, address, 4);
    config->serverPort = relayPort_;
  }
  return true;
}
