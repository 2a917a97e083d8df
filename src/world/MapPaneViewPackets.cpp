// The map view's other server packets: status, weather, hour, sounds, the
// server's dialogs and maps, group invitations and server transfer. They
// arrive through the map view's front door with the results the dispatcher
// expects; the windows they name open through the window opener.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/General2.h"
#include "core/Language.h"
#include "core/Seams.h"
#include "core/SpecialServerFlag.h"
#include "display/sound.h"
#include "link/Socket.h"
#include "packet/Packet.h"
#include "packet/SChangeHour.h"
#include "packet/SSoundEffect.h"
#include "packet/SStatus.h"
#include "packet/STransferServer.h"
#include "panes/BlackHole.h"
#include "world/GroupAlertPane.h"
#include "world/GroupAskList.h"
#include "world/MapPane.h"
#include "world/WindowOpener.h"

namespace {
// The trade packet's sub-type that opens the trade dialog.
constexpr uint8_t kMapExchangeOpenType = 0;
constexpr uint8_t kStatusFlagA = 0x02;
constexpr uint8_t kStatusPlainField = 8;
constexpr uint16_t kSoundKeepMusic = 100;
constexpr int8_t kDialogLastMessageType = 6;
constexpr int8_t kDialogPortalType = 9;
constexpr int kGroupAlertMessage = 53;
// Names and texts of the map packets carry a one-byte length below this.
constexpr uint32_t kFieldMapTextLimit = 128;

MapPane::LinkSettingsSource& MapPaneLinkSettingsSource() {
  static MapPane::LinkSettingsSource source;
  return source;
}

// A field map (valueB set) or world map packet, whole, into the request;
// false for a packet whose lengths or count do not match its bytes.
bool ReadFieldMapPacket(const uint8_t* payload, uint32_t length, bool withValueB, FieldMapRequest* out) {
  if (!payload || length < 1) return false;
  pck_reader reader(payload + 1, length - 1);
  const auto readText = [&reader](std::string* text) {
    const uint32_t n = reader.ReadU8();
    if (reader.Overrun() || n >= kFieldMapTextLimit || reader.Remaining() < n) return false;
    const uint8_t* bytes = reader.Skip(n);
    text->assign(reinterpret_cast<const char*>(bytes), n);
    return true;
  };
  if (!readText(&out->name)) return false;
  const uint32_t count = reader.ReadU8();
  out->valueA = reader.ReadU8();
  if (withValueB) out->valueB = reader.ReadU8();
  if (reader.Overrun()) return false;
  out->destinations.clear();
  for (uint32_t i = 0; i < count; ++i) {
    FieldMapDestination d;
    d.x = reader.ReadU16();
    d.y = reader.ReadU16();
    if (reader.Overrun() || !readText(&d.text)) return false;
    d.valueC = reader.ReadU16();
    d.valueD = reader.ReadU16();
    d.x2 = reader.ReadU16();
    d.y2 = reader.ReadU16();
    if (SpecialServerFlag) {
      d.valueE = reader.ReadU8();
      d.valueF = reader.ReadU8();
    }
    if (reader.Overrun()) return false;
    out->destinations.push_back(std::move(d));
  }
  return true;
}
}  // namespace

void MapPane::SetLinkSettingsSource(LinkSettingsSource source) { MapPaneLinkSettingsSource() = std::move(source); }

MapPane::LinkSettings MapPane::GetLinkSettings() {
  const LinkSettingsSource& source = MapPaneLinkSettingsSource();
  return source ? source() : LinkSettings{};
}

uint32_t MapPane::ParseServerAddress(const char* text) {
  if (!text || !*text) return 0;
  uint64_t value = 0;
  for (const char* p = text; *p; ++p) {
    if (*p < '0' || *p > '9') return 0;
    value = value * 10 + static_cast<uint64_t>(*p - '0');
    if (value > 0xFFFFFFFFull) return 0;
  }
  return static_cast<uint32_t>(value);
}

bool MapPane::OnTransferServer(const server_pck& packet) {
  auto* transfer = dynamic_cast<const STransferServer*>(&packet);
  if (!transfer) return false;
  WindowOpener::Current().OpenTransferProgress();
  const uint32_t tokenLength = transfer->textLength < sizeof(transfer->text) ? transfer->textLength : 0;
  std::vector<uint8_t> token(1 + tokenLength);
  token[0] = Socket::kTransferOpcode;
  std::memcpy(token.data() + 1, transfer->text, tokenLength);
  Socket* link = Socket::GetLink();
  if (!link) return true;
  // The link is looked up again when the token leaves: an answer of the
  // network link may come after the map view has gone.
  const auto sendToken = [token] {
    if (Socket* now = Socket::GetLink()) now->SendPacket(token.data(), static_cast<int16_t>(token.size()));
  };
  const LinkSettings settings = GetLinkSettings();
  // Only the network link goes to another server; every link hands the
  // token on, whether or not a move succeeded.
  if (!settings.networkLink) {
    sendToken();
    return true;
  }
  // The network link answers once the move is over, from a later main-loop
  // pass; the answers carry the token on.
  const uint32_t homeAddress = ParseServerAddress(settings.serverAddress);
  const uint16_t homePort = settings.serverPort;
  link->TransferServer(transfer->address, transfer->port);
  link->AskConnected([sendToken, homeAddress, homePort](bool connected) {
    Socket* now = Socket::GetLink();
    if (connected || !now) {
      sendToken();
      return;
    }
    // Not there: back to the configured server, and the token goes
    // whatever that move gives.
    now->TransferServer(homeAddress, homePort);
    now->AskConnected([sendToken](bool) { sendToken(); });
  });
  return true;
}

