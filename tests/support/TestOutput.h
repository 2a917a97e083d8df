#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The test output folder in the build tree ("test-output"): what tests
// write there (rendered frames and the like) is kept for review and never
// read back by a test.
namespace qvtest {

// The folder, made when missing; empty when it cannot be made.
std::string TestOutputFolder();
// Writes the bytes to a file of that name in the folder; false on failure.
bool WriteTestOutput(const std::string& name, const std::vector<uint8_t>& bytes);

}  // namespace qvtest
