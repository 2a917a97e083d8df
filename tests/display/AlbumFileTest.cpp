#include "display/AlbumFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "display/PixelTables.h"
#include "display/VideoSystem.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/Headless.h"
#include "platform/LocalTime.h"
#include "platform/Path.h"
#include "support/formats/AlbumWriter.h"
#include "support/FuzzMutations.h"
#include "support/formats/LittleEndian.h"
#include "support/TempDir.h"

namespace {

constexpr int64_t kAlbumTestNow = 1797270979;  // Mon Dec 14 17:56:19 2026 UTC

// A fresh program folder, a display of the chosen pixel format and a fixed
// calendar clock.
struct AlbumFileTest : testing::Test {
  void SetUp() override {
    plat::SetProgramFolder(dir.Path());
    plat::SetActiveCodePage(plat::kCodePageKorean);
    plat::HeadlessSetWallClock(kAlbumTestNow, 0);
    UseFormat(kPixelFormat565);
  }
  void TearDown() override {
    plat::AllowAllWritesForTests();
    video.reset();
    plat::HeadlessSetFormat(plat::PixelFormat::Rgb565, 16);
    plat::HeadlessUseHostWallClock();
    plat::SetProgramFolder(".");
  }
  void UseFormat(int32_t format) {
    video.reset();
    video = std::make_unique<VideoSystem>();
    plat::HeadlessSetFormat(format == kPixelFormat555 ? plat::PixelFormat::Rgb555 : plat::PixelFormat::Rgb565, 16);
    ASSERT_EQ(video->Init(64, 64, VideoSystem::kFullScreen), 0);
    ASSERT_EQ(VideoSystem::GetPixelFormat(), format);
  }

  std::string Host(const std::string& rel) const { return dir.Path() + "/" + rel; }
  void WriteBytes(const std::string& rel, const std::vector<uint8_t>& bytes) const {
    std::filesystem::create_directories(std::filesystem::path(Host(rel)).parent_path());
    std::ofstream out(Host(rel), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << rel;
  }
  std::vector<uint8_t> ReadBytes(const std::string& rel) const {
    std::vector<uint8_t> bytes;
    plat::ReadWholeFile(Host(rel), bytes);
    return bytes;
  }
  void WriteAlbum(const qvfmt::AlbumContents& contents) const {
    WriteBytes("Hero/album.dat", qvfmt::BuildAlbum(contents));
  }
  static uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
    return at + 4 <= b.size()
               ? uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 | uint32_t{b[at + 3]} << 24
               : 0xDEADBEEF;
  }
  // A 48 x 56 picture with the pixels that matter at its start.
  static std::vector<uint16_t> Picture(uint16_t seed) {
    std::vector<uint16_t> p(48 * 56);
    for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<uint16_t>(seed + i * 37);
    p[0] = 0x0020;
    p[1] = 0xFFFF;
    p[2] = 0;
    return p;
  }

  TempDir dir;
  std::unique_ptr<VideoSystem> video;
};

}  // namespace

// A new album is the empty 100-slot file, made in a folder that did not exist.
TEST_F(AlbumFileTest, CreateMakesTheFolderAndTheEmptyFile) {
  AlbumFile album;
  ASSERT_EQ(album.Create("Hero"), 1u);
  const std::vector<uint8_t> bytes = ReadBytes("Hero/album.dat");
  ASSERT_EQ(bytes.size(), 9664u);
  EXPECT_EQ(U32At(bytes, 0), 100u);
  EXPECT_EQ(U32At(bytes, 4), 0u);
  EXPECT_EQ(U32At(bytes, 8), 64u);
  EXPECT_EQ(U32At(bytes, 12), 9664u);
  for (size_t i = 16; i < bytes.size(); ++i) ASSERT_EQ(bytes[i], 0) << i;
  EXPECT_TRUE(album.IsOpen());
  EXPECT_FALSE(album.IsDirty());
  EXPECT_EQ(album.SlotCount(), 100u);
  EXPECT_EQ(album.LastSnapshotTime(), 0u);
  for (int32_t s = 0; s < 100; ++s) EXPECT_EQ(album.GetSlotTitle(s), nullptr);
}

