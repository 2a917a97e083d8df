// The seeds of a fuzz entry by name: the golden server packets, or the ones
// the format writers make.
#include "support/fuzz/FuzzTargetSeeds.h"

#include "packet/GoldenPackets.h"

namespace fuzzseeds {

bool SeedsFor(const std::string& name, Inputs* out) {
  out->clear();
  if (name == "server_packet") {
    for (const GoldenCase& c : AllGoldenCases()) out->push_back(c.bytes);
    return !out->empty();
  }
  return ForTarget(name, out) && !out->empty();
}

}  // namespace fuzzseeds
