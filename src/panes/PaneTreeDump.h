#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/Geometry.h"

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

// A static text (or a text box: an input line's prompt, a button's
// caption) as its editor laid it out: the window that holds it (the
// nearest dialog, else its parent), its text and field (in its parent's
// coordinates), the rows that carry a glyph and how many of those lie
// whole inside the field, every glyph column shown. A row less is a line
// the player cannot read whole.
struct StaticTextRows {
  std::string holder;
  std::string text;
  Rect field;
  int32_t rows = 0;
  int32_t wholeRows = 0;
};
// Every live static text and text box of the tree, shown or hidden, in
// tree order.
std::vector<StaticTextRows> StaticTextsOf(const Screen& screen);
