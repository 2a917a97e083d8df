#pragma once
// The pane gallery's world, town and album pages of the information
// window. The sample data set holds none of their layouts or pictures, so
// the gallery adds the tests' fixtures to its archives first, a few places
// to the world-map table and an album to the folder "Gallery".
// Ctrl+F10 steps through the east half, the west half (a click on a point
// opens its town card), the numbered field maps (a click pages), the
// album (pictures dragged onto other cells or out of the grid) and the
// start map's town picture (a release or Escape closes it), then closes. Headless, each page is shown and worked by the mouse, the
// questions answered, and the summary printed.
#include <string>

class EventDispatcher;
class Pane;
class ScreenPane;

namespace gallery {

// Adds the pages' layouts, pictures and field maps to "advg.dat" and
// "setoa.dat"; call right after the archives open.
void AddInfoMapsData();
// A pane taking Ctrl+F10 under the root; the caller destroys it.
Pane* CreateInfoMapsKeys(Pane* root);
// Headless: every page worked in turn; with shot a screenshot of the album.
std::string RunInfoMaps(EventDispatcher* dispatcher, ScreenPane* root, bool shot);
// Takes the pages down (before the archives close).
void CloseInfoMaps();

}  // namespace gallery
