#include "screens/Config.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/KeyboardMan.h"
#include "platform/File.h"
#include "screens/FormatScanner.h"
#include "screens/ScreensFixture.h"
#include "screens/VolumeControl.h"
#include "support/formats/ConfigFileWriter.h"

namespace {

// The defaults of the Korean edition as written to a fresh file.
const std::string kDefaultFile =
    "Version: 8960\r\n"
    "Port: 5\r\n"
    "Speed: 57600\r\n"
    "KeyBoard: 0\r\n"
    "Tel: 1\r\n"
    "HanFont: 0\r\n"
    "EngFont: 0\r\n"
    "Tel1: \"미르덴\",\"01410\"\r\n"
    "Tel2: \"소르벤\",\"01420\"\r\n"
    "Tel3: \"펠란\",\"01430\"\r\n"
    "Tel4: \"테바린\",\"01430\"\r\n"
    "Chatting Mode : 0\r\n"
    "doGroundAnimation : 1\r\n"
    "Sound Volume : 10\r\n"
    "Music Volume : 10\r\n"
    "SkillSpellSelectByToggle : 0\r\n"
    "GroupAnswer : 0\r\n"
    "ScrollLevel : 0\r\n";

// A player's file with every setting changed and a free word.
const std::string kPlayerFile =
    "Version: 8960\r\n"
    "Port: 2\r\n"
    "Speed: 19200\r\n"
    "KeyBoard: 1\r\n"
    "Tel: 3\r\n"
    "HanFont: 2\r\n"
    "EngFont: 1\r\n"
    "Tel1: \"집\",\"0101\"\r\n"
    "Tel2: \"two words\",\"0202\"\r\n"
    "Tel3: \"\",\"\"\r\n"
    "Tel4: \"넷\",\"0404\"\r\n"
    "Chatting Mode : 0\r\n"
    "doGroundAnimation : 0\r\n"
    "Sound Volume : 3\r\n"
    "Music Volume : 7\r\n"
    "SkillSpellSelectByToggle : 1\r\n"
    "GroupAnswer : 1\r\n"
    "ScrollLevel : 4\r\n"
    "자동접속\r\n";

class FakeVolume : public VolumeControl {
 public:
  int GetSoundVolume() const override { return sound; }
  void SetSoundVolume(int level) override { sound = level; }
  int GetMusicVolume() const override { return music; }
  void SetMusicVolume(int level) override { music = level; }
  int sound = 5, music = 5;
};

class ConfigTest : public ScreensFixture {};

TEST_F(ConfigTest, MissingFileWritesTheDefaultsOwnerOnly) {
  Config config("Adv.cfg");
  EXPECT_EQ(Read("Adv.cfg"), kDefaultFile);
  EXPECT_FALSE(Exists("Adv.cfg.bad"));
  EXPECT_EQ(Config::Instance(), &config);
  auto perms = std::filesystem::status(HostPath("Adv.cfg")).permissions();
  EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none);
}

TEST_F(ConfigTest, PlayerFileRoundTripsExactly) {
  Write("Adv.cfg", kPlayerFile);
  {
    Config config("adv.CFG");  // found without regard to case
    EXPECT_EQ(config.connectionPort, 2);
    EXPECT_EQ(config.lineSpeed, 19200u);
    EXPECT_EQ(config.keyboardLayout, 1);
    EXPECT_EQ(config.selectedDial, 2);
    EXPECT_EQ(config.hanFont, 2u);
    EXPECT_EQ(config.engFont, 1u);
    EXPECT_STREQ(config.dialNames[0], "집");
    EXPECT_STREQ(config.dialNames[1], "two words");
    EXPECT_STREQ(config.dialNumbers[2], "");
    EXPECT_STREQ(config.dialNumbers[3], "0404");
    EXPECT_EQ(config.groundAnimation, 0);
    EXPECT_EQ(config.GetSoundVolume(), 3);
    EXPECT_EQ(config.GetMusicVolume(), 7);
    EXPECT_EQ(config.skillSpellSelectByToggle, 1);
    EXPECT_EQ(config.groupAnswer, 1);
    EXPECT_EQ(config.scrollLevel, 4u);
    EXPECT_STREQ(config.freeWord, "자동접속");
    EXPECT_EQ(config.FileText(), kPlayerFile);
  }
  EXPECT_EQ(Read("Adv.cfg"), kPlayerFile);  // a good file is not rewritten
}

