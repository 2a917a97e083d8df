// The web-address alert.
#include "screens/UrlAlertPane.h"

#include "platform/UrlOpener.h"
#include "screens/StartScreenHooks.h"

const ClassInfo UrlAlertPane::classInfo(nullptr, &AlertPane::classInfo);

UrlAlertPane::UrlAlertPane(const char* text, Pane* owner, const uint8_t* address, uint16_t length,
                           uint8_t quitAfterOpening)
    : AlertPane(text, owner, kButton, kNoSecondButton, static_cast<const Rect*>(nullptr)), quit_(quitAfterOpening) {
  // A null address or zero length leaves the address empty; otherwise exactly length bytes are
  // copied, embedded NULs included.
  if (address && length > 0) address_.assign(reinterpret_cast<const char*>(address), length);
}

UrlAlertPane::~UrlAlertPane() = default;

bool UrlAlertPane::IsAcceptedAddress(const std::string& address) {
  // The length test runs first, so an overlong address never reaches the platform check.
  return address.size() <= kMaxAddressBytes && plat::IsOpenableUrl(address);
}

void UrlAlertPane::OnConfirm() {
  if (IsAcceptedAddress(address_)) plat::OpenUrl(address_);
  // Quitting needs the flag to be exactly 1, whether or not the address was opened.
  if (quit_ == 1) {
    if (const auto& quit = start_screens::GetHooks().quit) quit();
  }
}
