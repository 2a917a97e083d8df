#include "core/RectList.h"

#include <algorithm>

namespace {
constexpr int32_t kMaxPerBlock = 1024;
constexpr int32_t kMaxRecords = 1 << 28;

bool Meets(const Rect& a, const Rect& b) { return !(a.right < b.left || b.right < a.left); }
}  // namespace

RectList::RectList(int32_t n) : perBlock_(std::clamp(n, 1, kMaxPerBlock)) {
  for (int32_t b = 0; b < perBlock_; ++b) blocks_.push_back(std::make_unique<Record[]>(perBlock_));
  RefillFreeQueue();
}

void RectList::RefillFreeQueue() {
  free_.clear();
  for (int32_t i = 0; i < Capacity(); ++i) free_.push_back(i);
}

void RectList::Clear() {
  head_ = -1;
  iterating_ = false;
  RefillFreeQueue();
}

int32_t RectList::Take(const Rect& rect) {
  int32_t i;
  if (!free_.empty()) {
    i = free_.front();
    free_.pop_front();
  } else {
    i = Capacity();
    if (i + perBlock_ * perBlock_ > kMaxRecords) return -1;
    for (int32_t b = 0; b < perBlock_; ++b) blocks_.push_back(std::make_unique<Record[]>(perBlock_));
    for (int32_t k = i + 1; k < Capacity(); ++k) free_.push_back(k);
  }
  At(i) = {rect, -1};
  return i;
}

void RectList::LinkAfterTops(int32_t i, int32_t top, bool strict) {
  int32_t prev = -1;
  for (int32_t r = head_; r != -1; r = At(r).next) {
    int32_t t = At(r).rect.top;
    if (strict ? t < top : t <= top)
      prev = r;
    else
      break;
  }
  if (prev == -1) {
    At(i).next = head_;
    head_ = i;
  } else {
    At(i).next = At(prev).next;
    At(prev).next = i;
  }
}

void RectList::Add(const Rect& n) {
  if (n.IsEmpty()) return;
  iterating_ = false;
  if (head_ == -1) {
    head_ = Take(n);
    return;
  }

  // Cut the records that reach into the new rectangle from above at its top:
  // their lower parts are then gathered like records that begin inside it.
  std::vector<int32_t> cut;
  for (int32_t r = head_; r != -1; r = At(r).next) {
    const Rect& rc = At(r).rect;
    if (rc.top < n.top && rc.bottom > n.top && Meets(rc, n)) cut.push_back(r);
  }
  for (int32_t r : cut) {
    Rect lower = At(r).rect;
    lower.top = n.top;
    At(r).rect.bottom = n.top;
    int32_t i = Take(lower);
    if (i < 0) return;
    LinkAfterTops(i, n.top, true);
  }

  // Gather every record that begins inside the new rectangle's rows and
  // meets it.
  std::vector<Rect> gathered;
  for (int32_t prev = -1, r = head_; r != -1;) {
    int32_t next = At(r).next;
    const Rect rc = At(r).rect;
    if (rc.top >= n.top && rc.top < n.bottom && Meets(rc, n)) {
      gathered.push_back(rc);
      if (prev == -1)
        head_ = next;
      else
        At(prev).next = next;
      Release(r);
    } else {
      prev = r;
    }
    r = next;
  }

  // The new rectangle's rows, in bands between the gathered records' edges;
  // in each band the span reaches over every gathered record covering it.
  std::vector<int32_t> edges{n.top, n.bottom};
  for (const Rect& g : gathered) {
    if (g.top > n.top && g.top < n.bottom) edges.push_back(g.top);
    if (g.bottom > n.top && g.bottom < n.bottom) edges.push_back(g.bottom);
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

  std::vector<Rect> pieces;
  for (size_t k = 0; k + 1 < edges.size(); ++k) {
    Rect band{edges[k], n.left, edges[k + 1], n.right};
    for (const Rect& g : gathered) {
      if (g.top <= band.top && g.bottom >= band.bottom) {
        band.left = std::min(band.left, g.left);
        band.right = std::max(band.right, g.right);
      }
    }
    if (!pieces.empty() && pieces.back().left == band.left && pieces.back().right == band.right)
      pieces.back().bottom = band.bottom;
    else
      pieces.push_back(band);
  }
  // Below the new rectangle the gathered records keep their own spans.
  for (const Rect& g : gathered) {
    if (g.bottom <= n.bottom) continue;
    Rect below{n.bottom, g.left, g.bottom, g.right};
    Rect& last = pieces.back();
    if (last.bottom == below.top && last.left == below.left && last.right == below.right)
      last.bottom = below.bottom;
    else
      pieces.push_back(below);
  }

  // A record ending where the first piece begins, with the same sides,
  // absorbs it.
  size_t first = 0;
  for (int32_t r = head_; r != -1; r = At(r).next) {
    Rect& rc = At(r).rect;
    if (rc.top < pieces[0].top && rc.bottom == pieces[0].top && rc.left == pieces[0].left &&
        rc.right == pieces[0].right) {
      rc.bottom = pieces[0].bottom;
      first = 1;
      break;
    }
  }
  for (size_t k = first; k < pieces.size(); ++k) {
    int32_t i = Take(pieces[k]);
    if (i < 0) return;
    LinkAfterTops(i, pieces[k].top, k == 0);
  }
}

void RectList::BeginIteration() {
  iterating_ = true;
  iter_ = head_;
}

int32_t RectList::NextRect(Rect* out) {
  if (!iterating_ || iter_ == -1) return 0;
  if (out) *out = At(iter_).rect;
  iter_ = At(iter_).next;
  return 1;
}