TEST_F(ConfigTest, ChatModeAlwaysStartsNormalAndFreeTextKeepsOneWord) {
  std::string text = kPlayerFile;
  text.replace(text.find("Chatting Mode : 0"), 17, "Chatting Mode : 3");
  text.replace(text.find("자동접속"), 8, "first second");
  Write("Adv.cfg", text);
  Config config("Adv.cfg");
  EXPECT_EQ(config.chatMode, 0);
  EXPECT_STREQ(config.freeWord, "first");
  ASSERT_TRUE(config.Save());
  EXPECT_NE(Read("Adv.cfg").find("ScrollLevel : 4\r\nfirst\r\n"), std::string::npos);
}

// Every version gate: which lines a version must hold and what a file
// without them does.
TEST_F(ConfigTest, VersionGates) {
  const std::string body = kPlayerFile.substr(kPlayerFile.find("Port:"));
  const std::string upToVolumes = body.substr(0, body.find("SkillSpell"));
  const std::string toggle = "SkillSpellSelectByToggle : 1\r\n";
  const std::string group = "GroupAnswer : 1\r\n";
  const std::string scroll = "ScrollLevel : 4\r\n";
  struct Case {
    const char* what;
    std::string text;
    bool loads;
    int toggle, group, scroll;
  } cases[] = {
      {"no version line: oldest form", upToVolumes, true, 0, 0, 0},
      {"0x1000 ignores later lines", "Version: 4096\n" + upToVolumes + toggle + group + scroll, true, 0, 0, 0},
      {"0x2000 needs the toggle", "Version: 8192\n" + upToVolumes, false, 0, 0, 0},
      {"0x2000 with the toggle", "Version: 8192\n" + upToVolumes + toggle, true, 1, 0, 0},
      {"0x2100 needs the group answer", "Version: 8448\n" + upToVolumes + toggle, false, 0, 0, 0},
      {"0x2100 complete", "Version: 8448\n" + upToVolumes + toggle + group, true, 1, 1, 0},
      {"0x2300 needs the scroll level", "Version: 8960\n" + upToVolumes + toggle + group, false, 0, 0, 0},
      {"0x2300 complete", "Version: 8960\n" + upToVolumes + toggle + group + scroll, true, 1, 1, 4},
      {"a newer version reads the known lines", "Version: 9999\n" + upToVolumes + toggle + group + scroll, true, 1,
       1, 4},
      {"below the oldest version fails", "Version: 4095\n" + upToVolumes, false, 0, 0, 0},
      {"negative version fails", "Version: -1\n" + upToVolumes, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write("Adv.cfg", c.text);
    std::filesystem::remove(HostPath("Adv.cfg.bad"));
    Config config("Adv.cfg");
    if (c.loads) {
      EXPECT_EQ(config.connectionPort, 2);
      EXPECT_EQ(config.skillSpellSelectByToggle, c.toggle);
      EXPECT_EQ(config.groupAnswer, c.group);
      EXPECT_EQ(config.scrollLevel, uint32_t(c.scroll));
      EXPECT_FALSE(Exists("Adv.cfg.bad"));
      EXPECT_EQ(Read("Adv.cfg"), c.text);
    } else {
      EXPECT_EQ(config.connectionPort, 5);  // the defaults
      EXPECT_EQ(Read("Adv.cfg.bad"), c.text);
      EXPECT_EQ(Read("Adv.cfg").substr(0, 15), "Version: 8960\r\n");
    }
  }
}

// A file that does not load is kept aside and the defaults replace the
// connection values; values read before the failure stay.
TEST_F(ConfigTest, MalformedFilesAreKeptAsideAndReplaced) {
  const std::string head = kPlayerFile.substr(0, kPlayerFile.find("Tel1"));
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"garbage", "\x01\x02\xFF\xFEnot a configuration"},
      {"port not a number", "Version: 8960\nPort: x\n"},
      {"key spelled differently", "Version: 8960\nPort: 2\nSpeed: 1\nKeyboard: 0\n"},
      {"dial entry quote missing at the end", head + "Tel1: \"a\",\"1\"\nTel2: \"b\",\"2\"\nTel3: \"c\",\"3\"\nTel4: \"d\",\"4"},
      {"chat line missing",
       head + kPlayerFile.substr(kPlayerFile.find("Tel1"), kPlayerFile.find("Chatting") - kPlayerFile.find("Tel1"))},
      {"spaces around the colon matter",
       kPlayerFile.substr(0, kPlayerFile.find("Chatting")) + "Chatting Mode: 0\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write("Adv.cfg", c.text);
    Config config("Adv.cfg");
    EXPECT_EQ(Read("Adv.cfg.bad"), c.text);
    EXPECT_EQ(config.connectionPort, 5);
    EXPECT_EQ(config.lineSpeed, 57600u);
    EXPECT_EQ(config.selectedDial, 0);
    EXPECT_STREQ(config.dialNames[0], "미르덴");
    EXPECT_EQ(Read("Adv.cfg").substr(0, 15), "Version: 8960\r\n");
    EXPECT_EQ(config.chatMode, 0);
  }
}

