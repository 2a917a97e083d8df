#include "screens/UserInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Language.h"
#include "platform/CodePage.h"
#include "platform/Path.h"
#include "screens/FormatScanner.h"
#include "screens/ScreensFixture.h"

namespace {

class UserInfoTest : public ScreensFixture {
 protected:
  // The lists as read from the files of the folder.
  static std::unique_ptr<UserInfo> Fresh() { return std::make_unique<UserInfo>(); }
};

TEST_F(UserInfoTest, MissingMacroFileGivesTheLanguageMacros) {
  std::string table;
  for (int i = 0; i < 20; ++i) table += "message " + std::to_string(i) + "\n";
  OpenNational({{"msg.tbl", Bytes(table)}});
  Language language;
  Language::SetLanguage(0);
  UserInfo info;
  for (int k = 0; k < UserInfo::kMacroCount; ++k)
    EXPECT_EQ(std::string(info.macros[k]), "message " + std::to_string(8 + k)) << k;
  EXPECT_TRUE(Exists("adventure"));  // the folder is made for the files
}

TEST_F(UserInfoTest, MacrosRoundTripWithMacroZeroLast) {
  {
    UserInfo info;
    for (int k = 0; k < UserInfo::kMacroCount; ++k) CopyText(info.macros[k], "매크로 " + std::to_string(k));
    CopyText(info.macros[3], "has \"quotes\" inside");
    ASSERT_TRUE(info.SaveMacros());
  }
  const std::string file = Read("adventure/Macro.cfg");
  EXPECT_EQ(file.substr(0, file.find("Macro2")), "Macro1: \"매크로 1\"\r\n");
  EXPECT_EQ(file.substr(file.rfind("Macro0")), "Macro0: \"매크로 0\"\r\n");
  UserInfo back;
  EXPECT_STREQ(back.macros[0], "매크로 0");
  EXPECT_STREQ(back.macros[3], "has quotes inside");  // the later macros stay in step
  EXPECT_STREQ(back.macros[9], "매크로 9");
}

TEST_F(UserInfoTest, MacroFileReading) {
  std::string longMacro(200, 'm');
  struct Case {
    const char* what;
    std::string text;
    int macro;
    std::string want;
  } cases[] = {
      {"prefix not checked", "anything \"one\"\n", 1, "one"},
      {"end inside a text keeps what was read", "\"a\"\"b\"\"partial", 3, "partial"},
      {"end before an opening quote keeps the old macros", "\"a\"", 2, "old"},
      {"over-long macro is cut", "\"" + longMacro + "\"\"next\"", 1, std::string(127, 'm')},
      {"the macro after an over-long one stays in step", "\"" + longMacro + "\"\"next\"", 2, "next"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write("adventure/macro.CFG", c.text);
    auto info = Fresh();
    for (auto& m : info->macros) CopyText(m, "old");
    info->LoadMacros();
    EXPECT_EQ(std::string(info->macros[c.macro]), c.want);
  }
}

TEST_F(UserInfoTest, FriendListKeepsPlacesOfEmptyEntries) {
  {
    UserInfo info;
    for (auto& f : info.friendNames) f[0] = '\0';
    CopyText(info.friendNames[0], "첫째");
    CopyText(info.friendNames[2], "셋째");
    CopyText(info.friendNames[19], "last one");
    ASSERT_TRUE(info.SaveFriendList());
  }
  std::string expected = "첫째\r\n\r\n셋째\r\n";
  for (int i = 3; i < 19; ++i) expected += "\r\n";
  expected += "last one\r\n";
  EXPECT_EQ(Read("adventure/Friendlist.cfg"), expected);
  UserInfo back;
  EXPECT_STREQ(back.friendNames[0], "첫째");
  EXPECT_STREQ(back.friendNames[1], "");
  EXPECT_STREQ(back.friendNames[2], "셋째");
  EXPECT_STREQ(back.friendNames[19], "last one");

  // A short file leaves the entries after its last line as they were; blank
  // lines and blanks around a name do not count; a long name is cut.
  Write("adventure/Friendlist.cfg", "  a  \r\n   \r\n" + std::string(60, 'x') + "\n");
  auto info = Fresh();
  CopyText(info->friendNames[5], "kept");
  info->LoadFriendList();
  EXPECT_STREQ(info->friendNames[0], "a");
  EXPECT_STREQ(info->friendNames[1], "");
  EXPECT_EQ(std::string(info->friendNames[2]), std::string(39, 'x'));
  EXPECT_STREQ(info->friendNames[5], "kept");
}

// Family lines are cut by characters: a trail byte with the value of a lead
// byte does not hide the line feed after it, and a 40-byte limit never
// splits a character.
TEST_F(UserInfoTest, FamilyListDoubleByteLines) {
  const std::string ga = "\xB0\xA1";  // trail byte in the lead-byte range
  std::string forty;
  for (int i = 0; i < 20; ++i) forty += ga;
  const std::string odd = "x" + forty;  // 41 bytes: the last character moves on whole
  Write("adventure/Familylist.cfg", ga + "\n" + forty + "\n" + odd + "\nend\n\nafter blank");
  auto info = Fresh();
  EXPECT_EQ(std::string(info->familyNames[0]), ga);
  EXPECT_EQ(std::string(info->familyNames[1]), forty);
  EXPECT_EQ(std::string(info->familyNames[2]), std::string("x").append(forty, 0, 38));
  EXPECT_EQ(std::string(info->familyNames[3]), ga);
  EXPECT_EQ(std::string(info->familyNames[4]), "end");
  EXPECT_EQ(std::string(info->familyNames[5]), "");
  EXPECT_EQ(std::string(info->familyNames[6]), "after blank");
  EXPECT_EQ(std::string(info->familyNames[7]), "");

  // A line of more than 40 single bytes goes on in the next entry.
  Write("adventure/Familylist.cfg", std::string(45, 'f') + "\r\nnext\r\n");
  info->LoadFamilyList();
  EXPECT_EQ(std::string(info->familyNames[0]), std::string(40, 'f'));
  EXPECT_EQ(std::string(info->familyNames[1]), "fffff");
  EXPECT_EQ(std::string(info->familyNames[2]), "next");

  // Round trip through the writer.
  CopyText(info->familyNames[3], forty);
  ASSERT_TRUE(info->SaveFamilyList());
  auto back = Fresh();
  for (int i = 0; i < UserInfo::kFamilyCount; ++i) EXPECT_STREQ(back->familyNames[i], info->familyNames[i]) << i;
}

TEST_F(UserInfoTest, DestructorWritesAllThreeFiles) {
  { UserInfo info; }
  EXPECT_TRUE(Exists("adventure/Macro.cfg"));
  EXPECT_TRUE(Exists("adventure/Friendlist.cfg"));
  EXPECT_TRUE(Exists("adventure/Familylist.cfg"));
}

TEST_F(UserInfoTest, UnwritableFileKeepsTheOldOne) {
  Write("adventure/Macro.cfg", "Macro1: \"old\"\r\n");
  BlockWrites("adventure/Macro.cfg");
  {
    UserInfo info;
    CopyText(info.macros[1], "new");
    EXPECT_FALSE(info.SaveMacros());
  }
  EXPECT_EQ(Read("adventure/Macro.cfg"), "Macro1: \"old\"\r\n");
}

TEST_F(UserInfoTest, PrefixAdventureFolder) {
  plat::SetActiveCodePage(plat::kCodePageJapanese);
  struct Case {
    std::string name;
    std::string want;
  } cases[] = {
      {"SkillBook.cfg", ".\\adventure\\SkillBook.cfg"},
      {"\x83\x5C.txt", ".\\adventure\\\x83\x5C.txt"},  // a trail byte with the value of a backslash
      {"", ""},
      {"..", ""},
      {"a..b", ""},
      {"sub\\file", ""},
      {"sub/file", ""},
      {"c:file", ""},
      {std::string(247, 'n'), ".\\adventure\\" + std::string(247, 'n')},
      {std::string(248, 'n'), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(PrefixAdventureFolder(c.name), c.want) << c.name;
  plat::SetActiveCodePage(plat::kCodePageKorean);
  // 0x5C is no trail byte in the Korean code page: there it is a separator.
  EXPECT_EQ(PrefixAdventureFolder("\x83\x5C.txt"), "");
  EXPECT_EQ(PrefixAdventureFolder("\xB0\xA1.txt"), ".\\adventure\\\xB0\xA1.txt");
}

// Names that must never turn into a path outside the adventure folder or
// into a subfolder, in both editions.
TEST_F(UserInfoTest, HostileNamesAreRefused) {
  using namespace std::string_literals;
  const std::string hostile[] = {
      "..\0"s,          // the NUL would hide what follows from the system
      "a\0b.cfg"s,      // ditto, inside a name
      "\0"s,
      "\xB0/x"s,        // a separator after a lead byte
      "\xB0\\x"s,      // a backslash after a Korean lead byte
      "\xB0:x"s,        // a drive colon after a lead byte
      "\x83\0x"s,       // a NUL after a Japanese lead byte
      "x\xB0/..\\y"s,
      "\\\\server\\share"s,
      "/etc/passwd"s,
      "c:\\x"s,
      "."s,
      ".."s,
      "...."s,
      ""s,
      std::string(248, 'n'),
  };
  for (int cp : {plat::kCodePageKorean, plat::kCodePageJapanese}) {
    plat::SetActiveCodePage(cp);
    for (const std::string& name : hostile) {
      EXPECT_EQ(PrefixAdventureFolder(name), "") << cp << " " << testing::PrintToString(name);
      EXPECT_EQ(plat::NormalizePath(".\\adventure\\" + name).find('\0'), std::string::npos);
    }
  }
  plat::SetActiveCodePage(plat::kCodePageKorean);
}

}  // namespace
