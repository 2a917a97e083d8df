#pragma once
// Common to the MIDI tests: MIDI files in a main archive held in memory, and
// stream buffers read back as (delta, event) pairs.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/FastFile.h"
#include "display/MidiStrConverter.h"
#include "platform/Midi.h"
#include "support/formats/ArchiveWriter.h"
#include "support/formats/MidiWriter.h"

using MidiEvents = std::vector<std::pair<uint32_t, uint32_t>>;

class MidiTest : public ::testing::Test {
 protected:
  void TearDown() override {
    MidiStrConverter::Instance().Cleanup();
    GetMainArchive()->Close();
  }
  // Each file goes into the archive under its name.
  void Mount(std::vector<qvfmt::ArchiveEntry> files) {
    ASSERT_TRUE(qvfmt::BuildArchive(std::move(files), qvfmt::ArchiveLayout::Plain, archive));
    ASSERT_EQ(GetMainArchive()->OpenMemory(archive.data(), archive.size()), 1);
  }
  static MidiEvents Decode(const MidiStrConverter::StreamBuffer& b) {
    MidiEvents out;
    plat::midi::StreamHeader h = b.header;
    h.bytesRecorded = static_cast<uint32_t>(b.bytesRecorded);
    uint32_t d, e;
    for (uint32_t off = 0; plat::midi::ReadStreamEvent(h, off, &d, &e); off += plat::midi::kEventSize)
      out.emplace_back(d, e);
    return out;
  }
  static uint32_t Msg(uint8_t status, uint8_t d1, uint8_t d2 = 0) { return status | d1 << 8 | d2 << 16; }
  static uint32_t TempoWord(uint32_t us) { return us | plat::midi::kEventTempo; }

  std::vector<uint8_t> archive;
};

// A stream buffer with its own 1,024-byte block.
struct OwnedBuffer {
  OwnedBuffer() {
    b.header.data = block.data();
    b.header.bufferLength = static_cast<uint32_t>(block.size());
  }
  std::vector<uint8_t> block = std::vector<uint8_t>(MidiStrConverter::kBufferSize);
  MidiStrConverter::StreamBuffer b;
};
