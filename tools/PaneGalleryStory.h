#pragma once
// The pane gallery's story screens: the story dialog (F5), the background
// story (F6) and the staff credits (F7) on the sample data; headless, each
// is opened, shown for a while and left.
#include <string>

class EventDispatcher;
class Pane;
class ScreenPane;

namespace gallery {

// A pane taking F5, F6 and F7 under the root; the caller destroys it.
Pane* CreateStoryKeys(Pane* root);
// Headless: the story dialog scrolled to its end over its fading picture and
// closed by a click, the background story's first page revealed and turned
// by a click, then left by Escape, and the credits scrolled and left by
// Escape; with shot, a screenshot of each. Returns the summary line.
std::string RunStoryScreens(EventDispatcher* dispatcher, ScreenPane* root, bool shot);

}  // namespace gallery
