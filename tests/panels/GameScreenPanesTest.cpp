// The game screen's registry taken back to a mark: what was recorded after
// it goes newest first, each pane's pointers cleared right after it, and
// what came before stays; back to the start, the root takes along what
// hangs under it unrecorded.
#include "panels/GameScreenPanes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/LObject.h"
#include "support/PaneHarness.h"

namespace {

TEST(GameScreenPanesRollBack, TakesBackNewestFirstToTheMarkAndKeepsWhatCameBefore) {
  PaneHarness harness;
  game_screen::Forget();
  std::vector<std::string> gone;
  auto make = [&](const char* name, Pane* parent) {
    auto* pane = new RecordingPane(name);
    pane->onDestroy = [&gone, name] { gone.push_back(std::string("destroy ") + name); };
    harness.Add(pane, Rect{0, 0, 10, 10}, parent);
    game_screen::Record(pane, [&gone, name] { gone.push_back(std::string("clear ") + name); });
    return pane;
  };
  RecordingPane* root = make("root", nullptr);
  RecordingPane* kept = make("kept", root);
  const size_t mark = game_screen::Mark();
  EXPECT_EQ(mark, 2u);
  make("first", root);
  make("second", root);
  // Unrecorded, under the root: not this build's to take back.
  auto* loose = new RecordingPane("loose");
  harness.Add(loose, Rect{0, 0, 5, 5}, root);
  LiveRef<InputHandler> looseRef(loose);

  game_screen::RollBack(mark);
  EXPECT_EQ(gone, (std::vector<std::string>{"destroy second", "clear second", "destroy first", "clear first"}));
  EXPECT_EQ(game_screen::Recorded(), (std::vector<Pane*>{root, kept}));
  EXPECT_TRUE(looseRef.Get());
  game_screen::RollBack(mark);  // nothing after the mark any more
  EXPECT_EQ(gone.size(), 4u);

  gone.clear();
  game_screen::RollBack(0);
  EXPECT_FALSE(looseRef.Get());
  EXPECT_EQ(gone, (std::vector<std::string>{"destroy kept", "clear kept", "destroy root", "clear root"}));
  EXPECT_TRUE(game_screen::Recorded().empty());
  EXPECT_EQ(game_screen::Mark(), 0u);
}

}  // namespace
