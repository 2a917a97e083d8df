/*
 * Tests the message table loader. MessageTable builds a temporary program folder whose national
 * archive holds MSG.TBL, or sets a loose Msg.tbl beside it, opens that archive, and undoes
 * everything when it goes out of scope. The tests then check how the table's lines become
 * messages, how ^ turns into a line break, where the message count is capped, which code page each
 * language brings, and how editions map to languages.
 */
#include "core/Language.h"

#include <gtest/gtest.h>

#include <string>

#include "core/FastFile.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "support/formats/ArchiveWriter.h"
#include "support/TempDir.h"

namespace {
// A program folder whose national archive holds the given message table.
class MessageTable {
 public:
  // The archive is written into the temporary folder and opened by its bare name, so the program
  // folder is pointed there before Open runs.
  explicit MessageTable(const std::string& table, bool inArchive = true) {
    plat::SetProgramFolder(dir_.Path());
    std::vector<uint8_t> bytes;
    std::vector<qvfmt::ArchiveEntry> entries = {{"font.lft", {1, 2}}};
    if (inArchive) entries.push_back({"MSG.TBL", std::vector<uint8_t>(table.begin(), table.end())});
    else EXPECT_TRUE(plat::AtomicWriteFile(dir_.File("Msg.tbl"), table));
    EXPECT_TRUE(qvfmt::BuildArchive(entries, qvfmt::ArchiveLayout::Plain, bytes));
    EXPECT_TRUE(plat::AtomicWriteFile(dir_.File("national.dat"), bytes.data(), bytes.size()));
    EXPECT_EQ(GetNationalArchive()->Open("national.dat"), 1);
  }
  // Closes the archives and points the program folder back at ".", so later tests never read from
  // the deleted temporary folder.
  ~MessageTable() {
    DeleteArchives();
    plat::SetProgramFolder(".");
  }

 private:
  TempDir dir_;
};
}  // namespace

TEST(Language, MessagesLineBreaksAndTheCap) {
  plat::SetActiveCodePage(plat::kCodePageKorean);
  std::string table =
      "first^second\n"
      "   \t\n"
      "abc\r\n"
      "  lead\x81^tail^end\n"  // the trail byte ^ stays; the other becomes a break
      "\n";
  for (int i = 5; i < 100; ++i) {
    table += 'm';
    table += std::to_string(i);
    table += '\n';
  }
  // A final line without a line feed; it lies past the cap anyway.
  table += "no line feed";
  MessageTable files(table);
  Language lang;
  Language::SetLanguage(Language::LanguageOfEdition(0));
  EXPECT_STREQ(Language::GetMessage(0), "first\nsecond");
  EXPECT_STREQ(Language::GetMessage(1), "");
  EXPECT_STREQ(Language::GetMessage(2), "abc");
  // Under the Korean code page 0x81 is a lead byte, so the ^ right after it is its trail byte and
  // stays; the later ^ becomes a line break.
  EXPECT_STREQ(Language::GetMessage(3), "lead\x81^tail\nend");
  EXPECT_STREQ(Language::GetMessage(4), "");
  EXPECT_STREQ(Language::GetMessage(90), "m90");
  EXPECT_STREQ(Language::GetMessage(91), "");
  EXPECT_STREQ(Language::GetMessage(-1), "");
  // Edition 0 maps to language 0 (see the table below), and its code page is 949.
  EXPECT_EQ(Language::GetCodePage(), 949u);

  // Another language finds the same messages; only the code page follows.
  EXPECT_STREQ(Language::GetMessageOf(2, 0), "first\nsecond");
  EXPECT_EQ(Language::CurrentLanguage(), 2u);
  EXPECT_EQ(Language::GetCodePage(), 932u);
  // The text was split once at load under 949, so it keeps the ^ after 0x81 even though the code
  // page is now 932.
  EXPECT_STREQ(Language::GetMessageOf(1, 3), "lead\x81^tail\nend");
  EXPECT_EQ(Language::GetCodePage(), 932u);
  EXPECT_EQ(Language::GetInstance(), &lang);
}

TEST(Language, ShortTablesLooseFilesAndEditions) {
  {
    MessageTable files("only\nlast without end", false);
    Language lang;
    // The loose file is read even before any SetLanguage. "last without end" has no line feed and
    // is dropped, so message 1 is empty.
    EXPECT_STREQ(Language::GetMessage(0), "only");  // cut even before SetLanguage
    EXPECT_STREQ(Language::GetMessage(1), "");
  }
  {
    // A folder with no archive at all gives empty messages, not a failure.
    TempDir empty;
    plat::SetProgramFolder(empty.Path());
    Language lang;
    Language::SetLanguage(0);
    EXPECT_STREQ(Language::GetMessage(0), "");
    plat::SetProgramFolder(".");
  }
  struct {
    int edition;
    uint32_t language;
  } editions[] = {{0, 0}, {1, 1}, {15, 1}, {13, 2}, {14, 3}, {2, 0}, {99, 0}};
  for (auto e : editions) EXPECT_EQ(Language::LanguageOfEdition(e.edition), e.language) << e.edition;

  // "a" and "b\nc" end in line feeds and count; "rest" does not, so 2 lines come back. A capacity
  // of 0 gives 0.
  char block[] = "a\r\nb^c\nrest";
  const char* lines[4] = {};
  EXPECT_EQ(Language::SplitLines(block, sizeof block - 1, lines, 4), 2);
  EXPECT_STREQ(lines[1], "b\nc");
  EXPECT_EQ(Language::SplitLines(block, sizeof block - 1, lines, 0), 0);
}