// What the player's snapshot does: open or create, store 48 x 56 with the
// stamp, title it with the local time, save, close.
TEST_F(AlbumFileTest, SnapshotSequenceWritesAReadableAlbum) {
  {
    AlbumFile album;
    ASSERT_EQ(album.Open("Hero"), 0u);
    ASSERT_EQ(album.Create("Hero"), 1u);
    EXPECT_EQ(album.LastSnapshotTime(), 0u);
    std::vector<uint16_t> pixels = Picture(7);
    const int32_t slot = album.StoreImage(pixels.data(), 48, 56, 1);
    ASSERT_EQ(slot, 0);
    album.SetSlotTitle(slot, plat::AscTimeText(plat::LocalTime()).c_str());
    EXPECT_EQ(album.Save(), 1u);
    EXPECT_EQ(album.Close(), 1u);
  }
  AlbumFile again;
  ASSERT_EQ(again.Open("Hero"), 1u);
  EXPECT_EQ(again.LastSnapshotTime(), static_cast<uint32_t>(kAlbumTestNow));
  EXPECT_STREQ(again.GetSlotTitle(0), "Mon Dec 14 17:56:19 2026");
  int32_t w = 0, h = 0;
  const uint16_t* p = again.GetSlotPicture(0, &w, &h);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(w, 48);
  EXPECT_EQ(h, 56);
  EXPECT_EQ(std::vector<uint16_t>(p, p + 48 * 56), Picture(7));
  EXPECT_EQ(ReadBytes("Hero/album.dat").size(), 9664u + again.Slot(0)->size);
  // Without the stamp the last-snapshot time stays.
  plat::HeadlessAdvanceWallClock(100);
  std::vector<uint16_t> more = Picture(8);
  EXPECT_EQ(again.StoreImage(more.data(), 48, 56, 0), 1);
  EXPECT_EQ(again.LastSnapshotTime(), static_cast<uint32_t>(kAlbumTestNow));
}

// The header's slot count decides what opens; a 3-slot file is written back
// with its data area at 352.
TEST_F(AlbumFileTest, SlotCountsFromOneToAHundredOpen) {
  struct Case {
    uint32_t count;
    uint32_t opens;
  };
  for (const Case c : {Case{0, 0}, Case{101, 0}, Case{0xFFFFFFFF, 0}, Case{1, 1}, Case{3, 1}, Case{100, 1}}) {
    qvfmt::AlbumContents contents;
    contents.slotCount = c.count;
    if (c.count > 100) contents.slotCount = 100;  // records for a hundred
    WriteAlbum(contents);
    if (c.count > 100) {
      std::vector<uint8_t> b = ReadBytes("Hero/album.dat");
      qvfmt::PutU32At(b, 0, c.count);
      WriteBytes("Hero/album.dat", b);
    }
    AlbumFile album;
    EXPECT_EQ(album.Open("Hero"), c.opens) << c.count;
    EXPECT_EQ(album.IsOpen(), c.opens == 1);
    if (c.opens) {
      EXPECT_EQ(album.SlotCount(), c.count);
    }
  }
  qvfmt::AlbumContents three;
  three.slotCount = 3;
  qvfmt::AddAlbumPicture(three, 2, 2, {1, 2, 3, 4}, "a");
  WriteAlbum(three);
  AlbumFile album;
  ASSERT_EQ(album.Open("Hero"), 1u);
  std::vector<uint16_t> pixels(4, 9);
  ASSERT_EQ(album.StoreImage(pixels.data(), 2, 2, 0), 1);
  ASSERT_EQ(album.Save(), 1u);
  const std::vector<uint8_t> bytes = ReadBytes("Hero/album.dat");
  EXPECT_EQ(U32At(bytes, 12), 352u);
  EXPECT_EQ(bytes.size(), 352u + album.Slot(0)->size + album.Slot(1)->size);
  EXPECT_EQ(U32At(bytes, 64 + 96 + 12), album.Slot(0)->size);  // slot 1 follows slot 0
}

