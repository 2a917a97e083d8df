// The map view's other server packets: map entry, position, status, weather,
// hour, sounds, the server's dialogs and maps, group invitations and server
// transfer. They arrive through the map view's front door with the results
// the dispatcher expects; entering a map brings their effects.
#include "core/SpecialServerFlag.h"
#include "packet/Packet.h"
#include "packet/SMap.h"
#include "world/MapPane.h"
#include "world/WindowOpener.h"

namespace {
// The trade packet's sub-type that opens the trade dialog.
constexpr uint8_t kMapExchangeOpenType = 0;
}  // namespace

bool MapPane::OnTransferServer(const server_pck&) { return true; }

bool MapPane::OnUserPosition(const server_pck&) { return true; }

bool MapPane::OnMapArea(const server_pck& packet) {
  if (auto* area = dynamic_cast<const SMap*>(&packet)) grid_.ApplyArea(*area);
  return true;
}

bool MapPane::OnStatus(const server_pck&) { return false; }

bool MapPane::OnMapSize(const server_pck&) { return true; }

bool MapPane::OnSoundEffect(const server_pck&) { return true; }

bool MapPane::OnChangeWeather(const server_pck&) { return true; }

bool MapPane::OnChangeHour(const server_pck&) { return false; }

bool MapPane::OnWebBoard(const server_pck&) { return true; }

bool MapPane::OnPaper(const uint8_t*, uint32_t) { return GetFatalError() == 0; }

bool MapPane::OnWritablePaper(const uint8_t*, uint32_t) { return GetFatalError() == 0; }

bool MapPane::OnFieldMap(const uint8_t*, uint32_t) { return true; }

bool MapPane::OnWorldMap(const uint8_t*, uint32_t) { return SpecialServerFlag != 0; }

bool MapPane::OpenMerchant(const uint8_t* payload, uint32_t length) {
  WindowOpener::Current().OpenMerchant(payload, length);
  return true;
}

bool MapPane::OnNpcDialog(const uint8_t*, uint32_t) { return true; }

bool MapPane::OnExchange(const uint8_t* payload, uint32_t length) {
  // Later sub-types belong to the trade dialog already open.
  return payload && length >= 2 && payload[1] == kMapExchangeOpenType;
}

bool MapPane::OnGroup(const uint8_t*, uint32_t) { return true; }
