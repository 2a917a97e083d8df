#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Geometry.h"

class SMap;
class SMapPart;
class SRequestCRC;

// The client's copy of the current map: width x height cells, row-major, each
// a floor tile and two wall tiles (0 = no tile). Filled from the map file of
// the map the server names ("%06d.map" in "adv.dat") and patched by the map
// area (0x06) and map row (0x3C) packets; answers the server's checksum
// challenge (0x3B).
//
// Map file, big-endian: u16 width, u16 height, then width x height cells of
// three u16 (floor, wall 1, wall 2), row after row.
struct MapGridCell {
  uint16_t floor = 0;
  uint16_t wall1 = 0;
  uint16_t wall2 = 0;
};

// What a map row did, for the map view: a refused row changed nothing, a
// progress row is one of many, the last row completes the map.
enum class MapRowResult { Refused, Progress, LastRow };

class MapProgressDisplay;

class MapGrid {
 public:
  static constexpr uint16_t kNoMap = 0xFFFF;
  static constexpr uint32_t kCellBytes = 6;
  // The largest grid taken: sizes arrive as u8 from the server; a bigger
  // request is refused rather than allocated.
  static constexpr uint32_t kMaxCells = 1024 * 1024;

  MapGrid() = default;

  void FreeCells();
  // Stores the size and allocates width x height cells, all tiles 0. A size
  // above kMaxCells is refused and logged: the grid is then 0 by 0.
  bool SetSize(uint16_t width, uint16_t height);

  // 0 outside the grid or without cells.
  uint16_t GetFloorTile(int32_t x, int32_t y) const;
  uint16_t GetWallTile1(int32_t x, int32_t y) const;
  uint16_t GetWallTile2(int32_t x, int32_t y) const;
  bool Contains(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // Stores the map number and copies the cells of "%06d.map" from "adv.dat".
  // Always succeeds: a missing entry leaves the cells as they are (the server
  // may still send them) but is logged. The entry is read for at most what it
  // holds, row by row: a file of another width keeps its rows, clipped to the
  // grid.
  int LoadFromArchive(uint16_t mapNumber);
  // The cells of map file bytes (named by what in the log), as
  // LoadFromArchive copies them; what the bytes lack stays as it is.
  void LoadCells(const uint8_t* data, size_t size, const char* what);
  // A loose map file of the same layout (a system path inside the program's
  // folder). 0 when it is missing, of another size than the grid or shorter
  // than its cells; the grid then keeps its cells.
  int LoadFromFile(const std::string& systemPath);

  // A parsed 0x06 area: the cells inside the grid are stored, the others
  // skipped; then the checksum is computed. A truncated packet changes
  // nothing and is logged (false).
  bool ApplyArea(const SMap& area);
  // A parsed 0x3C row: the cells present, up to the grid's width, of a row
  // inside the grid; after the last row the checksum is computed.
  MapRowResult ApplyRow(const SMapPart& row);

  // The checksum of the cells in a cell rectangle (cells outside the map count
  // as zero), also kept as the grid's checksum.
  uint16_t ComputeChecksum(const Rect& cells);
  uint16_t ComputeChecksum() { return ComputeChecksum(Rect{0, 0, height_, width_}); }

  // The download progress pictures, one set for the process: loaded by the
  // first row that shows them (a data set without the layout fails as any
  // missing layout does) and released at exit.
  static void LoadProgressImages();
  static void FreeProgressImages();
  static const MapProgressDisplay& ProgressImages();

  // Answers a 0x3B challenge with client 0x45 {u16} through the link.
  bool AnswerChallenge(const SRequestCRC& challenge);
  static uint16_t ChallengeAnswer(uint16_t challenge);
  bool SendChallengeAnswer(uint16_t answer);

  uint16_t GetMapNumber() const { return mapNumber_; }
  uint16_t GetWidth() const { return width_; }
  uint16_t GetHeight() const { return height_; }
  uint16_t GetChecksum() const { return checksum_; }
  bool HasCells() const { return !cells_.empty(); }

 private:
  const MapGridCell* CellAt(int32_t x, int32_t y) const;

  uint16_t mapNumber_ = kNoMap;
  uint16_t width_ = 0;
  uint16_t height_ = 0;
  uint16_t checksum_ = 0;
  std::vector<MapGridCell> cells_;
};
