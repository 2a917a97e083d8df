#pragma once
#include <cstdint>
#include <string>

#include "panes/AlertPane.h"

// The alert that carries a web address from the server: its one button
// hands the address to the desktop's browser and, when the server asked
// for it, ends the program afterwards.
//
// The server chooses the address, so only http and https addresses of at
// most kMaxAddressBytes printable bytes are opened; anything else leaves
// the message on screen and opens nothing. The end of the program goes
// through the start screens' quit answer (the application's quit flag),
// so shutdown still saves the settings and the per-user files.
class UrlAlertPane : public AlertPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kButton = 15;
  static constexpr size_t kMaxAddressBytes = 1023;

  // Copies exactly length bytes of address (which need not be terminated).
  UrlAlertPane(const char* text, Pane* owner, const uint8_t* address, uint16_t length, uint8_t quitAfterOpening);
  ~UrlAlertPane() override;

  void OnFirstButton() override { OnConfirm(); }
  void OnConfirm();

  // True when the address may be handed to the browser.
  static bool IsAcceptedAddress(const std::string& address);

  const std::string& Address() const { return address_; }
  uint8_t QuitsAfterOpening() const { return quit_; }

 private:
  std::string address_;
  uint8_t quit_ = 0;
};
