// The script operations that present the story: music and sound numbers are
// clamped, the field map's bytes, the panel pages and blinking buttons, the
// one profile request of a group highlight, and the movies, which make the
// script wait only when a screen opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Adventure/LocalServer.h"
#include "support/LocalServerHarness.h"

namespace {

int PresentationCount(const std::vector<int>& opcodes, int opcode) {
  return static_cast<int>(std::count(opcodes.begin(), opcodes.end(), opcode));
}

}  // namespace

TEST(LocalServerPresentation, MusicAndSoundNumbersAreClamped) {
  LocalServerHarness h;
  h.TakeHexes();
  struct Case {
    bool music;
    int32_t number;
    const char* hex;
  };
  const Case cases[] = {
      {true, -1, "19 e4"},  {true, 0, "19 80"},  {true, 7, "19 87"},  {true, 100, "19 e4"},
      {true, 101, "19 e4"}, {false, -5, "19 00"}, {false, 9, "19 09"}, {false, 127, "19 7f"},
      {false, 200, "19 7f"},
  };
  for (const Case& c : cases) {
    if (c.music)
      h.Server().PlayMusic(c.number);
    else
      h.Server().PlaySoundEffect(c.number);
    EXPECT_EQ(h.TakeHexes(), std::vector<std::string>{c.hex}) << (c.music ? "music " : "sound ") << c.number;
  }
}

TEST(LocalServerPresentation, WorldMapBytes) {
  LocalServerHarness h;
  h.TakeHexes();
  const char* const two[] = {"a", "bc"};
  h.Server().ShowWorldMap(two, 2, 1, 0);
  EXPECT_EQ(h.TakeHexes(), std::vector<std::string>{
                               "2e 08 66 69 65 6c 64 30 30 31 02 01 00 "
                               "00 00 00 00 01 61 00 00 00 00 00 00 00 00 "
                               "00 01 00 01 02 62 63 00 01 00 01 00 01 00 01"});

  h.Server().ShowWorldMap(two, 0, 1, 2);
  h.Server().ShowWorldMap(two, -1, 1, 2);
  h.Server().ShowWorldMap(nullptr, 2, 1, 2);
  // A destination that names no point is refused: the map would wait for
  // an arrival that never comes.
  h.Server().ShowWorldMap(two, 2, 1, 2);
  h.Server().ShowWorldMap(two, 2, 1, -1);
  EXPECT_TRUE(h.TakeHexes().empty());

  // 300 destinations: 255 go out, every name cut at 255 bytes.
  const std::string longName(300, 'x');
  std::vector<const char*> many(300, "d");
  many[0] = longName.c_str();
  many[254] = nullptr;
  h.Server().ShowWorldMap(many.data(), static_cast<int32_t>(many.size()), 3, 4);
  ASSERT_EQ(h.received.packets.size(), 1u);
  const std::vector<uint8_t>& packet = h.received.packets[0];
  EXPECT_EQ(packet[10], 255);
  EXPECT_EQ(packet.size(), 13u + (13 + 255) + 253u * (13 + 1) + 13u);
  // The first destination's name field, and the index in the last one's.
  EXPECT_EQ(packet[17], 255);
  const size_t last = packet.size() - 13;
  EXPECT_EQ(packet[last], 0);
  EXPECT_EQ(packet[last + 1], 254);
  EXPECT_EQ(packet[last + 4], 0);  // a missing name is empty
}

TEST(LocalServerPresentation, PanelPagesForEveryCode) {
  LocalServerHarness h;
  LocalServer& s = h.Server();
  struct Case {
    int32_t code;
    bool expanded;
    const char* call;  // empty: nothing
  };
  const Case cases[] = {
      {0, false, "showPanel(0,0,0)"}, {1, false, "showPanel(1,0,0)"}, {2, false, "showPanel(2,0,0)"},
      {3, false, "showPanel(3,0,0)"}, {4, false, "showPanel(4,0,0)"}, {5, false, "showPanel(1,4,0)"},
      {6, false, "showPanel(2,4,0)"}, {7, false, "showPanel(4,4,0)"}, {8, true, "showPanel(0,0,0)"},
      {8, false, "showPanel(0,4,0)"}, {9, false, ""},                 {-1, false, ""},
  };
  for (const Case& c : cases) {
    h.hookCalls.clear();
    h.inventoryExpanded = c.expanded;
    const ZA_SCRIPT_VALUE value(c.code);
    s.ChangeUIState(0, &value, 1);
    EXPECT_EQ(h.hookCalls, std::string(c.call).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.call})
        << "code " << c.code;
  }
  h.hookCalls.clear();
  const ZA_SCRIPT_VALUE two(2);
  s.ChangeUIState(1, &two, 1);     // another kind
  s.ChangeUIState(0, nullptr, 0);  // no values
  s.ChangeUIState(0, &two, 0);
  EXPECT_TRUE(h.hookCalls.empty());

  // Without the side panel's hooks nothing happens.
  ClientHooks hooks = s.GetClientHooks();
  hooks.isInventoryExpanded = nullptr;
  s.SetClientHooks(hooks);
  const ZA_SCRIPT_VALUE toggle(8);
  s.ChangeUIState(0, &toggle, 1);
  hooks.showPanel = nullptr;
  s.SetClientHooks(hooks);
  s.ChangeUIState(0, &two, 1);
  EXPECT_TRUE(h.hookCalls.empty());
}

