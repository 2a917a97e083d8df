#pragma once
// The seams that stay empty on purpose in this edition, each with its
// reason, beside the wiring that fills every other one. The start-up test
// fails for a registered seam that is empty on the game screen and not
// listed here, and for an entry here that names no seam or one that is
// filled.
#include <vector>

struct EmptySeam {
  const char* name;
  const char* reason;
};

const std::vector<EmptySeam>& DeliberatelyEmptySeams();
