// The player pane against the in-process server: walk requests confirmed
// by the server move the figure, and a walk request the server leaves
// unanswered (a step refused while the last one runs) is resynchronised
// once instead of leaving the client waiting for good.
#include <gtest/gtest.h>

#include <vector>

#include "Adventure/LocalServer.h"
#include "Adventure/ZA_HumanObject.h"
#include "core/Event.h"
#include "core/EventHandlerList.h"
#include "support/formats/AdventureSampleData.h"
#include "support/LocalServerHarness.h"
#include "world/MapPane.h"
#include "world/ObjectList.h"
#include "world/ObjectPanePools.h"
#include "world/UserPane.h"

namespace {

// Counts the positions (0x04) the server sends; it listens under the player
// pane, so it hears them before any pane can take them.
class PlayerWalkPositions : public InputHandler {
 public:
  bool HandlePacket(Event& e) override {
    if (e.buffer && e.length > 0 && e.buffer[0] == 0x04) ++count;
    return false;
  }
  bool IsVisible() const override { return true; }
  Point GetPositionInParent() const override { return {}; }
  Point GetScreenOrigin() const override { return {}; }
  int count = 0;
};

// The client's map view and player pane on the server harness's dispatcher,
// the grid of the start map loaded as the map packets will load it.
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
    h.time.Dispatcher().AddHandler(&positions, nullptr, user);
    h.EndTheIntro();
  }
  ~PlayerWalkStage() {
    h.time.Dispatcher().RemoveHandler(&positions);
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
  LocalServerHarness h;
  PlayerWalkPositions positions;
  MapPane* view = nullptr;
  UserPane* user = nullptr;
};

}  // namespace

TEST(PlayerWalk, TheServersAnswerMovesThePlayerAndARefusedStepIsResynchronisedOnce) {
  PlayerWalkStage s;
  const Cell start{adventure_sample::kPlayerStart.x, adventure_sample::kPlayerStart.y};
  ASSERT_EQ(s.ClientCell(), start);
  ASSERT_EQ(s.ServerCell(), start);
  // The server's appearance packet gives the player its facing: turn down
  // first, so that the next wish is a step.
  if (s.user->GetDirection() != 2) {
    s.user->RequestStep(2);
    s.h.Pump(600);
  }
  ASSERT_EQ(s.user->GetDirection(), 2);
  s.positions.count = 0;

  // A confirmed step: the figure walks one cell down.
  s.user->RequestStep(2);
  s.h.Pump(600);
  EXPECT_EQ(s.user->GetOutstandingWalks(), 0);
  EXPECT_EQ(s.ClientCell(), (Cell{start.x, start.y + 1}));
  EXPECT_EQ(s.ServerCell(), s.ClientCell());

  // Two requests at once: the server takes the first and drops the second
  // while the step runs; the client asks for its position once, a second
  // later, and both sides agree again.
  s.user->SendWalk(2);
  s.user->SendWalk(2);
  s.h.Pump(900);
  EXPECT_EQ(s.positions.count, 0);
  EXPECT_EQ(s.user->GetOutstandingWalks(), 1);
  s.h.Pump(200);
  EXPECT_EQ(s.positions.count, 1) << "the server's answer to the resynchronisation";
  EXPECT_EQ(s.user->GetOutstandingWalks(), 0);
  EXPECT_EQ(s.ClientCell(), (Cell{start.x, start.y + 2}));
  EXPECT_EQ(s.ServerCell(), s.ClientCell());
  s.h.Pump(5000);
  EXPECT_EQ(s.positions.count, 1);

  // Walking goes on.
  s.positions.count = 0;
  s.user->RequestStep(2);
  s.h.Pump(600);
  EXPECT_EQ(s.user->GetOutstandingWalks(), 0);
  EXPECT_EQ(s.positions.count, 0);
  EXPECT_EQ(s.ClientCell(), (Cell{start.x, start.y + 3}));
  EXPECT_EQ(s.ServerCell(), s.ClientCell());
}
