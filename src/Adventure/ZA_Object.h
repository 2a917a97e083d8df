#pragma once
#include <cstdint>

#include "Adventure/ZA_Storable.h"

class ZA_Map;
class pck_writer;

// The kind of an object shows in its id: humans are numbered from
// 0x10000000, monsters from 0x20000000, items from 0x30000000.
inline bool ZA_IsHumanId(uint32_t id) { return id > 0x10000000 && id < 0x20000000; }

// Everything that stands in the adventure world: an item, a human, a monster.
// An object has an id that tells its kind, and the map and cell it is on; the
// map sets and clears those, never the object itself. It describes itself to
// the client with a draw record (packet 0x07) and a removal (packet 0x0E).
class ZA_Object : public ZA_IStorable {
 public:
  // The longest draw record any kind writes (13 bytes, 14 for a monster).
  static constexpr int32_t kMaxDrawRecordBytes = 16;
  static constexpr int32_t kDrawRecordBytes = 13;

  explicit ZA_Object(uint32_t id) : id_(id) {}
  // An object still on a map leaves the map's index first (no packet), so
  // the index never keeps a pointer to a deleted object.
  ~ZA_Object() override;
  ZA_Object(const ZA_Object&) = delete;
  ZA_Object& operator=(const ZA_Object&) = delete;

  // Called by the map when the object is taken off it.
  virtual void OnLeaveMap() {}
  // The key name (what inventories and saves find the object by).
  virtual const char* GetName() const = 0;
  // The name the player sees.
  virtual const char* GetDisplayName() const = 0;
  virtual uint32_t GetSpriteNumber() const { return 0; }
  virtual uint8_t GetDirection() const { return 0; }
  // Writes the draw record to record, which has room for kMaxDrawRecordBytes;
  // writes nothing when the object is not seen. A record that does not fit
  // fails the writer and is not sent.
  virtual void WriteDrawRecord(pck_writer& record) const;
  // Packet 0x07 with this object's record; nothing when it writes none.
  virtual void SendDraw() const;
  // Packet 0x0E with this object's id.
  void SendRemove() const;

  uint32_t GetId() const { return id_; }
  ZA_Map* GetMap() const { return map_; }
  uint16_t GetX() const { return x_; }
  uint16_t GetY() const { return y_; }

  // Only the map writes these.
  void SetMap(ZA_Map* map) { map_ = map; }
  void SetCell(uint16_t x, uint16_t y) {
    x_ = x;
    y_ = y;
  }

 private:
  uint32_t id_;
  ZA_Map* map_ = nullptr;
  uint16_t x_ = 0;
  uint16_t y_ = 0;
};
