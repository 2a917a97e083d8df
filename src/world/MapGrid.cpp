// The map grid: map files, area and row packets, checksum and challenge.
#include "world/MapGrid.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "core/ArchiveCaches.h"
#include "core/FastFile.h"
#include "link/PacketField.h"
#include "link/Socket.h"
#include "packet/Opcodes.h"
#include "packet/SMap.h"
#include "packet/SMapPart.h"
#include "packet/SRequestCRC.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "world/MapChecksum.h"
#include "world/MapProgressDisplay.h"
#include "world/WorldLog.h"

namespace {

// Bytes in big-endian order: the first byte is the high byte.
uint16_t Big16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

// Six bytes hold the floor, wall 1 and wall 2 tiles, in that order.
MapGridCell ReadCell(const uint8_t* p) { return MapGridCell{Big16(p), Big16(p + 2), Big16(p + 4)}; }

constexpr size_t kFileHeaderBytes = 4;

}  // namespace

// Swapping with an empty temporary releases the storage itself, which clear() would keep.
void MapGrid::FreeCells() { std::vector<MapGridCell>().swap(cells_); }

bool MapGrid::SetSize(uint16_t width, uint16_t height) {
  FreeCells();
  // The product fits in 32 bits for any two u16 values. Example: 1024 x 1025 = 1,049,600, which is
  // above 1,048,576 and is refused.
  if (uint32_t{width} * height > kMaxCells) {
    WorldLog(WorldLogLevel::Warning, "map size %u x %u refused\n", unsigned{width}, unsigned{height});
    width_ = height_ = 0;
    return false;
  }
  width_ = width;
  height_ = height;
  cells_.assign(size_t{width} * height, MapGridCell{});
  return true;
}

const MapGridCell* MapGrid::CellAt(int32_t x, int32_t y) const {
  if (!Contains(x, y) || cells_.empty()) return nullptr;
  return &cells_[size_t(y) * width_ + size_t(x)];
}

uint16_t MapGrid::GetFloorTile(int32_t x, int32_t y) const {
  const MapGridCell* c = CellAt(x, y);
  return c ? c->floor : 0;
}

uint16_t MapGrid::GetWallTile1(int32_t x, int32_t y) const {
  const MapGridCell* c = CellAt(x, y);
  return c ? c->wall1 : 0;
}

uint16_t MapGrid::GetWallTile2(int32_t x, int32_t y) const {
  const MapGridCell* c = CellAt(x, y);
  return c ? c->wall2 : 0;
}

void MapGrid::LoadCells(const uint8_t* data, size_t size, const char* what) {
  // Fewer than the 4 header bytes: the cells are left untouched.
  if (!data || size < kFileHeaderBytes) {
    WorldLog(WorldLogLevel::Warning, "%s has no header (%zu bytes)\n", what, data ? size : 0);
    return;
  }
  const uint16_t fileWidth = Big16(data);
  const uint16_t fileHeight = Big16(data + 2);
  // A trailing partial cell is dropped; for example, 4 + 13 bytes hold 2 cells.
  const size_t present = (size - kFileHeaderBytes) / kCellBytes;
  if (present < size_t{fileWidth} * fileHeight)
    WorldLog(WorldLogLevel::Warning, "%s holds %zu of its %u x %u cells\n", what, present, unsigned{fileWidth},
             unsigned{fileHeight});
  // A size mismatch is only logged; the copy below still clips to the smaller width and height.
  if (fileWidth != width_ || fileHeight != height_)
    WorldLog(WorldLogLevel::Warning, "%s is %u x %u, the map %u x %u\n", what, unsigned{fileWidth},
             unsigned{fileHeight}, unsigned{width_}, unsigned{height_});
  if (cells_.empty()) return;
  // Row by row, so that a file of another width keeps its rows in place.
  const uint16_t rows = std::min(fileHeight, height_);
  const uint16_t columns = std::min(fileWidth, width_);
  for (uint16_t y = 0; y < rows; ++y) {
    // The source offset uses the file's width and the target uses the grid's width. Example: with
    // a file width of 10 and a grid width of 8, file row 1 starts at cell 10, fills grid cells 8
    // to 15, and its last 2 cells are dropped.
    const size_t first = size_t{y} * fileWidth;
    // Rows that begin past the data present end the copy; the cells they would fill keep their
    // values.
    if (first >= present) break;
    const size_t count = std::min<size_t>(columns, present - first);
    const uint8_t* p = data + kFileHeaderBytes + first * kCellBytes;
    for (size_t x = 0; x < count; ++x, p += kCellBytes) cells_[size_t{y} * width_ + x] = ReadCell(p);
  }
}

// Returns 1 whether or not the entry was found.
int MapGrid::LoadFromArchive(uint16_t mapNumber) {
  mapNumber_ = mapNumber;
  char name[16];
  std::snprintf(name, sizeof name, "%06d.map", int{mapNumber});
  uint32_t size = 0;
  const uint8_t* data = GetAdvArchive()->FindEntryData(name, &size);
  if (!data) {
    // The cells stay as they are until the server sends them; a local server
    // sends none, so the note is all that explains a blank map.
    WorldLog(WorldLogLevel::Warning, "%s is not in adv.dat; the map stays blank until the server sends it\n", name);
    return 1;
  }
  LoadCells(data, size, name);
  return 1;
}

