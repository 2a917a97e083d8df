// The test output folder.
#include "support/TestOutput.h"

#include <filesystem>
#include <fstream>

#ifndef QV_TEST_OUTPUT_DIR
// A build can name its own folder by defining this; otherwise the relative path resolves against
// the working directory.
#define QV_TEST_OUTPUT_DIR "test-output"
#endif

namespace qvtest {

std::string TestOutputFolder() {
  const std::string folder = QV_TEST_OUTPUT_DIR;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // An existing folder is no error; any failure gives the empty string callers check.
  return ec ? std::string() : folder;
}

bool WriteTestOutput(const std::string& name, const std::vector<uint8_t>& bytes) {
  const std::string folder = TestOutputFolder();
  // A name with a slash is refused, so each file lands directly in the folder.
  if (folder.empty() || name.empty() || name.find('/') != std::string::npos) return false;
  std::ofstream file(folder + "/" + name, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // The stream's state after the write tells whether both opening and writing succeeded.
  return static_cast<bool>(file);
}

}  // namespace qvtest
