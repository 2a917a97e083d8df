/*
 * Writes map files as big-endian u16 fields, static and ground tile flag tables, and the
 * "gndattr.tbl" text. The writer keeps cells in row-major order, and Bytes emits a 4-byte header
 * and 6 bytes per cell, so a 3 x 2 map is 4 + 36 = 40 bytes before any cut to maxBytes.
 */
#include "support/formats/MapFileWriter.h"

#include <algorithm>
#include <cstdio>

namespace qvfmt {

namespace {
// High byte first, the reverse of PutU16 in the little-endian writers.
void PutBig16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}
}  // namespace

MapFileWriter& MapFileWriter::FillFloor(uint16_t tile) {
  for (auto& c : cells_) c.floor = tile;
  return *this;
}

std::vector<uint8_t> MapFileWriter::Bytes(uint16_t declaredWidth, uint16_t declaredHeight, size_t maxBytes) const {
  std::vector<uint8_t> out;
  out.reserve(4 + cells_.size() * 6);
  PutBig16(out, declaredWidth);
  PutBig16(out, declaredHeight);
  for (const auto& c : cells_) {
    PutBig16(out, c.floor);
    PutBig16(out, c.static1);
    PutBig16(out, c.static2);
  }
  // The header comes first, so a cut keeps it unless maxBytes is below 4.
  if (out.size() > maxBytes) out.resize(maxBytes);
  return out;
}

std::string MapEntryName(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "%06d.map", number);
  return name;
}

std::vector<uint8_t> StaticTileFlagBytes(const std::vector<std::pair<uint16_t, uint8_t>>& flags, size_t length) {
  size_t size = length;
  // Tile 1 is byte 0; tile 10 alone gives ten bytes with its flag at index 9, while tile 0 neither
  // grows the file nor is written.
  for (const auto& [tile, flag] : flags) size = std::max<size_t>(size, tile);
  std::vector<uint8_t> out(size, 0);
  for (const auto& [tile, flag] : flags)
    if (tile > 0) out[tile - 1] = flag;
  return out;
}

std::string TileAttrText(const std::vector<TileAttrSet>& sets) {
  std::string text = "// ground tile attributes\n";
  char line[160];
  for (const TileAttrSet& set : sets) {
    // An empty name writes the opener without quotes.
    text += set.name.empty() ? "[set_attr:\n" : "[set_attr \"" + set.name + "\":\n";
    for (const TileShade& s : set.shades) {
      std::snprintf(line, sizeof line, "    [ATTR_gnd_paint: (%d, %d, %d, %d), %lld]\n", int{s.red}, int{s.green},
                    int{s.blue}, int{s.level}, static_cast<long long>(s.depth));
      text += line;
    }
    // The apply_to line appears only when the set has ranges; a range whose ends are equal is
    // written as one number, others as a parenthesised pair.
    if (!set.ranges.empty()) {
      text += "    apply_to:";
      for (const auto& [from, to] : set.ranges) {
        if (from == to)
          std::snprintf(line, sizeof line, " %lld", static_cast<long long>(from));
        else
          std::snprintf(line, sizeof line, " (%lld, %lld)", static_cast<long long>(from), static_cast<long long>(to));
        text += line;
      }
      text += "\n";
    }
    text += "]\n";
  }
  return text;
}

}  // namespace qvfmt