int MapGrid::LoadFromFile(const std::string& systemPath) {
  const std::optional<std::string> path = plat::FindFile(systemPath);
  plat::MappedFile file;
  // Each failure returns 0 before any cell is written.
  if (!path || !file.Open(*path) || file.Size() < kFileHeaderBytes) return 0;
  const uint8_t* data = file.Data();
  // Unlike LoadCells, the file's size has to match the grid exactly.
  if (Big16(data) != width_ || Big16(data + 2) != height_) return 0;
  // The length is checked before any cell is copied, so the grid is never left half-filled.
  if ((file.Size() - kFileHeaderBytes) / kCellBytes < cells_.size()) {
    WorldLog(WorldLogLevel::Warning, "%s is shorter than its cells\n", systemPath.c_str());
    return 0;
  }
  for (size_t i = 0; i < cells_.size(); ++i) cells_[i] = ReadCell(data + kFileHeaderBytes + i * kCellBytes);
  return 1;
}

bool MapGrid::ApplyArea(const SMap& area) {
  const uint32_t count = uint32_t{area.width} * area.height;
  // Every cell of the area has to be present, count * 6 bytes, or nothing is stored.
  if (area.IsTruncated() || area.cellBytes < count * kCellBytes) {
    WorldLog(WorldLogLevel::Warning, "map area at %u,%u (%u x %u) is short: %u of its %u cell bytes\n",
             unsigned{area.x0}, unsigned{area.y0}, unsigned{area.width}, unsigned{area.height},
             unsigned{area.cellBytes}, unsigned{count * kCellBytes});
    return false;
  }
  WorldLog(WorldLogLevel::Trace, "DAZ got a newmap...\n");
  const uint8_t* p = area.cells;
  for (int32_t y = area.y0; y < area.y0 + area.height; ++y)
    for (int32_t x = area.x0; x < area.x0 + area.width; ++x, p += kCellBytes)
      if (Contains(x, y) && !cells_.empty()) cells_[size_t(y) * width_ + size_t(x)] = ReadCell(p);
  // The whole-map checksum is recomputed after every area.
  ComputeChecksum();
  return true;
}

MapRowResult MapGrid::ApplyRow(const SMapPart& row) {
  if (row.IsTruncated()) {
    WorldLog(WorldLogLevel::Warning, "map row packet without its row number\n");
    return MapRowResult::Refused;
  }
  const int32_t y = row.row;
  // A row outside the grid stores nothing but is still judged below by its number.
  if (Contains(0, y)) {
    const uint32_t present = row.cells.length / kCellBytes;
    if (present < width_)
      WorldLog(WorldLogLevel::Warning, "map row %d holds %u of %u cells\n", int{y}, unsigned{present},
               unsigned{width_});
    const uint32_t count = std::min<uint32_t>(present, width_);
    const uint8_t* p = row.cells.data;
    // Cells past the data present keep their earlier values.
    for (uint32_t x = 0; x < count; ++x, p += kCellBytes) cells_[size_t(y) * width_ + x] = ReadCell(p);
  }
  // Completion depends only on the row number being the last one, not on every row having arrived.
  if (y != int32_t{height_} - 1) return MapRowResult::Progress;
  ComputeChecksum();
  return MapRowResult::LastRow;
}

// The rectangle is half-open (bottom and right excluded). Each tile feeds its low byte and then
// its high byte, in the order floor, wall 1, wall 2.
uint16_t MapGrid::ComputeChecksum(const Rect& r) {
  uint16_t crc = 0;
  for (int32_t y = r.top; y < r.bottom; ++y)
    for (int32_t x = r.left; x < r.right; ++x) {
      const MapGridCell* c = CellAt(x, y);
      const MapGridCell cell = c ? *c : MapGridCell{};
      for (uint16_t v : {cell.floor, cell.wall1, cell.wall2}) {
        crc = Crc16Step(static_cast<uint8_t>(v), crc);
        crc = Crc16Step(static_cast<uint8_t>(v >> 8), crc);
      }
    }
  // Stored even when only a sub-rectangle was summed.
  checksum_ = crc;
  return crc;
}

uint16_t MapGrid::ChallengeAnswer(uint16_t challenge) {
  // The server side of this rule must match it. Start from 0, take the
  // challenge's two bytes in wire order, then two zero bytes: from 0 the two
  // bytes alone only shift through the register and would come back as the
  // challenge itself.
  uint16_t crc = 0;
  crc = Crc16Step(static_cast<uint8_t>(challenge >> 8), crc);
  crc = Crc16Step(static_cast<uint8_t>(challenge), crc);
  crc = Crc16Step(0, crc);
  return Crc16Step(0, crc);
}

bool MapGrid::AnswerChallenge(const SRequestCRC& challenge) {
  if (challenge.IsTruncated()) {
    WorldLog(WorldLogLevel::Warning, "checksum challenge without its value\n");
    return false;
  }
  return SendChallengeAnswer(ChallengeAnswer(challenge.challenge));
}

bool MapGrid::SendChallengeAnswer(uint16_t answer) {
  Socket* link = Socket::GetLink();
  if (!link) return false;
  // Room for 4 bytes, but only 3 are sent: the opcode and the u16 answer.
  uint8_t packet[4] = {ClientOp::CrcAnswer};
  PacketPutU16(answer, packet + 1);
  link->SendPacket(packet, 3);
  return true;
}

namespace {

// Constructed on first use and shared by the whole process.
MapProgressDisplay& MapGridProgressImages() {
  static MapProgressDisplay images;
  return images;
}

// Registers the pictures with the archive caches: the free function to call, and a check for
// whether anything is loaded.
QV_ARCHIVE_CACHE("map progress pictures", &MapGrid::FreeProgressImages,
                 [] { return MapGridProgressImages().IsLoaded(); });

}  // namespace

void MapGrid::LoadProgressImages() { MapGridProgressImages().Load(); }

void MapGrid::FreeProgressImages() { MapGridProgressImages().Free(); }

const MapProgressDisplay& MapGrid::ProgressImages() { return MapGridProgressImages(); }