bool MapPane::OnStatus(const server_pck& packet) {
  auto* status = dynamic_cast<const SStatus*>(&packet);
  if (!status) return false;
  statusFlagA_ = (status->flags & kStatusFlagA) ? 1 : 0;
  if (status->hasExtra) {
    statusByte_ = status->extra[1] == kStatusPlainField ? 1 : 0;
    Invalidate(nullptr);
  }
  return false;
}

bool MapPane::OnSoundEffect(const server_pck& packet) {
  auto* sound = dynamic_cast<const SSoundEffect*>(&packet);
  if (!sound) return true;
  const uint16_t n = sound->number;
  if (n < SSoundEffect::kFirstMusic) {
    SoundManager::PlaySound(static_cast<int16_t>(n));
    return true;
  }
  const uint16_t m = static_cast<uint16_t>(n - SSoundEffect::kFirstMusic);
  if (m == kSoundKeepMusic) return true;
  char path[32];
  std::snprintf(path, sizeof path, ".\\music\\%u.mp3", static_cast<unsigned>(m));
  SoundManager::PlayMusic(path);
  return true;
}

// The weather shown comes from the map flags of the map size packet.
bool MapPane::OnChangeWeather(const server_pck&) { return true; }

bool MapPane::OnChangeHour(const server_pck& packet) {
  if (auto* hour = dynamic_cast<const SChangeHour*>(&packet)) hour_ = hour->hour;
  UpdateLight(5);
  return false;
}

bool MapPane::OnWebBoard(const server_pck& packet) {
  WindowOpener::Current().OpenWebBoard(packet);
  return true;
}

// 0x1B is the paper the player writes on and sends back; 0x35 is only read.
bool MapPane::OnPaper(const uint8_t* payload, uint32_t length) {
  WindowOpener::Current().OpenPaper(payload, length, true);
  return GetFatalError() == 0;
}

bool MapPane::OnWritablePaper(const uint8_t* payload, uint32_t length) {
  WindowOpener::Current().OpenPaper(payload, length, false);
  return GetFatalError() == 0;
}

bool MapPane::OnFieldMap(const uint8_t* payload, uint32_t length) {
  FieldMapRequest request;
  if (!ReadFieldMapPacket(payload, length, true, &request)) return true;
  if (SpecialServerFlag)
    WindowOpener::Current().OpenTerritoryMap(request, 1);
  else
    WindowOpener::Current().OpenFieldMap(request);
  return true;
}

bool MapPane::OnWorldMap(const uint8_t* payload, uint32_t length) {
  if (!SpecialServerFlag) return false;
  FieldMapRequest request;
  if (ReadFieldMapPacket(payload, length, false, &request)) WindowOpener::Current().OpenTerritoryMap(request, 0);
  return true;
}

bool MapPane::OpenMerchant(const uint8_t* payload, uint32_t length) {
  WindowOpener::Current().OpenMerchant(payload, length);
  return true;
}

bool MapPane::OpenBulletinSession(const uint8_t* payload, uint32_t length) {
  if (!payload || length < 3 || (payload[2] & 1) != 0) return true;
  WindowOpener::Current().OpenBulletinSession(payload, length);
  return true;
}

bool MapPane::OnNpcDialog(const uint8_t* payload, uint32_t length) {
  if (!payload || length < 2) return true;
  const auto type = static_cast<int8_t>(payload[1]);
  if (type >= 0 && type <= kDialogLastMessageType) {
    WindowOpener::Current().OpenServerDialog(type, payload, length);
    return GetFatalError() == 0;
  }
  // The portal dialog belongs to the network link's server selection.
  if (type == kDialogPortalType && GetLinkSettings().networkLink)
    WindowOpener::Current().OpenServerDialog(type, payload, length);
  return true;
}

bool MapPane::OnExchange(const uint8_t* payload, uint32_t length) {
  // Later sub-types belong to the trade dialog already open.
  if (!payload || length < 2 || payload[1] != kMapExchangeOpenType) return false;
  WindowOpener::Current().OpenExchange(payload, length);
  return true;
}

bool MapPane::OnGroup(const uint8_t* payload, uint32_t length) {
  if (!payload || length < 3 || payload[1] != 1) return true;
  const uint32_t n = payload[2];
  if (n == 0 || length - 3 < n) return true;
  const uint8_t* name = payload + 3;
  GroupAskList* asks = GroupAskList::GetInstance();
  const std::string key(reinterpret_cast<const char*>(name), n);
  if (asks && asks->Contains(key)) return true;
  if (GetLinkSettings().answerGroups) {
    SendGroupAnswer(name, static_cast<int32_t>(n));
    return true;
  }
  // With every alert slot taken the invitation goes unanswered.
  if (asks && asks->IsFull()) return true;
  const char* format = Language::GetMessage(kGroupAlertMessage);
  std::string text = format ? format : "";
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, key);
  auto* alert = new GroupAlertPane(text.c_str(), name, static_cast<int32_t>(n), this);
  if (GetFatalError()) {
    alert->Detach();
    alert->UnregisterInput();
    if (BlackHole* bin = BlackHole::GetInstance())
      bin->ThrowPane(alert);
    else
      BlackHole::DestroyPaneNow(alert);
  }
  return true;
}

QV_SEAM("MapPane.LinkSettingsSource", [] { return bool(MapPaneLinkSettingsSource()); });
