// Adventure maps: loading, passability, placing objects and the view packets.
#include "Adventure/ZA_Map.h"

#include <cstdio>

#include "Adventure/ZA_Direction.h"
#include "Adventure/ZA_DrawPacket.h"
#include "Adventure/ZA_LivingObject.h"
#include "Adventure/ZA_MapList.h"
#include "Adventure/ZA_MapObjectIterator.h"
#include "Adventure/ZA_Object.h"
#include "Adventure/ZA_ServerServices.h"
#include "core/FastFile.h"
#include "link/DeliverServerPacket.h"
#include "packet/SMapSize.h"
#include "packet/pck_writer.h"

namespace {
// Reads the two bytes as a big-endian word: {0x01, 0x02} gives 258.
uint16_t BigEndian16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
}  // namespace

ZA_Map::ZA_Map(uint16_t number, uint16_t width, uint16_t height, std::vector<Cell> cells)
    : number_(number), width_(width), height_(height), cells_(std::move(cells)),
      objects_(std::make_unique<ZA_MapObjectList>()) {
  // Pads with empty cells, or cuts off extras, so the grid always holds exactly width x height
  // cells.
  cells_.resize(size_t{width_} * height_);
}

// Only objects whose map field still names this map have it cleared.
ZA_Map::~ZA_Map() {
  ZA_MapObjectList::CellCursor cursor;
  for (objects_->FindCellFrom(cursor, 0); !objects_->AtEnd(cursor); ++cursor)
    if (cursor->second && cursor->second->GetMap() == this) cursor->second->SetMap(nullptr);
  objects_->Clear();
}

// A 2x3 map needs 4 + 6*6 = 40 bytes; any bytes past the cells are ignored. The size check above
// keeps the subtraction from wrapping.
std::unique_ptr<ZA_Map> ZA_Map::FromBytes(uint16_t number, std::span<const uint8_t> bytes) {
  if (bytes.size() < 4) return nullptr;
  const uint16_t width = BigEndian16(bytes.data());
  const uint16_t height = BigEndian16(bytes.data() + 2);
  if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return nullptr;
  const size_t count = size_t{width} * height;
  if (bytes.size() - 4 < count * 6) return nullptr;
  std::vector<Cell> cells(count);
  const uint8_t* p = bytes.data() + 4;
  for (Cell& c : cells) {
    c.floor = BigEndian16(p);
    c.static1 = BigEndian16(p + 2);
    c.static2 = BigEndian16(p + 4);
    p += 6;
  }
  return std::make_unique<ZA_Map>(number, width, height, std::move(cells));
}

// Searches the map list by number first and loads from the archive only on a miss.
ZA_Map* ZA_Map::GetOrLoad(uint16_t number) {
  ZA_MapList* list = ZA_MapList::GetInstance();
  if (!list) return nullptr;
  int32_t index = list->IndexOf(number);
  if (index < 0) index = Load(number);
  return list->At(index);
}

int32_t ZA_Map::Load(uint16_t number) {
  ZA_MapList* list = ZA_MapList::GetInstance();
  if (!list) return -1;
  if (!list->StaticTileFlagsLoaded()) list->LoadStaticTileFlagsFromArchive();
  char name[16];
  // Map 12 becomes "000012.map".
  std::snprintf(name, sizeof name, "%06d.map", int{number});
  uint32_t size = 0;
  const uint8_t* data = GetAdvArchive()->FindEntryData(name, &size);
  if (!data) return -1;
  return list->Add(FromBytes(number, std::span<const uint8_t>(data, size)));
}

const ZA_Map::Cell* ZA_Map::CellAt(uint16_t x, uint16_t y) const {
  // Row-major: with width 10, cell (3,2) is element 23.
  return InGrid(x, y) ? &cells_[size_t{y} * width_ + x] : nullptr;
}

uint16_t ZA_Map::GetFloorTile(uint16_t x, uint16_t y) const {
  const Cell* c = CellAt(x, y);
  return c ? c->floor : 0;
}

uint16_t ZA_Map::GetStaticTile1(uint16_t x, uint16_t y) const {
  const Cell* c = CellAt(x, y);
  return c ? c->static1 : 0;
}

uint16_t ZA_Map::GetStaticTile2(uint16_t x, uint16_t y) const {
  const Cell* c = CellAt(x, y);
  return c ? c->static2 : 0;
}

bool ZA_Map::CanMoveTo(const ZA_Object* object, uint16_t x, uint16_t y) const {
  (void)object;
  const Cell* c = CellAt(x, y);
  if (!c) return false;
  // The floor tile never blocks.
  if ((ZA_StaticTileFlags(c->static1) | ZA_StaticTileFlags(c->static2)) != 0) return false;
  ZA_PointMapObjectIterator it(objects_.get(), x, y);
  return it.NextLiving() == nullptr;
}