// Stored and read back on either display: RGB565 keeps every bit; RGB555
// gets its own picture back (bit 15 is not part of it), and the file holds
// RGB565 either way.
TEST_F(AlbumFileTest, PicturesRoundTripOnBothPixelFormats) {
  for (int32_t format : {kPixelFormat565, kPixelFormat555}) {
    UseFormat(format);
    std::filesystem::remove_all(Host("Hero"));
    const std::vector<uint16_t> given = Picture(3);
    std::vector<uint16_t> pixels = given;
    {
      AlbumFile album;
      ASSERT_EQ(album.Create("Hero"), 1u);
      ASSERT_EQ(album.StoreImage(pixels.data(), 48, 56, 1), 0);
      ASSERT_EQ(album.Save(), 1u);
    }
    for (size_t i = 0; i < given.size(); ++i)
      ASSERT_EQ(pixels[i], format == kPixelFormat555 ? Pixel555To565(given[i]) : given[i]) << i;
    AlbumFile album;
    ASSERT_EQ(album.Open("Hero"), 1u);
    int32_t w = 0, h = 0;
    const uint16_t* p = album.GetSlotPicture(0, &w, &h);
    ASSERT_NE(p, nullptr);
    for (size_t i = 0; i < given.size(); ++i)
      ASSERT_EQ(p[i], format == kPixelFormat555 ? static_cast<uint16_t>(given[i] & 0x7FFF) : given[i])
          << format << " " << i;
  }
}

// A file written on an RGB565 display, read on an RGB555 one: only pixel 0
// decodes to the transparent key; 0x0020 stays a colour.
TEST_F(AlbumFileTest, OnRgb555NoColourBecomesTheTransparentKey) {
  UseFormat(kPixelFormat555);
  qvfmt::AlbumContents contents;
  qvfmt::AddAlbumPicture(contents, 4, 1, {0x0020, 0x0000, 0x0040, 0xFFFF}, "t");
  WriteAlbum(contents);
  AlbumFile album;
  ASSERT_EQ(album.Open("Hero"), 1u);
  int32_t w = 0, h = 0;
  const uint16_t* p = album.GetSlotPicture(0, &w, &h);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::vector<uint16_t>(p, p + 4), (std::vector<uint16_t>{0x0020, 0x0000, 0x0020, 0x7FFF}));
}

// Records that say odd things about their picture.
TEST_F(AlbumFileTest, SlotRecordsOfOddPictures) {
  const std::vector<uint16_t> four = {1, 2, 3, 4};
  struct Case {
    const char* what;
    uint32_t width, height;
    bool sizeZero;
    uint32_t opens;
    bool used;
    bool picture;
  };
  const Case cases[] = {
      {"plain", 2, 2, false, 1, true, true},
      {"used with size 0", 2, 2, true, 0, false, false},
      {"width 0 loads free", 0, 2, false, 1, false, false},
      {"height 0 loads free", 2, 0, false, 1, false, false},
      {"width 5000 is not decoded", 5000, 2, false, 1, true, false},
      {"height 257 is not decoded", 2, 257, false, 1, true, false},
      {"stream shorter than the picture", 3, 2, false, 1, true, false},
      {"stream longer than the picture", 1, 2, false, 1, true, false},
  };
  for (const Case& c : cases) {
    qvfmt::AlbumContents contents;
    qvfmt::AlbumSlotContents& s = qvfmt::AddAlbumPicture(contents, c.width, c.height, four, "title");
    if (c.sizeZero) s.size = 0;
    WriteAlbum(contents);
    AlbumFile album;
    ASSERT_EQ(album.Open("Hero"), c.opens) << c.what;
    if (!c.opens) continue;
    int32_t w = -1, h = -1;
    EXPECT_EQ(album.GetSlotPicture(0, &w, &h) != nullptr, c.picture) << c.what;
    EXPECT_EQ(album.GetSlotTitle(0) != nullptr, c.used) << c.what;
    if (!c.picture) {
      EXPECT_EQ(w, -1) << c.what;
    }
    if (c.used) {
      EXPECT_EQ(album.Slot(0)->compressed.size(), album.Slot(0)->size) << c.what;
    }
  }
}

