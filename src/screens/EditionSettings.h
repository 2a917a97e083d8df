#pragma once
#include <cstdint>
#include <string>

// Values each edition is built with: the servers it connects to when nothing
// else names one, the dial-up access numbers of the default dial table, and
// the one-byte key that scrambles the Japanese home-page profile. They are
// settings, not constants, so that a build or a test can change them; the
// defaults point at this machine. Never write them to a log.
struct EditionSettings {
  // IPv4 addresses in network order. An all-zero default address means
  // "no built-in server": the editions then use their own fallbacks.
  uint8_t defaultAddress[4] = {127, 0, 0, 1};
  uint8_t englishAddress[4] = {127, 0, 0, 1};
  uint8_t singaporeAddress[4] = {127, 0, 0, 1};
  uint8_t japaneseAddress[4] = {127, 0, 0, 1};
  uint16_t defaultPort = 2610;
  uint16_t japanesePort = 3460;
  // Where the network link falls back when the configured server cannot be
  // reached: the English edition's host (with defaultPort) when "usa.nfo"
  // is present, else the Japanese one (with japanesePort).
  std::string usaFallbackHost = "127.0.0.1";
  std::string japanFallbackHost = "127.0.0.1";
  // The gateway editions: the game server behind the text-line gateway, and
  // the seven-letter token of the block gateway.
  std::string gatewayGameServer = "127.0.0.1";
  std::string gatewayToken = "HRWGATE";
  // The network link's pause between two attempts on refused servers (0
  // tries again at once) and the time-out of every connect.
  uint32_t linkRetryPauseMs = 1000;
  uint32_t linkConnectTimeoutMs = 10000;
  // The Haldrix partner's built-in host (its launcher names none).
  std::string haldrixHost = "127.0.0.1";
  // The largest file the server may send over the link as a patch.
  uint32_t patchMaxFileBytes = 64u << 20;
  // Access numbers of the first three dial-up services.
  std::string accessNumbers[3] = {"01410", "01420", "01430"};
  // Every byte of the home-page profile is stored XORed with this key.
  uint8_t homePageKey = 0x5A;
  // The web pages the main menu's HOMEPAGE opens: the Korean page serves
  // every edition without one of its own; the Japanese edition opens its
  // partner's page when the profile names one, else the download page.
  std::string koreanHomePage = "https://www.harrowen.example/";
  std::string englishHomePage = "https://en.harrowen.example/";
  std::string singaporeHomePage = "https://sg.harrowen.example/";
  std::string japaneseDownloadPage = "https://jp.harrowen.example/download/";
  // How long the server selection waits for the server's list before it
  // gives up and goes back to the terminal.
  uint32_t serverListTimeoutMs = 20000;
  // How long the main menu's wait dimmer waits for the answer to a log-in
  // before it gives up and says that the server did not answer.
  uint32_t loginReplyTimeoutMs = 30000;
  // The web portal whose accounts the online server may ask the player to
  // prove: the one host the account check sends an ID and password to (a
  // host name, no scheme or port), and the host of its registration page.
  // Empty: none configured, and every check fails.
  std::string portalHost;
  // How long one account check may take, connecting included; a dialog
  // closed during a check waits at most this long for it.
  uint32_t portalCheckTimeoutMs = 10000;
  // Lets the account check use plain http to this machine (127.0.0.1 or
  // localhost): the tests' loopback servers. Off in every build.
  bool allowLoopbackHttp = false;
};

// The settings of this run; tests may change them and call Reset.
EditionSettings& GetEditionSettings();
void ResetEditionSettings();
