// The web board dialog and its offer of the user's browser.
#include "panels/BrowserDialogPane.h"

#include <cstring>

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "packet/Opcodes.h"
#include "packet/SWebBoard.h"
#include "panels/BrowserControlPane.h"
#include "panels/GameScreenPanes.h"
#include "panels/PanelSupport.h"
#include "panels/WindowButtonsPane.h"
#include "panes/ButtonControlPane.h"
#include "panes/MainScreenLayout.h"
#include "panes/ScreenPane.h"
#include "platform/CookieStore.h"
#include "platform/UrlOpener.h"

// Implements the web board dialog, which holds a close button and a BrowserControlPane that fills
// the whole frame. It starts in one of three ways: from a web board reply, from a start address,
// or by asking the server for the board and arming a request time-out. Each reply stores the
// domain and encoded board-info cookies for the base address, points the browser at the start page
// and, when no embedded browser exists, offers the page to the user's own browser through
// BoardBrowserOfferAlert. Timers armed by the browser control end in an alert and the cancel
// control; Close tears down the browser, the offer and the timers.
const ClassInfo BoardBrowserOfferAlert::classInfo(nullptr, &AlertPane::classInfo);
const ClassInfo BrowserDialogPane::classInfo(nullptr, &DialogPane::classInfo);

namespace {

// Stops at the first NUL or at the field's capacity, whichever comes first.
std::string BoardText(const uint8_t* text, size_t capacity) {
  const auto* chars = reinterpret_cast<const char*>(text);
  return std::string(chars, strnlen(chars, capacity));
}

bool BoardEncodesByte(uint8_t b) {
  // Encodes control bytes, bytes above 0x7F and the listed punctuation. For example, a space
  // becomes "%20" and 0xC7 becomes "%C7".
  if (b < 0x20 || b > 0x7F) return true;
  return std::strchr("$&+,/:=?@ \"<>#%{}|\\^~[]`", b) != nullptr;
}

}  // namespace

// ---------------------------------------------------------------- the offer

BoardBrowserOfferAlert::BoardBrowserOfferAlert(Pane* owner, const std::string& address)
    : AlertPane(kText, owner, kOpenButton, kCancelButton, static_cast<const Rect*>(nullptr)), address_(address) {}

void BoardBrowserOfferAlert::OnFirstButton() {
  // The user's browser opens only addresses that are short enough and that the platform can open.
  if (address_.size() <= BrowserDialogPane::kMaxOfferedAddress && plat::IsOpenableUrl(address_))
    plat::OpenUrl(address_);
}

// ---------------------------------------------------------------- cookies

std::string BrowserDialogPane::EncodeBoardInfo(const char* text, size_t length) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // The size check runs before each byte, and one byte adds up to three characters, so the result
  // can pass kMaxEncodedChars by as many as three.
  for (size_t i = 0; i < length && out.size() <= kMaxEncodedChars; ++i) {
    const auto b = static_cast<uint8_t>(text[i]);
    if (BoardEncodesByte(b)) {
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 0x0F];
    } else {
      out += static_cast<char>(b);
    }
  }
  return out;
}

BrowserDialogPane::BoardCookies BrowserDialogPane::SplitParameter(const uint8_t* text, size_t capacity) {
  const std::string parameter = BoardText(text, capacity);
  BoardCookies cookies;
  std::string info = parameter;
  // For "d=ex.com&x y", the domain is "ex.com" and the info is "x y", which is encoded as "x%20y".
  // Without '=', or without '&' after the value, the whole text becomes the info and no domain is
  // set.
  const size_t equals = parameter.find('=');
  if (equals != std::string::npos) {
    // The value is at least one character long.
    const size_t ampersand = parameter.find('&', equals + 2);
    if (ampersand != std::string::npos) {
      cookies.hasDomain = true;
      cookies.domain = parameter.substr(equals + 1, ampersand - equals - 1);
      info = parameter.substr(ampersand + 1);
    }
  }
  cookies.boardInfo = EncodeBoardInfo(info.data(), info.size());
  return cookies;
}

// ---------------------------------------------------------------- the dialog

BrowserDialogPane::BrowserDialogPane(const SWebBoard* board, const char* startAddress) : DialogPane("", 1, 1) {
  Build(board, startAddress);
}

