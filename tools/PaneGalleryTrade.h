#pragma once
// The pane gallery's trade window: a whole trade with the partner "Brann"
// from the golden server packets (opened, an item counted, both sides'
// items and money, both confirmations), the player's part played by the
// script. Its layouts are test fixtures, read once from a stand-in for
// "setoa.dat" that is swapped back afterwards. Shift+F12 opens a trade to look
// at; Escape asks to cancel and a second Shift+F12 plays the server's
// cancellation.
#include <string>

class EventDispatcher;
class Pane;
class ScreenPane;

namespace gallery {

// A pane taking Shift+F12 under the root; the caller destroys it.
Pane* CreateTradeKeys(Pane* root);
// Headless: the whole trade, with shot a screenshot of the open window.
// Returns the summary line with every client packet sent.
std::string RunTrade(EventDispatcher* dispatcher, ScreenPane* root, bool shot);

}  // namespace gallery
