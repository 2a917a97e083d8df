/*
 * Makes a unique folder through mkdtemp under TMPDIR (or /tmp if unset or empty) and deletes it
 * recursively on destruction.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string tmpl = std::string(base && *base ? base : "/tmp") + "/qvtest.XXXXXX";
  char* made = mkdtemp(tmpl.data());
  path_ = made ? made : tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}