// Every cut of a valid album fails the open without a read past the end.
TEST_F(AlbumFileTest, EveryTruncationFailsTheOpen) {
  qvfmt::AlbumContents contents;
  contents.slotCount = 3;
  qvfmt::AddAlbumPicture(contents, 48, 56, Picture(1), "one");
  contents.slots.push_back({});
  qvfmt::AddAlbumPicture(contents, 4, 1, {5, 6, 7, 8}, "three");
  const std::vector<uint8_t> whole = qvfmt::BuildAlbum(contents);
  WriteBytes("Hero/album.dat", whole);
  AlbumFile album;
  ASSERT_EQ(album.Open("Hero"), 1u);
  ASSERT_EQ(album.OpenBytes(whole.data(), whole.size()), 1u);
  for (size_t n = 0; n < whole.size(); ++n) {
    const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(n));  // exactly n bytes
    ASSERT_EQ(album.OpenBytes(cut.empty() ? nullptr : cut.data(), n), 0u) << n;
    ASSERT_FALSE(album.IsOpen());
  }
  // The file takes the same path: a cut in each area.
  for (size_t n : {size_t{0}, size_t{63}, size_t{64 + 96 * 3 - 1}, whole.size() - 1}) {
    WriteBytes("Hero/album.dat", std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(n)));
    ASSERT_EQ(album.Open("Hero"), 0u) << n;
  }
}

// Offsets and sizes that point past the file's end, or wrap.
TEST_F(AlbumFileTest, LyingOffsetsAndSizesFailTheOpen) {
  qvfmt::AlbumContents contents;
  contents.slotCount = 2;
  qvfmt::AddAlbumPicture(contents, 2, 2, {1, 2, 3, 4}, "a");
  const std::vector<uint8_t> good = qvfmt::BuildAlbum(contents);
  const size_t record0 = 64;
  struct Case {
    const char* what;
    size_t at;
    uint32_t value;
  };
  const Case cases[] = {
      {"records past the end", 8, static_cast<uint32_t>(good.size() - 100)},
      {"records far away", 8, 0xFFFFFFF0},
      {"data area past the end", 12, static_cast<uint32_t>(good.size() + 1)},
      {"data area wraps", 12, 0xFFFFFFFF},
      {"picture offset past the end", record0 + 12, 0x7FFFFFFF},
      {"picture offset wraps with the area", record0 + 12, 0xFFFFFF00},
      {"picture size past the end", record0 + 16, static_cast<uint32_t>(good.size())},
      {"picture size huge", record0 + 16, 0xFFFFFFFF},
  };
  WriteBytes("Hero/album.dat", good);
  AlbumFile album;
  ASSERT_EQ(album.Open("Hero"), 1u);
  for (const Case& c : cases) {
    std::vector<uint8_t> bad = good;
    qvfmt::PutU32At(bad, c.at, c.value);
    WriteBytes("Hero/album.dat", bad);
    EXPECT_EQ(album.Open("Hero"), 0u) << c.what;
  }
}

