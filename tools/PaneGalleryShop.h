#pragma once
// The pane gallery's hired-merchant shop and manufacture window, which the
// local server never opens: Ctrl+F5 opens the shop from the golden 0x4F
// packets (a sword in the gallery's stand-in inventory can be dropped on
// it), Ctrl+F6 the manufacture window on the second page of the sample
// manual from the golden 0x50 packets. Their layouts are test fixtures,
// read once from a stand-in for "setoa.dat" that is swapped back
// afterwards. Headless, the owner's part and the maker's part are played
// and every client packet sent is printed.
#include <string>

class EventDispatcher;
class Pane;
class ScreenPane;

namespace gallery {

// A pane taking Ctrl+F5 and Ctrl+F6 under the root; the caller destroys it.
Pane* CreateShopKeys(Pane* root);
// Headless: a whole visit of the shop, with shot a screenshot of it.
std::string RunShop(EventDispatcher* dispatcher, ScreenPane* root, bool shot);
// Headless: the manufacture window paged, an item made and closed.
std::string RunManufacture(EventDispatcher* dispatcher, ScreenPane* root, bool shot);

}  // namespace gallery