// A FIFO would hold start-up in its open, a huge file would be read whole:
// both are refused with a message and moved aside, never read or copied.
TEST_F(ConfigTest, AFifoOrAHugeFileIsRefusedAndMovedAside) {
  for (const bool fifo : {true, false}) {
    SCOPED_TRACE(fifo ? "fifo" : "huge");
    std::filesystem::remove(HostPath("Adv.cfg"));
    std::filesystem::remove(HostPath("Adv.cfg.bad"));
    if (fifo) {
      ASSERT_EQ(mkfifo(HostPath("Adv.cfg").c_str(), 0600), 0);
    } else {
      Write("Adv.cfg", "Version: 8960\r\n");
      std::filesystem::resize_file(HostPath("Adv.cfg"), plat::kReadWholeFileMax + 1);
    }
    testing::internal::CaptureStderr();
    Config config("Adv.cfg");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(fifo ? "is not a regular file" : "is larger than"), std::string::npos) << said;
    EXPECT_EQ(Read("Adv.cfg"), kDefaultFile);
    const auto aside = std::filesystem::symlink_status(HostPath("Adv.cfg.bad"));
    EXPECT_EQ(aside.type(), fifo ? std::filesystem::file_type::fifo : std::filesystem::file_type::regular);
    if (!fifo) {
      EXPECT_EQ(std::filesystem::file_size(HostPath("Adv.cfg.bad")), plat::kReadWholeFileMax + 1);
    }
  }
}

TEST_F(ConfigTest, UnwritableFolderKeepsTheOldFileAndGoesOn) {
  Write("Adv.cfg", kPlayerFile);
  BlockWrites("Adv.cfg");
  Config config("Adv.cfg");
  config.lineSpeed = 1200;
  EXPECT_FALSE(config.Save());
  EXPECT_EQ(Read("Adv.cfg"), kPlayerFile);

  // A damaged file that cannot be replaced stays where it is; the program
  // goes on with the defaults.
  Write("Adv.cfg", "damaged");
  Config again("Adv.cfg");
  EXPECT_EQ(again.lineSpeed, 57600u);
  EXPECT_EQ(Read("Adv.cfg"), "damaged");
}

// A read-only folder or a folder in the file's place: one warning line for
// the whole life of the settings, however often they are saved.
TEST_F(ConfigTest, SettingsThatCannotBeSavedWarnOnce) {
  const std::string warning =
      "warning: the settings cannot be saved to Adv.cfg; changes last until the program ends\n";
  std::filesystem::create_directories(HostPath("Adv.cfg/inside"));
  testing::internal::CaptureStderr();
  {
    Config config("Adv.cfg");  // writes its defaults at once
    EXPECT_FALSE(config.Save());
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "error: " + HostPath("Adv.cfg") + " is not read: it is not a regular file\n" + warning);
  std::filesystem::remove_all(HostPath("Adv.cfg"));

  Write("Adv.cfg", kPlayerFile);
  BlockWrites("Adv.cfg");
  Config config("Adv.cfg");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(config.Save());
  EXPECT_FALSE(config.Save());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), warning);
  EXPECT_EQ(Read("Adv.cfg"), kPlayerFile);
}