// A title that fills its field is cut at 75 bytes when read.
TEST_F(AlbumFileTest, TitlesAreCutAtSeventyFiveBytes) {
  qvfmt::AlbumContents contents;
  qvfmt::AddAlbumPicture(contents, 2, 2, {1, 2, 3, 4}, std::string(76, 'x'));
  qvfmt::AddAlbumPicture(contents, 2, 2, {1, 2, 3, 4}, "short");
  WriteAlbum(contents);
  AlbumFile album;
  ASSERT_EQ(album.Open("Hero"), 1u);
  EXPECT_EQ(std::strlen(album.GetSlotTitle(0)), 75u);

  album.SetSlotTitle(1, std::string(100, 'y').c_str());
  EXPECT_EQ(std::string(album.GetSlotTitle(1)), std::string(75, 'y'));
  EXPECT_TRUE(album.IsDirty());
  // A double-byte character across byte 75 is left out whole.
  std::string korean(74, 'k');
  korean += "\xB0\xA1\xB0\xA1";
  album.SetSlotTitle(1, korean.c_str());
  EXPECT_EQ(std::string(album.GetSlotTitle(1)), std::string(74, 'k'));
  album.SetSlotTitle(2, "free slot");  // a free slot takes no title
  EXPECT_EQ(album.GetSlotTitle(2), nullptr);
}

TEST_F(AlbumFileTest, StoringIntoAFullAlbumOrAnOddSizeFails) {
  for (int32_t format : {kPixelFormat565, kPixelFormat555}) {
    UseFormat(format);
    qvfmt::AlbumContents contents;
    contents.slotCount = 2;
    qvfmt::AddAlbumPicture(contents, 2, 2, {1, 2, 3, 4}, "a");
    WriteAlbum(contents);
    AlbumFile album;
    ASSERT_EQ(album.Open("Hero"), 1u);
    const std::vector<uint16_t> given(48 * 56, 0xFFFF);
    std::vector<uint16_t> pixels = given;
    struct Size {
      int32_t w, h;
    };
    for (const Size s : {Size{0, 56}, Size{48, 0}, Size{257, 1}, Size{1, 257}, Size{-1, 56}}) {
      EXPECT_EQ(album.StoreImage(pixels.data(), s.w, s.h, 1), -1) << s.w << "x" << s.h;
      EXPECT_EQ(pixels, given);  // not even converted
    }
    EXPECT_EQ(album.StoreImage(nullptr, 48, 56, 1), -1);
    EXPECT_FALSE(album.IsDirty());
    ASSERT_EQ(album.StoreImage(pixels.data(), 256, 1, 0), 1);
    pixels = given;
    EXPECT_EQ(album.StoreImage(pixels.data(), 48, 56, 1), -1);  // full
    EXPECT_EQ(pixels[0], format == kPixelFormat555 ? Pixel555To565(0xFFFF) : 0xFFFF);
    EXPECT_EQ(album.LastSnapshotTime(), 0u);
  }
  AlbumFile closed;
  std::vector<uint16_t> pixels(4, 1);
  EXPECT_EQ(closed.StoreImage(pixels.data(), 2, 2, 1), -1);
}

// Save writes only changes; Close and the destructor never write.
TEST_F(AlbumFileTest, SaveWritesChangesOnlyAndCloseNever) {
  {
    AlbumFile album;
    ASSERT_EQ(album.Create("Hero"), 1u);
  }
  const std::vector<uint8_t> before = ReadBytes("Hero/album.dat");
  AlbumFile album;
  ASSERT_EQ(album.Open("Hero"), 1u);
  plat::RefuseWritesForTests(plat::PathForWrite(".\\Hero\\album.dat", false));
  EXPECT_EQ(album.Save(), 1u);  // nothing to write, nothing tried
  plat::AllowAllWritesForTests();
  std::vector<uint16_t> pixels(4, 1);
  ASSERT_EQ(album.StoreImage(pixels.data(), 2, 2, 1), 0);
  EXPECT_EQ(album.Close(), 1u);
  EXPECT_EQ(album.Close(), 0u);
  EXPECT_EQ(album.Save(), 0u);
  {
    AlbumFile dropped;
    ASSERT_EQ(dropped.Open("Hero"), 1u);
    ASSERT_EQ(dropped.StoreImage(pixels.data(), 2, 2, 1), 0);
  }
  EXPECT_EQ(ReadBytes("Hero/album.dat"), before);
}

