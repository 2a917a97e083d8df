// The headless back end of the display: the shown frame stays in memory for
// tests to read, and tests can make surfaces, locks and the primary fail.
#include "platform/BackendParts.h"
#include "platform/Display.h"
#include "platform/Headless.h"

namespace plat {
namespace {
struct InjectedFaults {
  int failCreates = 0;
  int failLocks = 0;
  bool primaryLost = false;
  int failedRestores = 0;
};
InjectedFaults g_displayFaults;

// Counts one injected failure down; true while any is left.
bool TakeInjectedFailure(int& left) {
  if (left <= 0) return false;
  --left;
  return true;
}
}  // namespace

const std::vector<uint16_t>& HeadlessFrontBuffer() { return DisplayShared().front; }
uint64_t HeadlessPresentCount() { return DisplayShared().presents; }
void HeadlessSetFormat(PixelFormat format, int depth) {
  DisplayShared().format = format;
  DisplayShared().depth = depth;
}
void HeadlessFailSurfaceCreation(int n) { g_displayFaults.failCreates = n; }
void HeadlessFailLocks(int n) { g_displayFaults.failLocks = n; }
void HeadlessLosePrimary(int failedRestores) {
  g_displayFaults.primaryLost = true;
  g_displayFaults.failedRestores = failedRestores;
}

namespace headless {
bool TakeSurfaceFailure() { return TakeInjectedFailure(g_displayFaults.failCreates); }
bool TakeLockFailure() { return TakeInjectedFailure(g_displayFaults.failLocks); }

// A lost primary is restored before the next presentation, and the frame is
// skipped while that fails.
bool PrimaryReady() {
  if (!g_displayFaults.primaryLost) return true;
  if (TakeInjectedFailure(g_displayFaults.failedRestores)) return false;
  g_displayFaults.primaryLost = false;
  return true;
}
}  // namespace headless

}  // namespace plat
