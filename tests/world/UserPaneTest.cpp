// The player pane: turn and walk requests, the server's answers, the step
// animation and its scroll, the counters, the position check, the answer
// to an off-map position and the whisper timer's name.
#include "world/UserPane.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "MapPacketVectors.h"
#include "WorldTestSupport.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/FastFile.h"
#include "display/EffectImagePool.h"
#include "packet/SUserPosition.h"
#include "panes/BlackHole.h"
#include "support/formats/MapFileWriter.h"
#include "support/formats/EfaWriter.h"
#include "support/MapViewFixture.h"
#include "support/formats/PacketWriter.h"
#include "support/ScopedArchive.h"
#include "world/ConnectionIndicator.h"
#include "world/EffectAnimations.h"
#include "world/EffectObjectPane.h"
#include "world/MapPane.h"
#include "world/ObjectList.h"
#include "world/UserStepTables.h"

namespace {

using UserPanePackets = std::vector<std::vector<uint8_t>>;

// The map view with the player standing on a cell of it, as the game screen
// builder will leave them: registered under the view, in its object list.
class UserPaneStage {
 public:
  // With an id, the appearance packet names the player before it is
  // listed, so that packets naming that id find it.
  explicit UserPaneStage(int32_t scrollLevel = 0, MapViewFixture::Options options = {}, uint32_t id = 0)
      : f(std::move(options)) {
    // Each step reads the scroll level through this query. Level 0 gives 4 poses and level 1 gives
    // 8. The destructor removes it again.
    UserPane::SetScrollLevelQuery([scrollLevel] { return scrollLevel; });
    f.OpenMap();
    user = new UserPane(f.View());
    if (id != 0) {
      user->RegisterInput(nullptr, f.View());
      // The appearance packet also sets direction 2, the way a new pane already faces, so both
      // paths start the player facing down.
      f.Feed(PacketWriter(0x05).U32(id).U8(2).U8(0).U8(0).Bytes());
      EXPECT_TRUE(f.View()->GetObjectList()->Add(user));
    } else {
      EXPECT_TRUE(f.View()->GetObjectList()->Add(user));
      user->RegisterInput(nullptr, f.View());
    }
    // Every test starts with the player on cell 10, 10.
    Position(10, 10);
    f.Run(1);
    // Clears what the setup sent, so a test sees only its own packets.
    f.Link().sent.clear();
  }
  ~UserPaneStage() { UserPane::SetScrollLevelQuery(nullptr); }

  // The player pane sees the position before the map view and leaves it
  // to the view too (whose answer the dispatcher reports).
  void Position(uint16_t x, uint16_t y) {
    // Position packet 0x04 carries x and then y, each as two bytes, high byte first.
    f.Feed({0x04, static_cast<uint8_t>(x >> 8), static_cast<uint8_t>(x), static_cast<uint8_t>(y >> 8),
            static_cast<uint8_t>(y)});
  }
  bool Move(uint8_t direction, uint16_t x, uint16_t y) {
    // Move answer 0x0B carries the direction and the x and y of the cell the step starts from,
    // then five zero bytes. Feed's result tells whether a pane handled it.
    return f.Feed({0x0B, direction, static_cast<uint8_t>(x >> 8), static_cast<uint8_t>(x), static_cast<uint8_t>(y >> 8),
                   static_cast<uint8_t>(y), 0, 0, 0, 0, 0});
  }
  // A walk request answered with the step it asked for.
  void Walk(uint8_t direction) {
    user->RequestStep(static_cast<int8_t>(direction));
    // Sends the current cell, read before the step moves the figure, because that is the start
    // cell the pane checks the answer against.
    EXPECT_TRUE(Move(direction, static_cast<uint16_t>(user->GetCellX()), static_cast<uint16_t>(user->GetCellY())));
  }
  // Runs the step to its end (one pass per frame).
  void FinishStep() {
    // Capped at ten frames of 114 ms, so a step that never ends fails the test instead of hanging
    // it.
    for (int i = 0; i < 10 && user->GetActivity() == LivingObjectPane::kWalking; ++i) f.Run(1, 114);
  }
  Cell At() const { return Cell{static_cast<int32_t>(user->GetCellX()), static_cast<int32_t>(user->GetCellY())}; }
  UserPanePackets Sent() { return f.Link().sent; }
  Point FigureAt() const {
    Rect frame;
    user->GetFrame(&frame);
    // Point's v takes the frame's top and its h the left.
    return Point{frame.top, frame.left};
  }

