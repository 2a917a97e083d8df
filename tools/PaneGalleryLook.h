#pragma once
// The pane gallery's key help and look windows: F1 opens the key help
// dialog, which nothing in the game opens yet; Shift+F1 the other player's
// look window from a recorded look packet (the sample smith's, with a rank
// prefix), which the local server never sends. Headless, both are opened,
// shown for a few passes and closed.
#include <string>

#include "core/Geometry.h"

class EventDispatcher;
class Pane;
class ScreenPane;

namespace gallery {

// A pane taking F1 and Shift+F1 under the root; the caller destroys it.
Pane* CreateLookKeys(Pane* root);
// Headless: both windows opened, with shot a screenshot of them, then
// closed. Returns the summary line.
std::string RunLookWindows(EventDispatcher* dispatcher, ScreenPane* root, bool shot);
// How many colours the pane's drawn pixels inside area hold: a figure well
// left empty holds one or two, a figure more than kFigureColours.
int CountColours(Pane* pane, const Rect& area);
inline constexpr int kFigureColours = 8;

}  // namespace gallery
