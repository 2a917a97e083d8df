#pragma once
// A browser backend for the web board's tests: it records what the control
// asks of it ("create 520x320", "move 60 60 520 320", "navigate <address>",
// "visible 1", "shutdown") and lets the test fire the component's events.
// While a ScopedFakeBrowser lives, every new browser control gets one on
// the scope's state.
#include <memory>
#include <string>
#include <vector>

#include "panels/BrowserControlPane.h"
#include "platform/BrowserBackend.h"

struct FakeBrowserState {
  bool createFails = false;
  plat::BrowserEvents* events = nullptr;  // null once shut down
  bool window = false;
  bool visible = false;
  uint16_t picture = 0;  // what CopyPicture fills with
  std::vector<std::string> calls;
};

class FakeBrowserBackend : public plat::BrowserBackend {
 public:
  explicit FakeBrowserBackend(FakeBrowserState& state) : s_(state) {}

  bool Create(int32_t width, int32_t height, plat::BrowserEvents* events) override {
    s_.calls.push_back("create " + std::to_string(width) + "x" + std::to_string(height));
    if (s_.createFails) return false;
    s_.events = events;
    s_.window = true;
    return true;
  }
  void Move(int32_t x, int32_t y, int32_t width, int32_t height) override {
    s_.calls.push_back("move " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width) + " " +
                       std::to_string(height));
  }
  void Navigate(const std::string& address, const std::string&) override { s_.calls.push_back("navigate " + address); }
  void SetVisible(bool visible) override {
    s_.visible = visible;
    s_.calls.push_back(visible ? "visible 1" : "visible 0");
  }
  bool HasWindow() const override { return s_.window; }
  bool IsVisible() const override { return s_.window && s_.visible; }
  bool CopyPicture(uint8_t* pixels, int32_t pitch, int32_t width, int32_t height) override {
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x) {
        pixels[y * pitch + 2 * x] = static_cast<uint8_t>(s_.picture);
        pixels[y * pitch + 2 * x + 1] = static_cast<uint8_t>(s_.picture >> 8);
      }
    return true;
  }
  void Shutdown() override {
    if (!s_.window) return;
    s_.calls.push_back("shutdown");
    s_.events = nullptr;
    s_.window = false;
    s_.visible = false;
  }

 private:
  FakeBrowserState& s_;
};

struct ScopedFakeBrowser {
  ScopedFakeBrowser() {
    BrowserControlPane::SetBackendFactory([this] { return std::make_unique<FakeBrowserBackend>(state); });
  }
  ~ScopedFakeBrowser() { BrowserControlPane::SetBackendFactory(nullptr); }
  ScopedFakeBrowser(const ScopedFakeBrowser&) = delete;
  ScopedFakeBrowser& operator=(const ScopedFakeBrowser&) = delete;

  FakeBrowserState state;
};
