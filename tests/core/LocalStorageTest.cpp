/*
 * Tests LocalStorage, which lists a folder under the program folder once at construction and then
 * serves file contents by name, ignoring case. Each loaded block is kept and handed back again on
 * later loads.
 */
#include "core/LocalStorage.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/File.h"
#include "platform/Path.h"
#include "support/TempDir.h"

TEST(LocalStorage, ListsOnceLoadsOnceIgnoringCase) {
  TempDir dir;
  ASSERT_TRUE(plat::MakeFolder(dir.File("Data")));
  ASSERT_TRUE(plat::MakeFolder(dir.File("Data/maps")));
  ASSERT_TRUE(plat::AtomicWriteFile(dir.File("Data/a.txt"), std::string("hello")));
  ASSERT_TRUE(plat::AtomicWriteFile(dir.File("Data/empty.bin"), std::string()));
  plat::SetProgramFolder(dir.Path());

  // "data" finds the folder "Data", so the folder name is matched without regard to case as well.
  LocalStorage storage("data");
  EXPECT_EQ(storage.Count(), 2u);  // the subfolder is no entry
  uint32_t size = 99;
  const uint8_t* a = storage.Load("A.TXT", &size);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(size, 5u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(a), size), "hello");

  // Loaded once: later changes on disk are not seen, the block is the same.
  ASSERT_TRUE(plat::AtomicWriteFile(dir.File("Data/a.txt"), std::string("HI")));
  EXPECT_EQ(storage.Load("a.txt", &size), a);
  EXPECT_EQ(size, 5u);

  size = 99;
  // An empty file gives null with size 0. Unknown names, such as a subfolder or a path with "..",
  // give null and leave size at 99.
  EXPECT_EQ(storage.Load("empty.bin", &size), nullptr);
  EXPECT_EQ(size, 0u);
  size = 99;
  EXPECT_EQ(storage.Load("maps", &size), nullptr);
  EXPECT_EQ(storage.Load("..\\a.txt", &size), nullptr);
  EXPECT_EQ(size, 99u);

  // A file that shrank after the listing is read with the listed size.
  ASSERT_TRUE(plat::AtomicWriteFile(dir.File("Data/grow.txt"), std::string("12345678")));
  LocalStorage second("Data");
  ASSERT_TRUE(plat::AtomicWriteFile(dir.File("Data/grow.txt"), std::string("12")));
  // The size is taken from the listing (8), but the file now holds only 2 bytes, so the other 6
  // come back as zeros.
  const uint8_t* g = second.Load("grow.txt", &size);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(size, 8u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(g), size), std::string("12\0\0\0\0\0\0", 8));

  // A folder that is missing gives zero entries, not a failure.
  LocalStorage missing("nowhere");
  EXPECT_EQ(missing.Count(), 0u);
  plat::SetProgramFolder(".");
}
