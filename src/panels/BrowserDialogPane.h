#pragma once
// The web board dialog: the server's web bulletin board in a browser laid
// over the game screen at the layout's "BulletinRect". The server names the
// board's base address, its start page and a parameter text (server 0x62);
// without them the dialog asks for them (client 0x73) and waits 20 s. The
// parameter gives two cookies for the board's site ("domain" and the
// encoded "boardinfo"); the browser is kept inside the base address. It
// closes on Escape or its close button, when a page closes itself, and
// after a failure or time-out, which an alert reports.
//
// No browser can be embedded on Linux: the control then shows its
// connecting text, the close button stays visible, and the dialog offers
// to open the start page in the user's own browser instead.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/LObject.h"
#include "panes/AlertPane.h"
#include "panes/DialogPane.h"

class BrowserControlPane;
class SWebBoard;

// The offer to open the board's start page in the user's browser; the
// first button opens it, the second only closes the alert.
class BoardBrowserOfferAlert : public AlertPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kOpenButton = 15;
  static constexpr int32_t kCancelButton = 21;
  static constexpr const char* kText = "게시판을 게임 화면 안에 열 수 없습니다.\n웹 브라우저로 여시겠습니까?";

  BoardBrowserOfferAlert(Pane* owner, const std::string& address);

  void SetAddress(const std::string& address) { address_ = address; }
  const std::string& Address() const { return address_; }
  void OnFirstButton() override;
  // Closes it without opening anything.
  void Dismiss() { OnControlEvent(2, 0); }

 private:
  std::string address_;
};

class BrowserDialogPane : public DialogPane, public Singleton<BrowserDialogPane> {
 public:
  DECLARE_CLASSINFO()

  enum Control : int32_t { kCloseControl = 0, kBrowserControl = 1 };
  static constexpr int32_t kCloseButton = 15;
  static constexpr int32_t kCloseInset = 12;
  static constexpr int32_t kAlertButton = 15;
  static constexpr uint32_t kRequestTimer = 0x572;
  static constexpr uint32_t kRequestTimeout = 20000;
  static constexpr size_t kTextBytes = 256;
  static constexpr size_t kMaxEncodedChars = 1020;
  // The longest start address handed to the user's browser.
  static constexpr size_t kMaxOfferedAddress = 255;
  static constexpr const char* kDomainCookie = "domain";
  static constexpr const char* kBoardInfoCookie = "boardinfo";
  static constexpr const char* kRequestTimeoutText = "Web Board Request Timeout";
  static constexpr const char* kNavigationTimeoutText = "Navigation Timeout";
  static constexpr const char* kNavigationFailedText = "Navigation Failed";

  // The cookies a parameter text gives.
  struct BoardCookies {
    bool hasDomain = false;
    std::string domain;
    std::string boardInfo;  // encoded
  };
  // The text is read up to its terminator, never past capacity bytes.
  static BoardCookies SplitParameter(const uint8_t* text, size_t capacity);
  // Percent-encodes the bytes below 0x20 and above 0x7F and the reserved
  // and unsafe characters; stops once the result holds more than 1,020.
  static std::string EncodeBoardInfo(const char* text, size_t length);

  // With a board packet it applies it; with neither a packet nor a start
  // address it asks the server for one. Attached under the game screen's
  // back pane and registered.
  BrowserDialogPane(const SWebBoard* board, const char* startAddress);
  // Releases the window button row's pressed button.
  ~BrowserDialogPane() override;

  // The map view's 0x62: applied to the open dialog, or a new one.
  static void OpenFromPacket(const SWebBoard& board);

  void SendRequestWebBoardAddress();
  void ApplyWebBoardReply(const SWebBoard& board);

  // Takes 0x62 and applies it.
  bool HandlePacket(Event& event) override;
  // The screenshot key does nothing while the dialog has the keyboard.
  bool OnKeyEvent(Event& event) override;
  // Control 0 closes.
  void OnControlEvent(int32_t index, int32_t code) override;
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;
  // Runs first when the dialog closes.
  virtual void OnClosing() {}

  BrowserControlPane* Browser() const;
  BoardBrowserOfferAlert* Offer() const { return offer_.Get(); }
  bool IsClosed() const { return closed_; }
  // Closing: the browser shut down, the dialog out of both trees and into
  // the bin.
  void Close();

 private:
  void Build(const SWebBoard* board, const char* startAddress);
  void RemoveControls();
  void ReportAndClose(const char* text);
  // Offers the start address to the user's browser while no browser is
  // embedded.
  void OfferOutsideBrowser(const std::string& address);

  LiveRef<BoardBrowserOfferAlert> offer_;
  bool closed_ = false;
};
