// The pane tree: insertion and deferred removal of nodes, the questions of
// parent, origin and what lies under a point, and the first pass of a frame.
#include "panes/Screen.h"

#include <algorithm>
#include <cstring>

#include "panes/Pane.h"

namespace {
Rect Offset(const Rect& r, int32_t dv, int32_t dh) { return Rect{r.top + dv, r.left + dh, r.bottom + dv, r.right + dh}; }

bool Inside(const Rect& r, int32_t v, int32_t h) { return v >= r.top && v < r.bottom && h >= r.left && h < r.right; }

// Plain rectangle arithmetic for the frame walks, which run for every pane
// of every frame: an empty result is the zero rectangle, as in a Region.
Rect Cut(const Rect& a, const Rect& b) {
  const Rect r{std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom),
               std::min(a.right, b.right)};
  return r.IsEmpty() ? Rect{} : r;
}
Rect ScreenBounding(const Rect& a, const Rect& b) {
  if (a.IsEmpty()) return b.IsEmpty() ? Rect{} : b;
  if (b.IsEmpty()) return a;
  return Rect{std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
              std::max(a.right, b.right)};
}

// Entries hold their node's address; it is also the key they are found by.
const void* KeyOf(PaneNode* const& node) { return &node; }
}  // namespace

Screen::Screen() : HierList(static_cast<int32_t>(sizeof(PaneNode*))) {}

Screen::~Screen() {
  DeleteNodes(this);
  pending_.clear();
}

PaneNode* Screen::NodeOf(const Entry* e) {
  PaneNode* node = nullptr;
  if (e) std::memcpy(&node, e->Payload(), sizeof node);
  return node;
}

bool Screen::IsNodeAlive(const PaneNode* node) {
  // A node's pane pointer is cleared when the pane is destroyed, so it always
  // names a pane that exists; thrown away, that pane is marked dead.
  return node && node->pane && static_cast<const InputHandler*>(node->pane)->IsAlive();
}

void Screen::SetOwnerPane(Pane* root) {
  owner_.pane = root;
  owner_.serial = root ? root->Serial() : 0;
  owner_.copyFlag = 0;
  owner_.copyArea.SetEmpty();
  hasOwner_ = root != nullptr;
}

Screen::Entry* Screen::FindEntryIn(const HierList* list, const Pane* pane) const {
  for (int32_t i = 0; i < list->GetCount(); ++i) {
    Entry* e = list->EntryAt(i);
    const PaneNode* node = NodeOf(e);
    if (node->pane == pane && !node->removed && node->serial == pane->Serial()) return e;
    if (e->child) {
      if (Entry* found = FindEntryIn(e->child, pane)) return found;
    }
  }
  return nullptr;
}

Screen::Entry* Screen::FindPaneEntry(const Pane* pane) const { return pane ? FindEntryIn(this, pane) : nullptr; }

bool Screen::Contains(const Pane* pane) const { return FindPaneEntry(pane) != nullptr; }

std::vector<Pane*> Screen::ChildPanes(const Pane* pane) const {
  std::vector<Pane*> out;
  const Entry* e = FindPaneEntry(pane);
  const HierList* list = e ? e->child : nullptr;
  for (int32_t i = list ? list->GetCount() - 1 : -1; i >= 0; --i) {
    const PaneNode* node = NodeOf(list->EntryAt(i));
    if (IsNodeAlive(node) && !node->removed) out.push_back(node->pane);
  }
  return out;
}

bool Screen::AddPane(const Rect& frame, Pane* pane, Pane* sibling, Pane* parent) {
  if (!pane) return false;
  // One node per pane: a second one would be walked twice and outlive the
  // first detach.
  if (FindPaneEntry(pane)) return false;
  pane->SetFrame(frame);
  const Rect whole{0, 0, frame.Height(), frame.Width()};
  pane->Invalidate(&whole);

  Entry* parentEntry = parent ? FindPaneEntry(parent) : nullptr;
  Entry* siblingEntry = sibling ? FindPaneEntry(sibling) : nullptr;
  if ((parent && !parentEntry) || (sibling && !siblingEntry)) return false;
  PaneNode* parentNode = NodeOf(parentEntry);
  PaneNode* siblingNode = NodeOf(siblingEntry);

  PaneNode* node = new PaneNode;
  node->pane = pane;
  node->serial = pane->Serial();
  const void* parentKey = parentNode ? KeyOf(parentNode) : nullptr;
  const void* siblingKey = siblingNode ? KeyOf(siblingNode) : nullptr;
  // Under a parent: after the sibling, else last. At the top: after the
  // sibling, else first.
  const bool inserted = parentKey && siblingKey ? InsertItemAfter(parentKey, siblingKey, KeyOf(node))
                                                : InsertItem(parentKey, siblingKey, KeyOf(node));
  if (!inserted) {
    delete node;
    return false;
  }
  pane->inTree_ = true;
  pane->hadNode_ = true;
  return true;
}

