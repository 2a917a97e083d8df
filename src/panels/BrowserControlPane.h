#pragma once
// The web board's browser: a dialog control under which a host's browser
// window would lie, exactly over the control's place on the game screen.
// The browser itself is a platform backend (platform/BrowserBackend.h);
// the control keeps it on the board's pages, refuses new windows and
// downloads, shows its window once the first page has loaded, and turns
// what the pages do into the owning dialog's timers. Without a browser
// (the only case on Linux) it draws a line saying that the board server is
// being reached, and opening an address does nothing.
//
// The dialog's keys reach it the normal way: no window of its own takes
// keys here, so no key filter is installed in the main loop and the
// system cursor is never shown.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/LObject.h"
#include "panes/ControlPane.h"
#include "platform/BrowserBackend.h"

class TimerHandler;

class BrowserControlPane : public ControlPane, public Singleton<BrowserControlPane>, private plat::BrowserEvents {
 public:
  DECLARE_CLASSINFO()

  static constexpr size_t kMaxBaseBytes = 255;
  static constexpr uint32_t kDefaultNavigationTimeout = 30000;
  static constexpr uint8_t kTextColour = 20;
  static constexpr int32_t kCharWidth = 6;
  static constexpr int32_t kTextHeight = 12;
  static constexpr const char* kConnectingText = "게시판 서버에 접속중입니다.";
  static constexpr const char* kCloseScript = "javascript:close();";
  static constexpr const char* kErrorPagePrefix = "res://";
  // The owner's timers that the browser arms (the owner's OnTimer acts);
  // the navigation time-out carries its serial as its first value.
  static constexpr uint32_t kNavigationTimeoutTimer = 0x4243746F;
  static constexpr uint32_t kNavigationFailedTimer = 0x4243666C;
  static constexpr uint32_t kCloseTimer = 0x42436470;

  // Makes the backend of each new control; null goes back to the host's.
  using BackendFactory = std::function<std::unique_ptr<plat::BrowserBackend>()>;
  static void SetBackendFactory(BackendFactory factory);

  // rect is in the dialog's coordinates; owner receives the timers and
  // must outlive the control (the dialog owns it). A start address is
  // opened at once.
  BrowserControlPane(const Rect& rect, const char* startAddress, TimerHandler* owner);
  ~BrowserControlPane() override;

  // At most 255 bytes are kept; null empties the base.
  void SetBaseUrl(const char* address);
  void Navigate(const char* address, const char* headers);
  void ShutdownBrowser();
  void SetBrowserVisible(bool visible);
  // Copies the browser's picture into the surface at the main screen
  // layout's board rectangle; nothing without a surface or a shown window.
  void BlitToSurface(Canvas* surface);

  void Attach(const Rect& frame, Pane* sibling, Pane* parent) override;
  void Draw() override;

  bool HasBrowser() const { return backend_ != nullptr; }
  bool IsBrowserWindowVisible() const { return backend_ && backend_->IsVisible(); }
  const std::string& BaseUrl() const { return base_; }
  bool IsFirstDocumentPending() const { return firstDocumentPending_ != 0; }
  // Whether a navigation time-out armed with serial a is still running
  // (a finished page leaves its time-out stale).
  bool IsNavigationTimeoutCurrent(uintptr_t a) const { return timedFrame_ != 0 && a == navigationSerial_; }
  // Where the connecting text starts (set at the first draw).
  Point TextPen() const { return textPen_; }

  // Whether a page may be opened while the base is base (empty: any site).
  static bool IsAllowedAddress(const std::string& base, const std::string& address);

 private:
  // What the browser reports.
  bool OnBeforeNavigate(const std::string& address) override;
  bool OnNewWindow() override { return allowNewWindows_ == 0; }
  void OnNavigateComplete(uintptr_t frame) override;
  void OnDocumentComplete(uintptr_t frame) override;
  void OnWindowClosing() override { ArmOwnerTimer(kCloseTimer, 0); }
  bool OnFileDownload() override { return true; }

  void ArmOwnerTimer(uint32_t id, uint32_t interval, uintptr_t a = 0);

  std::unique_ptr<plat::BrowserBackend> backend_;
  LiveRef<TimerHandler> owner_;
  uint8_t allowNewWindows_ = 0;
  uint8_t visible_ = 1;
  std::string base_;
  uint32_t navigationTimeout_ = kDefaultNavigationTimeout;
  uint8_t firstDocumentPending_ = 1;
  uintptr_t timedFrame_ = 0;
  uintptr_t navigationSerial_ = 0;
  bool textPlaced_ = false;
  Point textPen_;
};
