#pragma once
// Fuzz entries of the first code that bad data meets: the archive reader and
// the expansion of compressed buffers. Shared by the bounded runs of the test
// suite and the libFuzzer targets; each returns false on a contradiction.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/Compressor.h"
#include "core/FastFile.h"
#include "core/memoryman.h"

// Opens the bytes as an archive and reads every entry whole, in pieces and
// through its pointer, and by name.
inline bool FuzzArchive(const uint8_t* data, size_t size) {
  FastFile f;
  if (!f.OpenMemory(data, size)) return !f.IsOpen() && !f.LastError().empty();
  std::vector<uint8_t> buffer;
  for (size_t e = 0; e < f.EntryCount(); ++e) {
    const char* name = f.EntryName(e);
    if (!name || std::strlen(name) > FastFile::kNameSize - 1) return false;
    uint32_t entryBytes = 0;
    const uint8_t* p = f.FindEntryData(name, &entryBytes);
    if (p && (p < data || entryBytes > static_cast<size_t>(data + size - p))) return false;
    volatile uint8_t sum = 0;
    for (uint32_t k = 0; p && k < entryBytes; ++k) sum = sum + p[k];  // the sanitizer watches every byte
    FastFileHandle* h = f.OpenEntry(name);
    if (!h) continue;  // an unsorted directory may not find every name
    const int32_t entrySize = FastFile::GetSize(h);
    if (entrySize < 0) return false;
    buffer.assign(static_cast<size_t>(entrySize) + 1, 0);
    if (f.Read(h, buffer.data(), -1) != 1) return false;
    if (f.Read(h, buffer.data(), 1) != 0) return false;  // nothing past the end
    f.Seek(h, 0, 0);
    int32_t got = 0;
    while (f.ReadCounted(h, buffer.data(), 7, &got) == 1 && got > 0) {
    }
    if (f.Tell(h) != entrySize) return false;
    FastFile::CloseEntry(h);
  }
  return true;
}

// Expands the bytes both ways; a result never exceeds ten times the input.
inline bool FuzzCompressedBuffer(const uint8_t* data, size_t size) {
  static Compressor* compressor = new Compressor;
  const auto n = static_cast<int32_t>(size > 0x7FFFFFF ? 0x7FFFFFF : size);
  const uint8_t* out = nullptr;
  int32_t outSize = 0;
  if (compressor->Decompress(data, n, &out, &outSize)) {
    if (outSize < 0 || (outSize > 0 && !out) || static_cast<size_t>(outSize) > size * Compressor::kExpansion) return false;
    volatile uint8_t sum = 0;
    for (int32_t i = 0; i < outSize; ++i) sum = sum + out[i];
  } else if (out || outSize != 0) {
    return false;
  }
  uint8_t* block = nullptr;
  if (compressor->DecompressNew(data, n, &block, &outSize)) {
    if (!block || static_cast<size_t>(outSize) > size * Compressor::kExpansion) return false;
    MemoryMan::Free(block);
  } else if (block) {
    return false;
  }
  return true;
}