  MapViewFixture f;
  UserPane* user = nullptr;
};

}  // namespace

TEST(UserPaneWalk, AStepWishBecomesATurnOrAWalkRequest) {
  struct Case {
    const char* name;
    Cell at;
    int8_t request;
    UserPanePackets sent;
  };
  // The pane faces down (2) when made.
  const Case cases[] = {
      {"facing elsewhere: only the turn", {10, 10}, 1, {{0x11, 1}}},
      {"facing the way: the walk with the counter", {10, 10}, 2, {{0x06, 2, 1}}},
      {"the map's edge: nothing", {10, 39}, 2, {}},
      {"the map's edge, turning: the turn", {10, 39}, 3, {{0x11, 3}}},
      {"not a direction", {10, 10}, 4, {}},
      {"not a direction either", {10, 10}, -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UserPaneStage s;
    s.Position(static_cast<uint16_t>(c.at.x), static_cast<uint16_t>(c.at.y));
    s.f.Link().sent.clear();
    // A wish in another direction sends a turn (0x11, direction). A wish in the facing direction
    // sends a walk (0x06, direction, counter), with the counter starting at 1. Values outside 0 to
    // 3 send nothing, and at row 39 a walk down sends nothing while a turn still goes out.
    s.user->RequestStep(c.request);
    EXPECT_EQ(s.Sent(), c.sent);
    EXPECT_EQ(s.user->GetDirection(), 2);  // the server turns the figure, not the request
  }
}

TEST(UserPaneWalk, AnAnswerThatDoesNotMatchSendsExactlyOneResync) {
  struct Case {
    const char* name;
    uint8_t direction;
    Cell cell;
  };
  // Each case answers the walk from a cell the figure didn't start on, or with a direction above
  // 4.
  const Case cases[] = {
      {"a step from another cell", 2, {11, 10}},
      {"standing on another cell", 4, {10, 11}},
      {"direction 5", 5, {10, 10}},
      {"direction 255", 255, {10, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UserPaneStage s;
    s.user->RequestStep(2);
    s.f.Link().sent.clear();
    EXPECT_TRUE(s.Move(c.direction, static_cast<uint16_t>(c.cell.x), static_cast<uint16_t>(c.cell.y)));
    // Each mismatch sends exactly one resync (0x38), drops the outstanding walks and leaves the
    // figure idle on 10, 10. Three more seconds of frames add no second resync.
    EXPECT_EQ(s.Sent(), (UserPanePackets{{0x38}}));
    EXPECT_EQ(s.user->GetActivity(), LivingObjectPane::kIdle);
    EXPECT_EQ(s.user->GetOutstandingWalks(), 0);
    s.f.Run(30, 100);
    EXPECT_EQ(s.Sent().size(), 1u);
    EXPECT_EQ(s.At(), (Cell{10, 10}));
  }
}

TEST(UserPaneWalk, TwoWalksAnsweredOutOfStepStopTheStepWithOneResync) {
  UserPaneStage s;
  // Walks 1 and 2 go out, both down from 10, 10.
  s.user->SendWalk(2);
  s.user->SendWalk(2);
  s.f.Link().sent.clear();
  // The first answer matches the start cell, so the step begins.
  EXPECT_TRUE(s.Move(2, 10, 10));
  EXPECT_EQ(s.user->GetActivity(), LivingObjectPane::kWalking);
  // The second answer claims a start at 10, 12, which doesn't follow the step to 10, 11. That
  // mismatch stops the step and sends one resync.
  EXPECT_TRUE(s.Move(2, 10, 12));
  EXPECT_EQ(s.Sent(), (UserPanePackets{{0x38}}));
  EXPECT_EQ(s.user->GetActivity(), LivingObjectPane::kIdle);
}

TEST(UserPaneWalk, AStandAnswerOnTheOwnCellWhileSteppingRecentresWithoutResync) {
  UserPaneStage s;
  s.Walk(2);
  s.f.Run(2, 114);
  const Point home{MapPane::kHomeFrame.top, MapPane::kHomeFrame.left};
  ASSERT_NE(s.f.View()->GetPositionInParent(), home);  // the view scrolled
  s.f.Link().sent.clear();
  // Direction 4 with the figure's own cell is a stand answer. It ends the step, puts the view back
  // on its home frame and sends nothing.
  EXPECT_TRUE(s.Move(4, 10, 10));
  EXPECT_TRUE(s.Sent().empty());
  EXPECT_EQ(s.user->GetActivity(), LivingObjectPane::kIdle);
  EXPECT_EQ(s.f.View()->GetPositionInParent(), home);
  EXPECT_EQ(s.At(), (Cell{10, 10}));
}

TEST(UserPaneStep, TheStepShowsItsPosesAndScrollsTwentyEightByFourteen) {
  struct Case {
    int32_t scrollLevel;
    std::vector<int> poses;
    uint32_t interval;
    int shiftFrame;
  };
  // Level 0 shows poses 1 to 4 at 114 ms apart. Level 1 shows each pose twice at 57 ms apart. The
  // view recentres on the destination at frame 3 of 4 or at frame 5 of 8.
  const Case cases[] = {{0, {1, 2, 3, 4}, 114, 3}, {1, {1, 1, 2, 2, 3, 3, 4, 4}, 57, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scrollLevel);
    // One wall on the leading strip of a step down from (20, 20) shows
    // when the view takes the destination cell as its centre.
    qvfmt::MapFileWriter map(MapViewFixture::kMapWidth, MapViewFixture::kMapHeight);
    map.FillFloor(1);
    map.SetStatic1(20, 33, 5);
    MapViewFixture::Options options;
    options.advEntries.push_back({qvfmt::MapEntryName(MapViewFixture::kMapNumber), map.Bytes()});
    UserPaneStage s(c.scrollLevel, std::move(options));
    s.Position(20, 20);
    const Point figure = s.FigureAt();
    const Point view = s.f.View()->GetPositionInParent();
    s.Walk(2);
    EXPECT_EQ(s.user->GetStepFrameCount(), static_cast<int32_t>(c.poses.size()));

    std::vector<int> poses;
    int shiftedAt = 0;
    for (size_t frame = 1; frame <= c.poses.size(); ++frame) {
      if (frame > 1) {
        // Runs one millisecond short of the interval to check that the pose hasn't advanced early,
        // then runs the last millisecond.
        s.f.Run(1, c.interval - 1);
        EXPECT_EQ(s.user->GetStepFrameIndex(), static_cast<int32_t>(frame - 1)) << "not yet due";
        s.f.Run(1, 1);
      } else {
        s.f.Run(1);
      }
      poses.push_back(s.user->GetFrameIndex());
      // Notes the first frame on which the wall's static object has been listed.
      if (!shiftedAt && s.f.View()->GetObjectList()->FindStaticObject(20, 33, 1)) shiftedAt = static_cast<int>(frame);
    }
    EXPECT_EQ(poses, c.poses);
    EXPECT_EQ(shiftedAt, c.shiftFrame);
    // Down is 28 pixels left and 14 down for the figure; the view goes the
    // other way, so the figure keeps its place on the screen.
    EXPECT_EQ(s.FigureAt(), (Point{figure.v + 14, figure.h - 28}));
    EXPECT_EQ(s.f.View()->GetPositionInParent(), (Point{view.v - 14, view.h + 28}));
    Point offset;
    s.user->GetStepOffset(offset);
    // The step offset is the figure's shift from its cell, which matches the 14 down and 28 left
    // above.
    EXPECT_EQ(offset, (Point{14, -28}));

    // One more interval ends the step. The figure is idle on 20, 21, the offset is cleared and the
    // view is back where it started, since the new cell is now its centre.
    s.f.Run(1, c.interval);
    EXPECT_EQ(s.user->GetActivity(), LivingObjectPane::kIdle);
    EXPECT_EQ(s.At(), (Cell{20, 21}));
    EXPECT_EQ(s.f.View()->GetPositionInParent(), view);
    s.user->GetStepOffset(offset);
    EXPECT_EQ(offset, (Point{0, 0}));
  }
}

TEST(UserPaneStep, AnEffectOnThePlayerRidesAlongEveryPoseOfTheStep) {
  constexpr uint32_t kUserEffectPlayerId = 0x1234;
  UserPaneStage s(0, {}, kUserEffectPlayerId);
  // Effect 0: twelve 8 x 8 frames around their centre, 100 ms apart, so
  // that it outlasts the step.
  qvfmt::EfaLayout layout;
  layout.interval = 100;
  for (int i = 0; i < 12; ++i) {
    qvfmt::EfaFrame frame;
    frame.width = frame.height = 8;
    frame.hotX = frame.hotY = 4;
    frame.pixels.assign(64, 0x7C00);
    layout.frames.push_back(frame);
  }
  const std::string table = "1\r\n0\r\n";
  qvtest::ScopedArchive roh(GetRohArchive(), {{"Efct001.efa", qvfmt::BuildEfa(layout)},
                                              {"Effect.tbl", std::vector<uint8_t>(table.begin(), table.end())}});
  EffectImagePool pool;
  EffectAnimations launcher;
  // Installs the launcher the effect packet uses to start effect 0 on the figure.
  EffectLauncher::Install(&launcher);
  s.Position(20, 20);
  // Gives the effect's frame relative to the figure, or -9999, -9999 when the figure carries no
  // effect.
  const auto effectFromFigure = [&s] {
    auto* effect = dynamic_cast<EffectObjectPane*>(s.user->GetEffect());
    if (!effect) return Point{-9999, -9999};
    Rect frame;
    effect->GetFrame(&frame);
    const Point figure = s.FigureAt();
    return Point{frame.top - figure.v, frame.left - figure.h};
  };
  // The packet names the player's id, which reaches the pane because the stage was built with that
  // id.
  ASSERT_TRUE(s.f.Feed(mapvec::EffectOnObjects(kUserEffectPlayerId, 0, 1, 0, 100)));
  ASSERT_NE(s.user->GetEffect(), nullptr);
  const Point standing = effectFromFigure();
  s.Walk(2);
  for (int pose = 1; pose <= s.user->GetStepFrameCount(); ++pose) {
    SCOPED_TRACE(pose);
    // The first pose comes on a 0 ms frame and each later pose after one 114 ms interval.
    s.f.Run(1, pose > 1 ? 114 : 0);
    Point offset;
    s.user->GetStepOffset(offset);
    EXPECT_NE(offset, (Point{0, 0})) << "still stepping";
    // On every pose the effect keeps the offset it had while the figure stood, so it moves with
    // the step offset.
    EXPECT_EQ(effectFromFigure(), standing);
  }
  s.FinishStep();
  EXPECT_EQ(s.At(), (Cell{20, 21}));
  EXPECT_EQ(effectFromFigure(), standing);
}

TEST(UserPaneStep, TheSameWishDuringTheLastPoseWalksOnExactlyAtTheStepsEnd) {
  for (int32_t level : {0, 1}) {
    SCOPED_TRACE(level);
    UserPaneStage s(level);
    s.Walk(2);
    // A wish made before the last pose doesn't continue the step.
    s.user->RequestStep(2);  // too early: dropped
    EXPECT_FALSE(s.user->IsContinuedStep());
    // The step tables give the pose count for each level and the interval between poses.
    const int32_t n = userstep::FrameCount(level);
    const uint32_t interval = static_cast<uint32_t>(userstep::FrameInterval(n));
    s.f.Run(1);
    while (s.user->GetFrameIndex() != 4) s.f.Run(1, interval);
    // During pose 4 only a wish in the step's own direction is kept. A wish the other way is
    // dropped.
    s.user->RequestStep(1);  // another way: dropped
    EXPECT_FALSE(s.user->IsContinuedStep());
    s.user->RequestStep(2);
    EXPECT_TRUE(s.user->IsContinuedStep());
    s.f.Link().sent.clear();
    // No walk goes out while the step is still running.
    while (s.user->GetActivity() == LivingObjectPane::kWalking) {
      EXPECT_TRUE(s.Sent().empty());
      s.f.Run(1, interval);
    }
    // The continued walk goes out as soon as the step ends, carrying counter 2 since the first
    // walk used 1.
    EXPECT_EQ(s.Sent(), (UserPanePackets{{0x06, 2, 2}}));
    EXPECT_FALSE(s.user->IsContinuedStep());
  }
}

TEST(UserPaneStep, TheCounterWrapsAndThePositionResetsIt) {
  UserPaneStage s;
  // Walks 1 to 255 use counters 1 to 255. The next one wraps to 0, so the counter is eight bits.
  for (int i = 0; i < 255; ++i) s.user->SendWalk(2);
  s.f.Link().sent.clear();
  s.user->SendWalk(2);
  EXPECT_EQ(s.Sent(), (UserPanePackets{{0x06, 2, 0}}));
  // A position packet resets both the walk counter and the acknowledged counter, so the next walk
  // carries 1 again.
  s.Position(12, 12);
  EXPECT_EQ(s.user->GetWalkCounter(), 0);
  EXPECT_EQ(s.user->GetAcknowledgedWalkCounter(), 0);
  s.f.Link().sent.clear();
  s.user->SendWalk(2);
  EXPECT_EQ(s.Sent(), (UserPanePackets{{0x06, 2, 1}}));
}

TEST(UserPaneStep, TheAnswerMeasuresTheRoundTripFeedsTheLinkIconAndMovesTheExpectedCell) {
  UserPaneStage s;
  // The new indicator starts from kStartAverage, and one 40 ms sample moves its average halfway to
  // 40.
  auto* indicator = new ConnectionIndicator(s.f.Harness().Root());
  s.user->RequestStep(2);
  // The answer arrives 40 ms after the request, and that span is the recorded round trip.
  s.f.Run(1, 40);
  EXPECT_TRUE(s.Move(2, 10, 10));
  EXPECT_EQ(s.user->GetWalkRoundTrip(), 40u);
  EXPECT_EQ(indicator->Average(), (ConnectionIndicator::kStartAverage + 40) / 2);
  BlackHole::DestroyPaneNow(indicator);
  // The answer acknowledges walk 1 and sets the expected cell one row down. The pane then waits to
  // confirm it.
  EXPECT_EQ(s.user->GetAcknowledgedWalkCounter(), 1);
  EXPECT_EQ(s.user->GetExpectedCell(), (Cell{10, 11}));
  EXPECT_TRUE(s.user->IsAwaitingConfirmation());
}

TEST(UserPaneConfirmation, AnUnansweredWalkSendsOneResyncAfterASecondAndWalkingGoesOn) {
  UserPaneStage s;
  s.user->RequestStep(2);  // the server refuses the step by not answering
  s.f.Link().sent.clear();
  // After 999 ms nothing has gone out, and at 1000 ms exactly one resync follows.
  s.f.Run(1, 999);
  EXPECT_TRUE(s.Sent().empty());
  s.f.Run(1, 1);
  EXPECT_EQ(s.Sent(), (UserPanePackets{{0x38}}));
  EXPECT_EQ(s.user->GetOutstandingWalks(), 0);
  // Three more seconds bring no second resync.
  s.f.Run(30, 100);
  EXPECT_EQ(s.Sent().size(), 1u);

  // The server answers the resync with the position; the next walk is
  // confirmed and checked again.
  s.Position(10, 10);
  s.f.Link().sent.clear();
  s.Walk(2);
  EXPECT_EQ(s.user->GetOutstandingWalks(), 0);
  EXPECT_TRUE(s.user->IsAwaitingConfirmation());
  s.FinishStep();
  s.f.Run(30, 100);
  // Only the walk went out. Once the step ended, the check found the figure on the expected cell,
  // sent no resync and cleared the flag.
  EXPECT_EQ(s.Sent(), (UserPanePackets{{0x06, 2, 1}}));
  EXPECT_FALSE(s.user->IsAwaitingConfirmation());
  EXPECT_EQ(s.At(), (Cell{10, 11}));
}

TEST(UserPaneConfirmation, AnIdlePlayerSendsNothingAndAMisplacedOneAsksOnce) {
  {
    UserPaneStage s;
    // Five seconds with no walk send nothing.
    s.f.Run(50, 100);
    EXPECT_TRUE(s.Sent().empty());
  }
  {
    UserPaneStage s;
    s.Walk(2);
    s.FinishStep();
    // Something put the figure elsewhere than the server said.
    s.user->SetCell(15, 15);
    s.f.Link().sent.clear();
    // The check finds the figure away from the expected cell and sends exactly one resync over
    // three seconds.
    s.f.Run(30, 100);
    EXPECT_EQ(s.Sent(), (UserPanePackets{{0x38}}));
  }
}

TEST(UserPanePosition, APositionOffTheMapChangesNothing) {
  UserPaneStage s;
  s.Walk(2);
  s.FinishStep();
  const Cell expected = s.user->GetExpectedCell();
  // Column 50 lies off the map. The cell, the expected cell and the counter stay as they were, and
  // no resync follows in five seconds.
  s.Position(50, 3);
  EXPECT_EQ(s.At(), (Cell{10, 11}));
  EXPECT_EQ(s.user->GetExpectedCell(), expected);
  EXPECT_EQ(s.user->GetWalkCounter(), 1);
  s.f.Link().sent.clear();
  s.f.Run(50, 100);
  EXPECT_TRUE(s.Sent().empty());
}

TEST(UserPanePosition, APositionMovesThePaneInTheObjectListAndRecentres) {
  UserPaneStage s;
  s.Position(30, 5);
  EXPECT_EQ(s.At(), (Cell{30, 5}));
  EXPECT_EQ(s.user->GetExpectedCell(), (Cell{30, 5}));
  ObjectList* list = s.f.View()->GetObjectList();
  int32_t node = ObjectList::kNoNode;
  ASSERT_TRUE(list->GetFirstInCell(30, 5, &node));
  EXPECT_EQ(list->GetLiveObject(node), s.user);
  EXPECT_FALSE(list->GetFirstInCell(10, 10, &node));
  // The view's origin is the cell minus 12 on each axis: 30, 5 gives 18, -7.
  EXPECT_EQ(s.f.View()->GetGeometry().origin, (Cell{30 - 12, 5 - 12}));
}

TEST(UserPaneTimers, TheWhisperTimerCarriesACopyOfTheName) {
  UserPaneStage s;
  std::vector<std::string> opened;
  UserPane::SetWhisperInputOpener([&opened](const char* name) { opened.push_back(name ? name : "<last>"); });
  char buffer[16] = "Ardent";
  // Each post copies the name at call time, so the strcpy calls that follow change none of the
  // queued names.
  s.user->PostWhisperInput(buffer);
  // A second name in the same pass keeps its own copy.
  std::strcpy(buffer, "Brisk");
  s.user->PostWhisperInput(buffer);
  std::strcpy(buffer, "gone");
  // Null asks for the last whisper name. The opener receives null and records it as <last>. All
  // three posts open on the same frame, in the order they were made.
  s.user->PostWhisperInput(nullptr);
  s.f.Run(1);
  UserPane::SetWhisperInputOpener(nullptr);
  EXPECT_EQ(opened, (std::vector<std::string>{"Ardent", "Brisk", "<last>"}));
}

TEST(UserPaneTimers, TheRequestStepTimerAsksForTheStep) {
  UserPaneStage s;
  // When this timer fires, the pane sends a walk down with counter 1.
  EventDispatcher::GetInstance()->SetPaneTimer(s.user, UserPane::kRequestStepTimer, 1, 2, 0);
  s.f.Run(1, 1);
  EXPECT_EQ(s.Sent(), (UserPanePackets{{0x06, 2, 1}}));
}

TEST(UserPaneLifecycle, ThePaneIsTheSingletonAndTheMapViewsPlayer) {
  UserPaneStage s;
  EXPECT_EQ(UserPane::GetInstance(), s.user);
  EXPECT_EQ(s.f.View()->GetPlayer(), s.user);
  EXPECT_EQ(s.user->GetParent(), s.f.View());
  EXPECT_EQ(s.user->GetPrivilegeLevel(), 0);
  // Destroying the view takes the pane with it and clears the singleton.
  s.f.DestroyView();
  EXPECT_EQ(UserPane::GetInstance(), nullptr);
}

TEST(UserPaneLifecycle, AMapViewThatOutlivesThePaneAsksItNothingMore) {
  UserPaneStage s;
  s.Walk(2);
  s.f.Run(1);
  const Point at = s.f.View()->GetPositionInParent();
  s.f.View()->GetObjectList()->Remove(s.user);
  s.f.Harness().Bin()->ThrowPane(s.user);
  s.f.Harness().Bin()->Purge();
  EXPECT_EQ(UserPane::GetInstance(), nullptr);
  EXPECT_EQ(s.f.View()->GetPlayer(), nullptr);
  // The view no longer has a player, so this scroll step and the frames after it leave its
  // position unchanged.
  s.f.View()->ScrollStepFrame(2);  // no step increments without the pane
  s.f.Run(10, 114);
  EXPECT_EQ(s.f.View()->GetPositionInParent(), at);
}

TEST(UserPaneWalk, AnAttackGoesOutOnlyMoreThan100MsAfterTheLastOne) {
  UserPaneStage s;
  // Starts the clock at 1000 ms before the first attack.
  s.f.Run(1, 1000);
  s.user->Attack();
  s.f.Run(1, 100);
  s.user->Attack();  // exactly 100 ms: too soon
  s.f.Run(1, 1);
  s.user->Attack();
  // The attack at exactly 100 ms was dropped and the one at 101 ms went out, so only two 0x13
  // packets were sent.
  EXPECT_EQ(s.Sent(), (UserPanePackets{{0x13}, {0x13}}));
}

TEST(UserPaneWalk, NoOffsetAndNoWalkWhileAMotionPlays) {
  UserPaneStage s;
  // While the motion plays, the step offset reads 0, 0 even though it was preset to 1, 1, and step
  // wishes send not even a turn.
  s.user->PlayMotion(1, 100);
  ASSERT_NE(s.user->GetActivity(), LivingObjectPane::kIdle);
  Point offset{1, 1};
  s.user->GetStepOffset(offset);
  EXPECT_EQ(offset, (Point{0, 0}));
  s.user->RequestStep(2);
  s.user->RequestStep(1);
  EXPECT_TRUE(s.Sent().empty());
}

TEST(UserPaneLifecycle, AClickOnTheOwnFigureAsksForTheProfileAndIsNotTaken) {
  UserPaneStage s;
  int asked = 0;
  UserPane::SetOwnFigureClickHook([&asked] { ++asked; });
  Event click;
  click.kind = kLeftDown;
  // A left press calls the profile hook once but returns false, so the click goes on to other
  // panes. A mouse move doesn't call the hook.
  EXPECT_FALSE(s.user->OnMouseEvent(click));
  click.kind = kMouseMove;
  EXPECT_FALSE(s.user->OnMouseEvent(click));
  UserPane::SetOwnFigureClickHook(nullptr);
  EXPECT_EQ(asked, 1);
}

TEST(UserPanePackets, ThePlayerPaneTakesTheMoveAnswerAndLeavesThePositionToTheMapView) {
  UserPaneStage s;
  // Clears the record so that only the two packets below are counted.
  s.f.Passed().opcodes.clear();
  s.user->RequestStep(2);
  EXPECT_TRUE(s.Move(2, 10, 10));
  s.Position(12, 14);
  EXPECT_EQ(s.At(), (Cell{12, 14}));
  // Neither reaches a pane after the map view: the move answer is the
  // player pane's alone, and the map view takes the position after it.
  EXPECT_TRUE(s.f.Passed().opcodes.empty());
}
