/*
 * Checks which profile file in the program folder decides the edition code. It covers how the
 * Japan profile sets the partner number and, through a scrambled national archive entry, the home
 * page, and how a Config takes its edition, code page and dial entries from the same profiles.
 * Cases write profile files into the fixture's folder, or into a folder of their own, then call
 * SelectRegionalProfile or build a Config and read the globals it sets. Home page lines are
 * unscrambled with the edition's key and kept only when they pass as web addresses.
 */
#include "screens/RegionalProfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/Config.h"
#include "screens/ScreensFixture.h"
#include "support/formats/HomePageProfileWriter.h"

namespace {

// The base fixture's fresh folder and reset settings are all these cases need.
class RegionalProfileTest : public ScreensFixture {};

// Which profile wins when several are present: the regional profiles in the
// order usa, singapore, taiwan (an archive entry), japan, then the partner
// profiles in their own order (pyrell last although its code is 9).
TEST_F(RegionalProfileTest, ProfilePrecedence) {
  // Upper-case names count too. Taiwan ranks between singapore and japan: with usa it gives 1,
  // with singapore 15, and with japan 14.
  struct Case {
    std::vector<std::string> files;
    bool taiwan;
    int code;
  } cases[] = {
      {{}, false, 0},
      {{"usa.nfo"}, false, 1},
      {{"USA.NFO", "japan.nfo"}, false, 1},
      {{"singapore.nfo", "Pellan.nfo"}, false, 15},
      {{"usa.nfo", "singapore.nfo"}, true, 1},
      {{"singapore.nfo"}, true, 15},
      {{"japan.nfo"}, true, 14},
      {{"japan.nfo", "Haldrix.nfo"}, false, 13},
      {{"Pellan.nfo"}, false, 2},
      {{"arvel.nfo"}, false, 3},
      {{"Dunmar.nfo"}, false, 4},
      {{"Kestrin.nfo"}, false, 6},
      {{"Sorvex.nfo"}, false, 7},
      {{"Travin.nfo"}, false, 8},
      {{"Zelvane.nfo"}, false, 10},
      {{"Haldrix.nfo"}, false, 11},
      {{"pyrell.nfo"}, false, 9},
      {{"pyrell.nfo", "Haldrix.nfo"}, false, 11},
      {{"pyrell.nfo", "Pellan.nfo"}, false, 2},
  };
  // Each case gets its own empty folder and no archive, and every listed file holds the same line,
  // so only which files exist decides the code.
  for (const Case& c : cases) {
    TempDir folder;
    plat::SetProgramFolder(folder.Path());
    DeleteArchives();
    std::string trace;
    for (const std::string& f : c.files) {
      trace += f + " ";
      ASSERT_TRUE(plat::AtomicWriteFile(folder.File(f), std::string("isp : 1\n")));
    }
    SCOPED_TRACE(trace + (c.taiwan ? "+taiwan" : ""));
    // Taiwan comes only as an entry of the national archive, never as a file in the folder.
    if (c.taiwan) OpenNational({{"taiwan.nfo", Bytes("127.0.0.9 2611")}});
    EXPECT_EQ(SelectRegionalProfile(), c.code);
  }
  // Switches back to the fixture's folder so TearDown and later cases use it.
  plat::SetProgramFolder(dir.Path());
}

TEST_F(RegionalProfileTest, ProfileThatCannotBeOpenedCountsAsAbsent) {
  // A folder with the profile's name cannot be opened as a file, so no profile is found and the
  // code is 0.
  std::filesystem::create_directories(HostPath("usa.nfo"));  // a folder, not a file
  EXPECT_EQ(SelectRegionalProfile(), 0);
}

// A japan.nfo with partner 7 gives edition 13, the Japanese code page and partner number 7. An
// empty singapore.nfo then gives 15, the letter S, the Korean code page and the partner dial entry
// at index 3.
TEST_F(RegionalProfileTest, ConfigFeedsEditionAndCodePage) {
  Write("japan.nfo", "isp : 7\n");
  {
    Config config("Adv.cfg");
    EXPECT_EQ(config.GetIsp(), 13);
    EXPECT_EQ(GetEditionCode(), 13);
    EXPECT_TRUE(IsJapaneseEdition());
    EXPECT_EQ(plat::ActiveCodePage(), plat::kCodePageJapanese);
    EXPECT_EQ(JapanPartnerNumber, 7);
  }
  // The config file is removed too, so the second Config does not read what the first one left.
  std::filesystem::remove(HostPath("japan.nfo"));
  std::filesystem::remove(HostPath("Adv.cfg"));
  Write("singapore.nfo", "");
  Config config("Adv.cfg");
  EXPECT_EQ(config.GetIsp(), 15);
  EXPECT_EQ(GetEditionLetter(), 'S');
  EXPECT_EQ(plat::ActiveCodePage(), plat::kCodePageKorean);
  EXPECT_STREQ(config.dialNames[3], "Ombrel");
  EXPECT_STREQ(config.dialNumbers[3], "4");
}

// A line not in the "isp : n" form still selects japan (13) but leaves the partner number alone; a
// CRLF ending and a minus sign are accepted.
TEST_F(RegionalProfileTest, JapanProfileLineMustMatch) {
  JapanPartnerNumber = 3;
  Write("japan.nfo", "ISP = 9\n");
  EXPECT_EQ(SelectRegionalProfile(), 13);
  EXPECT_EQ(JapanPartnerNumber, 3);
  Write("japan.nfo", "isp : -12\r\n");
  EXPECT_EQ(SelectRegionalProfile(), 13);
  EXPECT_EQ(JapanPartnerNumber, -12);
}

// The home page is the line after the partner number's line.
TEST_F(RegionalProfileTest, HomePageLines) {
  // The key is an edition setting: the writer scrambles each text with it and FindHomePage
  // unscrambles with the same key.
  const uint8_t key = GetEditionSettings().homePageKey;
  struct Case {
    const char* what;
    std::string text;
    int16_t number;
    std::optional<std::string> page;
  } cases[] = {
      {"pair", "5\nhttp://a.example/\n7\nhttp://b.example/\n", 7, "http://b.example/"},
      {"blank lines and leading blanks do not count", "\n  7\r\n\n   http://b.example/ \r\n", 7,
       "http://b.example/ "},
      {"number on the last line with a line feed: empty", "1\nx\n7\n", 7, ""},
      {"number ended by the end of the entry matches nothing", "1\nx\n7", 7, std::nullopt},
      {"same number twice: the line after the first", "7\n7\nhttp://c.example/\n", 7, "7"},
      {"home page without a final line feed", "7\nhttp://d.example/", 7, "http://d.example/"},
      {"negative number", "-3\nhttp://e.example/\n", -3, "http://e.example/"},
      {"no such number", "5\nhttp://a.example/\n", 6, std::nullopt},
      {"a line cannot start with a double-byte character", "\xB0\xA1" "7\nhttp://f.example/\n", 7,
       "http://f.example/"},
  };
  // The result is the line after the first line whose number matches, or no value when nothing
  // matches.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> data = qvfmt::ScrambleHomePageProfile(c.text, key);
    EXPECT_EQ(FindHomePage(data.data(), data.size(), key, c.number), c.page);
  }
}