TEST(LocalServerPresentation, BlinkButtonsOfThePanelAndTheBottomBar) {
  LocalServerHarness h;
  for (int32_t i : {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 100}) h.Server().BlinkButton(i);
  EXPECT_EQ(h.hookCalls, (std::vector<std::string>{"flashPanel(0)", "flashPanel(1)", "flashPanel(2)", "flashPanel(3)",
                                                   "flashPanel(4)", "flashBottom(0)", "flashBottom(1)",
                                                   "flashBottom(2)"}));
}

TEST(LocalServerPresentation, GroupHighlightAsksForTheProfileOnce) {
  LocalServerHarness h;
  h.StartNewGame();
  h.TakeHexes();
  h.hookCalls.clear();
  h.Server().HighlightGroup();
  h.Server().HighlightGroup();  // before the profile arrives
  h.Pump();
  EXPECT_EQ(h.hookCalls, (std::vector<std::string>{"highlightRequested", "selfLook"}));
  EXPECT_EQ(PresentationCount(h.Opcodes(), 0x39), 1);

  // A highlight on show asks for nothing.
  h.hookCalls.clear();
  h.groupHighlightRequested = false;
  h.groupHighlightShown = true;
  h.Server().HighlightGroup();
  EXPECT_TRUE(h.hookCalls.empty());
}

TEST(LocalServerPresentation, MoviesOpenTheirScreensAndSetTheFlag) {
  LocalServerHarness h;
  LocalServer& s = h.Server();
  const std::pair<const char*, const char*> cases[] = {
      {"gameover", "gameOverScreen(0,gameover.pcx,0,1234)"},
      {"continue", "gameOverScreen(1,continue.pcx,0,1234)"},
      {"title", "gameOverScreen(3,title.pcx,1,1234)"},
      {"intro", "story(intro,1234)"},
      {"Title", "story(Title,1234)"},  // names compare exactly
  };
  for (const auto& [name, call] : cases) {
    h.hookCalls.clear();
    s.SetMovieShowing(0);
    EXPECT_EQ(s.Movie(name), 1234u) << name;
    EXPECT_EQ(h.hookCalls, std::vector<std::string>{call});
    EXPECT_TRUE(s.IsMovieShowing()) << name;
  }

  // A screen that does not open, or no screens at all: no wait, no flag.
  s.SetMovieShowing(0);
  h.screensOpen = false;
  EXPECT_EQ(s.Movie("gameover"), 0u);
  EXPECT_EQ(s.Movie("intro"), 0u);
  EXPECT_FALSE(s.IsMovieShowing());
  h.screensOpen = true;
  ClientHooks hooks = s.GetClientHooks();
  hooks.showGameOver = nullptr;
  hooks.playStory = nullptr;
  s.SetClientHooks(hooks);
  h.hookCalls.clear();
  for (const auto& [name, call] : cases) EXPECT_EQ(s.Movie(name), 0u) << name;
  EXPECT_EQ(s.Movie(nullptr), 0u);
  EXPECT_FALSE(s.IsMovieShowing());
  EXPECT_TRUE(h.hookCalls.empty());
}

// The script waits for the screen's end (client 0x96 with 1234); without
// a screen it goes straight on.
TEST(LocalServerPresentation, TheScriptWaitsForTheMovieItOpened) {
  const char* const script = "TILE_MOVIE_START 1\r\nShowMovie 0 \"intro\"\r\nPlayMusic 1w 5\r\n";
  {
    LocalServerHarness h(LocalServerHarness::WithScript("MOVIE", script));
    h.Start("MOVIE");
    h.Pump(3000);
    EXPECT_EQ(PresentationCount(h.Opcodes(), 0x19), 0);
    EXPECT_TRUE(h.Server().IsMovieShowing());
    h.Send("96 00 00 04 d2");
    h.Pump(1000);
    EXPECT_FALSE(h.Server().IsMovieShowing());
    EXPECT_EQ(h.TakeHexes().back(), "19 85");
  }
  LocalServerHarness h(LocalServerHarness::WithScript("MOVIE", script));
  h.screensOpen = false;
  h.Start("MOVIE");
  h.Pump(3000);
  EXPECT_FALSE(h.Server().IsMovieShowing());
  EXPECT_EQ(h.TakeHexes().back(), "19 85");
}
