#pragma once
#include <cstdint>
#include <vector>

#include "core/HierList.h"
#include "core/LObject.h"
#include "display/GrafPort.h"

class Pane;

// One node of the pane tree. The node, not the pane, is what the tree and
// the pending removals name: a pane that leaves the tree during a frame and
// a later pane at the same address never share a node.
struct PaneNode {
  Pane* pane = nullptr;  // null once the pane is destroyed
  uint64_t serial = 0;  // the pane's object serial when the node was made
  Rect lastFrame;       // the pane's frame at the end of the last frame
  uint8_t copyFlag = 0;
  Region copyArea;  // pane-local; for the screen's nodes screen coordinates
  bool removed = false;
};

// The tree of every pane on the screen, in drawing order (earlier entries of
// a list further back). Each entry's payload is its node's address. The
// owner node stands for the root pane above the top-level list, so that the
// root is every top-level pane's parent (and its own).
//
// Removal is deferred while the root composes a frame: the node stays, marked
// removed, until the pass ends, so that a pane detaching itself or another
// from inside Draw never disturbs the walk.
class Screen : public HierList, public Singleton<Screen> {
 public:
  Screen();
  ~Screen() override;
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // Sets the pane's frame, dirties it whole and inserts its node: under the
  // parent after the sibling (else last), or at the top level after the
  // sibling (else first). False when the parent or sibling is not in the
  // tree; then the pane stays out.
  bool AddPane(const Rect& frame, Pane* pane, Pane* sibling, Pane* parent);
  void RemovePane(Pane* pane);
  // The pane's destructor: a node still in use goes, and every node that
  // waits for removal forgets the pane.
  void ForgetPane(Pane* pane);

  bool Contains(const Pane* pane) const;
  // The live panes attached directly under pane, front-most first (each
  // owns what hangs under it).
  std::vector<Pane*> ChildPanes(const Pane* pane) const;
  Pane* GetParent(const Pane* pane) const;
  // Leaves out unchanged when the pane has no node.
  void GetPaneOrigin(Point& out, const Pane* pane) const;
  void InvalidatePaneRect(Pane* pane, const Rect& r);
  // The frontmost visible pane under the point among those drawn before
  // stop; null when stop is not met.
  Pane* PaneAtPointBelow(int32_t v, int32_t h, Pane* stop) const;
  // The frontmost visible drop target drawn before stop, wherever the point.
  Pane* DropTargetBelow(int32_t v, int32_t h, Pane* stop) const;

  // The root pane's side.
  void SetOwnerPane(Pane* root);
  PaneNode* OwnerNode() { return hasOwner_ ? &owner_ : nullptr; }
  Pane* RootPane() const { return hasOwner_ ? owner_.pane : nullptr; }
  bool IsDrawing() const { return drawing_; }
  void SetDrawing(bool drawing) { drawing_ = drawing; }
  void RemovePendingPanes();
  int32_t PendingCount() const { return static_cast<int32_t>(pending_.size()); }
  // Pass 1 of a frame: repaint what is dirty, note moved panes, spread the
  // changed screen areas down to every pane they cover.
  void PrepareFrame(bool fullRedraw);

  static PaneNode* NodeOf(const Entry* e);
  // Whether the node's pane is still the live object it was made for.
  static bool IsNodeAlive(const PaneNode* node);

 private:
  Entry* FindPaneEntry(const Pane* pane) const;
  Entry* FindEntryIn(const HierList* list, const Pane* pane) const;
  // Sum of the positions of the entry's pane and its ancestors below the
  // root pane; false when one of them is no longer alive.
  bool OffsetToScreen(const Entry* e, Point* out) const;
  PaneNode* ScreenNodeOf(const Entry* e);
  void RemoveNode(PaneNode* node);
  void ForgetIn(HierList* list, const Pane* pane);
  void DeleteNodes(HierList* list);
  void Repaint(HierList* list, bool fullRedraw);
  void Spread(HierList* list, const Region& parentArea, bool fullRedraw);
  template <class Visit>
  bool Search(const HierList* list, int32_t v0, int32_t h0, Visit& visit) const;

  PaneNode owner_;
  bool hasOwner_ = false;
  bool drawing_ = false;
  std::vector<PaneNode*> pending_;
};
