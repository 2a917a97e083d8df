#pragma once

// Forgets the coverage gathered so far in the current input of a libFuzzer
// target. An entry that builds the same starting state for every input
// calls it once that state is built: that work is alike for every input,
// so it tells the fuzzer nothing, and its many edges would only make the
// fuzzer's bookkeeping of each input slow. What the input itself reaches
// is counted as before. Does nothing outside the libFuzzer build.
void ForgetSetupCoverage();
