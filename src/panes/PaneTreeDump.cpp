// The pane tree's dump, its search by class name and the rows of its static
// texts.
#include "panes/PaneTreeDump.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "panes/DialogPane.h"
#include "panes/Pane.h"
#include "panes/Screen.h"
#include "panes/TextBoxPane.h"
#include "panes/TextEditControlPane.h"
#include "panes/TextEditPane.h"

namespace {

// Walks the screen's hierarchy lists depth first, turning each entry into a pane node through
// Screen::NodeOf and checking it with Screen::IsNodeAlive. The dump writes one line per entry,
// indented two spaces per level. The class search collects matching panes. The static-text pass
// lays out each label's or text box's rows again to count those shown whole. Every class name
// comes from PaneClassName, so the dump and the search spell classes alike. Each public function
// only seeds a result and starts the walk at the screen at depth 0.
void DumpPaneList(const HierList* list, int depth, std::string& out) {
  for (int32_t i = 0; i < list->GetCount(); ++i) {
    const HierList::Entry* e = list->EntryAt(i);
    const PaneNode* node = Screen::NodeOf(e);
    out += std::string(static_cast<size_t>(depth) * 2, ' ');
    // A dead node prints as (gone), and the continue also skips its children.
    if (!Screen::IsNodeAlive(node)) {
      out += "(gone)\n";
      continue;
    }
    Rect f;
    node->pane->GetFrame(&f);
    // Example: a shown pane framed top 10, left 20, bottom 50, right 80 at depth 1 prints as two
    // spaces, its class and {10,20,50,80} shown; a removed pane keeps its line and gains removed.
    out += PaneClassName(node->pane) + " {" + std::to_string(f.top) + "," + std::to_string(f.left) + "," +
           std::to_string(f.bottom) + "," + std::to_string(f.right) + "}" +
           (node->pane->IsShown() ? " shown" : " hidden") + (node->removed ? " removed" : "") + "\n";
    if (e->child) DumpPaneList(e->child, depth + 1, out);
  }
}

// Every live pane of the class, or only the first when one is enough.
void CollectPanesOfClass(const HierList* list, std::string_view className, bool firstOnly, std::vector<Pane*>& out) {
  for (int32_t i = 0; i < list->GetCount(); ++i) {
    // Checked at every entry, so after the first match the rest of this list and every level of
    // recursion stop at their next step.
    if (firstOnly && !out.empty()) return;
    const HierList::Entry* e = list->EntryAt(i);
    const PaneNode* node = Screen::NodeOf(e);
    if (!Screen::IsNodeAlive(node)) continue;
    // A removed pane is not collected, but its children are still searched below.
    if (!node->removed && PaneClassName(node->pane) == className) out.push_back(node->pane);
    if (e->child) CollectPanesOfClass(e->child, className, firstOnly, out);
  }
}

// The rows of a static text's editor that carry a glyph, and those of them
// that the editor's view shows whole: a row is the pen's cell height from
// its line's top, and its glyphs 6 pixels a byte from the line's indent,
// wherever the text was scrolled to. A glyph column left of the view is
// as lost as a row below it.
void CountStaticTextRows(const TextEditPane& editor, StaticTextRows& out) {
  Rect view, content;
  editor.GetViewRect(&view);
  editor.GetTextRect(&content);
  const Rect* bounds = editor.BoundsRect();
  // The shown area is the view clipped to the editor's bounds; a row counts whole only inside this
  // intersection.
  const int32_t shownTop = std::max(view.top, bounds->top), shownBottom = std::min(view.bottom, bounds->bottom);
  const int32_t shownLeft = std::max(view.left, bounds->left), shownRight = std::min(view.right, bounds->right);
  const std::vector<TextLineRecord>& lines = editor.Lines();
  const uint8_t* text = editor.GetTextPointer();
  const int32_t length = editor.GetTextLength();
  // Each record's start runs to the next record's start, so the last record only closes the one
  // before it; fewer than two records give no rows.
  for (size_t l = 0; l + 1 < lines.size(); ++l) {
    const int32_t start = std::max(lines[l].start, 0), end = std::min(lines[l + 1].start, length);
    int32_t first = -1, last = -1;
    // A glyph is any byte above the space; first is the first glyph, last is one past the final
    // glyph.
    for (int32_t i = start; i < end; ++i)
      if (text[i] > ' ') {
        if (first < 0) first = i;
        last = i + 1;
      }
    if (first < 0) continue;
    ++out.rows;
    const int32_t top = content.top + lines[l].top;
    const int32_t slack = lines[l].slack;
    const int32_t alignment = editor.GetAlignment();
    // Example: with slack 30, centred text gets indent 15, right-aligned text 30, any other
    // alignment 0; with start 10, first 12 and last 16, the glyphs span from content.left + indent
    // + 2 cells to + 6 cells.
    const int32_t indent = alignment == TextEditPane::kAlignCentre  ? slack / 2
                           : alignment == TextEditPane::kAlignRight ? slack
                                                                    : 0;
    const int32_t left = content.left + indent + TextEditPane::kCellWidth * (first - start);
    const int32_t right = content.left + indent + TextEditPane::kCellWidth * (last - start);
    if (top >= shownTop && top + TextEditPane::kRowHeight <= shownBottom && left >= shownLeft && right <= shownRight)
      ++out.wholeRows;
  }
}

void CollectStaticTexts(const HierList* list, const Pane* holder, std::vector<StaticTextRows>& out) {
  for (int32_t i = 0; i < list->GetCount(); ++i) {
    const HierList::Entry* e = list->EntryAt(i);
    const PaneNode* node = Screen::NodeOf(e);
    // A dead or removed entry is skipped together with its whole subtree.
    if (!Screen::IsNodeAlive(node) || node->removed) continue;
    Pane* pane = node->pane;
    // A static text without an editor is not counted here and falls through to the text-box test.
    if (const auto* label = dynamic_cast<const StaticTextControlPane*>(pane); label && label->Editor()) {
      StaticTextRows rows;
      rows.holder = PaneClassName(holder ? holder : label->GetParent());
      rows.text = label->Text();
      label->GetFrame(&rows.field);
      CountStaticTextRows(*label->Editor(), rows);
      out.push_back(std::move(rows));
    } else if (const auto* box = dynamic_cast<const TextBoxPane*>(pane)) {
      StaticTextRows rows;
      rows.holder = PaneClassName(holder ? holder : box->GetParent());
      rows.text = box->GetString();
      box->GetFrame(&rows.field);
      CountStaticTextRows(*box, rows);
      out.push_back(std::move(rows));
    }
    // The nearest dialog passes itself down as holder, so every text under it names that dialog;
    // outside any dialog, holder stays null and each text names its own parent.
    if (e->child) CollectStaticTexts(e->child, dynamic_cast<const DialogPane*>(pane) ? pane : holder, out);
  }
}

}  // namespace

std::string PaneClassName(const Pane* pane) {
  if (!pane) return std::string();
  int status = 0;
  // typeid of the dereferenced pane gives its dynamic class; if demangling fails, the raw name is
  // kept, and std::free of a null result does nothing.
  char* name = abi::__cxa_demangle(typeid(*pane).name(), nullptr, nullptr, &status);
  std::string s = status == 0 && name ? name : typeid(*pane).name();
  std::free(name);
  return s;
}

std::string DumpPaneTree(const Screen& screen) {
  std::string out;
  DumpPaneList(&screen, 0, out);
  return out;
}

bool HasPaneOfClass(const Screen& screen, std::string_view className) {
  std::vector<Pane*> found;
  CollectPanesOfClass(&screen, className, true, found);
  return !found.empty();
}

std::vector<Pane*> PanesOfClass(const Screen& screen, std::string_view className) {
  std::vector<Pane*> found;
  CollectPanesOfClass(&screen, className, false, found);
  return found;
}

std::vector<StaticTextRows> StaticTextsOf(const Screen& screen) {
  std::vector<StaticTextRows> out;
  CollectStaticTexts(&screen, nullptr, out);
  return out;
}
