// The per-cell object list of the map view.
#include "world/ObjectList.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "world/MapViewInterface.h"
#include "world/ObjectPane.h"
#include "world/StaticObjectPane.h"

const ClassInfo ObjectList::classInfo(nullptr, &LObject::classInfo);

namespace {
Rect ObjectListClip(const Rect& r, const Rect& bounds) {
  return Rect{std::max(r.top, bounds.top), std::max(r.left, bounds.left), std::min(r.bottom, bounds.bottom),
              std::min(r.right, bounds.right)};
}

// The union of two rectangles, an empty one ignored; both empty gives b.
Rect ObjectListUnion(const Rect& a, const Rect& b) {
  if (a.IsEmpty()) return b;
  if (b.IsEmpty()) return a;
  return Rect{std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
              std::max(a.right, b.right)};
}
}  // namespace

ObjectList::ObjectList(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0 || int64_t{width} * height > (INT32_MAX - kExtraNodes) / 2) return;
  bounds_ = Rect{0, 0, height, width};
  cellCount_ = width * height;
  nodeCount_ = 2 * cellCount_ + kExtraNodes;
  nodes_.resize(static_cast<size_t>(nodeCount_));
  first_.assign(static_cast<size_t>(cellCount_), kNoNode);
  // Pool nodes come out lowest index first.
  free_.reserve(static_cast<size_t>(nodeCount_ - cellCount_));
  for (int32_t i = nodeCount_ - 1; i >= cellCount_; --i) free_.push_back(i);
}

ObjectList::~ObjectList() = default;

// The caller hands over a pane it holds; the check refuses one thrown away.
bool ObjectList::Add(ObjectPane* object) {
  if (!object || !LObject::IsAlive(object->AsObject())) return false;
  Point cell;
  object->GetPosition(&cell);
  if (!Inside(cell.h, cell.v)) return false;
  if (free_.empty() || byObject_.count(object)) return false;
  const uint32_t id = object->GetId();
  if (id != 0 && byId_.count(id)) return false;

  const int32_t head = HeadOf(cell.h, cell.v);
  const int8_t kind = static_cast<int8_t>(object->GetObjectKind());
  int32_t after = head;
  for (int32_t n = nodes_[static_cast<size_t>(head)].next; n != kNoNode; n = nodes_[static_cast<size_t>(n)].next) {
    if (nodes_[static_cast<size_t>(n)].kind > kind) break;
    after = n;
  }

  const int32_t node = free_.back();
  free_.pop_back();
  byObject_[object] = node;
  if (id != 0) byId_[id] = object;

  Node& added = nodes_[static_cast<size_t>(node)];
  Node& before = nodes_[static_cast<size_t>(after)];
  added.previous = after;
  added.next = before.next;
  added.object = object;
  added.head = head;
  added.kind = kind;
  added.id = id;
  added.self = object->AsObject();
  added.serial = added.self->Serial();
  before.next = node;
  if (added.next != kNoNode) nodes_[static_cast<size_t>(added.next)].previous = node;
  first_[static_cast<size_t>(head)] = nodes_[static_cast<size_t>(head)].next;
  ExtendOccupied(cell.h, cell.v);
  return true;
}

void ObjectList::UnlinkNode(int32_t node) {
  Node& n = nodes_[static_cast<size_t>(node)];
  byObject_.erase(n.object);
  if (n.id != 0) {
    auto it = byId_.find(n.id);
    if (it != byId_.end() && it->second == n.object) byId_.erase(it);
  }
  nodes_[static_cast<size_t>(n.previous)].next = n.next;
  if (n.next != kNoNode) nodes_[static_cast<size_t>(n.next)].previous = n.previous;
  first_[static_cast<size_t>(n.head)] = nodes_[static_cast<size_t>(n.head)].next;
  n = Node{};
  free_.push_back(node);
}

bool ObjectList::Remove(ObjectPane* object) {
  auto it = byObject_.find(object);
  if (it == byObject_.end()) return false;
  UnlinkNode(it->second);
  return true;
}

