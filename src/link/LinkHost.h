#pragma once
// What the network link needs from the program above it, and what it
// reports back. The link sits below the configuration and the screens, so it
// never reads or writes them itself: the host hands it a copy of the
// endpoint when a connecting command is posted, and the main thread carries
// out the link's reports through the host. The worker thread never calls the
// host.
#include <cstdint>
#include <string>
#include <vector>

// One server of the configured list.
struct LinkServerRecord {
  uint8_t address[4] = {};  // network order
  uint16_t port = 0;
};

// Everything a connect and log-in reads, copied on the main thread.
struct LinkEndpoint {
  int8_t edition = 0;
  uint8_t address[4] = {};  // network order
  uint16_t port = 0;
  uint16_t portOffset = 0;
  std::vector<LinkServerRecord> servers;
  uint8_t serverIndex = 0;
  bool lookupSaved = false;
  // The partner session: log-in name and password (never logged), the
  // partner log-in text of the launch line, and the four connection fields.
  std::string partnerName;
  std::string partnerPassword;
  std::string partnerLogInText;
  std::string connectionFields[4];
  // The regional fallback: which profile is present and where it leads.
  bool usaProfile = false;
  bool japanProfile = false;
  std::string usaFallbackHost;
  uint16_t usaFallbackPort = 2610;
  std::string japanFallbackHost;
  uint16_t japanFallbackPort = 3460;
  // The gateway editions' values.
  std::string gatewayGameServer;  // edition 7
  std::string gatewayToken;       // edition 11, at most 7 letters
  // Pause between two attempts of retry mode (0: at once) and the time-out
  // of every connect.
  uint32_t retryPauseMs = 1000;
  uint32_t connectTimeoutMs = 10000;
  // A move to another server is in progress (its progress pane exists).
  bool moveInProgress = false;
};

// One thing the worker asks the main thread to do.
struct LinkReport {
  enum class Kind {
    TerminalLine,   // text into the start screen's terminal, when it exists
    Alert,          // an alert with text over the start screen's terminal
    ShowText,       // an alert over the terminal, the main menu or the bottom bar, else a message box (title)
    MessageBox,     // a message box (title, text)
    MessageAndEnd,  // a message box (title, text) unless text is empty, then the program's end (exit 0)
    Fatal,          // a fatal GeneralError with text
    ConnectFailed,  // MainMenuPane::OnConnectFailed, when the main menu exists
    Endpoint,       // server address and port; serverIndex too when hasIndex
    LookupSaved,    // the lookup file has been written in this run
  };
  Kind kind = Kind::TerminalLine;
  std::string title;
  std::string text;
  uint8_t address[4] = {};
  uint16_t port = 0;
  bool hasIndex = false;
  uint8_t serverIndex = 0;
};

class LinkHost {
 public:
  virtual ~LinkHost() = default;
  // Main thread: the endpoint as the configuration has it now.
  virtual LinkEndpoint Endpoint() = 0;
  // Main thread: a move to another server stores its address and port.
  virtual void StoreServer(const uint8_t address[4], uint16_t port) = 0;
  // Main thread: carries out one report of the worker.
  virtual void Carry(const LinkReport& report) = 0;
};
