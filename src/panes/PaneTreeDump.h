#pragma once
#include <string>
#include <string_view>

class Pane;
class Screen;

// The pane tree in words, for unattended runs and their reviews: a pane is
// known by its class name, and the dump shows every pane as an indented line
// of class, frame (top, left, bottom, right) and whether it is shown.
std::string PaneClassName(const Pane* pane);
std::string DumpPaneTree(const Screen& screen);
// Whether a live pane of that class is in the tree (removed ones count not).
bool HasPaneOfClass(const Screen& screen, std::string_view className);
