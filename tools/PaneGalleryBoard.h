#pragma once
// The pane gallery's web board dialog, which the local server never opens:
// Shift+F8 opens it from a recorded board packet at the sample layout's
// board rectangle. No browser can be embedded here, so it shows its
// connecting text and offers the start page to the user's own browser.
// Headless, the offer is taken (the headless opener only records the
// address) and the dialog closes on Escape.
#include <string>

class EventDispatcher;
class Pane;
class ScreenPane;

namespace gallery {

// A pane taking Shift+F8 under the root; the caller destroys it.
Pane* CreateBoardKeys(Pane* root);
// Headless: the dialog opened, shown for a few passes (with shot a
// screenshot), its offer taken and Escape pressed. Returns the summary line.
std::string RunWebBoard(EventDispatcher* dispatcher, ScreenPane* root, bool shot);

}  // namespace gallery