TEST_F(ConfigTest, MendedFaults) {
  // The keyboard layout is written as the keyboard manager holds it.
  {
    KeyboardMan keyboard;
    Write("Adv.cfg", kPlayerFile);
    Config config("Adv.cfg");
    EXPECT_EQ(keyboard.GetLayout(), 1);
    keyboard.SetLayout(0);
    EXPECT_NE(config.FileText().find("KeyBoard: 0\r\n"), std::string::npos);
    keyboard.SetLayout(1);
    EXPECT_NE(config.FileText().find("KeyBoard: 1\r\n"), std::string::npos);
  }
  // Volumes outside 0-10 are clamped, on the way in and on the way to the
  // sound manager.
  {
    FakeVolume volume;
    Config::SetVolumeControl(&volume);
    std::string text = kPlayerFile;
    text.replace(text.find("Sound Volume : 3"), 16, "Sound Volume : 99");
    text.replace(text.find("Music Volume : 7"), 16, "Music Volume : -4");
    Write("Adv.cfg", text);
    Config config("Adv.cfg");
    EXPECT_EQ(volume.sound, 10);
    EXPECT_EQ(volume.music, 0);
    volume.sound = 6;
    EXPECT_NE(config.FileText().find("Sound Volume : 6\r\nMusic Volume : 0\r\n"), std::string::npos);
    Config::SetVolumeControl(nullptr);
  }
  // A quote inside a dial text cannot put the next load out of step.
  {
    Write("Adv.cfg", kPlayerFile);
    Config config("Adv.cfg");
    CopyText(config.dialNames[0], "say \"hi\"");
    ASSERT_TRUE(config.Save());
    Config again("Adv.cfg");
    EXPECT_FALSE(Exists("Adv.cfg.bad"));
    EXPECT_STREQ(again.dialNames[0], "say hi");
    EXPECT_STREQ(again.dialNumbers[0], "0101");
    EXPECT_STREQ(again.dialNames[3], "넷");
  }
  // A dial entry number outside the table selects the first entry; an
  // over-long dial text is cut whole characters short of its field.
  {
    std::string text = kPlayerFile;
    text.replace(text.find("Tel: 3"), 6, "Tel: 9");
    std::string longName;
    for (int i = 0; i < 40; ++i) longName += "가";  // 80 bytes
    text.replace(text.find("\"집\""), 4, "\"" + longName + "\"");
    Write("Adv.cfg", text);
    Config config("Adv.cfg");
    EXPECT_EQ(config.selectedDial, 0);
    EXPECT_EQ(std::string(config.dialNames[0]), longName.substr(0, 62));
  }
}

TEST_F(ConfigTest, FileNameFollowsTheEnglishProfile) {
  EXPECT_STREQ(Config::FileNameForEdition(), "Adv.cfg");
  Write("USA.nfo", "");
  EXPECT_STREQ(Config::FileNameForEdition(), "Harrowen.cfg");
}

TEST_F(ConfigTest, ReconstructionReadsTheSavedSettings) {
  auto config = std::make_unique<Config>("Adv.cfg");
  config->hanFont = 3;
  config->SetSoundVolume(4);
  CopyText(config->freeWord, "login");
  ASSERT_TRUE(config->Save());
  config.reset();
  EXPECT_EQ(Config::Instance(), nullptr);
  config = std::make_unique<Config>("Adv.cfg");
  EXPECT_EQ(config->hanFont, 3u);
  EXPECT_EQ(config->GetSoundVolume(), 4);
  EXPECT_STREQ(config->freeWord, "login");
}

TEST_F(ConfigTest, TheSampleSetsFileIsAFirstStartsWithTheSoundUp) {
  // A first start with the sound players' own levels writes the writer's
  // default lines...
  FakeVolume players;
  players.sound = 0;
  players.music = 3;
  Config::SetVolumeControl(&players);
  {
    Config config(qvfmt::kSampleConfigName);
    EXPECT_EQ(Read(qvfmt::kSampleConfigName), qvfmt::BuildConfigFile(qvfmt::ConfigFileLines{}));
  }
  // ...and the sample set's file differs from them only in the two levels,
  // which a start hands to the sound players; the file stays as it is.
  Write(qvfmt::kSampleConfigName, qvfmt::SampleConfigFile());
  {
    Config config(qvfmt::kSampleConfigName);
    EXPECT_EQ(players.sound, qvfmt::kSampleSoundVolume);
    EXPECT_EQ(players.music, qvfmt::kSampleMusicVolume);
    EXPECT_GT(players.sound, 5);
    EXPECT_GT(players.music, 3);
    EXPECT_EQ(config.FileText(), qvfmt::SampleConfigFile());
  }
  EXPECT_EQ(Read(qvfmt::kSampleConfigName), qvfmt::SampleConfigFile());
}

}  // namespace