// A write that fails (a full or read-only disk) keeps the old file and the
// changes, which a later save writes.
TEST_F(AlbumFileTest, FailedSaveKeepsTheOldFileAndStaysDirty) {
  AlbumFile album;
  ASSERT_EQ(album.Create("Hero"), 1u);
  const std::vector<uint8_t> before = ReadBytes("Hero/album.dat");
  std::vector<uint16_t> pixels(4, 1);
  ASSERT_EQ(album.StoreImage(pixels.data(), 2, 2, 1), 0);
  plat::RefuseWritesForTests(plat::PathForWrite(".\\Hero\\album.dat", false));
  EXPECT_EQ(album.Save(), 0u);
  EXPECT_TRUE(album.IsDirty());
  EXPECT_EQ(ReadBytes("Hero/album.dat"), before);
  plat::AllowAllWritesForTests();
  EXPECT_EQ(album.Save(), 1u);
  EXPECT_FALSE(album.IsDirty());
  AlbumFile again;
  ASSERT_EQ(again.Open("Hero"), 1u);
  EXPECT_NE(again.GetSlotPicture(0, nullptr, nullptr), nullptr);
}

// Deleting the first of two pictures moves the second to data offset 0 on
// the next save; the emptied slot keeps its title bytes, and a picture
// stored there later finds them.
TEST_F(AlbumFileTest, DeleteThenSavePacksTheDataArea) {
  qvfmt::AlbumContents contents;
  qvfmt::AddAlbumPicture(contents, 2, 2, {1, 2, 3, 4}, "first");
  qvfmt::AddAlbumPicture(contents, 2, 2, {5, 6, 7, 8}, "second");
  WriteAlbum(contents);
  AlbumFile album;
  ASSERT_EQ(album.Open("Hero"), 1u);
  EXPECT_EQ(album.DeleteSlot(0), 1u);
  EXPECT_EQ(album.DeleteSlot(0), 0u);
  EXPECT_EQ(album.DeleteSlot(100), 0u);
  EXPECT_EQ(album.DeleteSlot(-1), 0u);
  ASSERT_EQ(album.Save(), 1u);
  const std::vector<uint8_t> bytes = ReadBytes("Hero/album.dat");
  const std::vector<uint8_t> second = qvfmt::CompressAlbumPicture({5, 6, 7, 8});
  EXPECT_EQ(U32At(bytes, 64), 0u);  // slot 0 free, size 0
  EXPECT_EQ(U32At(bytes, 64 + 96 + 12), 0u);
  ASSERT_EQ(bytes.size(), 9664u + second.size());
  EXPECT_TRUE(std::equal(second.begin(), second.end(), bytes.begin() + 9664));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()) + 64 + 20), "first");

  std::vector<uint16_t> pixels(4, 1);
  ASSERT_EQ(album.StoreImage(pixels.data(), 2, 2, 0), 0);
  EXPECT_STREQ(album.GetSlotTitle(0), "first");
}

TEST_F(AlbumFileTest, MoveSlotTable) {
  struct Case {
    const char* what;
    int32_t from, to;
    uint32_t result;
    int32_t pictureAt;  // where the first picture is afterwards
  };
  const Case cases[] = {
      {"used onto free", 0, 2, 1, 2}, {"used onto used", 0, 1, 1, 1}, {"free onto used", 2, 0, 0, 0},
      {"onto itself", 0, 0, 0, 0},    {"past the end", 0, 100, 0, 0}, {"from before the start", -1, 0, 0, 0},
  };
  qvfmt::AlbumContents contents;
  qvfmt::AddAlbumPicture(contents, 2, 2, {1, 2, 3, 4}, "first");
  qvfmt::AddAlbumPicture(contents, 2, 2, {5, 6, 7, 8}, "second");
  WriteAlbum(contents);
  for (const Case& c : cases) {
    AlbumFile album;
    ASSERT_EQ(album.Open("Hero"), 1u);
    EXPECT_EQ(album.MoveSlot(c.from, c.to), c.result) << c.what;
    EXPECT_EQ(album.IsDirty(), c.result == 1) << c.what;
    int32_t w = 0, h = 0;
    const uint16_t* p = album.GetSlotPicture(c.pictureAt, &w, &h);
    ASSERT_NE(p, nullptr) << c.what;
    EXPECT_EQ(std::vector<uint16_t>(p, p + 4), (std::vector<uint16_t>{1, 2, 3, 4})) << c.what;
    EXPECT_STREQ(album.GetSlotTitle(c.pictureAt), "first") << c.what;
    if (c.result) {
      EXPECT_EQ(album.GetSlotPicture(0, nullptr, nullptr), nullptr) << c.what;
      EXPECT_EQ(album.GetSlotTitle(0), nullptr) << c.what;
      ASSERT_EQ(album.Save(), 1u);
      AlbumFile again;
      ASSERT_EQ(again.Open("Hero"), 1u);
      EXPECT_STREQ(again.GetSlotTitle(c.pictureAt), "first") << c.what;
      WriteAlbum(contents);
    }
  }
}

