#pragma once
// The decoded pictures of a map's bottom layer ("btm%05d.pcx"), each kept
// once under its picture number. The builders reserve exactly the number of
// distinct pictures a layer names before loading any.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "display/GrafPort.h"

class MapBtmImageLib {
 public:
  MapBtmImageLib() = default;
  virtual ~MapBtmImageLib();
  MapBtmImageLib(const MapBtmImageLib&) = delete;
  MapBtmImageLib& operator=(const MapBtmImageLib&) = delete;

  // Frees every picture, then makes room for n; false for a negative n or a
  // failed allocation (the library is then empty with no room).
  bool Reserve(int32_t n);
  // Frees every picture; count and capacity 0.
  void Clear();
  // The index of the picture: found among the loaded ones, else read from
  // "btm%05d.pcx" of "seo.dat". -1 when the entry is missing or does not
  // decode, or when the library is full.
  int32_t LoadFromArchive(int16_t number);
  // The same from ".\bottom\btm%05d.pcx".
  int32_t LoadFromFile(int16_t number);

  int32_t Count() const { return count_; }
  int32_t Capacity() const { return capacity_; }
  // Null for an index not below the count.
  const PixMap* Picture(int32_t index) const;
  int16_t Number(int32_t index) const;

 private:
  int32_t Find(int16_t number) const;
  // Decodes the bytes into the next slot; its index or -1.
  int32_t Store(int16_t number, const uint8_t* data, size_t size);

  int16_t capacity_ = 0;
  int16_t count_ = 0;
  std::vector<int16_t> numbers_;
  std::vector<PixMap> pictures_;
  std::unordered_map<int16_t, int32_t> indexByNumber_;
};
