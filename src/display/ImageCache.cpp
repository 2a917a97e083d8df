/*
 * Implements the image caches, each reached through GetInstance. HumanImageCache gives each user
 * slot a fixed table of rendered figure frames, found by a packed key and drawn on first request
 * within a byte budget. FixedSizeImageCache cuts a few canvases into equal grid cells addressed by
 * packed cell keys, and creates each canvas on first use through the virtual FillCanvas.
 * DamageEffectImageCache is one column of such cells holding a gauge bar per level. ImageCacheMan
 * owns one human cache and one damage cache, and resolves keys of kind 1 to the gauge canvas.
 */
#include "display/ImageCache.h"

#include <algorithm>

const ClassInfo FixedSizeImageCache::classInfo{nullptr, &LObject::classInfo};
const ClassInfo DamageEffectImageCache::classInfo{nullptr, &FixedSizeImageCache::classInfo};
const ClassInfo ImageCacheMan::classInfo{nullptr, &LObject::classInfo};

// --------------------------------------------------------- HumanImageCache

HumanImageCache::~HumanImageCache() {
  // Frames are released for every slot, in use or not, because FreeUser keeps the slot object but
  // not its frames.
  for (auto& user : users_)
    if (user) DeleteFrames(user.get());
}

void HumanImageCache::DeleteFrames(HumanCacheUser* user) {
  if (!user->frames) return;
  ImageServices* services = GetImageServices();
  for (int32_t i = 0; i < kFramesPerUser; ++i)
    if (user->frames[i].canvas) services->DestroyCanvas(user->frames[i].canvas);
  // With frames reset, a later DeleteFrames on this user returns at once.
  user->frames.reset();
}

const HumanCacheUser* HumanImageCache::GetUser(int32_t slot) const {
  return slot >= 0 && slot < kUsers ? users_[slot].get() : nullptr;
}

// The frame goes in bits 0-15, and the variant (or the motion when variant is -1) in bits 16-29.
// Bit 30 marks a variant, and bit 31 is set for directions 1 and 2. For example, motion 3, variant
// -1, frame 5 and direction 2 give 0x80030005.
int32_t HumanImageCache::MakeKey(int32_t motion, int32_t variant, int32_t frame, int32_t direction) {
  uint32_t key = static_cast<uint32_t>(frame) & 0xFFFF;
  key |= (static_cast<uint32_t>(variant != -1 ? variant : motion) & 0x3FFF) << 16;
  if (variant != -1) key |= 1u << 30;
  if (direction == 1 || direction == 2) key |= 1u << 31;
  return static_cast<int32_t>(key);
}

int32_t HumanImageCache::AllocUser(const HumanAppearance& look) {
  HumanImageCache* cache = GetInstance();
  if (!cache) return -1;
  // The first slot not in use is taken, and its object is created if it was never made. Any frames
  // it still holds are dropped. The result is -1 when all kUsers slots are in use.
  for (int32_t slot = 0; slot < kUsers; ++slot) {
    auto& user = cache->users_[slot];
    if (user && user->inUse) continue;
    if (!user) user = std::make_unique<HumanCacheUser>();
    DeleteFrames(user.get());
    user->inUse = 1;
    user->look = look;
    user->frames = std::make_unique<HumanCacheFrame[]>(kFramesPerUser);
    user->bytes = 0;
    return slot;
  }
  return -1;
}

void HumanImageCache::FreeUser(int32_t slot) {
  HumanImageCache* cache = GetInstance();
  if (!cache || slot < 0 || slot >= kUsers) return;
  HumanCacheUser* user = cache->users_[slot].get();
  if (!user || !user->inUse) return;
  DeleteFrames(user);
  user->inUse = 0;
  user->bytes = 0;
  // The freed slot's bytes leave the budget because the total is summed again over in-use slots
  // only.
  RecomputeBytes();
}

void HumanImageCache::FreeAll() {
  HumanImageCache* cache = GetInstance();
  if (!cache) return;
  for (int32_t slot = 0; slot < kUsers; ++slot)
    if (cache->users_[slot] && cache->users_[slot]->inUse) FreeUser(slot);
}

