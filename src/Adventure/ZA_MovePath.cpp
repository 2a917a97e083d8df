// Path plans of living objects: the breadth-first search over a map's grid
// and the step-by-step walk along its result.
#include "Adventure/ZA_MovePath.h"

#include <array>
#include <cassert>
#include <cstring>
#include <vector>

#include "Adventure/ZA_Direction.h"
#include "Adventure/ZA_LivingObject.h"
#include "Adventure/ZA_Map.h"

namespace {

constexpr uint8_t kUnvisited = 4;
constexpr uint8_t kStart = 5;
// Cells the map refuses; the destination is taken all the same.
constexpr uint8_t kBlocked = 6;
constexpr uint8_t kMovePathOutside = 7;
// The key change of a step up, right, down and left.
constexpr uint16_t kKeyStep[4] = {static_cast<uint16_t>(-256), 1, 256, static_cast<uint16_t>(-1)};

// One byte per cell (y * 256 + x): how the cell was first reached. Maps are
// below 256 cells on each side, so every cell has its own entry. Searches
// run on the main thread only and never nest, so one grid serves them all.
std::array<uint8_t, 256 * 256>& Grid() {
  static std::array<uint8_t, 256 * 256> grid;
  return grid;
}

std::vector<uint16_t>& Queue() {
  static std::vector<uint16_t> queue;
  return queue;
}

int16_t CityBlock(int32_t x, int32_t y, int32_t dx, int32_t dy) {
  const int16_t ax = static_cast<int16_t>(static_cast<uint16_t>(x) - static_cast<uint16_t>(dx));
  const int16_t ay = static_cast<int16_t>(static_cast<uint16_t>(y) - static_cast<uint16_t>(dy));
  return static_cast<int16_t>((ax < 0 ? -ax : ax) + (ay < 0 ? -ay : ay));
}

uint16_t Key(int32_t x, int32_t y) { return static_cast<uint16_t>(y * 256 + x); }

}  // namespace

void ZA_MovePath::SetMover(ZA_LivingObject* mover) {
  mover_ = mover;
  steps_.clear();
}

void ZA_MovePath::SetDestination(int32_t x, int32_t y) {
  if (x == destX_ && y == destY_) return;
  destX_ = x;
  destY_ = y;
  steps_.clear();
}

bool ZA_MovePath::Search() {
  steps_.clear();
  if (!mover_) return false;
  trackedX_ = mover_->GetX();
  trackedY_ = mover_->GetY();
  return FindShortcut(trackedX_, trackedY_, destX_, destY_);
}

bool ZA_MovePath::FindShortcut(int32_t startX, int32_t startY, int32_t destX, int32_t destY) {
  const ZA_Map* map = mover_ ? mover_->GetMap() : nullptr;
  int16_t bestDistance = CityBlock(startX, startY, destX, destY);
  int32_t bestX = startX, bestY = startY;
  steps_.clear();
  if ((startX == destX && startY == destY) || !map) return false;
  const int32_t width = map->GetWidth(), height = map->GetHeight();
  assert(width < 256 && height < 256);
  if (width > 255 || height > 255) return false;  // the grid has no room for it
  if (startX < 0 || startY < 0 || startX >= width || startY >= height) return false;

  auto& grid = Grid();
  // Cells beyond the map's width and height are never entered; with them
  // marked, a step off any edge (the key wraps around in 16 bits) lands on
  // such a cell, so the walk needs no bounds tests.
  grid.fill(kMovePathOutside);
  for (int32_t y = 0; y < height; ++y) std::memset(grid.data() + y * 256, kUnvisited, size_t(width));
  // Nothing moves during a search, so the map's refusals are taken once.
  map->MarkBlockedCells(grid.data(), kBlocked);
  const uint16_t start = Key(startX, startY);
  const bool destInGrid = destX >= 0 && destY >= 0 && destX < width && destY < height;
  const uint16_t dest = destInGrid ? Key(destX, destY) : start;  // the start is never entered again
  grid[start] = kStart;
  auto& queue = Queue();
  queue.clear();
  queue.push_back(start);
  bool found = false;
  for (size_t head = 0; head < queue.size(); ++head) {
    const uint16_t c = queue[head];
    const int16_t distance = CityBlock(c & 0xFF, c >> 8, destX, destY);
    if (distance < bestDistance) {
      bestDistance = distance;
      bestX = c & 0xFF;
      bestY = c >> 8;
    }
    if (destInGrid && c == dest) {
      found = true;
      break;
    }
    for (uint8_t d = 0; d < 4; ++d) {
      const uint16_t n = static_cast<uint16_t>(c + kKeyStep[d]);
      uint8_t& entry = grid[n];
      if (entry != kUnvisited && !(entry == kBlocked && n == dest)) continue;
      entry = d;
      queue.push_back(n);
    }
  }
  if (found) {
    BuildSteps(startX, startY, destX, destY);
    return true;
  }
  if (bestX != startX || bestY != startY) BuildSteps(startX, startY, bestX, bestY);
  return false;
}

void ZA_MovePath::BuildSteps(int32_t startX, int32_t startY, int32_t endX, int32_t endY) {
  const auto& grid = Grid();
  int32_t x = endX, y = endY;
  // Every reached cell leads back to the start, one step per cell.
  while (!(x == startX && y == startY)) {
    const uint8_t e = grid[Key(x, y)];
    if (e > 3) break;
    steps_.push_front(e);
    const ZA_Offset o = ZA_DirectionToOffset(e);
    x -= o.dx;
    y -= o.dy;
  }
}

uint8_t ZA_MovePath::NextDirection() {
  if (!mover_) return kNoStep;
  // A second search always goes round what blocked the first step, so two
  // rounds are enough.
  for (int round = 0; round < 2; ++round) {
    if (steps_.empty() || mover_->GetX() != trackedX_ || mover_->GetY() != trackedY_) Search();
    if (steps_.empty()) return kNoStep;
    const uint8_t d = steps_.front();
    steps_.pop_front();
    const ZA_Offset o = ZA_DirectionToOffset(d);
    const int32_t nx = static_cast<uint16_t>(mover_->GetX() + o.dx);
    const int32_t ny = static_cast<uint16_t>(mover_->GetY() + o.dy);
    const ZA_Map* map = mover_->GetMap();
    if ((map && map->CanMoveTo(mover_, static_cast<uint16_t>(nx), static_cast<uint16_t>(ny))) ||
        (nx == destX_ && ny == destY_)) {
      trackedX_ = nx;
      trackedY_ = ny;
      return d;
    }
    steps_.clear();
  }
  return kNoStep;
}
