#pragma once
// The seeds of a fuzz entry by its short name, the server packets' golden
// vectors included: the seed writer of the libFuzzer tree and the bounded
// runs of the test suite both ask here, so they start from the same inputs.
#include <string>

#include "support/FuzzSeeds.h"

namespace fuzzseeds {

// False, with *out empty, for a name that has no seeds.
bool SeedsFor(const std::string& name, Inputs* out);

}  // namespace fuzzseeds