// Rows are spaced 256 bytes apart whatever the map's width. The cell pointer advances in the same
// row-major order as the loops.
void ZA_Map::MarkBlockedCells(uint8_t* grid, uint8_t mark) const {
  const ZA_MapList* list = ZA_MapList::GetInstance();
  if (list) {
    const Cell* c = cells_.data();
    for (uint32_t y = 0; y < height_; ++y)
      for (uint32_t x = 0; x < width_; ++x, ++c)
        if ((list->GetStaticTileFlags(c->static1) | list->GetStaticTileFlags(c->static2)) != 0)
          grid[y * 256 + x] = mark;
  }
  ZA_MapObjectList::CellCursor cursor;
  for (objects_->FindCellFrom(cursor, 0); !objects_->AtEnd(cursor); ++cursor) {
    const uint32_t key = ZA_MapObjectList::KeyAt(cursor);
    // Index keys hold x in the low 16 bits and y in the high 16 bits.
    const uint32_t x = key & 0xFFFF, y = key >> 16;
    if (x < width_ && y < height_ && dynamic_cast<const ZA_LivingObject*>(cursor->second))
      grid[y * 256 + x] = mark;
  }
}

bool ZA_Map::AddObject(ZA_Object* object, uint16_t x, uint16_t y) {
  if (!object || !InGrid(x, y)) return false;
  // Looking the object up by id keeps it from being inserted into this map's index twice.
  if (objects_->FindById(object->GetId())) return WarpObject(object, x, y);
  // An object still standing on another map leaves that map's index, so no
  // index keeps a pointer that the object does not know about.
  if (ZA_Map* other = object->GetMap(); other && other != this) other->ForgetObject(object);
  objects_->Insert(object, x, y);
  object->SetMap(this);
  object->SetCell(x, y);
  if (IsInView(x, y)) object->SendDraw();
  return true;
}

bool ZA_Map::WarpObject(ZA_Object* object, uint16_t x, uint16_t y) {
  if (!object || !InGrid(x, y)) return false;
  // The player keeps the view centred on itself wherever it lands; going
  // off and on again would tell the client to remove its own character.
  if (ZA_IsPlayerObject(object)) {
    WarpPlayer(object, x, y);
    return true;
  }
  // Removal sends the client a removal and re-adding sends a draw, so each side of the warp is
  // reported by its own view test.
  const uint16_t oldX = object->GetX(), oldY = object->GetY();
  RemoveObject(object);
  if (AddObject(object, x, y)) return true;
  AddObject(object, oldX, oldY);
  return false;
}

void ZA_Map::WarpPlayer(ZA_Object* player, uint16_t x, uint16_t y) {
  if (ZA_Map* other = player->GetMap(); other && other != this) other->ForgetObject(player);
  // The player is erased before the insert so the index holds it only once. The view centre is set
  // before the packets so they describe the new position.
  objects_->Erase(player);
  objects_->Insert(player, x, y);
  player->SetMap(this);
  viewCentreX_ = x;
  viewCentreY_ = y;
  player->SetCell(x, y);
  SendMapSize();
  ZA_SendPlayerPosition(x, y);
  ZA_SendPlayerDraw();
  SendObjectsAround(viewCentreX_, viewCentreY_, viewRange_);
}

bool ZA_Map::MoveObject(ZA_LivingObject* object, uint8_t direction) {
  if (!object || direction > 3 || object->GetMap() != this) return false;
  const ZA_Offset offset = ZA_DirectionToOffset(direction);
  const uint16_t oldX = object->GetX(), oldY = object->GetY();
  // The sums wrap in 16 bits: stepping left from x = 0 gives 65535, which CanMoveTo refuses as
  // outside the grid.
  const uint16_t x = static_cast<uint16_t>(oldX + offset.dx);
  const uint16_t y = static_cast<uint16_t>(oldY + offset.dy);
  // The turn happens even when the step is then refused.
  if (object->GetDirection() != direction) object->ChangeDir(direction);
  if (!CanMoveTo(object, x, y)) return false;
  objects_->Erase(object);
  objects_->Insert(object, x, y);
  object->SetCell(x, y);
  // Crossing the view edge sends a draw or a removal; a step that stays in view sends a move.
  const bool oldInView = IsInView(oldX, oldY), newInView = IsInView(x, y);
  if (oldInView && newInView)
    object->SendMoveObject(oldX, oldY, static_cast<int8_t>(direction));
  else if (newInView)
    object->SendDraw();
  else if (oldInView)
    object->SendRemove();
  if (ZA_IsPlayerObject(object)) ScrollView(direction);
  return true;
}

void ZA_Map::ScrollView(uint8_t direction) {
  if (direction > 3) return;
  const ZA_Offset offset = ZA_DirectionToOffset(direction);
  viewCentreX_ += offset.dx;
  viewCentreY_ += offset.dy;
  // Only the objects of the newly entered edge are drawn, not the whole view.
  SendNewViewEdge(viewCentreX_, viewCentreY_, viewRange_, direction);
}