void Screen::RemovePane(Pane* pane) {
  if (!pane) return;
  pane->inTree_ = false;
  Entry* e = FindPaneEntry(pane);
  if (!e) return;
  PaneNode* node = NodeOf(e);
  node->removed = true;
  pending_.push_back(node);
  if (!drawing_) RemovePendingPanes();
}

void Screen::ForgetPane(Pane* pane) {
  if (pane->inTree_) RemovePane(pane);
  ForgetIn(this, pane);
}

void Screen::ForgetIn(HierList* list, const Pane* pane) {
  for (int32_t i = 0; i < list->GetCount(); ++i) {
    Entry* e = list->EntryAt(i);
    PaneNode* node = NodeOf(e);
    if (node->pane == pane) node->pane = nullptr;
    if (e->child) ForgetIn(e->child, pane);
  }
}

void Screen::RemovePendingPanes() {
  while (!pending_.empty()) {
    PaneNode* node = pending_.front();
    pending_.erase(pending_.begin());
    RemoveNode(node);
  }
}

void Screen::DeleteNodes(HierList* list) {
  if (!list) return;
  for (int32_t i = 0; i < list->GetCount(); ++i) {
    Entry* e = list->EntryAt(i);
    DeleteNodes(e->child);
    PaneNode* node = NodeOf(e);
    pending_.erase(std::remove(pending_.begin(), pending_.end(), node), pending_.end());
    delete node;
  }
}

void Screen::RemoveNode(PaneNode* node) {
  Entry* e = FindEntry(KeyOf(node));
  if (!e) return;
  // The parent repaints what the pane covered: where it was last drawn,
  // which the node remembers (a pane that is gone is not asked), and where
  // it stands now. A pane moved since the last frame and taken off before
  // the next one (a dragged icon moved and dropped by the same click) would
  // otherwise leave its last picture on the screen.
  PaneNode* parentNode = e->parent ? NodeOf(e->parent) : OwnerNode();
  const Rect drawn = node->lastFrame;
  Rect frame = drawn;
  if (IsNodeAlive(node)) node->pane->GetFrame(&frame);
  if (IsNodeAlive(parentNode)) parentNode->pane->Invalidate(&frame);
  if (!(frame == drawn) && IsNodeAlive(parentNode)) parentNode->pane->Invalidate(&drawn);
  // The parent's repaint may have changed the tree: find the entry again.
  e = FindEntry(KeyOf(node));
  if (!e) return;
  DeleteNodes(e->child);
  RemoveItem(KeyOf(node));
  delete node;
}

Pane* Screen::GetParent(const Pane* pane) const {
  Entry* e = FindPaneEntry(pane);
  if (!e) return nullptr;
  const PaneNode* parentNode = e->parent ? NodeOf(e->parent) : (hasOwner_ ? &owner_ : nullptr);
  return IsNodeAlive(parentNode) ? parentNode->pane : nullptr;
}

bool Screen::OffsetToScreen(const Entry* e, Point* out) const {
  Point sum;
  const Pane* root = RootPane();
  for (; e; e = e->parent) {
    const PaneNode* node = NodeOf(e);
    if (root && node->pane == root) break;
    if (!IsNodeAlive(node)) return false;
    sum.v += node->pane->v_;
    sum.h += node->pane->h_;
  }
  *out = sum;
  return true;
}

PaneNode* Screen::ScreenNodeOf(const Entry* e) {
  const Pane* root = RootPane();
  Entry* p = e ? e->parent : nullptr;
  while (p && NodeOf(p)->pane != root) p = p->parent;
  return p ? NodeOf(p) : OwnerNode();
}

void Screen::GetPaneOrigin(Point& out, const Pane* pane) const {
  Entry* e = FindPaneEntry(pane);
  Point p;
  if (e && OffsetToScreen(e, &p)) out = p;
}

void Screen::InvalidatePaneRect(Pane* pane, const Rect& r) {
  Entry* e = FindPaneEntry(pane);
  if (!e) return;
  Region area(r);
  area.Intersect(pane->ValidArea());
  area.IntersectRect(*pane->BoundsRect());
  Point at;
  PaneNode* screenNode = ScreenNodeOf(e);
  if (area.IsEmpty() || !screenNode || !OffsetToScreen(e, &at)) return;
  screenNode->copyFlag = 1;
  screenNode->copyArea.UnionRect(Offset(area.GetRect(), at.v, at.h));
}

// ---------------------------------------------------------------- searches

template <class Visit>
bool Screen::Search(const HierList* list, int32_t v0, int32_t h0, Visit& visit) const {
  for (int32_t i = 0; i < list->GetCount(); ++i) {
    Entry* e = list->EntryAt(i);
    const PaneNode* node = NodeOf(e);
    if (node->removed || !IsNodeAlive(node)) continue;
    const Pane* p = node->pane;
    const int32_t v = v0 + p->v_, h = h0 + p->h_;
    if (visit(node->pane, Offset(*p->BoundsRect(), v, h))) return true;
    if (e->child && Search(e->child, v, h, visit)) return true;
  }
  return false;
}

