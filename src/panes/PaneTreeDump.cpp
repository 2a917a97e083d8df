// The pane tree's dump and its search by class name.
#include "panes/PaneTreeDump.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "panes/Pane.h"
#include "panes/Screen.h"

namespace {

void DumpPaneList(const HierList* list, int depth, std::string& out) {
  for (int32_t i = 0; i < list->GetCount(); ++i) {
    const HierList::Entry* e = list->EntryAt(i);
    const PaneNode* node = Screen::NodeOf(e);
    out += std::string(static_cast<size_t>(depth) * 2, ' ');
    if (!Screen::IsNodeAlive(node)) {
      out += "(gone)\n";
      continue;
    }
    Rect f;
    node->pane->GetFrame(&f);
    out += PaneClassName(node->pane) + " {" + std::to_string(f.top) + "," + std::to_string(f.left) + "," +
           std::to_string(f.bottom) + "," + std::to_string(f.right) + "}" +
           (node->pane->IsShown() ? " shown" : " hidden") + (node->removed ? " removed" : "") + "\n";
    if (e->child) DumpPaneList(e->child, depth + 1, out);
  }
}

// Every live pane of the class, or only the first when one is enough.
void CollectPanesOfClass(const HierList* list, std::string_view className, bool firstOnly, std::vector<Pane*>& out) {
  for (int32_t i = 0; i < list->GetCount(); ++i) {
    if (firstOnly && !out.empty()) return;
    const HierList::Entry* e = list->EntryAt(i);
    const PaneNode* node = Screen::NodeOf(e);
    if (!Screen::IsNodeAlive(node)) continue;
    if (!node->removed && PaneClassName(node->pane) == className) out.push_back(node->pane);
    if (e->child) CollectPanesOfClass(e->child, className, firstOnly, out);
  }
}

}  // namespace

std::string PaneClassName(const Pane* pane) {
  if (!pane) return std::string();
  int status = 0;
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
