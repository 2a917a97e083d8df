#pragma once
// The pane gallery's spell and skill pages of the information window: a
// monk's spell page and skill page side by side, filled from the tests'
// "SClass5" table, with a few spells and skills known, so that all three
// icon looks show; the pointer names an icon, a click opens its property
// dialog. The sample data set holds neither their layouts nor their
// pictures, so the gallery adds the tests' ones to "advg.dat" first.
// Ctrl+F7 shows or hides both pages. Headless, both are shown, the spell
// page's third sub-tab switched to its second group, a property dialog
// opened, reused for a second record and closed.
#include <string>

class EventDispatcher;
class Pane;
class ScreenPane;

namespace gallery {

// Reopens "advg.dat" with the pages' layouts and pictures; call right after
// the archives open, before anything reads a picture from them.
void AddInfoSpellPictures();
// A pane taking Ctrl+F7 under the root; the caller destroys it (the pages
// go with it).
Pane* CreateInfoSpellKeys(Pane* root);
// Headless: the pages shown, with shot a screenshot of them and the
// property dialog, then hidden. Returns the summary line.
std::string RunInfoSpells(EventDispatcher* dispatcher, ScreenPane* root, bool shot);

}  // namespace gallery