// The folder is one component of the program's folder.
TEST_F(AlbumFileTest, FolderNamesThatLeaveOrOverflowAreRefused) {
  const std::string names[] = {"../AlbumEscape",     "..", ".", "", "a/b", "a\\b", "c:x", std::string("a\0b", 3),
                               std::string(116, 'n')};
  for (const std::string& name : names) {
    AlbumFile album;
    EXPECT_EQ(album.Create(name), 0u) << name;
    EXPECT_EQ(album.Open(name), 0u) << name;
    EXPECT_FALSE(album.IsOpen());
  }
  EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/../AlbumEscape"));
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
  // The longest name that fits: ".\" + 115 + "\album.dat" is 127 bytes.
  AlbumFile album;
  EXPECT_EQ(album.Create(std::string(115, 'n')), 1u);
  EXPECT_EQ(AlbumFile::PathFor("\xB0\xA1\xB0\xA1", "album.dat"), ".\\\xB0\xA1\xB0\xA1\\album.dat");
}

// An album that does not read is kept as "album.bad" (replacing an older
// one) before a new one is made; a readable one is simply replaced.
TEST_F(AlbumFileTest, CreateKeepsADamagedAlbum) {
  qvfmt::AlbumContents contents;
  qvfmt::AddAlbumPicture(contents, 2, 2, {1, 2, 3, 4}, "first");
  std::vector<uint8_t> damaged = qvfmt::BuildAlbum(contents);
  damaged[0] = 0;  // slot count 0
  WriteBytes("Hero/album.dat", damaged);
  WriteBytes("Hero/album.bad", {1, 2, 3});
  AlbumFile album;
  ASSERT_EQ(album.Open("Hero"), 0u);
  ASSERT_EQ(album.Create("Hero"), 1u);
  EXPECT_EQ(ReadBytes("Hero/album.bad"), damaged);
  EXPECT_EQ(ReadBytes("Hero/album.dat").size(), 9664u);

  std::vector<uint16_t> pixels(4, 1);
  ASSERT_EQ(album.StoreImage(pixels.data(), 2, 2, 1), 0);
  ASSERT_EQ(album.Save(), 1u);
  ASSERT_EQ(album.Create("Hero"), 1u);
  EXPECT_EQ(ReadBytes("Hero/album.bad"), damaged);
  EXPECT_EQ(ReadBytes("Hero/album.dat").size(), 9664u);
}

