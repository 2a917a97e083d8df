/*
 * Checks that FontImageLib opens the font file named for the current language from the national
 * archive, reports character advances, and unpacks glyph bits into its shared glyph buffer with
 * their ink bounds. It also checks that records pointing outside the file give no ink, and covers
 * the Hangul index and missing-glyph helpers. `InstallFont` replaces every archive with a
 * one-entry plain archive held in `g_archive`. `LoadError` builds a library and returns the text
 * of any thrown GeneralError, or an empty string on success. The fixture drops the archives after
 * each test.
 */
#include "display/FontImageLib.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Error.h"
#include "core/FastFile.h"
#include "core/Language.h"
#include "support/formats/ArchiveWriter.h"
#include "support/formats/FontFileWriter.h"

namespace {

// Holds the archive bytes given to `OpenMemory`; each `InstallFont` rebuilds it.
std::vector<uint8_t> g_archive;

void InstallFont(const std::string& name, const std::vector<uint8_t>& font) {
  // The previous archive is dropped before its bytes in `g_archive` are overwritten.
  DeleteArchives();
  ASSERT_TRUE(qvfmt::BuildArchive({{name, font}}, qvfmt::ArchiveLayout::Plain, g_archive));
  ASSERT_EQ(GetNationalArchive()->OpenMemory(g_archive.data(), g_archive.size()), 1);
}

std::vector<uint8_t> Font(uint16_t fullWidth, const std::map<uint16_t, qvfmt::FontGlyph>& glyphs) {
  std::vector<uint8_t> out;
  std::string error;
  // A builder failure is reported with its error text, but the (possibly empty) output is still
  // returned.
  EXPECT_TRUE(qvfmt::BuildFontFile(fullWidth, glyphs, out, &error)) << error;
  return out;
}

// The library is thrown away at once; only construction is tested. The error arrives as a heap
// pointer, so it is deleted after its text is copied.
std::string LoadError() {
  try {
    FontImageLib lib;
  } catch (GeneralError* e) {
    std::string text = e->GetText();
    delete e;
    return text;
  }
  return "";
}

struct FontTest : testing::Test {
  void TearDown() override { DeleteArchives(); }
};

}  // namespace

TEST_F(FontTest, MissingOrShortFontFilesAreRefusedBeforeAnyGlyphIsRead) {
  DeleteArchives();
  EXPECT_EQ(LoadError(), " Font file not found");  // no archive at all
  InstallFont("qv.lft", Font(12, {}));
  EXPECT_EQ(LoadError(), " Font file not found");  // language 0 wants daz.lft
  // A file of this size made only of zero bytes is found but rejected as damaged.
  InstallFont("daz.lft", std::vector<uint8_t>(720888, 0));
  EXPECT_EQ(LoadError(), " Font file is damaged");
  InstallFont("daz.lft", Font(12, {}));
  EXPECT_EQ(LoadError(), "");
}

TEST_F(FontTest, FileNamesFollowTheLanguage) {
  const std::pair<uint32_t, const char*> cases[] = {{0, "daz.lft"}, {1, "qv.lft"}, {2, "kesu.lft"},
                                                    {3, "taiwan.lft"}, {7, "daz.lft"}};
  // Language 7 has no name of its own and falls back to daz.lft.
  for (const auto& [language, name] : cases) EXPECT_STREQ(FontImageLib::FontFileName(language), name) << language;
  // The library opens the file of the current language.
  InstallFont("qv.lft", Font(12, {}));
  Language::SetLanguage(1);
  EXPECT_EQ(LoadError(), "");
  // Resetting to language 0 also keeps later tests on daz.lft.
  Language::SetLanguage(0);
  EXPECT_EQ(LoadError(), " Font file not found");
}

