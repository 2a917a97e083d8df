#pragma once
#include <string>
#include <vector>

#include "support/ArchiveWriter.h"

// The interface pictures of the sample data set, the share of the pane
// toolkit and the screens built on it. Entries by archive file name
// ("advg.dat", ...); one function writes each entry.
namespace gui_sample {

std::vector<qvfmt::ArchiveEntry> Entries(const std::string& archive);

// The three 32 x 32 cursor shapes (arrow, busy, locked), hot spot at row 7,
// column 12.
std::vector<uint8_t> MouseShapes();

}  // namespace gui_sample
