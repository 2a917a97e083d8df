// Closing the archives forgets every registered cache of their bytes, while
// the bytes are still mapped.
#include "core/ArchiveCaches.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/FastFile.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "support/TempDir.h"
#include "support/formats/ArchiveWriter.h"

namespace {

// A cache as a layout keeps one: a view into an archive's mapping.
struct ArchiveCachesTestView {
  const uint8_t* bytes = nullptr;
  bool mappedWhenForgotten = false;
};
ArchiveCachesTestView g_archiveCachesTestView;

QV_ARCHIVE_CACHE(
    "test view",
    [] {
      g_archiveCachesTestView.mappedWhenForgotten = GetNationalArchive()->IsOpen();
      g_archiveCachesTestView.bytes = nullptr;
    },
    [] { return g_archiveCachesTestView.bytes != nullptr; });

TEST(ArchiveCaches, ClosingTheArchivesForgetsEveryCacheWhileTheyAreStillMapped) {
  TempDir dir;
  plat::SetProgramFolder(dir.Path());
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(qvfmt::BuildArchive({{"msg.tbl", {'h', 'i'}}}, qvfmt::ArchiveLayout::Plain, bytes));
  for (const char* name : {"Qorvin.dat", "seo.dat", "khan.dat", "setoa.dat", "national.dat", "ia.dat", "hades.dat",
                           "roh.dat", "adv.dat", "advg.dat"})
    ASSERT_TRUE(plat::AtomicWriteFile(dir.File(name), bytes.data(), bytes.size()));
  OpenArchives();
  uint32_t size = 0;
  g_archiveCachesTestView = {GetNationalArchive()->FindEntryData("msg.tbl", &size), false};
  ASSERT_NE(g_archiveCachesTestView.bytes, nullptr);

  bool registered = false;
  for (const archive_caches::Cache& cache : archive_caches::All())
    registered = registered || (std::strcmp(cache.name, "test view") == 0 && cache.holds());
  EXPECT_TRUE(registered);

  DeleteArchives();
  EXPECT_EQ(g_archiveCachesTestView.bytes, nullptr);
  EXPECT_TRUE(g_archiveCachesTestView.mappedWhenForgotten) << "a cache must still be able to release what it holds";
  plat::SetProgramFolder(".");
}

}  // namespace