TEST_F(FontTest, WidthsAndGlyphsComeFromTheRecords) {
  std::map<uint16_t, qvfmt::FontGlyph> glyphs;
  glyphs[8] = {6, {0xFC00}};
  glyphs['A'] = {6, {0, 0x2000, 0x5000, 0x8800, 0xF800}};  // rows 1 to 4, columns 0 to 4
  glyphs['B'] = {7, {}};                                   // advance, no ink
  glyphs['C'] = {8, {0x0100}};                             // column 7 of an 8-wide cell
  glyphs['D'] = {9, {0, 0, 0x0080}};                       // column 8: two bytes a row
  glyphs[0xB0A1] = {12, std::vector<uint16_t>(12, 0xFFF0)};
  InstallFont("daz.lft", Font(12, glyphs));
  FontImageLib lib;

  const std::pair<uint16_t, int32_t> widths[] = {{8, 0}, {9, 0}, {10, 0}, {13, 0}, {32, 6},  {'A', 6},
                                                 {'B', 7}, {'C', 8}, {'D', 9}, {0xB0A1, 12}, {0xFFFF, 0}};
  // Codes 8, 9, 10 and 13 report 0 even when they have a record (8 has width 6); the space has no
  // record here and still reports 6; 0xFFFF reports 0.
  for (const auto& [code, width] : widths) EXPECT_EQ(lib.GetCharWidth(code), width) << code;

  PixMap out;
  lib.GetGlyph(0, 'A', &out);
  EXPECT_EQ(out.pBaseAddr, lib.GlyphBuffer());
  // The glyph is 6 wide, and its ink lies in rows 1 to 4 and columns 0 to 4, giving bounds {1, 0,
  // 5, 5}. Rows of up to 8 columns take one byte each, taken from the high byte of each row word,
  // so `g[1]` is 0x20 from 0x2000.
  EXPECT_EQ(out.rowBytes, 6);
  EXPECT_EQ(out.bounds, (Rect{1, 0, 5, 5}));
  const uint8_t* g = lib.GlyphBuffer();
  EXPECT_EQ(g[0], 0x00);
  EXPECT_EQ(g[1], 0x20);
  EXPECT_EQ(g[3], 0x88);
  EXPECT_EQ(g[4], 0xF8);
  EXPECT_EQ(g[5], 0x00);

  lib.GetGlyph(0, 'C', &out);
  // Column 7 of 'C' lands in the low bit of byte 0.
  EXPECT_EQ(g[0], 0x01);
  EXPECT_EQ(g[1], 0x00);
  lib.GetGlyph(0, 'D', &out);
  EXPECT_EQ(g[4], 0x00);
  // 'D' is 9 wide, so each row takes two bytes.
  EXPECT_EQ(g[5], 0x80);  // row 2 starts at byte 4; column 8 is its second byte

  // No ink: the buffer is cleared and the bounds stay as they were.
  out.bounds = Rect{9, 9, 9, 9};
  lib.GetGlyph(0, 'B', &out);
  // The whole buffer is cleared even though the last glyph had ink.
  EXPECT_EQ(out.bounds, (Rect{9, 9, 9, 9}));
  for (size_t i = 0; i < FontImageLib::kGlyphBufferSize; ++i) ASSERT_EQ(g[i], 0) << i;
  lib.GetGlyph(0, 'A', nullptr);  // nothing happens

  // A space with ink keeps its own advance.
  glyphs[32] = {5, {0x8000}};
  InstallFont("daz.lft", Font(12, glyphs));
  FontImageLib withSpace;
  EXPECT_EQ(withSpace.GetCharWidth(32), 5);
}

TEST_F(FontTest, GlyphRecordsPointingOutsideTheFileDrawNoInk) {
  std::map<uint16_t, qvfmt::FontGlyph> glyphs;
  glyphs['A'] = {6, {0xFC00, 0xFC00}};
  glyphs['B'] = {6, {0xFC00}};
  std::vector<uint8_t> font = Font(12, glyphs);
  // Records start at byte 4 and are 11 bytes each, indexed by character code. The writes put 'A''s
  // bits past the end of the file and give 'B' an ink box 12 wide in a 6-wide cell.
  auto record = [&](uint16_t code) { return font.data() + 4 + size_t{code} * 11; };
  // 'A': bits offset past the end; 'B': an ink box wider than its cell.
  record('A')[7] = 0xF0;
  record('A')[10] = 0x7F;
  record('B')[3] = 12;
  InstallFont("daz.lft", font);
  FontImageLib lib;
  for (uint16_t code : {uint16_t{'A'}, uint16_t{'B'}}) {
    PixMap out;
    lib.GetGlyph(0, code, &out);
    for (size_t i = 0; i < FontImageLib::kGlyphBufferSize; ++i) ASSERT_EQ(lib.GlyphBuffer()[i], 0) << code;
  }
}

TEST_F(FontTest, HangulGlyphSetHelpers) {
  const std::pair<uint16_t, uint16_t> cases[] = {{0xB0A1, 0},      {0xC8FE, 2349},  {0xA4A1, 2350},
                                                 {0xA3C1, 65535}, {0xB0A0, 65535}, {0xC9A1, 65535}};
  // 0xB0A1 is the first syllable (0) and 0xC8FE the last (2349); 0xA4A1 follows at 2350, and codes
  // outside these ranges give 65535.
  for (const auto& [code, index] : cases) EXPECT_EQ(KsCodeToHanIndex(code), index) << code;
  uint8_t missing[24];
  FontImageLib::GetMissingGlyph(missing);
  EXPECT_EQ(missing[2], 0x7F);
  EXPECT_EQ(missing[3], 0xE0);
  EXPECT_EQ(missing[4], 0x40);
  uint8_t expanded[144];
  ExpandGlyphBits(expanded, missing);
  EXPECT_EQ(std::vector<uint8_t>(expanded + 12, expanded + 18), (std::vector<uint8_t>{255, 255, 255, 255, 255, 255}));
  EXPECT_EQ(std::vector<uint8_t>(expanded + 24, expanded + 30), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0}));
}
