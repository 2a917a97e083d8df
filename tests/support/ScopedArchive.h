#pragma once
// A test's archive: one of the program's archives opened over entries built
// here, closed again when the object goes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/FastFile.h"
#include "support/formats/ArchiveWriter.h"

namespace qvtest {

class ScopedArchive {
 public:
  ScopedArchive(FastFile* archive, std::vector<qvfmt::ArchiveEntry> entries) : archive_(archive) {
    std::string error;
    EXPECT_TRUE(qvfmt::BuildArchive(std::move(entries), qvfmt::ArchiveLayout::Plain, bytes_, &error)) << error;
    archive_->Close();
    EXPECT_EQ(archive_->OpenMemory(bytes_.data(), bytes_.size()), 1) << archive_->LastError();
  }
  ~ScopedArchive() { archive_->Close(); }
  ScopedArchive(const ScopedArchive&) = delete;
  ScopedArchive& operator=(const ScopedArchive&) = delete;

 private:
  FastFile* archive_;
  std::vector<uint8_t> bytes_;
};

}  // namespace qvtest
