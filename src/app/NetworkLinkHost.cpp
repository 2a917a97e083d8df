// The configuration and the screens behind the network link.
#include "app/NetworkLinkHost.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/Error.h"
#include "panels/BackPane.h"
#include "panes/AlertPane.h"
#include "platform/Process.h"
#include "screens/Config.h"
#include "screens/EditionSettings.h"
#include "screens/MainMenu.h"
#include "screens/TerminalPane.h"

namespace {

constexpr int32_t kLinkHostStandardButton = 15;

// Reads a fixed-size field up to its first NUL or its full size, so a field filled without a
// terminator still gives at most size characters.
std::string LinkHostField(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

// With terminalOnly, no terminal means no owner; otherwise the main menu and then the bottom bar
// are tried, and the result can still be null.
Pane* LinkHostAlertOwner(bool terminalOnly) {
  if (TerminalPane* terminal = TerminalPane::GetInstance()) return terminal;
  if (terminalOnly) return nullptr;
  if (MainMenuPane* menu = MainMenuPane::GetInstance()) return menu;
  return BackPane::GetInstance();
}

}  // namespace

LinkEndpoint NetworkLinkHost::Endpoint() {
  LinkEndpoint e;
  const EditionSettings& settings = GetEditionSettings();
  e.usaFallbackHost = settings.usaFallbackHost;
  e.usaFallbackPort = settings.defaultPort;
  e.japanFallbackHost = settings.japanFallbackHost;
  e.japanFallbackPort = settings.japanesePort;
  e.gatewayGameServer = settings.gatewayGameServer;
  e.gatewayToken = settings.gatewayToken;
  e.retryPauseMs = settings.linkRetryPauseMs;
  e.connectTimeoutMs = settings.linkConnectTimeoutMs;
  Config* config = Config::Instance();
  // Without a configuration the endpoint carries only the edition settings' fallback hosts,
  // gateway and timings, and the server fields keep their defaults.
  if (!config) return e;
  e.edition = config->GetIsp();
  std::memcpy(e.address, config->serverAddress, 4);
  e.port = config->serverPort;
  e.portOffset = config->portOffset;
  // Each entry's packed address is split high byte first; for example 0x0A000001 gives bytes 10,
  // 0, 0, 1.
  for (const ServerEntry& entry : config->serverList.entries) {
    LinkServerRecord record;
    // The list holds the address with its first octet most significant.
    for (int i = 0; i < 4; ++i) record.address[i] = static_cast<uint8_t>(entry.address >> (24 - 8 * i));
    record.port = static_cast<uint16_t>(entry.port);
    e.servers.push_back(record);
  }
  e.serverIndex = config->serverList.selected;
  e.lookupSaved = config->lookupSaved != 0;
  e.partnerName = LinkHostField(config->sessionText1, sizeof config->sessionText1);
  e.partnerPassword = LinkHostField(config->sessionText2, sizeof config->sessionText2);
  e.partnerLogInText = LinkHostField(config->forwardedLaunchLine, sizeof config->forwardedLaunchLine);
  for (int i = 0; i < 4; ++i)
    e.connectionFields[i] = LinkHostField(config->partnerWords[i], Config::kPartnerWordSize - 1);
  return e;
}

void NetworkLinkHost::StoreServer(const uint8_t address[4], uint16_t port) {
  Config* config = Config::Instance();
  // With no configuration the new server is dropped without notice.
  if (!config) return;
  std::memcpy(config->serverAddress, address, 4);
  config->serverPort = port;
}

void NetworkLinkHost::Carry(const LinkReport& report) {
  Config* config = Config::Instance();
  switch (report.kind) {
    case LinkReport::Kind::TerminalLine:
      // Each line gets its newline here before it is appended; with no terminal the line is lost.
      if (TerminalPane* terminal = TerminalPane::GetInstance()) terminal->AppendText((report.text + "\n").c_str());
      break;
    case LinkReport::Kind::Alert:
    case LinkReport::Kind::ShowText:
      // An Alert needs the terminal and shows nothing without it; ShowText also accepts the menu
      // or bar, and falls back to a platform message box when no pane can own it.
      if (Pane* owner = LinkHostAlertOwner(report.kind == LinkReport::Kind::Alert)) {
        new AlertPane(report.text.c_str(), owner, kLinkHostStandardButton, AlertPane::kNoSecondButton, nullptr);
      } else if (report.kind == LinkReport::Kind::ShowText) {
        plat::ShowMessageBox(report.title.c_str(), report.text.c_str());
      }
      break;
    case LinkReport::Kind::MessageBox:
      plat::ShowMessageBox(report.title.c_str(), report.text.c_str());
      break;
    case LinkReport::Kind::MessageAndEnd:
      // An empty text skips the box, but the program still ends.
      if (!report.text.empty()) plat::ShowMessageBox(report.title.c_str(), report.text.c_str());
      if (end_)
        end_();
      else
        plat::ExitProcess(0);
      break;
    case LinkReport::Kind::Fatal:
      // Thrown as a heap pointer, so whoever catches it must delete it.
      throw new GeneralError(report.text.c_str());
    case LinkReport::Kind::ConnectFailed:
      if (MainMenuPane* menu = MainMenuPane::GetInstance()) menu->OnConnectFailed();
      break;
    case LinkReport::Kind::Endpoint:
      // Without a configuration the moved-to server is not recorded; the selected list index
      // changes only when the report carries one.
      if (!config) break;
      std::memcpy(config->serverAddress, report.address, 4);
      config->serverPort = report.port;
      if (report.hasIndex) config->serverList.selected = report.serverIndex;
      break;
    case LinkReport::Kind::LookupSaved:
      if (config) config->lookupSaved = 1;
      break;
  }
}
