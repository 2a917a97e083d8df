#pragma once
// The pane gallery's event and monster pages of the information window,
// which nothing in this edition opens: Ctrl+F8 shows the event page with
// its seven sub-tabs, each filled from a sample "SEvent%d" table (the first
// sub-tab also with a record of deeds, so that all three state icons show);
// Ctrl+F8 again the monster book with its thirteen groups from sample
// "SMonster%d" tables over the sample monster sprites; once more closes it.
// Their layouts and pictures are test fixtures in a stand-in for
// "setoa.dat", swapped in while the pages are built. Headless, both pages
// are shown, paged and reported.
#include <string>

class EventDispatcher;
class Pane;
class ScreenPane;

namespace gallery {

// A pane taking Ctrl+F8 under the root; the caller destroys it.
Pane* CreateInfoEventKeys(Pane* root);
// Headless: the event page on two sub-tabs and the monster book on two
// groups, scrolled, with shot a screenshot of each.
std::string RunInfoEvents(EventDispatcher* dispatcher, ScreenPane* root, bool shot);

}  // namespace gallery
