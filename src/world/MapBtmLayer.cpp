// The bottom layer: the request and answer of its table, the builders from
// the table and from the loose file, the visible list and the painting.
#include "world/MapBtmLayer.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "core/EventDispatcher.h"
#include "core/General2.h"
#include "display/DirectDrawCanvas.h"
#include "panes/MetaTable.h"
#include "panes/MetaTableManager.h"
#include "platform/File.h"
#include "platform/Path.h"

namespace {

bool MapBtmIsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// One "%d" from *cursor (bounded by end); false when no digits follow.
bool MapBtmReadNumber(const char** cursor, const char* end, int32_t* out) {
  // Skips leading whitespace and one sign, then reads digits up to the first non-digit and leaves
  // *cursor just after them; on failure *cursor is left where it was.
  const char* p = *cursor;
  while (p < end && MapBtmIsSpace(*p)) ++p;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  if (p >= end || *p < '0' || *p > '9') return false;
  // Capping at INT32_MAX + 1 lets "-2147483648" come out exact, while "99999999999" stops growing
  // at 2147483648 and is clamped to 2147483647; the cap also keeps value from overflowing on long
  // digit runs.
  constexpr int64_t kMapBtmNumberCap = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  int64_t value = 0;
  for (; p < end && *p >= '0' && *p <= '9'; ++p) value = std::min(value * 10 + (*p - '0'), kMapBtmNumberCap);
  if (negative) value = -value;
  *out = static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  *cursor = p;
  return true;
}

int32_t MapBtmClampAdd(int32_t a, int32_t b) {
  // Sums in 64 bits then clamps, so a picture placed near INT32_MAX gets a right or bottom edge of
  // INT32_MAX instead of wrapping to a negative value.
  return static_cast<int32_t>(
      std::clamp<int64_t>(int64_t{a} + b, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Touching edges count as meeting.
bool MapBtmMeets(const Rect& r, const Rect& window) {
  return !(r.right < window.left || window.right < r.left || r.bottom < window.top || window.bottom < r.top);
}

}  // namespace

bool ReadMapBtmRow(const char* text, int32_t* picture, int32_t* x, int32_t* y) {
  if (!text) return false;
  const char* end = text;
  while (*end) ++end;
  const char* p = text;
  return MapBtmReadNumber(&p, end, picture) && MapBtmReadNumber(&p, end, x) && MapBtmReadNumber(&p, end, y);
}

MapBtmLayer::~MapBtmLayer() {
  if (MetaTableManager* manager = MetaTableManager::GetInstance()) manager->CancelWaiting(this);
  KillAllTimers();
}

void MapBtmLayer::Clear() {
  // The answer of the old map's request must not land in the new map.
  KillAllTimers();
  if (MetaTableManager* manager = MetaTableManager::GetInstance()) manager->CancelWaiting(this);
  requested_.clear();
  ResetRecords();
  mapWidth_ = mapHeight_ = 0;
}

void MapBtmLayer::SetMapSize(uint16_t width, uint16_t height) {
  mapWidth_ = width;
  mapHeight_ = height;
}

std::string MapBtmLayer::TableName(uint16_t mapNumber) {
  char name[24];
  std::snprintf(name, sizeof name, "daz%d.mbl", static_cast<int>(mapNumber));
  return name;
}

void MapBtmLayer::Request(uint16_t mapNumber) {
  MetaTableManager* manager = MetaTableManager::GetInstance();
  if (!manager) return;
  // The name is stored before asking so OnTimer can match the answer; a later Request replaces it,
  // and the earlier map's answer is then ignored.
  requested_ = TableName(mapNumber);
  manager->RequestTable(requested_.c_str(), this, kTableAnswerTimer);
}

bool MapBtmLayer::OnTimer(uint32_t id, uintptr_t a, uintptr_t b) {
  // Other timer ids return false so they are left for other handling; every answer to this timer
  // returns true, whether or not it builds.
  if (id != kTableAnswerTimer) return false;
  MetaTableManager* manager = MetaTableManager::GetInstance();
  if (!manager || a != MetaTableManager::kTableReady) return true;
  // Only the table of the map this layer asked for builds it.
  const MetaTableEntry* entry = manager->GetEntry(static_cast<uint32_t>(b));
  if (!entry || requested_.empty() || entry->name != requested_) return true;
  BuildFromTable(entry->table.get());
  if (EventDispatcher* dispatcher = EventDispatcher::GetInstance(); dispatcher && view_ && LObject::IsAlive(view_))
    dispatcher->SetPaneTimer(view_, kViewRedrawTimer, 0, 0, 0);
  return true;
}

void MapBtmLayer::AddRecord(int32_t picture, int32_t x, int32_t y) {
  MapBtmRecord record;
  // The number is kept by its low 16 bits as int16_t: 40000 becomes -25536 here, while
  // seenNumbers_ is indexed by the unsigned 40000, so both name the same picture.
  record.picture = static_cast<int16_t>(static_cast<uint16_t>(picture));
  // A zero-size rectangle at (y, x) as {top, left, bottom, right}; LoadPictures widens it to the
  // picture's size once the picture loads.
  record.rect = Rect{y, x, y, x};
  const auto bits = static_cast<uint16_t>(picture);
  if (!seenNumbers_[bits]) {
    seenNumbers_[bits] = true;
    ++distinctNumbers_;
  }
  // Every new record starts in the outside list; UpdateVisible moves it once it meets a window.
  outside_.push_back(static_cast<int32_t>(records_.size()));
  records_.push_back(record);
}

void MapBtmLayer::ResetRecords() {
  records_.clear();
  outside_.clear();
  visible_.clear();
  pictures_.Clear();
  loaded_ = 0;
  lastViewCell_ = Cell{-1, -1};
  recordCount_ = 0;
  // One flag for each of the 65536 possible 16-bit numbers, so counting distinct pictures needs no
  // search.
  seenNumbers_.assign(size_t{1} << 16, false);
  distinctNumbers_ = 0;
}

bool MapBtmLayer::BuildFromTable(const MetaTable* table) {
  // A second build starts from empty: records of an earlier one would keep
  // indexes into pictures that are freed here.
  ResetRecords();
  if (!MetaTableManager::GetInstance() || !table || table->GetRowCount() < 2) return false;
  const MetaRow* first = table->GetRow(0);
  // The first row's key holds the announced count; an unreadable key counts as 0.
  int32_t count = 0;
  if (first) {
    const char* key = first->GetKey();
    if (!MapBtmReadNumber(&key, key + first->GetKeyLength(), &count)) count = 0;
  }
  recordCount_ = count;
  // Rows 1 through the count are read but never past the table's last row: count 5 with 3 rows
  // reads rows 1 and 2; a count of 0 or below reads none and builds an empty, loaded layer.
  const int64_t last = std::min<int64_t>(count, int64_t{table->GetRowCount()} - 1);
  for (int64_t i = 1; i <= last; ++i) {
    const MetaRow* row = table->GetRow(static_cast<int32_t>(i));
    int32_t picture = 0, x = 0, y = 0;
    // A row of fewer than three numbers places nothing.
    if (!row || !ReadMapBtmRow(row->GetKey(), &picture, &x, &y)) continue;
    AddRecord(picture, x, y);
  }
  return LoadPictures(true);
}

bool MapBtmLayer::LoadPictures(bool fromArchive) {
  seenNumbers_.clear();
  seenNumbers_.shrink_to_fit();
  // More distinct pictures than a library holds: nothing is built.
  if (!pictures_.Reserve(distinctNumbers_)) {
    // loaded_ stays 0 and both lists are empty, so Draw paints nothing.
    records_.clear();
    outside_.clear();
    return false;
  }
  for (MapBtmRecord& record : records_) {
    const auto number = static_cast<int16_t>(record.picture);
    // The int16_t cast restores the number AddRecord stored; from here picture holds a library
    // index, or -1 when the picture did not load, and such a record keeps its zero-size rectangle.
    record.picture = fromArchive ? pictures_.LoadFromArchive(number) : pictures_.LoadFromFile(number);
    if (const PixMap* p = pictures_.Picture(record.picture)) {
      record.rect.bottom = MapBtmClampAdd(record.rect.top, p->bounds.bottom);
      record.rect.right = MapBtmClampAdd(record.rect.left, p->bounds.right);
    }
  }
  loaded_ = 1;
  return true;
}

bool MapBtmLayer::BuildFromText(const uint8_t* data, size_t size) {
  ResetRecords();
  if (!data) return false;
  const char* p = reinterpret_cast<const char*>(data);
  const char* end = p + size;
  int32_t count = 0;
  if (!MapBtmReadNumber(&p, end, &count) || count < 1) return false;
  recordCount_ = count;
  for (int32_t i = 0; i < count; ++i) {
    int32_t picture = 0, x = 0, y = 0;
    // The first incomplete triple ends reading; the records read before it are kept, so a count
    // larger than the text holds builds what is there.
    if (!MapBtmReadNumber(&p, end, &picture) || !MapBtmReadNumber(&p, end, &x) || !MapBtmReadNumber(&p, end, &y)) break;
    AddRecord(picture, x, y);
  }
  // The loose layer file comes with the archive's pictures.
  return LoadPictures(true);
}

bool MapBtmLayer::LoadFile(uint16_t mapNumber) {
  char name[40];
  std::snprintf(name, sizeof name, ".\\maps\\daz%d.mbl", static_cast<int>(mapNumber));
  const auto path = plat::FindFile(name);
  std::vector<uint8_t> bytes;
  if (!path || !plat::ReadFileUpTo(*path, kLooseFileLimit, bytes)) return false;
  return BuildFromText(bytes.data(), bytes.size());
}

Rect MapBtmLayer::GetViewRect(Cell viewCell) const {
  // For cell x 3, y 1 on a map of height 10: sum 4, across 56 + 280 = 336, giving top 406, left
  // -28, bottom 770, right 700; the window depends only on the cell and the map height.
  const int32_t sum = viewCell.x + viewCell.y;
  const int32_t across = 28 * (viewCell.x - viewCell.y) + 28 * mapHeight_;
  return Rect{14 * sum + 350, across - kWindowWidth / 2, 14 * sum + 350 + kWindowHeight, across + kWindowWidth / 2};
}

void MapBtmLayer::Draw(Canvas* canvas, const Rect& rect, Cell viewCell, Point viewOffset) {
  const Rect window = GetViewRect(viewCell);
  // The visible list is recomputed only when the cell changes; a new pixel offset alone moves the
  // origin but reuses the list.
  if (!(viewCell == lastViewCell_)) {
    UpdateVisible(window);
    lastViewCell_ = viewCell;
  }
  // The origin is the layer pixel that DrawVisible puts at canvas point (0, 0): the window's
  // top-left moved by viewOffset.
  DrawVisible(canvas, rect, Point{window.top + viewOffset.v, window.left + viewOffset.h});
}

void MapBtmLayer::UpdateVisible(const Rect& window) {
  ++visibleUpdates_;
  std::vector<int32_t> stillOutside;
  // A record that now meets the window joins the end of visible_; the second pass tests it again
  // and keeps it, so each record ends in exactly one list.
  for (int32_t i : outside_) {
    if (MapBtmMeets(records_[static_cast<size_t>(i)].rect, window))
      visible_.push_back(i);
    else
      stillOutside.push_back(i);
  }
  std::vector<int32_t> stillVisible;
  for (int32_t i : visible_) {
    if (MapBtmMeets(records_[static_cast<size_t>(i)].rect, window))
      stillVisible.push_back(i);
    else
      stillOutside.push_back(i);
  }
  outside_.swap(stillOutside);
  visible_.swap(stillVisible);
}

void MapBtmLayer::DrawVisible(Canvas* canvas, const Rect& rect, Point origin) {
  if (!canvas) return;
  Rect destination = rect;
  if (destination.IsEmpty()) canvas->GetClipRectOnSurface(&destination);
  const Rect area{destination.top + origin.v, destination.left + origin.h, destination.bottom + origin.v,
                  destination.right + origin.h};
  for (int32_t i : visible_) {
    const MapBtmRecord& record = records_[static_cast<size_t>(i)];
    // A record whose picture never loaded has nothing to paint.
    const PixMap* picture = pictures_.Picture(record.picture);
    if (!picture) continue;
    Rect both;
    if (!IntersectRect(area, record.rect, &both)) continue;
    // The overlap measured from the picture's own corner: a record at top 100, left 50 that
    // overlaps from 120, 60 draws its source from row 20, column 10.
    const Rect part{both.top - record.rect.top, both.left - record.rect.left, both.bottom - record.rect.top,
                    both.right - record.rect.left};
    // Layer pixels to canvas pixels: only the origin moves them, so that a
    // destination away from the canvas's corner still gets each picture at
    // its place.
    const Rect target{both.top - origin.v, both.left - origin.h, both.bottom - origin.v, both.right - origin.h};
    canvas->BeginDraw();
    canvas->DrawPixMap(picture, &part, &target, 1, 0);
    canvas->EndDraw();
  }
}

std::vector<MapBtmRecord> MapBtmLayer::VisibleRecords() const {
  std::vector<MapBtmRecord> out;
  for (int32_t i : visible_) out.push_back(records_[static_cast<size_t>(i)]);
  return out;
}

std::vector<MapBtmRecord> MapBtmLayer::OutsideRecords() const {
  std::vector<MapBtmRecord> out;
  for (int32_t i : outside_) out.push_back(records_[static_cast<size_t>(i)]);
  return out;
}
