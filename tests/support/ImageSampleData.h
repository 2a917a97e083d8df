#pragma once
#include <string>
#include <vector>

#include "support/ArchiveWriter.h"

// A few pictures of every image format for the sample data set: map tiles,
// a static object, a human figure, a monster, an effect and icons, all
// simple shapes. Entries by archive file name ("khan.dat", ...).
namespace image_sample {

std::vector<qvfmt::ArchiveEntry> Entries(const std::string& archive);

}  // namespace image_sample
