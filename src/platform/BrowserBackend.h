#pragma once
// The web browser component that a host could lay over a part of the game
// screen: a child window of the main window holding the host's browser,
// which reports what its pages do. Linux offers no such component to embed,
// and none is bundled, so the host's backend is NullBrowserBackend, whose
// Create fails: the game then shows its own "connecting" text and offers
// the user's browser instead (UrlOpener.h). Tests drive the game's side
// with a backend of their own.
#include <cstdint>
#include <memory>
#include <string>

namespace plat {

// What the component tells the game. A frame is the component's own
// identity of the page (or inner frame) an event belongs to; 0 is none.
class BrowserEvents {
 public:
  virtual ~BrowserEvents() = default;
  // A page is about to be opened; true cancels it.
  virtual bool OnBeforeNavigate(const std::string& address) = 0;
  // A page asks for a window of its own; true refuses it.
  virtual bool OnNewWindow() = 0;
  virtual void OnNavigateComplete(uintptr_t frame) = 0;
  virtual void OnDocumentComplete(uintptr_t frame) = 0;
  // The page closed its window.
  virtual void OnWindowClosing() = 0;
  // A page starts a download; true refuses it.
  virtual bool OnFileDownload() = 0;
};

class BrowserBackend {
 public:
  virtual ~BrowserBackend() = default;

  // Makes the hidden child window of width x height and the browser in it,
  // reporting to events (which must outlive the backend or Shutdown).
  // False when any part is missing; everything made so far is undone and
  // the backend stays without a window.
  virtual bool Create(int32_t width, int32_t height, BrowserEvents* events) = 0;
  // Places the window over the screen rectangle at (x, y).
  virtual void Move(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
  // Opens an address (the game's code page), with extra request headers.
  virtual void Navigate(const std::string& address, const std::string& headers) = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual bool HasWindow() const = 0;
  virtual bool IsVisible() const = 0;
  // Copies the window's picture, width x height 16-bit pixels of the
  // display's format, into rows pitch bytes apart; false when it has none.
  virtual bool CopyPicture(uint8_t* pixels, int32_t pitch, int32_t width, int32_t height) = 0;
  // Stops the browser, disconnects the events and destroys the window.
  virtual void Shutdown() = 0;
};

// The host's backend where no browser component can be embedded.
class NullBrowserBackend : public BrowserBackend {
 public:
  bool Create(int32_t, int32_t, BrowserEvents*) override { return false; }
  void Move(int32_t, int32_t, int32_t, int32_t) override {}
  void Navigate(const std::string&, const std::string&) override {}
  void SetVisible(bool) override {}
  bool HasWindow() const override { return false; }
  bool IsVisible() const override { return false; }
  bool CopyPicture(uint8_t*, int32_t, int32_t, int32_t) override { return false; }
  void Shutdown() override {}
};

// The backend of this host.
std::unique_ptr<BrowserBackend> MakeBrowserBackend();

}  // namespace plat
