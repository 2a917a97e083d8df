#pragma once
// The pane gallery's board-abuse sanction tool, which only an online board
// reaches: Ctrl+F12 hands the authors of a fixture article list to the tool
// over a fixture ban list and shows its confirmation. Headless, the
// confirmation is answered with OK and the casts the jobs send are printed.
#include <string>

class EventDispatcher;
class Pane;
class ScreenPane;

namespace gallery {

// A pane taking Ctrl+F12 under the root; the caller destroys it (the tool
// goes with it).
Pane* CreateSanctionKeys(Pane* root);
// Headless: the tool run over the fixture, OK answered, the jobs run (with
// shot a screenshot of the confirmation). Returns the summary line.
std::string RunSanction(EventDispatcher* dispatcher, ScreenPane* root, bool shot);

}  // namespace gallery
