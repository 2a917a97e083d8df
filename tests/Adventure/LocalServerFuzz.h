#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "support/LocalServerHarness.h"
#include "support/formats/FuzzWorldData.h"

// The harness of the fuzz entries: the small world of FuzzWorldData.h,
// cheap to make and start again for every input; the save entry gives it
// the archive of its own world.
inline LocalServerHarness::Options FuzzWorldOptions(
    std::vector<qvfmt::ArchiveEntry> archive = fuzz_world::AdvEntries()) {
  LocalServerHarness::Options options;
  options.archive = std::move(archive);
  options.staticTileFlags = fuzz_world::StaticTileFlags();
  options.keepTables = true;
  return options;
}

// The entry shared by the bounded test run and the libFuzzer target: the
// bytes are client packets, each a length byte and that many bytes (cut at
// the end of the input), sent through the link of a harness world; after
// each one the world runs for (its first byte % 8) * 125 ms.
inline void FeedClientPacketsForFuzzing(LocalServerHarness& h, const uint8_t* data, size_t size) {
  size_t at = 0;
  while (at < size) {
    const size_t length = data[at++];
    const size_t n = length < size - at ? length : size - at;
    std::vector<uint8_t> packet(data + at, data + at + n);
    at += n;
    h.SendBytes(packet);
    h.Pump(packet.empty() ? 0 : (packet[0] % 8) * 125u);
  }
}

// A world with its story started and its player placed; the server
// is a new one when the last input's went with EndWorldForFuzzing. The
// libFuzzer target leaves the start's packets unrecorded: they are the same
// for every input (a test compares them), and recording them would cost
// each input more than its own packets do.
inline void StartWorldForFuzzing(LocalServerHarness& h, bool recordStart = true) {
  if (!h.HasServer()) h.NewServer();
  h.recording = recordStart;
  h.Start("START");
  h.Pump(1000);
  h.recording = true;
}

// The input's server goes with its world, so that the next input starts as
// the first did; the archives, the dispatcher and the link stay.
inline void EndWorldForFuzzing(LocalServerHarness& h) { h.DropServer(); }
