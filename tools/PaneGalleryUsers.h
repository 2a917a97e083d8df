#pragma once
// The pane gallery's user windows, which only an online server fills: F11
// slides in the user count window from a recorded 0x36 packet, Shift+F11
// opens the online users list from a recorded packet. Headless, both are opened,
// shown for a few passes and closed.
#include <string>

class EventDispatcher;
class Pane;
class ScreenPane;

namespace gallery {

// A pane taking F11 and Shift+F11 under the root; the caller destroys it, and
// with it the user count window.
Pane* CreateUsersKeys(Pane* root);
// Headless: the count window slid in on its second category, then the
// users list over it, with shot a screenshot of each; then both closed.
// Returns the summary line.
std::string RunUsers(EventDispatcher* dispatcher, ScreenPane* root, bool shot);

}  // namespace gallery
