#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class FastFile;
struct TableAttr;
struct TableRange;

// Attribute records of tile numbers, from the table text "gndattr.tbl" in
// "seo.dat" (the table-text library's syntax). Every tile number points to a
// chain of records; tile numbers no range names point to one empty record.
// Type 1 is a shade record: b0..b2 the shade colour, b3 its level, value
// the shade depth in pixels. The map view shades an object by the record of
// its floor tile.
struct TileAttrRecord {
  uint32_t type = 0;
  uint8_t b[4] = {};
  uint32_t value = 0;
};

// The records of one parsed entry, in the order of the text.
using TileAttrChain = std::vector<TileAttrRecord>;

class TileAttrTable {
 public:
  static constexpr uint32_t kGrowthStep = 1024;
  static constexpr uint32_t kShadeType = 1;
  // Tile numbers are u16: ranges are kept to 0..kMaxTile.
  static constexpr int32_t kMaxTile = 65535;

  TileAttrTable();
  virtual ~TileAttrTable();
  TileAttrTable(const TileAttrTable&) = delete;
  TileAttrTable& operator=(const TileAttrTable&) = delete;

  // The entry's text as with LoadFromBuffer; false when the entry is missing
  // or the text does not parse.
  bool Load(const char* entryName, FastFile* archive);
  // Parses the text; every entry with records and ranges becomes a chain that
  // the tiles of its ranges point to, a later entry overwriting an earlier
  // one. False when nothing parses.
  bool LoadFromBuffer(const void* text, int32_t length);

  // The tile's slot; a tile number beyond the slots grows them in steps of
  // kGrowthStep.
  const TileAttrChain*& GetSlot(uint16_t tile);
  void AddEntry(const TableAttr* records, const TableRange* ranges);
  const TileAttrChain* AddChain(std::unique_ptr<TileAttrChain> chain);
  const TileAttrChain* AddEmptyChain();
  void FreeChains();

  // The first shade record of the tile with a value of at least 1.
  bool GetTileAttr(uint16_t tile, TileAttrRecord& out);
  // The first shade record whatever its value; out.value 0 when there is
  // none (the bytes then stay as they were).
  void GetTileAttrAny(uint16_t tile, TileAttrRecord& out);

  size_t SlotCount() const { return slots_.size(); }
  size_t ChainCount() const { return chains_.size(); }

  // The process-wide table the map view makes when it is built: created and
  // loaded from "gndattr.tbl" in "seo.dat" when absent; when loading fails it
  // stays absent.
  static TileAttrTable* Current();
  static void LoadCurrent();
  static void DeleteCurrent();
  // Queries of the current table; "none" when there is no table.
  static bool QueryTileAttr(uint16_t tile, TileAttrRecord& out);
  static void QueryTileAttrAny(uint16_t tile, TileAttrRecord& out);

 private:
  std::vector<const TileAttrChain*> slots_;
  std::vector<std::unique_ptr<TileAttrChain>> chains_;
  const TileAttrChain* empty_ = nullptr;
  uint32_t growthStep_ = kGrowthStep;
};
