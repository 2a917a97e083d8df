#pragma once
// Every map object standing on a cell of the current map: one chain per
// cell in draw order (by kind, then in the order added), an index by id,
// and the view window that bounds the map view's walks. The list never
// creates or deletes panes; only moving the window disposes of the objects
// it leaves behind (through the map view).
#include <cstdint>
#include <map>
#include <vector>

#include "core/Geometry.h"
#include "core/LObject.h"

class ObjectPane;

class ObjectList : public LObject {
  DECLARE_CLASSINFO()

 public:
  static constexpr int32_t kExtraNodes = 5000;
  static constexpr int32_t kKeepDistance = 12;
  // The window around the visible cells: 2 on every side, then 5 more
  // below and to the right.
  static constexpr int32_t kWindowMargin = 2;
  static constexpr int32_t kWindowTrail = 5;
  static constexpr int32_t kNoNode = -1;

  struct Node {
    int32_t previous = kNoNode;
    int32_t next = kNoNode;
    ObjectPane* object = nullptr;
    // The cell head, kind and id the object had when it was added, so that
    // walking, ordering and removing never read a pane through a stale
    // pointer.
    int32_t head = kNoNode;
    int8_t kind = 0;
    uint32_t id = 0;
    // The object's liveness part and serial, asked before the pane is used.
    const LObject* self = nullptr;
    uint64_t serial = 0;
  };

  // A map of width x height cells; a size that is not positive gives a list
  // that refuses every object.
  ObjectList(int32_t width, int32_t height);
  ~ObjectList() override;
  ObjectList(const ObjectList&) = delete;
  ObjectList& operator=(const ObjectList&) = delete;

  // False, nothing changed, for a null or dead object, a cell outside the
  // map, an exhausted pool, an object already listed or an id held by
  // another object.
  bool Add(ObjectPane* object);
  bool Remove(ObjectPane* object);
  ObjectPane* FindById(uint32_t id) const;
  bool Contains(const ObjectPane* object) const;

  // A cell's chain. Outside the map: false, node kNoNode; an empty cell:
  // false, node its head. The map view walks these for every cell of every
  // frame, so they are inline.
  bool GetFirstInCell(int32_t x, int32_t y, int32_t* node) const {
    if (!Inside(x, y)) {
      *node = kNoNode;
      return false;
    }
    const int32_t head = HeadOf(x, y);
    const int32_t first = first_[static_cast<size_t>(head)];
    if (first == kNoNode) {
      *node = head;
      return false;
    }
    *node = first;
    return true;
  }
  bool GetNextInCell(int32_t* node) const {
    if (*node < 0 || *node >= nodeCount_) return false;
    const int32_t next = nodes_[static_cast<size_t>(*node)].next;
    if (next == kNoNode) return false;
    *node = next;
    return true;
  }
  // The object of a pool node; null for cell heads and bad indices.
  ObjectPane* GetObject(int32_t node) const {
    return IsPoolNode(node) ? nodes_[static_cast<size_t>(node)].object : nullptr;
  }
  // The same, but null when the object is no longer alive.
  ObjectPane* GetLiveObject(int32_t node) const {
    if (!IsPoolNode(node)) return nullptr;
    const Node& n = nodes_[static_cast<size_t>(node)];
    return IsLive(n) ? n.object : nullptr;
  }
  // One node of a walk over cells: its object, null when the object is no
  // longer alive, and whether it opens its cell's chain or its diagonal.
  struct WalkNode {
    ObjectPane* object = nullptr;
    uint8_t flags = 0;
  };
  static constexpr uint8_t kWalkCellStart = 1;
  static constexpr uint8_t kWalkDiagonalStart = 2;
  // Replaces out with the nodes of the cells along the screen diagonals,
  // back to front (the map view's draw order), each cell's chain in order.
  // The registry is asked about all of them under one hold.
  void CollectWalk(const Rect& cells, std::vector<WalkNode>* out) const;

  // The first live static object (kind 4) of the cell with that tile slot.
  ObjectPane* FindStaticObject(int32_t x, int32_t y, uint8_t slot) const;

  // The view window's objects in row order, and backwards.
  bool GetFirstInView(int32_t* node) const;
  bool GetNextInView(int32_t* node) const;
  bool GetLastInView(int32_t* node) const;
  bool GetPrevInView(int32_t* node) const;

  // Moves the window to the visible cells (grown as above) and disposes of
  // what is left behind; player is the player's cell {y, x}.
  void SetViewWindow(const Rect& visible, Point player);
  void GetObjectArea(Rect* out) const;
  bool HasViewWindow() const { return !window_.IsEmpty(); }
  const Rect& GetViewWindow() const { return window_; }
  const Rect& GetOccupiedRect() const { return occupied_; }
  // The player's own pane: pruning never disposes of it.
  void SetPlayer(ObjectPane* player);

  int32_t GetWidth() const { return bounds_.right; }
  int32_t GetHeight() const { return bounds_.bottom; }
  int32_t GetCellCount() const { return cellCount_; }
  int32_t GetNodeCount() const { return nodeCount_; }
  int32_t GetFreeCount() const { return static_cast<int32_t>(free_.size()); }
  size_t GetObjectCount() const { return byObject_.size(); }

 private:
  bool Inside(int32_t x, int32_t y) const {
    return x >= bounds_.left && x < bounds_.right && y >= bounds_.top && y < bounds_.bottom;
  }
  int32_t HeadOf(int32_t x, int32_t y) const { return (bounds_.right - bounds_.left) * y + x; }
  bool IsPoolNode(int32_t node) const { return node >= cellCount_ && node < nodeCount_; }
  static bool IsLive(const Node& n) { return n.object && LObject::IsAlive(n.self, n.serial); }
  int32_t LastOfChain(int32_t head) const;
  // The first non-empty cell of the window from (x, y) on in row order, or
  // backwards; its head, or kNoNode.
  int32_t ScanForward(int32_t x, int32_t y) const;
  int32_t ScanBackward(int32_t x, int32_t y) const;
  class WalkQueries;
  // CollectWalk over r (inside the map, not empty), cell by cell.
  void CollectWalkByCells(const Rect& r, std::vector<WalkNode>* out) const;
  // The most mask words a walk keeps: a screen's rectangle needs a few dozen.
  static constexpr int64_t kWalkMaskLimit = int64_t{1} << 12;
  void UnlinkNode(int32_t node);
  void ExtendOccupied(int32_t x, int32_t y);
  bool IsPlayer(const ObjectPane* object) const;

  Rect bounds_{};
  Rect window_{};
  int32_t cellCount_ = 0;
  int32_t nodeCount_ = 0;
  std::vector<Node> nodes_;
  // Per cell, the first node of its chain (kNoNode: none): the walks over
  // many cells read these rather than each head's node.
  std::vector<int32_t> first_;
  std::vector<int32_t> free_;  // the top is the back
  // The walk's occupied cells, a bit per cell: per band of 64 columns, one
  // word per diagonal. Kept between walks so that a frame allocates none.
  mutable std::vector<uint64_t> walkMasks_;
  int32_t keepDistance_ = kKeepDistance;
  std::map<const ObjectPane*, int32_t> byObject_;
  std::map<uint32_t, ObjectPane*> byId_;
  Rect occupied_{0, 0, -1, -1};
  ObjectPane* player_ = nullptr;
  const LObject* playerSelf_ = nullptr;
  uint64_t playerSerial_ = 0;
};