// A line becomes the home page only if it passes as a web address. Partner 7 sets it; 8 and 9
// point at non-web lines and 10 at no line, and each of those leaves the old value.
TEST_F(RegionalProfileTest, HomePageComesFromTheNationalArchiveOnlyAsWebAddress) {
  const uint8_t key = GetEditionSettings().homePageKey;
  const std::string text = "7\nhttps://home.example/p\n8\njavascript:alert(1)\n9\nfile:///etc/passwd\n";
  OpenNational({{"japan2.nfo", qvfmt::ScrambleHomePageProfile(text, key)}});
  Write("japan.nfo", "isp : 7\n");
  EXPECT_EQ(SelectRegionalProfile(), 13);
  EXPECT_EQ(JapanHomePage, "https://home.example/p");
  for (const char* other : {"isp : 8\n", "isp : 9\n", "isp : 10\n"}) {
    Write("japan.nfo", other);
    SelectRegionalProfile();
    EXPECT_EQ(JapanHomePage, "https://home.example/p") << other;  // left as it was
  }
  // The transform is a setting: another key reads nothing useful.
  GetEditionSettings().homePageKey = key ^ 0xFF;
  JapanHomePage = "old";
  Write("japan.nfo", "isp : 7\n");
  SelectRegionalProfile();
  EXPECT_EQ(JapanHomePage, "old");
  // Without the entry the home page is empty.
  DeleteArchives();
  SelectRegionalProfile();
  EXPECT_EQ(JapanHomePage, "");
}

// Only http and https with a host pass, in any letter case; an empty host, other schemes, spaces
// and line breaks fail.
TEST_F(RegionalProfileTest, WebAddresses) {
  for (const char* good : {"http://a.example/", "HTTPS://a.example/x?y=1"}) EXPECT_TRUE(IsWebAddress(good)) << good;
  for (const char* bad : {"", "http://", "ftp://a.example/", "javascript:alert(1)", "http://a b/", "file:///x",
                          "mailto:a@b", "http://a\n"})
    EXPECT_FALSE(IsWebAddress(bad)) << bad;
}

}  // namespace
