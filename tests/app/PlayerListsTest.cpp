// The player's personal lists as the application keeps them, and the
// panels' hooks to them and to the configuration's game settings.
#include "app/PlayerLists.h"

#include <gtest/gtest.h>

#include <string>

#include "panels/PanelHooks.h"
#include "screens/Config.h"
#include "screens/ScreensFixture.h"
#include "screens/UserInfo.h"

namespace {

// Each test starts with the hooks wired but no lists open; TearDown closes the lists so an Open in
// one test does not carry into the next.
class PlayerListsTest : public ScreensFixture {
 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    player_lists::FillPanelHooks(hooks);
  }
  void TearDown() override {
    // Close writes every open list back to its file, so it runs before the base tear-down.
    player_lists::Close();
    ScreensFixture::TearDown();
  }
  PanelHooks hooks;
};

TEST_F(PlayerListsTest, HooksReadAndStoreTheOpenListsCuttingWhatIsTooLong) {
  Write("adventure/Friendlist.cfg", "Ann\r\nBo\r\n");
  // Nothing is open yet: nothing to read, nothing stored or written.
  hooks.setFriendName(0, "lost");
  EXPECT_EQ(hooks.friendName(0), "");
  EXPECT_FALSE(hooks.saveFriendList());
  EXPECT_FALSE(hooks.saveMacros());

  player_lists::Open();
  ASSERT_NE(player_lists::Get(), nullptr);
  EXPECT_EQ(hooks.friendName(1), "Bo");
  // A two-byte character, used to put a character across the macro cut.
  const std::string hangul = "\xB0\xA1";
  struct Case {
    const char* what;
    bool macro;
    int32_t n;
    std::string text;
    std::string kept;
  };
  // Macros keep at most 127 bytes and friend names 39. The macro case of 126 'm' plus these two
  // bytes is 128 bytes long, so a cut at 127 would split the character, and the whole character
  // goes, leaving 126. Macro slots run 0 to 9; out-of-range slots store nothing and read back
  // empty.
  const Case cases[] = {
      {"macro", true, 9, "hello", "hello"},
      {"macro of 200 bytes", true, 1, std::string(200, 'm'), std::string(127, 'm')},
      {"macro ending in half a character", true, 2, std::string(126, 'm') + hangul, std::string(126, 'm')},
      {"macro -1", true, -1, "x", ""},
      {"macro 10", true, 10, "x", ""},
      {"friend of 45 bytes", false, 2, std::string(45, 'f'), std::string(39, 'f')},
      {"friend 20", false, 20, "x", ""},
  };
  for (const Case& c : cases) {
    if (c.macro) {
      hooks.setMacro(c.n, c.text);
      EXPECT_EQ(hooks.macro(c.n), c.kept) << c.what;
    } else {
      hooks.setFriendName(c.n, c.text);
      EXPECT_EQ(hooks.friendName(c.n), c.kept) << c.what;
    }
  }
  EXPECT_TRUE(hooks.saveFriendList());
  // 52 bytes: "Ann\r\nBo\r\n" is 9, plus 39 'f' and "\r\n" is 50, plus the empty fourth row's
  // "\r\n".
  EXPECT_EQ(Read("adventure/Friendlist.cfg").substr(0, 52), "Ann\r\nBo\r\n" + std::string(39, 'f') + "\r\n\r\n");

  // Closing writes every list back and forgets them.
  player_lists::Close();
  EXPECT_EQ(player_lists::Get(), nullptr);
  EXPECT_NE(Read("adventure/Macro.cfg").find("Macro9: \"hello\"\r\n"), std::string::npos);
  EXPECT_EQ(hooks.macro(9), "");
}

TEST_F(PlayerListsTest, SettingsHooksSwitchTheConfigurationInMemory) {
  {
    // The hooks reach this configuration only while it exists.
    Config config("PlayerLists.cfg");
    config.groupAnswer = 0;
    config.scrollLevel = 2;
    config.skillSpellSelectByToggle = 0;
    EXPECT_FALSE(hooks.groupAnswer());
    EXPECT_EQ(hooks.scrollLevel(), 2u);
    hooks.setGroupAnswer(true);
    hooks.setScrollLevel(0);
    hooks.setSkillSpellSelectByToggle(true);
    // The boolean setters store 1 and 0 in the fields.
    EXPECT_EQ(config.groupAnswer, 1);
    EXPECT_EQ(config.scrollLevel, 0u);
    EXPECT_EQ(config.skillSpellSelectByToggle, 1);
    EXPECT_TRUE(hooks.groupAnswer());
  }
  // Without a configuration the answers are the empty ones.
  hooks.setGroupAnswer(true);
  EXPECT_FALSE(hooks.groupAnswer());
  EXPECT_EQ(hooks.scrollLevel(), 0u);
}

}  // namespace
