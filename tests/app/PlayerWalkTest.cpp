// The player pane against the in-process server: walk requests confirmed
// by the server move the figure, and a walk request the server leaves
// unanswered (a step refused while the last one runs) is resynchronised
// once instead of leaving the client waiting for good.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Adventure/LocalServer.h"
#include "Adventure/ZA_HumanObject.h"
#include "support/AdventureSampleData.h"
#include "support/LocalServerHarness.h"
#include "world/MapPane.h"
#include "world/ObjectList.h"
#include "world/ObjectPanePools.h"
#include "world/UserPane.h"

namespace {

// The client's map view and player pane on the server harness's dispatcher,
// the grid of the start map loaded as the map packets will load it. The
// player pane takes the move answers (0x0B) before the harness's recorder
// sees them; the position (0x04) goes on to it.
class PlayerWalkStage {
 public:
  PlayerWalkStage() {
    h.Server().SetStartLabel("START");
    // Its view request is what starts the adventure.
    view = new MapPane(32, 32, 24, 24);
    view->RegisterInput(nullptr, nullptr);
    view->GetGrid().SetSize(adventure_sample::kStartMapWidth, adventure_sample::kStartMapHeight);
    view->GetGrid().LoadFromArchive(adventure_sample::kStartMapNumber);
    view->ReplaceObjectList();
    user = new UserPane(view);
    EXPECT_TRUE(view->GetObjectList()->Add(user));
    user->RegisterInput(nullptr, view);
    h.Pump(1000);
  }
  ~PlayerWalkStage() {
    BlackHole::DestroyPaneNow(view);
    DeleteObjectPanePools();
  }

  Cell ServerCell() {
    const ZA_HumanObject* human = h.Server().GetUserHuman();
    return human ? Cell{human->GetX(), human->GetY()} : Cell{-1, -1};
  }
  Cell ClientCell() const {
    return Cell{static_cast<int32_t>(user->GetCellX()), static_cast<int32_t>(user->GetCellY())};
  }
  int Count(int opcode) {
    const std::vector<int> opcodes = h.Opcodes();
    return static_cast<int>(std::count(opcodes.begin(), opcodes.end(), opcode));
  }

  LocalServerHarness h;
  MapPane* view = nullptr;
  UserPane* user = nullptr;
};

}  // namespace

TEST(PlayerWalk, TheServersAnswerMovesThePlayerAndARefusedStepIsResynchronisedOnce) {
  PlayerWalkStage s;
  const Cell start{adventure_sample::kPlayerStart.x, adventure_sample::kPlayerStart.y};
  ASSERT_EQ(s.ClientCell(), start);
  ASSERT_EQ(s.ServerCell(), start);
  s.h.TakeHexes();

  // A confirmed step: the figure walks one cell down.
  s.user->RequestStep(2);
  s.h.Pump(600);
  EXPECT_EQ(s.user->GetOutstandingWalks(), 0);
  EXPECT_EQ(s.ClientCell(), (Cell{start.x, start.y + 1}));
  EXPECT_EQ(s.ServerCell(), s.ClientCell());
  s.h.TakeHexes();

  // Two requests at once: the server takes the first and drops the second
  // while the step runs; the client asks for its position once, a second
  // later, and both sides agree again.
  s.user->SendWalk(2);
  s.user->SendWalk(2);
  s.h.Pump(900);
  EXPECT_EQ(s.Count(0x04), 0);
  EXPECT_EQ(s.user->GetOutstandingWalks(), 1);
  s.h.Pump(200);
  EXPECT_EQ(s.Count(0x04), 1) << "the server's answer to the resynchronisation";
  EXPECT_EQ(s.user->GetOutstandingWalks(), 0);
  EXPECT_EQ(s.ClientCell(), (Cell{start.x, start.y + 2}));
  EXPECT_EQ(s.ServerCell(), s.ClientCell());
  s.h.Pump(5000);
  EXPECT_EQ(s.Count(0x04), 1);

  // Walking goes on.
  s.h.TakeHexes();
  s.user->RequestStep(2);
  s.h.Pump(600);
  EXPECT_EQ(s.user->GetOutstandingWalks(), 0);
  EXPECT_EQ(s.Count(0x04), 0);
  EXPECT_EQ(s.ClientCell(), (Cell{start.x, start.y + 3}));
  EXPECT_EQ(s.ServerCell(), s.ClientCell());
}
