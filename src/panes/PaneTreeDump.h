#pragma once
#include <string>
#include <string_view>
#include <vector>

class Pane;
class Screen;

// The pane tree in words, for unattended runs and their reviews: a pane is
// known by its class name, and the dump shows every pane as an indented line
// of class, frame (top, left, bottom, right) and whether it is shown.
std::string PaneClassName(const Pane* pane);
std::string DumpPaneTree(const Screen& screen);
// Whether a live pane of that class is in the tree (removed ones count not).
bool HasPaneOfClass(const Screen& screen, std::string_view className);
// The live panes of that class in tree order.
std::vector<Pane*> PanesOfClass(const Screen& screen, std::string_view className);