ObjectPane* ObjectList::FindById(uint32_t id) const {
  if (id == 0) return nullptr;
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : it->second;
}

bool ObjectList::Contains(const ObjectPane* object) const { return byObject_.count(object) != 0; }

// The nodes of a walk in order, with the registry's answers asked for all
// of them under one hold at the end.
class ObjectList::WalkQueries {
 public:
  WalkQueries(const ObjectList& list, std::vector<WalkNode>* out) : list_(list), out_(out) {
    // No node comes twice, so the listed objects bound the walk.
    out->reserve(list.byObject_.size());
    queries_.reserve(list.byObject_.size());
  }
  // Adds a pool node with flags (cleared once used); false for another node.
  bool Take(int32_t node, uint8_t* flags) {
    if (!list_.IsPoolNode(node)) return false;
    const Node& n = list_.nodes_[static_cast<size_t>(node)];
    out_->push_back(WalkNode{n.object, *flags});
    queries_.push_back(LObject::LiveQuery{n.object ? n.self : nullptr, n.serial, false});
    *flags = 0;
    return true;
  }
  void Finish() {
    LObject::AskAlive(queries_.data(), queries_.size());
    for (size_t i = 0; i < out_->size(); ++i)
      if (!queries_[i].alive) (*out_)[i].object = nullptr;
  }

 private:
  const ObjectList& list_;
  std::vector<WalkNode>* out_;
  std::vector<LObject::LiveQuery> queries_;
};

void ObjectList::CollectWalk(const Rect& cells, std::vector<WalkNode>* out) const {
  out->clear();
  const Rect r = ObjectListClip(cells, bounds_);
  if (r.IsEmpty()) return;
  // The diagonals run a map row apart at every step, and most cells are
  // empty: stepping along them read a cache line per cell and mispredicted
  // at every occupied one. The cells are read in row order instead, into a
  // bit per occupied cell filed by diagonal, and only those bits are walked.
  constexpr int32_t kBand = 64;
  const int32_t width = r.Width(), height = r.Height();
  const int32_t bands = (width + kBand - 1) / kBand, diagonals = width + height - 1;
  // The masks grow with the rectangle's size; one far larger than a screen
  // (a whole map) is stepped along its diagonals cell by cell instead.
  if (int64_t{bands} * diagonals > kWalkMaskLimit) {
    CollectWalkByCells(r, out);
    return;
  }
  walkMasks_.assign(static_cast<size_t>(bands) * static_cast<size_t>(diagonals), 0);
  // The rows lie a map row apart, beyond what the processor fetches ahead
  // by itself: every line is asked for before the first is read.
  for (int32_t j = 0; j < height; ++j) {
    const int32_t* heads = &first_[static_cast<size_t>(HeadOf(r.left, r.top + j))];
    for (int32_t x = 0; x < width; x += 16) __builtin_prefetch(heads + x);
    __builtin_prefetch(heads + width - 1);
  }
  for (int32_t j = 0; j < height; ++j) {
    const int32_t* heads = &first_[static_cast<size_t>(HeadOf(r.left, r.top + j))];
    for (int32_t band = 0; band < bands; ++band) {
      const int32_t x0 = band * kBand, n = std::min(kBand, width - x0);
      uint64_t row = 0;
      for (int32_t k = 0; k < n; ++k) row |= uint64_t{heads[x0 + k] != kNoNode} << k;
      // Cell (x0 + k, j) lies on diagonal x0 + k + j.
      uint64_t* masks = &walkMasks_[static_cast<size_t>(band) * static_cast<size_t>(diagonals) + x0 + j];
      for (; row != 0; row &= row - 1) {
        const int32_t k = std::countr_zero(row);
        masks[k] |= uint64_t{1} << k;
        __builtin_prefetch(&nodes_[static_cast<size_t>(heads[x0 + k])]);
      }
    }
  }
  WalkQueries queries(*this, out);
  for (int32_t d = 0; d < diagonals; ++d) {
    uint8_t diagonal = kWalkDiagonalStart;
    // Along a diagonal the columns grow: band by band, bit by bit.
    for (int32_t band = 0; band < bands; ++band) {
      for (uint64_t m = walkMasks_[static_cast<size_t>(band) * static_cast<size_t>(diagonals) + d]; m != 0;
           m &= m - 1) {
        const int32_t i = band * kBand + std::countr_zero(m);
        int32_t node = first_[static_cast<size_t>(HeadOf(r.left + i, r.top + d - i))];
        uint8_t flags = diagonal | kWalkCellStart;
        do {
          if (queries.Take(node, &flags)) diagonal = 0;
        } while (GetNextInCell(&node));
      }
    }
  }
  queries.Finish();
}

