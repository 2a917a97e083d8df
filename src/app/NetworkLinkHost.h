#pragma once
// The network link's host: it copies the configuration's endpoint for the
// link and carries out the link's reports on the main thread (terminal
// lines, alerts, message boxes, the program's end, a fatal error, the main
// menu's "cannot connect", and the server the link moved to).
#include "link/LinkHost.h"

class Config;

class NetworkLinkHost : public LinkHost {
 public:
  // The end of the program after a partner's refusal; the default shows
  // nothing more and ends the process with status 0.
  using EndProgram = void (*)();
  explicit NetworkLinkHost(EndProgram end = nullptr) : end_(end) {}

  LinkEndpoint Endpoint() override;
  void StoreServer(const uint8_t address[4], uint16_t port) override;
  void Carry(const LinkReport& report) override;

 private:
  EndProgram end_;
};
