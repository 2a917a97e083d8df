#pragma once
// The pane gallery's container window and parcel notice: F8 opens the
// window from the recorded opening mark and fills it with the recorded
// items; F9 shows the bottom bar's parcel and mail notice from a recorded
// status. Headless, both are opened, shown for a few passes and closed.
#include <string>

class EventDispatcher;
class Pane;
class ScreenPane;

namespace gallery {

// A pane taking F8 and F9 under the root; the caller destroys it.
Pane* CreateContainerKeys(Pane* root);
// Headless: the window filled, a dragged item's highlight over a cell and
// the notice blinking, with shot a screenshot of them; then both closed.
// Returns the summary line.
std::string RunContainer(EventDispatcher* dispatcher, ScreenPane* root, bool shot);

}  // namespace gallery