void ObjectList::CollectWalkByCells(const Rect& r, std::vector<WalkNode>* out) const {
  WalkQueries queries(*this, out);
  int32_t x0 = r.left, y0 = r.top;
  while (x0 < r.right) {
    uint8_t diagonal = kWalkDiagonalStart;
    for (int32_t x = x0, y = y0; y >= r.top && x < r.right; ++x, --y) {
      uint8_t flags = diagonal | kWalkCellStart;
      int32_t node;
      for (bool more = GetFirstInCell(x, y, &node); more; more = GetNextInCell(&node))
        if (queries.Take(node, &flags)) diagonal = 0;
    }
    if (y0 < r.bottom - 1)
      ++y0;
    else
      ++x0;
  }
  queries.Finish();
}

ObjectPane* ObjectList::FindStaticObject(int32_t x, int32_t y, uint8_t slot) const {
  int32_t node = kNoNode;
  for (bool more = GetFirstInCell(x, y, &node); more; more = GetNextInCell(&node)) {
    const Node& n = nodes_[static_cast<size_t>(node)];
    if (n.kind != kObjectStatic || !IsLive(n)) continue;
    auto* pane = dynamic_cast<StaticObjectPane*>(n.object);
    if (pane && pane->GetTileSlot() == slot) return pane;
  }
  return nullptr;
}

int32_t ObjectList::LastOfChain(int32_t head) const {
  int32_t node = head;
  while (nodes_[static_cast<size_t>(node)].next != kNoNode) node = nodes_[static_cast<size_t>(node)].next;
  return node;
}

int32_t ObjectList::ScanForward(int32_t x, int32_t y) const {
  const Rect& w = window_;
  if (w.IsEmpty()) return kNoNode;
  if (y < w.top) {
    y = w.top;
    x = w.left;
  }
  for (; y < w.bottom; ++y, x = w.left) {
    for (x = std::max(x, w.left); x < w.right; ++x) {
      const int32_t head = HeadOf(x, y);
      if (first_[static_cast<size_t>(head)] != kNoNode) return head;
    }
  }
  return kNoNode;
}

int32_t ObjectList::ScanBackward(int32_t x, int32_t y) const {
  const Rect& w = window_;
  if (w.IsEmpty()) return kNoNode;
  if (y >= w.bottom) {
    y = w.bottom - 1;
    x = w.right - 1;
  }
  for (; y >= w.top; --y, x = w.right - 1) {
    for (x = std::min(x, w.right - 1); x >= w.left; --x) {
      const int32_t head = HeadOf(x, y);
      if (first_[static_cast<size_t>(head)] != kNoNode) return head;
    }
  }
  return kNoNode;
}

bool ObjectList::GetFirstInView(int32_t* node) const {
  const int32_t head = ScanForward(window_.left, window_.top);
  *node = head == kNoNode ? kNoNode : nodes_[static_cast<size_t>(head)].next;
  return head != kNoNode;
}

bool ObjectList::GetNextInView(int32_t* node) const {
  if (!IsPoolNode(*node)) return false;
  const Node& n = nodes_[static_cast<size_t>(*node)];
  if (!n.object) return false;
  if (n.next != kNoNode) {
    *node = n.next;
    return true;
  }
  const int32_t width = bounds_.right;
  const int32_t head = ScanForward(n.head % width + 1, n.head / width);
  if (head == kNoNode) return false;
  *node = nodes_[static_cast<size_t>(head)].next;
  return true;
}

