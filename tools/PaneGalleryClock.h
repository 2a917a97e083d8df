#pragma once
// The pane gallery's wait clock: F10 shows it for three seconds (it takes
// every key and click while it stands, so a timer ends it). Headless, it is
// started, run for half a second and stopped.
#include <string>

class EventDispatcher;
class Pane;
class ScreenPane;

namespace gallery {

// A pane taking F10 under the root; the caller destroys it.
Pane* CreateClockKeys(Pane* root);
// Headless: the clock's frames over ten passes, with shot a screenshot of
// it, then stopped. Returns the summary line.
std::string RunWaitClock(EventDispatcher* dispatcher, ScreenPane* root, bool shot);

}  // namespace gallery
