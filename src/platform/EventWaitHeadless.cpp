// What the tests read of the main loop's rests.
#include "platform/BackendParts.h"
#include "platform/Headless.h"

namespace plat {
namespace {
HeadlessRest g_lastRest;
}  // namespace

HeadlessRest HeadlessLastRest() { return g_lastRest; }

namespace headless {
void RecordRest(uint32_t ms, bool woken) {
  ++g_lastRest.count;
  g_lastRest.ms = ms;
  g_lastRest.woken = woken;
}
}  // namespace headless

}  // namespace plat
