#pragma once
// The pane gallery's territory world map: the sample map opened from the
// sample's recorded field-map packet of a server of the special kind, in
// travel mode (F3) or view mode (F4); headless, both modes are opened,
// shown for a few passes and answered.
#include <string>

class EventDispatcher;
class Pane;
class ScreenPane;

namespace gallery {

// A pane taking F3 and F4 under the root; the caller destroys it.
Pane* CreateWorldMapKeys(Pane* root);
// Headless: the travel map answered by a click on the current territory,
// printing the request it sends, then the view map closed by "t"; with
// shot, a screenshot of each. Returns the summary line.
std::string RunWorldMaps(EventDispatcher* dispatcher, ScreenPane* root, bool shot);

}  // namespace gallery