void HumanImageCache::RecomputeBytes() {
  HumanImageCache* cache = GetInstance();
  if (!cache) return;
  uint32_t total = 0;
  for (auto& user : cache->users_)
    if (user && user->inUse) total += static_cast<uint32_t>(user->bytes);
  cache->bytesInUse_ = total;
}

int32_t HumanImageCache::GetFigure(int32_t slot, int32_t motion, int32_t variant, int32_t frame,
                                   int32_t direction, Canvas* target, Rect* outRect) {
  HumanImageCache* cache = GetInstance();
  if (!cache || slot < 0 || slot >= kUsers) return 0;
  HumanCacheUser* user = cache->users_[slot].get();
  if (!user || !user->inUse || !user->frames) return 0;
  ImageServices* services = GetImageServices();
  ++cache->requests_;
  const int32_t key = MakeKey(motion, variant, frame, direction);
  HumanCacheFrame* entry = nullptr;
  // The scan stops at the first entry that holds this key or has key -1 (free). There is no
  // eviction, so a table whose kFramesPerUser entries all hold other keys returns 0.
  for (int32_t i = 0; i < kFramesPerUser && !entry; ++i)
    if (user->frames[i].key == key || user->frames[i].key == -1) entry = &user->frames[i];
  if (!entry) return 0;

  const Rect& r = entry->rect;
  if (entry->key == key) {
    if (outRect) *outRect = r;
    if (entry->canvas) {
      if (target) services->MakeSubCanvas(target, entry->canvas, Rect{0, 0, r.Height(), r.Width()});
      ++cache->hits_;
      return 1;
    }
    // A figure measured as empty counts as found without a canvas. A non-empty entry whose canvas
    // could not be created keeps returning 0 without retrying.
    return r.IsEmpty() ? 1 : 0;
  }

  HumanImageLib* lib = HumanImageLib::GetInstance();
  if (!lib) return 0;
  Rect measured;
  // With a null canvas, this first call only measures the figure's bounds.
  lib->DrawHuman(direction, user->look, motion, frame, nullptr, &measured, variant, 0, 0, 0);
  entry->rect = measured;
  if (outRect) *outRect = measured;
  if (!measured.IsEmpty()) {
    // Pixels take 2 bytes each, so a 40 by 60 figure needs 4800 bytes.
    const uint64_t size = static_cast<uint64_t>(measured.Width()) * 2 * measured.Height();
    // This return comes before the key is stored, so the entry stays free and a later request
    // measures again.
    if (cache->bytesInUse_ + size >= cache->budget_) return 0;
    Canvas* canvas = services->CreateCanvas(measured.Width(), measured.Height());
    if (canvas) {
      services->BeginDraw(canvas);
      // The offset of minus left and minus top puts the measured bounds' corner at the canvas
      // origin.
      lib->DrawHuman(direction, user->look, motion, frame, canvas, nullptr, variant, 0, -measured.left,
                     -measured.top);
      services->EndDraw(canvas);
      entry->canvas = canvas;
      user->bytes += static_cast<int32_t>(size);
    }
  }
  entry->key = key;
  if (entry->canvas) {
    if (target) services->MakeSubCanvas(target, entry->canvas, Rect{0, 0, measured.Height(), measured.Width()});
    RecomputeBytes();
    return 1;
  }
  return measured.IsEmpty() ? 1 : 0;
}

// ----------------------------------------------------- FixedSizeImageCache

FixedSizeImageCache::FixedSizeImageCache(int32_t canvases, int32_t columns, int32_t rows, int32_t cellWidth,
                                         int32_t cellHeight)
    : canvasCount_(std::clamp(canvases, 0, 255)),
      columns_(std::clamp(columns, 0, 255)),
      rows_(std::clamp(rows, 0, 255)),
      cellWidth_(std::max(cellWidth, 0)),
      cellHeight_(std::max(cellHeight, 0)),
      canvasWidth_(cellWidth_ * columns_),
      canvasHeight_(cellHeight_ * rows_),
      totalCells_(canvasCount_ * columns_ * rows_) {
  // The cell map holds two u16 halves per cell, both starting at 255, and freeCells_ is used as a
  // stack.
  canvases_.assign(static_cast<size_t>(canvasCount_), nullptr);
  cellMap_.assign(static_cast<size_t>(totalCells_) * 2, 255);
  freeCells_.reserve(static_cast<size_t>(totalCells_));
  // Pushed last to first, so that {0, 0, 0} is taken first, then along the
  // row, then down the rows, then on the next canvas.
  for (int32_t c = canvasCount_ - 1; c >= 0; --c)
    for (int32_t r = rows_ - 1; r >= 0; --r)
      for (int32_t col = columns_ - 1; col >= 0; --col) freeCells_.push_back(MakeCellKey(c, col, r));
}

