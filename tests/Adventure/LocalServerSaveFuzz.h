#pragma once
#include <cstddef>
#include <cstdint>

#include <cstdio>
#include <string>

#include "LocalServerFuzz.h"
#include "platform/Path.h"

// The harness of the save entry: the fuzz world with its player alone.
inline LocalServerHarness::Options SaveFuzzWorldOptions() {
  return FuzzWorldOptions(fuzz_world::PlayerOnlyAdvEntries());
}

// The entry shared by the bounded test run and the libFuzzer target: the
// bytes become the save file of the program folder, which the harness
// world then loads. The caller has set the program folder.
inline void LoadSaveForFuzzing(LocalServerHarness& h, const uint8_t* data, size_t size) {
  // A plain write of a new file: the file is thrown away, and flushing it
  // to the disk would only make the run slow (a file system may flush a
  // file cut to nothing and written again when it is closed).
  const std::string path = plat::PathForWrite(LocalServer::kSavePath);
  if (path.empty()) return;
  std::remove(path.c_str());
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return;
  const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
  if (std::fclose(file) != 0 || !written) return;
  h.Server().Load(LocalServer::kSavePath);
}
