#pragma once
// The pane gallery's information-window pages of the record of deeds and
// help: Ctrl+F9 steps through the record-of-deeds page (the sample deeds,
// portrait and profile, editable), the help page with its two sub-tabs,
// the keyboard guide and the interface guide (the sample "SGUIInfo"
// table), the stand-alone deeds window, and closes them. The player's door
// keeps an edited profile in memory: the gallery writes no file. Headless,
// each page is shown, a key and an area are chosen, an edited profile is
// handed on and the stand-alone window hides on Close.
#include <string>

class EventDispatcher;
class Pane;
class ScreenPane;

namespace gallery {

// A pane taking Ctrl+F9 under the root; the caller destroys it, which
// closes the pages.
Pane* CreateInfoDeedsKeys(Pane* root);
// Headless: the four pages in turn, with shot a screenshot of the deeds
// page and of the help page on each tab. Returns the summary line.
std::string RunInfoDeeds(EventDispatcher* dispatcher, ScreenPane* root, bool shot);

}  // namespace gallery
