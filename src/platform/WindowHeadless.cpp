// The headless back end of the main window: a window that is only a flag,
// and input that tests script.
#include <deque>

#include "platform/BackendParts.h"
#include "platform/Headless.h"
#include "platform/Window.h"

namespace plat {
namespace {
bool g_headlessOpen = false;
std::deque<WindowEvent> g_scripted;
}  // namespace

void PushScriptedEvent(const WindowEvent& event) { g_scripted.push_back(event); }
void ClearScriptedEvents() { g_scripted.clear(); }

namespace headless {
void OpenWindow() { g_headlessOpen = true; }
void CloseWindow() { g_headlessOpen = false; }
bool IsWindowOpen() { return g_headlessOpen; }

bool TakeScriptedEvent(WindowEvent* out) {
  if (g_scripted.empty()) return false;
  *out = g_scripted.front();
  g_scripted.pop_front();
  return true;
}
}  // namespace headless

}  // namespace plat
