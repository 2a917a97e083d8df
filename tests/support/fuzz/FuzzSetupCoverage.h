#pragma once
#include <functional>

// Forgets the coverage gathered so far in the current input of a libFuzzer
// target. An entry that builds the same starting state for every input
// calls it once that state is built: that work is alike for every input,
// so it tells the fuzzer nothing, and its many edges would only make the
// fuzzer's bookkeeping of each input slow. What the input itself reaches
// is counted as before. Does nothing outside the libFuzzer build.
void ForgetSetupCoverage();

// Runs the work inside the current input, as a part of it (a crash in it is
// the input's), but leaves its coverage out of the input's: for the
// tear-down at an input's end, which reaches mostly the same edges for every
// input and would triple the edges the fuzzer tallies for each. Outside the
// libFuzzer build it only runs the work.
void RunOutsideCoverage(const std::function<void()>& work);