BrowserDialogPane::~BrowserDialogPane() {
  // Clears the pressed button in the window button row.
  if (WindowButtonsPane* row = WindowButtonsPane::GetInstance()) row->ClearPressedButton();
}

void BrowserDialogPane::Build(const SWebBoard* board, const char* startAddress) {
  const Rect frame = MainLayout().boardDialogRect;
  const int32_t width = frame.Width(), height = frame.Height();
  // Uses the layout's button size, or the standard button bounds when the layout gives none.
  int32_t bw = MainLayout().standardButtonWidth, bh = MainLayout().standardButtonHeight;
  if (bw <= 0 || bh <= 0) {
    Rect b;
    GetStandardButtonBounds(&b);
    bw = b.Width();
    bh = b.Height();
  }
  // Places the button in the bottom-right corner, inset on both sides. With height 400, width 600,
  // inset 10 and a 80x20 button, the rect is {370, 510, 390, 590}.
  const Rect closeRect{height - kCloseInset - bh, width - kCloseInset - bw, height - kCloseInset, width - kCloseInset};
  if (GetFatalError() == 0) AddControl(new ImageButtonControlPane(kCloseButton, &closeRect, nullptr, nullptr, nullptr));
  if (GetFatalError() == 0) AddControl(new BrowserControlPane(Rect{0, 0, height, width}, startAddress, this));
  // If either control failed, both are removed and the failure is recorded.
  if (GetFatalError() != 0) {
    RemoveControls();
    return;
  }
  SetDefaultControl(kCloseControl);
  SetCancelControl(kCloseControl);
  SetDragRect(frame);
  Pane* parent = panels::FloatingParent();
  Attach(frame, nullptr, parent);
  if (GetFatalError() == 0) RegisterInput(nullptr, parent);
  // Undoes only the steps that the tree flags show were taken.
  if (GetFatalError() != 0) {
    if (TreeFlags() & kRegistered) UnregisterInput();
    if (TreeFlags() & kInTree) Detach();
    RemoveControls();
    return;
  }
  if (!game_screen::Recorded().empty()) game_screen::Record(this);
  // The close button only stands for what closing does while a browser
  // covers the dialog; without one it is the way out besides Escape.
  BrowserControlPane* browser = Browser();
  if (ControlPane* close = GetControl(kCloseControl)) {
    if (browser && browser->HasBrowser())
      close->Hide();
    else
      close->Show();
  }
  // A given reply is applied at once, a start address is only offered, and with neither the server
  // is asked.
  if (board) {
    ApplyWebBoardReply(*board);
  } else if (startAddress) {
    OfferOutsideBrowser(startAddress);
  } else {
    SendRequestWebBoardAddress();
  }
}

void BrowserDialogPane::RemoveControls() {
  // Takes controls from last to first, shutting down and deleting each one.
  while (GetControlCount() > 0) {
    ControlPane* c = GetControl(GetControlCount() - 1);
    RemoveControl(GetControlCount() - 1);
    c->Shutdown();
    delete c;
  }
  RecordFailure();
}

void BrowserDialogPane::OpenFromPacket(const SWebBoard& board) {
  // A dialog that is open and not closed takes the new reply instead of a second dialog being
  // made.
  if (BrowserDialogPane* open = GetInstance()) {
    if (!open->IsClosed()) {
      open->ApplyWebBoardReply(board);
      return;
    }
  }
  // The pointer is not kept: the constructor attaches the dialog, and Close throws it away.
  new BrowserDialogPane(&board, nullptr);
}

BrowserControlPane* BrowserDialogPane::Browser() const {
  return dynamic_cast<BrowserControlPane*>(GetControl(kBrowserControl));
}

void BrowserDialogPane::SendRequestWebBoardAddress() {
  // Armed before sending: a link that answers inside the send finds the
  // time-out there to cancel.
  SetTimer(kRequestTimer, kRequestTimeout);
  const uint8_t request[2] = {ClientOp::WebBoardRequest, 0};
  panels::SendPacket(request, 2);
}