FixedSizeImageCache::~FixedSizeImageCache() {
  ImageServices* services = GetImageServices();
  for (Canvas* c : canvases_)
    if (c) services->DestroyCanvas(c);
}

// A cell key holds the canvas in bits 0-7, the column in bits 8-15 and the row in bits 16-23, and
// its top byte must be zero. With 4 columns and 3 rows, canvas 1, column 2, row 1 gives index 2 +
// 4 + 12 = 18.
int32_t FixedSizeImageCache::CellIndex(uint32_t cellKey) const {
  const int32_t canvas = cellKey & 0xFF, column = (cellKey >> 8) & 0xFF, row = (cellKey >> 16) & 0xFF;
  if ((cellKey >> 24) != 0 || canvas >= canvasCount_ || column >= columns_ || row >= rows_) return -1;
  return column + row * columns_ + canvas * columns_ * rows_;
}

// A canvas is made on first need, erased, then filled once by FillCanvas. A failed creation leaves
// the slot null, so the next call tries again.
Canvas* FixedSizeImageCache::EnsureCanvas(int32_t index) {
  if (index < 0 || index >= canvasCount_) return nullptr;
  Canvas*& slot = canvases_[static_cast<size_t>(index)];
  if (!slot) {
    ImageServices* services = GetImageServices();
    slot = services->CreateMemoryCanvas(canvasWidth_, canvasHeight_);
    if (slot) {
      services->EraseRect(slot, Rect{0, 0, canvasHeight_, canvasWidth_});
      FillCanvas(index, slot);
    }
  }
  return slot;
}

int32_t FixedSizeImageCache::Lookup(uint32_t cellKey, Canvas** canvas, Rect* rect) {
  if (CellIndex(cellKey) < 0) return 0;
  const int32_t column = (cellKey >> 8) & 0xFF, row = (cellKey >> 16) & 0xFF;
  Canvas* c = EnsureCanvas(cellKey & 0xFF);
  if (!c) return 0;
  if (canvas) *canvas = c;
  // The rectangle is {top, left, bottom, right}. With 20 by 5 cells, row 2 and column 1 give {10,
  // 20, 15, 40}.
  if (rect)
    *rect = Rect{row * cellHeight_, column * cellWidth_, row * cellHeight_ + cellHeight_,
                 column * cellWidth_ + cellWidth_};
  return 1;
}

int32_t FixedSizeImageCache::FindByKey(const ImageCacheKey& key, Canvas** canvas, Rect* rect) {
  // Only kind 1 is resolved, and always through the shared damage cache, whatever this object is.
  if (key.kind != 1) return 0;
  DamageEffectImageCache* gauges = DamageEffectImageCache::GetInstance();
  return gauges ? gauges->Lookup(static_cast<uint32_t>(key.value), canvas, rect) : 0;
}

// The key is kNoCell when no cell is free. Otherwise the taken cell's canvas is created now.
void FixedSizeImageCache::AllocCell(uint32_t* cellKey) {
  *cellKey = kNoCell;
  if (freeCells_.empty()) return;
  *cellKey = freeCells_.back();
  freeCells_.pop_back();
  EnsureCanvas(*cellKey & 0xFF);
}

void FixedSizeImageCache::FreeCell(uint32_t cellKey) {
  // Invalid keys are refused, as are pushes onto a full list and keys already free (found by a
  // linear search).
  if (CellIndex(cellKey) < 0 || static_cast<int32_t>(freeCells_.size()) >= totalCells_) return;
  if (std::find(freeCells_.begin(), freeCells_.end(), cellKey) != freeCells_.end()) return;
  freeCells_.push_back(cellKey);
}

