// Small story scripts with the calls they make on the game, tick by tick.
// Each transcript was worked out by hand from the timeline rules. Note that a
// wait-relative frame counts on from the waiting statement's own frame: a
// statement after a wait at frame f must be written (f + n)w to run n ticks
// after the wait ends; a smaller one may already be due in the pass that
// began the wait.
#include <gtest/gtest.h>

#include <sstream>

#include "ScriptHarness.h"

namespace {

struct Golden {
  const char* name;
  const char* script;
  // What the local server does, in order: tN N ticks, c<id> click, a<menu>,<answer>,
  // m<id> movie end, w<choice> world map, F a fade begins, f<code> fade done,
  // d<id> death, k<id> helper window closed.
  const char* actions;
  const char* transcript;
};

const Golden kGoldens[] = {
    {"intro",
     "ImportUser 0 10 20 S\nTILE_MOVIE_START 5\nPlayMusic 1 2\nCHAT \"User\" 2 NORMAL_MSG \"Where am I?\"\n"
     "ScreenFadeIn 3\nCHAT \"User\" 4w SYSTEM_MSG \"Welcome\"\n",
     "t6 f1 t3",
     "1:ImportUser(10,20,2,(null)) 1:TileMovieStart(5) 2:PlayMusic(2) 3:Chat(268435457,0,Where am I?,0) "
     "4:ScreenFadeIn() 6:Chat(268435457,4,Welcome,0)"},
    {"menu-yes",
     "ImportUser 0 1 1 N\nAskMenu \"User\" 1 \"Help?\" \"Yes\" \"No\"\n"
     "Do 2w #LAST_ASK_MENU_ANSWER == 0 {\n  AddItem \"User\" 0 \"potion\" 3\n} else {\n"
     "  CHAT \"User\" 0 NORMAL_MSG \"Suit yourself\"\n}\nSave 3w\n",
     "t3 a2,0 t4",
     "1:ImportUser(1,1,0,(null)) 2:AskMenu(268435457,Help?,2,Yes|No) 4:AddItem(268435457,potion,3) 5:Save()"},
    {"menu-no",
     "ImportUser 0 1 1 N\nAskMenu \"User\" 1 \"Help?\" \"Yes\" \"No\"\n"
     "Do 2w #LAST_ASK_MENU_ANSWER == 0 {\n  AddItem \"User\" 0 \"potion\" 3\n} else {\n"
     "  CHAT \"User\" 0 NORMAL_MSG \"Suit yourself\"\n}\nSave 3w\n",
     "t3 a2,1 t4",
     "1:ImportUser(1,1,0,(null)) 2:AskMenu(268435457,Help?,2,Yes|No) 4:Chat(268435457,0,Suit yourself,0) 5:Save()"},
    {"patrol",
     "CreateCreature 0 5 5 E \"guard\"\n@REPEAT 2 0 SetCommand \"guard\" 1 MOVE_FORWARD\n"
     "SetCommand \"guard\" 6 CHANGE_DIR W\n@REPEAT 1 2 SetCommand \"guard\" 7 ATTACK\n",
     "t12",
     "1:CreateCreature(5,5,1,guard) 2:MoveForward(536870913) 4:MoveForward(536870913) 6:MoveForward(536870913) "
     "7:ChangeDir(536870913,3) 8:Attack(536870913) 9:Attack(536870913)"},
    {"sage",
     "ImportUser 0 1 1 N\nCreateCreature 0 3 3 S \"sage\"\nWaitClicked \"sage\" 0 1 {\n"
     "  ZidedWindow \"sage\" 0 DM_NEXT 7 \"Hello\"\n  PlayMusic 1w 4\n}\n"
     "Wait 0 until #LAST_CLICKED_OBJECT == 2\nCancelWaitGroup 1w 1\nGameOver 2w\n",
     "t3 c536870913 t2 k2 t3",
     "1:ImportUser(1,1,0,(null)) 1:CreateCreature(3,3,2,sage) 2:ZidedWindow(536870913,2,7,Hello) 5:GameOver()"},
    {"movie-map",
     "ShowMovie 0 \"opening\"\nShowWorldMap 1w \"town\" \"forest\" 0 1\nPlayMusic 2w 3\n",
     "t4 m1234 t2 w5 t2",
     "1:Movie(opening) 4:ShowWorldMap(town|forest,2,0,1) 6:PlayMusic(3)"},
    {"boss",
     "CreateCreature 0 4 4 N \"boss\"\nSetCommand \"boss\" 0 SET_ATTRIBUTE 1 100\nWaitDie \"boss\" 0 0 {\n"
     "  CHAT \"boss\" 0 BELOW_MSG_ID \"Argh\"\n  TILE_MOVIE_END 2 \"chapter2\"\n}\n",
     "t3 d536870913 t3",
     "1:CreateCreature(4,4,0,boss) 1:SetAttribute(536870913,1,100) 2:Chat(536870913,5,Argh,0) 4:TileMovieEnd() "
     "4:RunScript(chapter2)"},
    {"names",
     "CreateGVal 0 #name \"Kim\"\nCreateLVal 0 #greeting \"Hi \" + #name\nImportUser 0 1 1 N #name\n"
     "CHAT \"User\" 1 NORMAL_MSG #greeting + \"!\"\nSetVal 2 #name _GetName(\"User\")\n"
     "CHAT \"User\" 3 NORMAL_MSG #name\n",
     "t6",
     "1:ImportUser(1,1,0,Kim) 2:Chat(268435457,0,Hi Kim!,0) 3:GetName(268435457) 4:Chat(268435457,0,Lee,0)"},
    {"smith",
     "ImportUser 0 1 1 N\nCreateCreature 0 2 1 W \"smith\"\nMerchant \"smith\" 1 \"sword\" \"shield\"\n"
     "Do 2 _CheckItemExist(\"User\", E_WEAPON) {\n  CHAT \"smith\" 0 NORMAL_MSG \"Nice blade\"\n} else {\n"
     "  AddEquip \"User\" 0 \"dagger\"\n}\nRemoveEquip \"User\" 4 E_SHIELD\n",
     "t7",
     "1:ImportUser(1,1,0,(null)) 1:CreateCreature(2,1,3,smith) 2:Merchant(536870913,2,sword|shield) "
     "3:CheckItemExist(268435457,0) 4:AddEquip(268435457,dagger) 5:RemoveEquip(268435457,2)"},
    {"fade",
     "ScreenFadeOut 0\nPlayMusic 2 1\nPlayMusic 1w 2\n",
     "t2 F t5 f0 t3",
     "1:ScreenFadeOut() 2:PlayMusic(2) 3:PlayMusic(1)"},
};

void Perform(ScriptHarness& h, const std::string& actions) {
  std::istringstream in(actions);
  std::string a;
  while (in >> a) {
    const char kind = a[0];
    const std::string rest = a.substr(1);
    const size_t comma = rest.find(',');
    const long first = rest.empty() ? 0 : std::stol(rest.substr(0, comma));
    const long second = comma == std::string::npos ? 0 : std::stol(rest.substr(comma + 1));
    switch (kind) {
      case 't': h.Ticks(static_cast<int>(first)); break;
      case 'c': h.Click(static_cast<uint32_t>(first)); break;
      case 'a': h.Answer(static_cast<int32_t>(first), static_cast<int32_t>(second)); break;
      case 'm': h.MovieEnd(static_cast<uint32_t>(first)); break;
      case 'w': h.WorldMap(static_cast<int32_t>(first)); break;
      case 'F': h.fading = true; break;
      case 'f': h.FadeDone(static_cast<int32_t>(first)); break;
      case 'd': h.Death(static_cast<uint32_t>(first)); break;
      case 'k': h.WindowClosed(static_cast<int32_t>(first)); break;
      default: FAIL() << "unknown action " << a;
    }
  }
}

TEST(ScriptGolden, Transcripts) {
  for (const Golden& g : kGoldens) {
    ScriptHarness h;
    h.game.QueueText(ScriptOp::GetName, "Lee");
    ASSERT_EQ(h.Run(g.script, g.name), 0) << g.name;
    Perform(h, g.actions);
    EXPECT_EQ(h.Joined(), g.transcript) << g.name;
    EXPECT_TRUE(h.failures.empty()) << g.name << ": " << h.failures.front();
  }
}

}  // namespace
