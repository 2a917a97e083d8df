#pragma once
// The pane gallery's NPC menus that the local server never sends: Alt+F5
// opens the face menu from its golden packet, Alt+F6 to Alt+F9 the spell
// and skill menus of types 6 to 9 from theirs, the player's own lists
// filled from a few sample spells and skills, Alt+F10 the text question
// from its recorded packet. Headless, each is opened, shown for a few
// passes and answered, and the bytes it sent printed.
#include <string>

class EventDispatcher;
class Pane;
class ScreenPane;

namespace gallery {

// A pane taking Alt+F5 to Alt+F10 under the root; the caller destroys it
// (with it go the sample spells and skills).
Pane* CreateNpcMenuKeys(Pane* root);
// Headless: the six menus opened, answered (with shot a screenshot of the
// face menu) and closed. Returns the summary line.
std::string RunNpcMenus(EventDispatcher* dispatcher, ScreenPane* root, bool shot);

}  // namespace gallery