bool ObjectList::GetLastInView(int32_t* node) const {
  const int32_t head = ScanBackward(window_.right - 1, window_.bottom - 1);
  *node = head == kNoNode ? kNoNode : LastOfChain(head);
  return head != kNoNode;
}

bool ObjectList::GetPrevInView(int32_t* node) const {
  if (!IsPoolNode(*node)) return false;
  const Node& n = nodes_[static_cast<size_t>(*node)];
  if (!n.object) return false;
  if (IsPoolNode(n.previous)) {
    *node = n.previous;
    return true;
  }
  const int32_t width = bounds_.right;
  const int32_t head = ScanBackward(n.head % width - 1, n.head / width);
  if (head == kNoNode) return false;
  *node = LastOfChain(head);
  return true;
}

void ObjectList::ExtendOccupied(int32_t x, int32_t y) {
  occupied_ = ObjectListUnion(occupied_, Rect{y, x, y + 1, x + 1});
}

void ObjectList::GetObjectArea(Rect* out) const { *out = ObjectListUnion(window_, occupied_); }

void ObjectList::SetPlayer(ObjectPane* player) {
  player_ = player;
  playerSelf_ = player ? player->AsObject() : nullptr;
  playerSerial_ = playerSelf_ ? playerSelf_->Serial() : 0;
}

bool ObjectList::IsPlayer(const ObjectPane* object) const {
  return player_ && object == player_ && LObject::IsAlive(playerSelf_, playerSerial_);
}

void ObjectList::SetViewWindow(const Rect& visible, Point player) {
  Rect next{visible.top - kWindowMargin, visible.left - kWindowMargin, visible.bottom + kWindowMargin + kWindowTrail,
            visible.right + kWindowMargin + kWindowTrail};
  next = ObjectListClip(next, bounds_);
  if (next == window_ || (next.IsEmpty() && window_.IsEmpty())) return;

  Rect area;
  GetObjectArea(&area);
  area = ObjectListClip(area, bounds_);
  occupied_ = Rect{0, 0, -1, -1};
  MapViewInterface* view = MapViewInterface::Current();
  for (int32_t y = area.top; y < area.bottom; ++y) {
    // The row's cells within the keep distance of the player, [keepLeft,
    // keepRight): they keep whatever stands on them and stay in the occupied
    // area, so they are not walked.
    int32_t keepLeft = area.right, keepRight = area.right;
    const int64_t reach = int64_t{keepDistance_} - std::llabs(int64_t{y} - player.v);
    if (reach >= 0) {
      keepLeft = static_cast<int32_t>(std::max<int64_t>(area.left, player.h - reach));
      keepRight = static_cast<int32_t>(std::min<int64_t>(area.right, player.h + reach + 1));
      if (keepLeft < keepRight) occupied_ = ObjectListUnion(occupied_, Rect{y, keepLeft, y + 1, keepRight});
    }
    for (int32_t x = area.left; x < area.right; ++x) {
      if (x >= keepLeft && x < keepRight) {
        x = keepRight - 1;
        continue;
      }
      int32_t current = first_[static_cast<size_t>(HeadOf(x, y))];
      if (current == kNoNode) continue;
      const bool inWindow = x >= next.left && x < next.right && y >= next.top && y < next.bottom;
      while (current != kNoNode) {
        const Node n = nodes_[static_cast<size_t>(current)];
        const int32_t following = n.next;
        // A pane that went without leaving the list is only unlinked.
        const bool alive = IsLive(n);
        const bool player = alive && IsPlayer(n.object);
        const bool keep = alive && (player || (inWindow && (n.kind == kObjectStatic || n.kind == kObjectStaticEffect)));
        if (player) ExtendOccupied(x, y);
        if (!keep) {
          UnlinkNode(current);
          if (alive && view) view->DisposeObject(n.object);
        }
        current = following;
      }
    }
  }
  window_ = next;
}
