#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "core/Geometry.h"

// A set of rectangles that do not overlap, kept sorted by their top edge, as
// a list of areas to repaint would be. Adding a rectangle merges it, row by
// row, with every span it meets (touching counts) into one span from the
// leftmost to the rightmost edge; spans it does not meet stay as they were.
class RectList {
 public:
  // n blocks of n records to begin with.
  explicit RectList(int32_t n);
  RectList(const RectList&) = delete;
  RectList& operator=(const RectList&) = delete;

  void Add(const Rect& rect);
  // Empties the list; the storage stays.
  void Clear();

  // Walks the rectangles in list order. Add and Clear end a running walk.
  void BeginIteration();
  int32_t NextRect(Rect* out);  // 1, or 0 when not walking or exhausted
  void EndIteration() { iterating_ = false; }

  int32_t Capacity() const { return static_cast<int32_t>(blocks_.size()) * perBlock_; }

 private:
  struct Record {
    Rect rect;
    int32_t next;
  };

  Record& At(int32_t i) { return blocks_[i / perBlock_][i % perBlock_]; }
  int32_t Take(const Rect& rect);
  void Release(int32_t i) { free_.push_back(i); }
  // Links record i after the last record whose top is below `top` (strictly
  // when strict, else also equal); at the head when there is none.
  void LinkAfterTops(int32_t i, int32_t top, bool strict);
  void RefillFreeQueue();

  int32_t perBlock_;
  std::vector<std::unique_ptr<Record[]>> blocks_;
  int32_t head_ = -1;
  std::deque<int32_t> free_;
  bool iterating_ = false;
  int32_t iter_ = -1;
};