void ZA_Map::Clear() {
  // Removing and deleting change the index, so the ids are taken first.
  std::vector<uint32_t> ids;
  ZA_MapObjectList::IdCursor cursor;
  if (objects_->FirstById(cursor))
    while (ZA_Object* o = objects_->NextById(cursor)) ids.push_back(o->GetId());
  for (uint32_t id : ids) {
    ZA_Object* object = objects_->FindById(id);
    if (!object) continue;  // gone with an object removed before it
    if (ZA_IsPlayerObject(object)) {
      object->OnLeaveMap();
      ForgetObject(object);
    } else if (ZA_IsHumanId(id)) {
      RemoveObject(object);
    } else {
      RemoveObject(object);
      delete object;
    }
  }
  // The map is marked as no longer current once it is empty.
  current_ = 0;
}

bool ZA_Map::RemoveObject(ZA_Object* object) {
  if (!object) return false;
  // OnLeaveMap runs before the index is checked, even for an object this map does not hold.
  object->OnLeaveMap();
  if (!objects_->Erase(object)) return false;
  object->SetMap(nullptr);
  // The removal test uses the cell the object last stood on.
  if (IsInView(object->GetX(), object->GetY())) object->SendRemove();
  return true;
}

void ZA_Map::ForgetObject(ZA_Object* object) {
  // An object whose map field points elsewhere keeps that map.
  if (objects_->Erase(object) && object->GetMap() == this) object->SetMap(nullptr);
}

bool ZA_Map::IsInView(int32_t x, int32_t y) const {
  // With centre (10,10) and range 12, cell (5,5) gives |10-20| = 10 and is in view, while cell
  // (30,5) gives 15 and is not.
  const int64_t d = (int64_t{x} + y) - (int64_t{viewCentreX_} + viewCentreY_);
  return (d < 0 ? -d : d) <= viewRange_;
}

void ZA_Map::SendMapSize() const {
  // Ten bytes: the opcode, u16 number, width and height bytes, two zero bytes and a zero u24. A
  // side of at most 255 fits its byte.
  uint8_t p[10];
  pck_writer out(p);
  out.PutU8(SMapSize::kOpcode);
  out.PutU16(number_);
  out.PutU8(static_cast<uint8_t>(width_));
  out.PutU8(static_cast<uint8_t>(height_));
  out.PutU8(0);
  out.PutU8(0);
  out.PutU24(0);
  if (out.Ok()) DeliverServerPacket(p, out.Length());
}

void ZA_Map::SendObjectsAround(int32_t x, int32_t y, int32_t radius) const {
  ZA_DrawPacket packet;
  ZA_DistMapObjectIterator it(objects_.get(), x, y, radius);
  while (ZA_Object* o = it.Next()) packet.Add(*o);
  packet.Flush();
}

// For direction 0 with r = 2, the cells sent are (x-2,y), (x+2,y), (x-1,y-1), (x+1,y-1) and
// (x,y-2). These are the 2r+1 cells lying exactly r away from (x,y).
void ZA_Map::SendNewViewEdge(int32_t x, int32_t y, int32_t radius, int32_t direction) const {
  if (direction < 0 || direction > 3) return;
  ZA_DrawPacket packet;
  auto addCell = [&](int64_t cx, int64_t cy) {
    // Cells are named in 16-bit coordinates, as the map's own arithmetic does.
    ZA_PointMapObjectIterator it(objects_.get(), static_cast<uint16_t>(cx), static_cast<uint16_t>(cy));
    while (ZA_Object* o = it.Next()) packet.Add(*o);
  };
  const int64_t r = radius;
  for (int64_t i = 0; i < r; ++i) {
    switch (direction) {
      case 0: addCell(x - (r - i), y - i), addCell(x + (r - i), y - i); break;
      case 1: addCell(x + i, y - (r - i)), addCell(x + i, y + (r - i)); break;
      case 2: addCell(x - (r - i), y + i), addCell(x + (r - i), y + i); break;
      default: addCell(x - i, y - (r - i)), addCell(x - i, y + (r - i)); break;
    }
  }
  switch (direction) {
    case 0: addCell(x, y - r); break;
    case 1: addCell(x + r, y); break;
    case 2: addCell(x, y + r); break;
    default: addCell(x - r, y); break;
  }
  packet.Flush();
}

void ZA_Map::SendObjectsInRect(int32_t x0, int32_t x1, int32_t y0, int32_t y1) const {
  // An empty or inverted range sends nothing. Rect takes its bounds in y0, x0, y1, x1 order.
  if (y0 >= y1 || x0 >= x1) return;
  ZA_DrawPacket packet;
  ZA_RectMapObjectIterator it(objects_.get(), Rect{y0, x0, y1, x1});
  while (ZA_Object* o = it.Next()) packet.Add(*o);
  packet.Flush();
}

void ZA_Map::SendRemoveInRect(int32_t x0, int32_t x1, int32_t y0, int32_t y1) const {
  // Each object in the rectangle sends its own removal, so no batched packet is built.
  if (y0 >= y1 || x0 >= x1) return;
  ZA_RectMapObjectIterator it(objects_.get(), Rect{y0, x0, y1, x1});
  while (ZA_Object* o = it.Next()) o->SendRemove();
}