void BrowserDialogPane::ApplyWebBoardReply(const SWebBoard& board) {
  // A reply ends the request time-out.
  if (EventDispatcher* dispatcher = EventDispatcher::GetInstance()) dispatcher->KillTimers(this, kRequestTimer);
  const std::string base = BoardText(board.address, sizeof board.address);
  const std::string start = BoardText(board.secondText, sizeof board.secondText);
  const BoardCookies cookies = SplitParameter(board.queryText, sizeof board.queryText);
  plat::CookieStore& jar = plat::CookieStore::Current();
  // The domain cookie is set only when the parameter carries one; the board-info cookie is always
  // set, even when empty.
  if (cookies.hasDomain) jar.Set(base, kDomainCookie, cookies.domain);
  jar.Set(base, kBoardInfoCookie, cookies.boardInfo);
  BrowserControlPane* browser = Browser();
  if (!browser) return;
  browser->SetBaseUrl(base.c_str());
  browser->Navigate(start.c_str(), nullptr);
  OfferOutsideBrowser(start);
}

void BrowserDialogPane::OfferOutsideBrowser(const std::string& address) {
  BrowserControlPane* browser = Browser();
  // Nothing is offered once the dialog is closed, or while an embedded browser shows the page.
  if (closed_ || (browser && browser->HasBrowser())) return;
  const bool offered = address.size() <= kMaxOfferedAddress && plat::IsOpenableUrl(address);
  BoardBrowserOfferAlert* open = offer_.Get();
  if (!offered) {
    // A later page that cannot be offered takes the earlier offer back.
    if (open && !open->IsClosed()) open->Dismiss();
    return;
  }
  // An offer that is still open switches to the new address rather than opening a second alert.
  if (open && !open->IsClosed()) {
    open->SetAddress(address);
    return;
  }
  offer_ = LiveRef<BoardBrowserOfferAlert>(new BoardBrowserOfferAlert(this, address));
}

bool BrowserDialogPane::HandlePacket(Event& event) {
  const auto* board = dynamic_cast<const SWebBoard*>(event.packet);
  // Only web board packets are taken, and only before the dialog closes.
  if (!board || closed_) return false;
  ApplyWebBoardReply(*board);
  return true;
}

bool BrowserDialogPane::OnKeyEvent(Event& event) {
  // Swallows the screenshot key while the dialog is up.
  if (event.kind == kKeyDown && event.keyCode == ScreenPane::kScreenshotKey) return true;
  return DialogPane::OnKeyEvent(event);
}

void BrowserDialogPane::OnControlEvent(int32_t index, int32_t) {
  if (index == kCloseControl) Close();
}

bool BrowserDialogPane::OnTimer(uint32_t id, uintptr_t a, uintptr_t) {
  // After closing, every timer is still consumed but does nothing.
  if (closed_) return true;
  switch (id) {
    case kRequestTimer:
      ReportAndClose(kRequestTimeoutText);
      break;
    case BrowserControlPane::kNavigationTimeoutTimer: {
      const BrowserControlPane* browser = Browser();
      // A time-out armed for an earlier page carries an old serial and is ignored.
      if (browser && browser->IsNavigationTimeoutCurrent(a)) ReportAndClose(kNavigationTimeoutText);
      break;
    }
    case BrowserControlPane::kNavigationFailedTimer:
      ReportAndClose(kNavigationFailedText);
      break;
    case BrowserControlPane::kCloseTimer:
      ActivateCancelControl();
      break;
    default:
      break;
  }
  return true;
}

void BrowserDialogPane::ReportAndClose(const char* text) {
  // The alert is made first, with the dialog as its owner, and then the dialog goes through its
  // cancel control.
  new AlertPane(text, this, kAlertButton, AlertPane::kNoSecondButton, static_cast<const Rect*>(nullptr));
  ActivateCancelControl();
}

void BrowserDialogPane::Close() {
  // Repeated calls do nothing, because closed_ is set first.
  if (closed_) return;
  closed_ = true;
  OnClosing();
  // The browser and the offer are shut down, and timers are killed, before the dialog leaves the
  // tree, so no timer arrives after it is thrown away.
  if (BrowserControlPane* browser = Browser()) browser->ShutdownBrowser();
  if (BoardBrowserOfferAlert* open = offer_.Get())
    if (!open->IsClosed()) open->Dismiss();
  KillAllTimers();
  if (TreeFlags() & kInTree) Detach();
  if (TreeFlags() & kRegistered) UnregisterInput();
  panels::ThrowAway(this);
}
