// The headless back end of the main window: a window that is only a flag,
// and input that tests script.
#include <deque>
#include <string>
#include <vector>

#include "platform/BackendParts.h"
#include "platform/Headless.h"
#include "platform/Window.h"

namespace plat {
namespace {
bool g_headlessOpen = false;
std::deque<WindowEvent> g_scripted;
int32_t g_headlessCursorCount = 0;
uint64_t g_headlessCursorChanges = 0;
// Actions are kept in call order until ClearHeadlessWindowActions.
std::vector<std::string> g_headlessWindowActions;
}  // namespace

void PushScriptedEvent(const WindowEvent& event) { g_scripted.push_back(event); }
void ClearScriptedEvents() { g_scripted.clear(); }
int32_t HeadlessSystemCursorCount() { return g_headlessCursorCount; }
uint64_t HeadlessSystemCursorChanges() { return g_headlessCursorChanges; }
const std::vector<std::string>& HeadlessWindowActions() { return g_headlessWindowActions; }
void ClearHeadlessWindowActions() { g_headlessWindowActions.clear(); }

namespace headless {
void OpenWindow() { g_headlessOpen = true; }
void CloseWindow() { g_headlessOpen = false; }
bool IsWindowOpen() { return g_headlessOpen; }

// Every call counts as a change, so tests can tell how many shows and hides were made and not only
// where the count ended.
void RecordSystemCursor(int32_t count) {
  g_headlessCursorCount = count;
  ++g_headlessCursorChanges;
}

// Without an open headless window, nothing is recorded and the call returns false.
bool RecordWindowAction(const char* action) {
  if (!g_headlessOpen) return false;
  g_headlessWindowActions.emplace_back(action);
  return true;
}

bool HasScriptedEvent() { return !g_scripted.empty(); }

// First in, first out: events come out in the order PushScriptedEvent queued them. Each is copied
// into out before it is removed.
bool TakeScriptedEvent(WindowEvent* out) {
  if (g_scripted.empty()) return false;
  *out = g_scripted.front();
  g_scripted.pop_front();
  return true;
}
}  // namespace headless

}  // namespace plat
