// The web board's browser control.
#include "panels/BrowserControlPane.h"

#include <algorithm>
#include <cstring>

#include "core/TimerHandler.h"
#include "panels/WebAddress.h"
#include "panes/MainScreenLayout.h"

// Runs the web board's browser control over a platform browser backend. A swappable factory makes
// the backend (the host's by default), and the control forwards navigation, visibility, placement
// and picture copies to it. Backend callbacks check each address against the board's base, delay
// showing the window until the first document completes, and turn close, failure and navigation
// time-outs into timers on the owning dialog. When no backend exists, Draw writes a centred
// connecting line instead.
const ClassInfo BrowserControlPane::classInfo(nullptr, &ControlPane::classInfo);

namespace {
// A function-local static, so the factory exists before any control is built.
BrowserControlPane::BackendFactory& BrowserBackendFactory() {
  static BrowserControlPane::BackendFactory factory;
  return factory;
}
}  // namespace

void BrowserControlPane::SetBackendFactory(BackendFactory factory) { BrowserBackendFactory() = std::move(factory); }

BrowserControlPane::BrowserControlPane(const Rect& rect, const char* startAddress, TimerHandler* owner)
    : ControlPane(kPicture, &rect), owner_(owner) {
  const BackendFactory& factory = BrowserBackendFactory();
  // An empty factory falls back to the platform's own backend.
  backend_ = factory ? factory() : plat::MakeBrowserBackend();
  // A backend that cannot make its browser has undone itself; the control
  // goes on without one.
  if (backend_ && !backend_->Create(rect.Width(), rect.Height(), this)) backend_.reset();
  // Without a backend this navigation does nothing.
  if (startAddress) Navigate(startAddress, nullptr);
}

BrowserControlPane::~BrowserControlPane() {
  if (backend_) backend_->Shutdown();
}

void BrowserControlPane::SetBaseUrl(const char* address) {
  // Copies up to the first NUL or 255 bytes, whichever comes first.
  base_.assign(address ? address : "", address ? strnlen(address, kMaxBaseBytes) : 0);
}

void BrowserControlPane::Navigate(const char* address, const char* headers) {
  if (!backend_ || !address) return;
  backend_->Navigate(address, headers ? headers : "");
}

void BrowserControlPane::ShutdownBrowser() {
  if (!backend_) return;
  // Hides the window before shutting it down; the invalidate afterwards lets Draw paint the
  // connecting text in its place.
  if (backend_->IsVisible()) SetBrowserVisible(false);
  backend_->Shutdown();
  backend_.reset();
  Invalidate(nullptr);
}

void BrowserControlPane::SetBrowserVisible(bool visible) {
  visible_ = visible ? 1 : 0;
  // The window shows only when it is asked for and the first document has completed. For example,
  // visible_ = 1 with firstDocumentPending_ = 1 keeps it hidden.
  if (backend_) backend_->SetVisible(visible_ && !firstDocumentPending_);
  // The connecting text comes and goes with the window.
  Invalidate(nullptr);
}

void BrowserControlPane::BlitToSurface(Canvas* surface) {
  if (!surface || !IsBrowserWindowVisible()) return;
  Rect place = MainLayout().boardDialogRect;
  // Clamps the board rectangle to the surface so the copy never runs past its edges.
  place.bottom = std::min(place.bottom, surface->Height());
  place.right = std::min(place.right, surface->Width());
  if (place.top < 0 || place.left < 0 || place.Width() <= 0 || place.Height() <= 0) return;
  int32_t pitch = 0;
  auto* pixels = reinterpret_cast<uint8_t*>(surface->Lock(&pitch));
  if (!pixels) return;
  // Each pixel is two bytes. With top 10, left 20 and pitch 1280, the copy starts 10*1280 + 20*2 =
  // 12840 bytes in.
  backend_->CopyPicture(
      pixels + static_cast<size_t>(place.top) * static_cast<size_t>(pitch) + static_cast<size_t>(place.left) * 2, pitch,
      place.Width(), place.Height());
  surface->Unlock();
}

void BrowserControlPane::Attach(const Rect& frame, Pane* sibling, Pane* parent) {
  ControlPane::Attach(frame, sibling, parent);
  // Without a live window there is nothing to move; otherwise the window follows the control's
  // screen origin.
  if (!backend_ || !backend_->HasWindow()) return;
  UpdateScreenOrigin();
  Point origin;
  GetScreenOrigin(origin);
  backend_->Move(origin.h, origin.v, Width(), Height());
}

void BrowserControlPane::Draw() {
  // A shown window covers the control, so the text is drawn only when none is visible.
  if (IsBrowserWindowVisible()) return;
  const auto length = static_cast<int32_t>(std::strlen(kConnectingText));
  if (!textPlaced_) {
    textPlaced_ = true;
    // Computed once, on the first draw. A height of 200 gives (200 - 12) / 2 = 94; a width of 300
    // with a 20-byte text gives (300 - 120) / 2 = 90.
    textPen_ = Point{(Height() - kTextHeight) / 2, (Width() - kCharWidth * length) / 2};
  }
  SetForeColorIndex(kTextColour);
  MovePenTo(textPen_.h, textPen_.v);
  DrawText(kConnectingText, length, 0, 0);
}

// An address that does not parse is always refused. An empty base allows any parsed address;
// otherwise the page must lie within the parsed base.
bool BrowserControlPane::IsAllowedAddress(const std::string& base, const std::string& address) {
  WebAddress page;
  if (!WebAddress::Parse(address, &page)) return false;
  if (base.empty()) return true;
  WebAddress board;
  return WebAddress::Parse(base, &board) && WebAddress::IsWithin(board, page);
}

bool BrowserControlPane::OnBeforeNavigate(const std::string& address) {
  // Returning true cancels the navigation, just as the last line refuses an address that is not
  // allowed. The close script instead arms an immediate close timer on the owner.
  if (address.compare(0, std::strlen(kCloseScript), kCloseScript) == 0) {
    ArmOwnerTimer(kCloseTimer, 0);
    return true;
  }
  // Error pages are cancelled as well and reported to the owner as a failure.
  if (address.compare(0, std::strlen(kErrorPagePrefix), kErrorPagePrefix) == 0) {
    ArmOwnerTimer(kNavigationFailedTimer, 0);
    return true;
  }
  return !IsAllowedAddress(base_, address);
}

void BrowserControlPane::OnNavigateComplete(uintptr_t frame) {
  // Only the first frame of a navigation is timed; later frames are ignored until its document
  // completes.
  if (timedFrame_ != 0) return;
  timedFrame_ = frame;
  // A time-out of 0 turns the timing off.
  if (navigationTimeout_ == 0) return;
  ++navigationSerial_;
  ArmOwnerTimer(kNavigationTimeoutTimer, navigationTimeout_, navigationSerial_);
}

void BrowserControlPane::OnDocumentComplete(uintptr_t frame) {
  // A document from any other frame leaves the timing running.
  if (timedFrame_ == 0 || frame != timedFrame_) return;
  timedFrame_ = 0;
  // The browser's timers share one group, so killing the time-out would
  // kill a close or failure armed in the same pass: a new serial makes the
  // armed time-out stale instead.
  ++navigationSerial_;
  if (firstDocumentPending_) {
    firstDocumentPending_ = 0;
    SetBrowserVisible(visible_ != 0);
  }
}

void BrowserControlPane::ArmOwnerTimer(uint32_t id, uint32_t interval, uintptr_t a) {
  // The owner reference may have gone, in which case no timer is armed.
  if (TimerHandler* owner = owner_.Get()) owner->SetTimer(id, interval, a);
}
