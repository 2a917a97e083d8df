#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/Edition.h"
#include "core/FastFile.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "screens/Config.h"
#include "screens/EditionSettings.h"
#include "screens/RegionalProfile.h"
#include "support/formats/ArchiveWriter.h"
#include "support/TempDir.h"

// Every case runs in a fresh program folder with the built-in settings, no
// national archive, the Korean edition and no sound manager.
class ScreensFixture : public testing::Test {
 protected:
  void SetUp() override {
    plat::SetProgramFolder(dir.Path());
    ResetEditionSettings();
    ResetJapanProfileForTests();
    SetEditionCode(0);
    plat::SetActiveCodePage(plat::kCodePageKorean);
    Config::SetVolumeControl(nullptr);
    Config::SetPartnerSetUp(nullptr);
  }
  void TearDown() override {
    plat::AllowAllWritesForTests();
    DeleteArchives();
    plat::SetProgramFolder(".");
    ResetEditionSettings();
    ResetJapanProfileForTests();
    SetEditionCode(0);
    plat::SetActiveCodePage(plat::kCodePageKorean);
    Config::SetVolumeControl(nullptr);
    Config::SetPartnerSetUp(nullptr);
  }

  // Paths in the current program folder (cases may switch to a folder of
  // their own).
  static std::string HostPath(const std::string& rel) { return plat::ProgramFolder() + "/" + rel; }
  static void Write(const std::string& rel, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(HostPath(rel)).parent_path());
    std::ofstream out(HostPath(rel), std::ios::binary | std::ios::trunc);
    out << text;
    ASSERT_TRUE(out.good()) << rel;
  }
  static std::string Read(const std::string& rel) {
    std::vector<uint8_t> bytes;
    if (!plat::ReadWholeFile(HostPath(rel), bytes)) return "<missing>";
    return std::string(bytes.begin(), bytes.end());
  }
  static bool Exists(const std::string& rel) { return std::filesystem::exists(HostPath(rel)); }
  // Makes writes of the file fail the way a full or read-only disk does.
  static void BlockWrites(const std::string& rel) { plat::RefuseWritesForTests(HostPath(rel)); }
  void OpenNational(std::vector<qvfmt::ArchiveEntry> entries) {
    std::string error;
    ASSERT_TRUE(qvfmt::BuildArchive(std::move(entries), qvfmt::ArchiveLayout::Plain, national_, &error)) << error;
    ASSERT_EQ(GetNationalArchive()->OpenMemory(national_.data(), national_.size()), 1);
  }
  static std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

  TempDir dir;

 private:
  std::vector<uint8_t> national_;
};