// The album's folder is named after the hero: on the host in UTF-8, which a
// shell shows; one an older build named in code-page bytes is still opened
// and written, and no second folder is made beside it.
TEST_F(AlbumFileTest, TheHerosFolderIsUtf8AndAnOlderBuildsIsFound) {
  const std::string hero = "홍길동";  // the name as the game holds it
  const std::string heroOnHost = reinterpret_cast<const char*>(u8"홍길동");
  AlbumFile album;
  ASSERT_EQ(album.Create(hero), 1u);
  EXPECT_EQ(ReadBytes(heroOnHost + "/album.dat").size(), 9664u);
  ASSERT_EQ(album.Open(hero), 1u);

  const std::string older = "쑥";
  qvfmt::AlbumContents contents;
  qvfmt::AddAlbumPicture(contents, 2, 2, {1, 2, 3, 4}, "kept");
  WriteBytes(older + "/album.dat", qvfmt::BuildAlbum(contents));
  ASSERT_EQ(album.Open(older), 1u);
  EXPECT_STREQ(album.GetSlotTitle(0), "kept");
  std::vector<uint16_t> pixels(4, 1);
  ASSERT_EQ(album.StoreImage(pixels.data(), 2, 2, 1), 1);
  ASSERT_EQ(album.Save(), 1u);
  std::vector<std::string> folders;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) folders.push_back(entry.path().filename());
  std::sort(folders.begin(), folders.end());
  EXPECT_EQ(folders, (std::vector<std::string>{older, heroOnHost}));
  AlbumFile again;
  ASSERT_EQ(again.Open(older), 1u);
  int32_t w = 0, h = 0;
  EXPECT_NE(again.GetSlotPicture(1, &w, &h), nullptr);
  EXPECT_EQ(w, 2);
}

// Closed albums and indices out of range answer with nothing.
TEST_F(AlbumFileTest, ClosedAlbumAndBadIndices) {
  AlbumFile album;
  EXPECT_EQ(album.Close(), 0u);
  EXPECT_EQ(album.Save(), 0u);
  EXPECT_EQ(album.GetSlotTitle(0), nullptr);
  EXPECT_EQ(album.DeleteSlot(0), 0u);
  EXPECT_EQ(album.MoveSlot(0, 1), 0u);
  album.SetSlotTitle(0, "x");
  ASSERT_EQ(album.Create("Hero"), 1u);
  for (int32_t s : {-1, 100, 0x7FFFFFFF}) {
    EXPECT_EQ(album.GetSlotPicture(s, nullptr, nullptr), nullptr);
    EXPECT_EQ(album.GetSlotTitle(s), nullptr);
    album.SetSlotTitle(s, "x");
  }
  EXPECT_FALSE(album.IsDirty());
}

// Damaged albums of every kind open whole or not at all, on both displays.
TEST_F(AlbumFileTest, BoundedMutationRun) {
  qvfmt::AlbumContents contents;
  contents.slotCount = 4;
  qvfmt::AddAlbumPicture(contents, 48, 56, Picture(1), "one");
  qvfmt::AddAlbumPicture(contents, 4, 1, {5, 6, 7, 8}, "two");
  std::vector<std::vector<uint8_t>> seeds = {qvfmt::BuildAlbum(contents)};
  int round = 0;
  fuzzseeds::RunMutations(
      seeds,
      [&](const uint8_t* data, size_t size) {
        if (++round % 500 == 0) UseFormat(round % 1000 == 0 ? kPixelFormat565 : kPixelFormat555);
        AlbumFile album;
        if (!album.OpenBytes(data, size)) return !album.IsOpen();
        for (int32_t s = 0; s < static_cast<int32_t>(album.SlotCount()); ++s) {
          int32_t w = 0, h = 0;
          const uint16_t* p = album.GetSlotPicture(s, &w, &h);
          volatile uint16_t sum = 0;
          for (int32_t i = 0; p && i < w * h; ++i) sum = static_cast<uint16_t>(sum + p[i]);
          if (const char* t = album.GetSlotTitle(s); t && std::strlen(t) > 75) return false;
        }
        std::vector<uint16_t> pixels(4, 3);
        const int32_t slot = album.StoreImage(pixels.data(), 2, 2, 1);
        if (slot >= 0) album.SetSlotTitle(slot, "new");
        if (album.MoveSlot(0, 1)) album.DeleteSlot(1);
        const bool dirty = album.IsDirty();
        return album.Save() == (dirty ? 0u : 1u) && album.IsDirty() == dirty;  // no file to write
      },
      1000);
}
