#pragma once
#include <string>
#include <vector>

#include "support/formats/ArchiveWriter.h"

// The field map's share of the sample data set, all in "advg.dat": the
// definitions "field001.txt" with a point line for every destination the
// sample story names, the map picture "field001.pcx", the point pictures
// (index 255 see-through), the walking markers "walker.epf" and
// "walkerw.epf" (two frames a direction) and their palette "walker.pal".
namespace field_map_sample {

// The destinations of the sample story's travel scenes, in their order:
// the field, where the adventure starts, and the village.
extern const char* const kDestinations[2];

std::string DefinitionsText();
std::vector<qvfmt::ArchiveEntry> Entries(const std::string& archive);

}  // namespace field_map_sample