uint32_t FixedSizeImageCache::GetCellValueAt(int32_t index) const {
  if (index < 0 || index >= totalCells_) return 0;
  // The low half comes from the even slot. A cell never set reads 0x00FF00FF.
  return cellMap_[index * 2] | static_cast<uint32_t>(cellMap_[index * 2 + 1]) << 16;
}

void FixedSizeImageCache::SetCellValueAt(int32_t index, uint32_t value) {
  if (index < 0 || index >= totalCells_) return;
  cellMap_[index * 2] = static_cast<uint16_t>(value);
  cellMap_[index * 2 + 1] = static_cast<uint16_t>(value >> 16);
}

uint32_t FixedSizeImageCache::GetCellValue(uint32_t cellKey) const { return GetCellValueAt(CellIndex(cellKey)); }
void FixedSizeImageCache::SetCellValue(uint32_t cellKey, uint32_t value) {
  SetCellValueAt(CellIndex(cellKey), value);
}

// -------------------------------------------------- DamageEffectImageCache

DamageEffectImageCache::DamageEffectImageCache() : FixedSizeImageCache(1, 1, kLevels, kCellWidth, kCellHeight) {}

void DamageEffectImageCache::MakeKey(int32_t level, ImageCacheKey* key) {
  key->kind = 1;
  // Level << 16 is a cell key of canvas 0, column 0 and row level, so FindByKey reaches this
  // level's cell through Lookup.
  key->value = Clamp(level) << 16;
}

void DamageEffectImageCache::MakeCellKey(int32_t level, uint8_t out[3]) {
  out[0] = 0;
  out[1] = 0;
  out[2] = static_cast<uint8_t>(Clamp(level));
}

// Levels up to 5 use index 40, levels 6 to 12 use 151, and higher levels use 137.
uint8_t DamageEffectImageCache::BarColor(int32_t level) { return level <= 5 ? 40 : level <= 12 ? 151 : 137; }

// The canvas is filled with kFrameColor first. Each row r then gets a bar 3 pixels high, starting
// one pixel below the row's top, across columns 1 to r + 1. The rest up to kMaxLevel + 1 is
// erased. Row 0 gets no bar.
void DamageEffectImageCache::FillCanvas(int32_t, Canvas* canvas) {
  ImageServices* services = GetImageServices();
  services->FillRectIndex(canvas, Rect{0, 0, GetCanvasHeight(), GetCanvasWidth()}, kFrameColor);
  for (int32_t r = 0; r < kLevels; ++r) {
    const int32_t top = r * kCellHeight + 1;
    if (r > 0) services->FillRectIndex(canvas, Rect{top, 1, top + 3, r + 1}, BarColor(r));
    if (r < kMaxLevel) services->EraseRect(canvas, Rect{top, r + 1, top + 3, kMaxLevel + 1});
  }
}

void DamageEffectImageCache::Draw(int32_t level, Canvas* target, int32_t x, int32_t y) {
  Canvas* canvas = nullptr;
  Rect cell;
  if (!target || !Lookup(FixedSizeImageCache::MakeCellKey(0, 0, Clamp(level)), &canvas, &cell)) return;
  // The whole cell is copied unscaled with its top-left corner at (x, y).
  GetImageServices()->CopyBits(canvas, cell, target, Rect{y, x, y + cell.Height(), x + cell.Width()}, 0);
}

// ------------------------------------------------------------ ImageCacheMan

Canvas* ImageCacheMan::ResolveReference(uint32_t key0, uint32_t key1, Point* topLeft) {
  const ImageCacheKey key{static_cast<int32_t>(key0), static_cast<int32_t>(key1)};
  Canvas* canvas = nullptr;
  Rect rect;
  DamageEffectImageCache* gauges = DamageEffectImageCache::GetInstance();
  if (!gauges || !gauges->FindByKey(key, &canvas, &rect) || !canvas) return nullptr;
  *topLeft = Point{rect.top, rect.left};
  return canvas;
}

ImageCacheMan::ImageCacheMan()
    : human_(std::make_unique<HumanImageCache>()), damage_(std::make_unique<DamageEffectImageCache>()) {}

ImageCacheMan::~ImageCacheMan() = default;
