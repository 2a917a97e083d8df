#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "Adventure/ZA_MapObjectList.h"

class ZA_HumanObject;
class ZA_LivingObject;
class ZA_Object;

// One map of the adventure as the in-process server holds it: the cell grid
// of its map file, which cells can be entered, the objects standing on it
// and the player's view (the cells whose objects the client has been told
// about). Objects enter, move on and leave a map only through its
// operations, which send the packets that keep the client's view in step.
//
// Map files ("%06d.map" in the adventure archive) are big-endian: u16 width,
// u16 height, then width x height cells in row-major order, each three u16:
// the floor tile and the two static tiles. Width and height are 1 to 255;
// a file that says otherwise, or holds fewer cell bytes than it says, is
// refused.
class ZA_Map {
 public:
  static constexpr uint16_t kDefaultViewRange = 12;
  static constexpr uint16_t kMaxSide = 255;

  struct Cell {
    uint16_t floor = 0;
    uint16_t static1 = 0;
    uint16_t static2 = 0;
  };

  // cells holds width x height cells in row-major order (missing ones are
  // made empty).
  ZA_Map(uint16_t number, uint16_t width, uint16_t height, std::vector<Cell> cells);
  // Objects still on the map are let go (their map field cleared), not deleted.
  ~ZA_Map();
  ZA_Map(const ZA_Map&) = delete;
  ZA_Map& operator=(const ZA_Map&) = delete;

  // A map from the bytes of its file, or null when they are refused.
  static std::unique_ptr<ZA_Map> FromBytes(uint16_t number, std::span<const uint8_t> bytes);
  // The map with this number from the map list, loaded on first use; null
  // when it cannot be loaded (nothing is kept, so a later call tries again).
  static ZA_Map* GetOrLoad(uint16_t number);
  // Reads "%06d.map" from the adventure archive (and, on the first load of
  // the run, the static tile flags) and appends the map to the map list;
  // its index there, or -1.
  static int32_t Load(uint16_t number);

  uint16_t GetNumber() const { return number_; }
  uint16_t GetWidth() const { return width_; }
  uint16_t GetHeight() const { return height_; }
  bool IsCurrent() const { return current_ != 0; }
  void SetCurrent() { current_ = 1; }

  // Tile words of a cell; 0 outside the grid.
  uint16_t GetFloorTile(uint16_t x, uint16_t y) const;
  uint16_t GetStaticTile1(uint16_t x, uint16_t y) const;
  uint16_t GetStaticTile2(uint16_t x, uint16_t y) const;

  // Inside the grid, neither static tile of the cell blocks and no living
  // object (dead ones included) stands there; items never block.
  bool CanMoveTo(const ZA_Object* object, uint16_t x, uint16_t y) const;
  // Writes mark into grid[y * 256 + x] for every cell that CanMoveTo
  // refuses, in one pass over the cells and one over the objects (what a
  // search asks of every cell). grid holds 256 x 256 bytes.
  void MarkBlockedCells(uint8_t* grid, uint8_t mark) const;
  // Puts an object on a cell (no passability test) and draws it when the
  // cell is in view; an object already on this map is warped instead.
  bool AddObject(ZA_Object* object, uint16_t x, uint16_t y);
  // Moves an object of this map to any cell of the grid. The player is
  // moved in the index and the view centred on it (0x15, 0x04, 0x33 and the
  // objects around); any other object goes off the map and on again at the
  // new cell (back at the old one should that fail).
  bool WarpObject(ZA_Object* object, uint16_t x, uint16_t y);
  // One step of a living object: turns it, then moves it when the target
  // cell can be entered and tells the client what the step did to its view.
  // The player's step scrolls the view.
  bool MoveObject(ZA_LivingObject* object, uint8_t direction);
  // Moves the view centre one cell and sends the objects of the new edge.
  void ScrollView(uint8_t direction);
  // Takes every object off the map when it stops being current: the player
  // silently, other humans with their removal (they live on), monsters and
  // items with their removal, then deleted.
  void Clear();
  // Takes an object off (it is not deleted); tells the client when its cell
  // was in view. True when the map held it.
  bool RemoveObject(ZA_Object* object);
  // Erases a deleted object from the index without a word to anyone.
  void ForgetObject(ZA_Object* object);

  // Whether the cell's screen row (x + y) lies within the view range of the
  // view centre's.
  bool IsInView(int32_t x, int32_t y) const;
  bool IsObjectInView(const ZA_Object& object) const { return IsInView(object.GetX(), object.GetY()); }
  void SetViewRange(uint16_t range) { viewRange_ = range; }
  uint16_t GetViewRange() const { return viewRange_; }
  void SetViewCentre(int32_t x, int32_t y) {
    viewCentreX_ = x;
    viewCentreY_ = y;
  }
  int32_t GetViewCentreX() const { return viewCentreX_; }
  int32_t GetViewCentreY() const { return viewCentreY_; }

  // Packet 0x15.
  void SendMapSize() const;
  // The view packets (0x07 with the draw records, split over several
  // packets when they do not fit one; 0x0E per removal).
  void SendView() const { SendObjectsAround(viewCentreX_, viewCentreY_, viewRange_); }
  void SendObjectsAround(int32_t x, int32_t y, int32_t radius) const;
  // The cells that enter a diamond of the radius when its centre has moved
  // one step in the direction to (x, y).
  void SendNewViewEdge(int32_t x, int32_t y, int32_t radius, int32_t direction) const;
  void SendObjectsInRect(int32_t x0, int32_t x1, int32_t y0, int32_t y1) const;
  void SendRemoveInRect(int32_t x0, int32_t x1, int32_t y0, int32_t y1) const;

  // The client's requests about the map's items (ZA_MapItemHandlers.cpp),
  // each the whole packet, opcode first. The human is the player's; each
  // returns false when it is null or the request is refused.
  // 0x0C: draws the object again when it is on this map.
  bool HandleRequestDraw(const uint8_t* bytes, uint32_t length);
  // 0x07: the first money or item on a cell within two cells of the human.
  bool HandlePickUp(const uint8_t* bytes, uint32_t length, ZA_HumanObject* human);
  // 0x08: the whole item of an inventory slot onto such a cell.
  bool HandleDropItem(const uint8_t* bytes, uint32_t length, ZA_HumanObject* human);
  // 0x24: a coin pile of the amount onto such a cell.
  bool HandleDropMoney(const uint8_t* bytes, uint32_t length, ZA_HumanObject* human);

  ZA_MapObjectList* GetObjectList() { return objects_.get(); }
  const ZA_MapObjectList* GetObjectList() const { return objects_.get(); }

 private:
  const Cell* CellAt(uint16_t x, uint16_t y) const;
  bool InGrid(uint16_t x, uint16_t y) const { return x < width_ && y < height_; }
  void WarpPlayer(ZA_Object* player, uint16_t x, uint16_t y);

  uint8_t current_ = 0;
  uint16_t number_;
  uint16_t width_;
  uint16_t height_;
  std::vector<Cell> cells_;
  uint16_t viewRange_ = kDefaultViewRange;
  int32_t viewCentreY_ = 0;
  int32_t viewCentreX_ = 0;
  std::unique_ptr<ZA_MapObjectList> objects_;
};
