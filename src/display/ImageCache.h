#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/LObject.h"
#include "display/GrafPort.h"
#include "display/ImageLib.h"

class Canvas;

// A reference to a picture the caches hold: kind -1 none, 1 health gauge.
struct ImageCacheKey {
  int32_t kind = -1;
  int32_t value = 0;
};

// One cached figure of a human.
struct HumanCacheFrame {
  int32_t key = -1;  // -1 free
  Canvas* canvas = nullptr;  // owned
  Rect rect;  // relative to the drawing point
};

struct HumanCacheUser {
  int32_t inUse = 0;
  HumanAppearance look;
  std::unique_ptr<HumanCacheFrame[]> frames;  // kFramesPerUser
  int32_t bytes = 0;
};

// Composed figures of up to 40 humans, 40 figures each, within a budget.
// Figures are never evicted: they live until their user is freed.
class HumanImageCache : public Singleton<HumanImageCache> {
 public:
  static constexpr int32_t kUsers = 40;
  static constexpr int32_t kFramesPerUser = 40;
  static constexpr uint32_t kBudget = 0x1800000;  // 24 MiB

  HumanImageCache() = default;
  virtual ~HumanImageCache();
  HumanImageCache(const HumanImageCache&) = delete;
  HumanImageCache& operator=(const HumanImageCache&) = delete;

  // The static operations work on the singleton (-1 / 0 without one).
  static int32_t AllocUser(const HumanAppearance& look);
  static void FreeUser(int32_t slot);
  static void FreeAll();
  static void RecomputeBytes();
  // 1 when the caller has nothing more to draw (the target shows the
  // figure, or the figure is empty), 0 when it must draw the figure itself.
  static int32_t GetFigure(int32_t slot, int32_t motion, int32_t variant, int32_t frame, int32_t direction,
                           Canvas* target, Rect* outRect);
  static int32_t MakeKey(int32_t motion, int32_t variant, int32_t frame, int32_t direction);

  uint32_t GetBytesInUse() const { return bytesInUse_; }
  int32_t GetRequests() const { return requests_; }
  int32_t GetHits() const { return hits_; }
  const HumanCacheUser* GetUser(int32_t slot) const;
  // For tests of the budget.
  void SetBytesInUseForTests(uint32_t bytes) { bytesInUse_ = bytes; }

 private:
  static void DeleteFrames(HumanCacheUser* user);

  std::unique_ptr<HumanCacheUser> users_[kUsers];
  int32_t requests_ = 0;
  int32_t hits_ = 0;
  uint32_t bytesInUse_ = 0;
  uint32_t budget_ = kBudget;
};

// Equal canvases divided into a grid of equal cells; a cell key packs
// {canvas index, column, row} into the low three bytes.
class FixedSizeImageCache : public LObject {
  DECLARE_CLASSINFO()

 public:
  static constexpr uint32_t kNoCell = 0xFFFFFF;

  FixedSizeImageCache(int32_t canvases, int32_t columns, int32_t rows, int32_t cellWidth, int32_t cellHeight);
  ~FixedSizeImageCache() override;

  static uint32_t MakeCellKey(int32_t canvas, int32_t column, int32_t row) {
    return static_cast<uint32_t>(canvas & 0xFF) | static_cast<uint32_t>(column & 0xFF) << 8 |
           static_cast<uint32_t>(row & 0xFF) << 16;
  }

  // 0 for a key outside the grid; else the canvas (made on first use) and
  // the cell's rectangle in it, 1.
  int32_t Lookup(uint32_t cellKey, Canvas** canvas, Rect* rect);
  int32_t FindByKey(const ImageCacheKey& key, Canvas** canvas, Rect* rect);
  Canvas* EnsureCanvas(int32_t index);
  void AllocCell(uint32_t* cellKey);
  void FreeCell(uint32_t cellKey);
  uint32_t GetCellValue(uint32_t cellKey) const;
  void SetCellValue(uint32_t cellKey, uint32_t value);
  uint32_t GetCellValueAt(int32_t index) const;
  void SetCellValueAt(int32_t index, uint32_t value);

  int32_t GetFreeCount() const { return static_cast<int32_t>(freeCells_.size()); }
  int32_t GetCanvasWidth() const { return canvasWidth_; }
  int32_t GetCanvasHeight() const { return canvasHeight_; }
  int32_t GetCellWidth() const { return cellWidth_; }
  int32_t GetCellHeight() const { return cellHeight_; }

 protected:
  // Draws what a new canvas holds after it was erased.
  virtual void FillCanvas(int32_t /*index*/, Canvas* /*canvas*/) {}

 private:
  int32_t CellIndex(uint32_t cellKey) const;  // -1 outside the grid

  std::vector<Canvas*> canvases_;
  std::vector<uint32_t> freeCells_;
  std::vector<uint16_t> cellMap_;  // two per cell
  int32_t canvasCount_, columns_, rows_, cellWidth_, cellHeight_, canvasWidth_, canvasHeight_, totalCells_;
};

// The 26 health-gauge bars shown under monsters and humans.
class DamageEffectImageCache : public FixedSizeImageCache, public Singleton<DamageEffectImageCache> {
  DECLARE_CLASSINFO()

 public:
  static constexpr int32_t kLevels = 26;
  static constexpr int32_t kMaxLevel = 25;
  static constexpr int32_t kCellWidth = 27;
  static constexpr int32_t kCellHeight = 5;
  static constexpr uint8_t kFrameColor = 31;

  DamageEffectImageCache();
  ~DamageEffectImageCache() override = default;

  static void MakeKey(int32_t level, ImageCacheKey* key);
  static void MakeCellKey(int32_t level, uint8_t out[3]);
  static uint8_t BarColor(int32_t level);
  void Draw(int32_t level, Canvas* target, int32_t x, int32_t y);

 protected:
  void FillCanvas(int32_t index, Canvas* canvas) override;

 private:
  static int32_t Clamp(int32_t level) { return level < 0 ? 0 : level > kMaxLevel ? kMaxLevel : level; }
};

// Creates both caches at start-up and deletes them at shutdown.
class ImageCacheMan : public LObject, public Singleton<ImageCacheMan> {
  DECLARE_CLASSINFO()

 public:
  ImageCacheMan();
  ~ImageCacheMan() override;

  // A cache reference's key {kind, value} resolved to the canvas that holds
  // the picture and the picture's top-left in it; null for a key the caches
  // do not hold.
  static Canvas* ResolveReference(uint32_t key0, uint32_t key1, Point* topLeft);

 private:
  std::unique_ptr<HumanImageCache> human_;
  std::unique_ptr<DamageEffectImageCache> damage_;
};