Pane* Screen::PaneAtPointBelow(int32_t v, int32_t h, Pane* stop) const {
  Pane* candidate = nullptr;
  Pane* result = nullptr;
  auto visit = [&](Pane* p, const Rect& frame) {
    if (!Inside(frame, v, h)) return false;
    if (p == stop) {
      result = candidate;
      return true;
    }
    if (p->IsVisible()) candidate = p;
    return false;
  };
  Search(this, 0, 0, visit);
  return result;
}

Pane* Screen::DropTargetBelow(int32_t, int32_t, Pane* stop) const {
  Pane* candidate = nullptr;
  Pane* result = nullptr;
  auto visit = [&](Pane* p, const Rect&) {
    if (p == stop) {
      result = candidate;
      return true;
    }
    if (p->IsVisible() && p->AcceptsDrops()) candidate = p;
    return false;
  };
  Search(this, 0, 0, visit);
  return result;
}

// ---------------------------------------------------------------- pass 1

namespace {
// The node's entry in list, looked up again after a call into pane code
// (which may have inserted entries and moved the list's storage).
HierList::Entry* Refind(HierList* list, PaneNode* node, int32_t& i) {
  HierList::Entry* e = list->EntryAt(i);
  if (e && Screen::NodeOf(e) == node) return e;
  for (int32_t j = 0; j < list->GetCount(); ++j) {
    if (Screen::NodeOf(list->EntryAt(j)) == node) {
      i = j;
      return list->EntryAt(j);
    }
  }
  return nullptr;
}
}  // namespace

void Screen::PrepareFrame(bool fullRedraw) {
  owner_.copyFlag = 0;
  owner_.copyArea.SetEmpty();
  Repaint(this, fullRedraw);
  Spread(this, owner_.copyArea, fullRedraw);
}

void Screen::Repaint(HierList* list, bool fullRedraw) {
  for (int32_t i = 0; i < list->GetCount(); ++i) {
    PaneNode* node = NodeOf(list->EntryAt(i));
    // The rest of a list whose pane went away waits for the next frame.
    if (!IsNodeAlive(node)) return;
    Pane* p = node->pane;
    if (node->removed || !p->inTree_) continue;
    if (fullRedraw) p->Invalidate(nullptr);
    if (p->HasDirtyArea()) {
      const Rect area = Cut(p->dirty_.GetRect(), p->ValidArea().GetRect());
      p->BeginPaint();
      p->Draw();
      // Draw may have thrown the pane away or deleted it.
      if (!IsNodeAlive(node)) return;
      p->EndPaint();
      Entry* painted = Refind(list, node, i);
      Point at;
      PaneNode* screenNode = painted ? ScreenNodeOf(painted) : nullptr;
      if (screenNode && OffsetToScreen(painted, &at) && !area.IsEmpty()) {
        screenNode->copyFlag = 1;
        screenNode->copyArea.UnionRect(Offset(area, at.v, at.h));
      }
    }
    Entry* e = Refind(list, node, i);
    if (!e) return;
    Rect frame;
    p->GetFrame(&frame);
    const Rect& last = node->lastFrame;
    const bool unchanged = (frame.IsEmpty() && last.IsEmpty()) || frame == last;
    if (!unchanged) {
      PaneNode* parentNode = e->parent ? NodeOf(e->parent) : OwnerNode();
      Point at;
      PaneNode* screenNode = ScreenNodeOf(e);
      if (IsNodeAlive(parentNode) && screenNode && (!e->parent || OffsetToScreen(e->parent, &at))) {
        const Rect area = Cut(ScreenBounding(last, frame), parentNode->pane->ValidArea().GetRect());
        if (!area.IsEmpty()) {
          screenNode->copyFlag = 1;
          screenNode->copyArea.UnionRect(Offset(area, at.v, at.h));
        }
      }
      node->lastFrame = frame;
    }
    if (e->child) Repaint(e->child, fullRedraw);
  }
}

void Screen::Spread(HierList* list, const Region& parentArea, bool fullRedraw) {
  for (int32_t i = 0; i < list->GetCount(); ++i) {
    Entry* e = list->EntryAt(i);
    PaneNode* node = NodeOf(e);
    if (node->removed || !IsNodeAlive(node) || !node->pane->inTree_) continue;
    Pane* p = node->pane;
    Rect frame;
    p->GetFrame(&frame);
    const Rect area = Cut(parentArea.GetRect(), frame);
    if (!area.IsEmpty() || fullRedraw) {
      node->copyFlag = 1;
      node->copyArea.UnionRect(Cut(Offset(area, -frame.top, -frame.left), p->ValidArea().GetRect()));
    }
    if (e->child) Spread(e->child, node->copyArea, fullRedraw);
  }
}
