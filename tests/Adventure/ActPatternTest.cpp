// Behaviour patterns on the fake clock: the turn timer re-armed before each
// turn, turns that stop or replace their own pattern, patterns deleted with
// their monster, the movie pause, the danger message chain, the basic
// pattern's idle walk, and patterns made from the table.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Adventure/ZA_ActPattern.h"
#include "Adventure/ZA_AdventureRules.h"
#include "Adventure/ZA_Map.h"
#include "Adventure/ZA_MonsterData.h"
#include "Adventure/ZA_MonsterObjectMan.h"
#include "Adventure/ZA_NewActPattern.h"
#include "support/FakeServerServices.h"
#include "support/PacketCapture.h"
#include "support/ScriptedRandom.h"
#include "support/TestLiving.h"
#include "support/WorldTime.h"

namespace {

using PatternTimes = std::vector<uint32_t>;
using PatternStrings = std::vector<std::string>;

// Logs the time of each turn (ms since the fixture began) and runs a test's
// hook, which may stop, replace or delete the pattern.
class TurnLogPattern : public ZA_ActPattern {
 public:
  // The fixture's start time is passed in so each logged turn is relative to the fixture. The turn
  // log and the optional deleted flag belong to the test and must outlive the pattern.
  TurnLogPattern(const WorldTime* time, uint32_t start, PatternTimes* turns, bool* deleted = nullptr)
      : time_(time), start_(start), turns_(turns), deleted_(deleted) {}
  // Lets a test see that the monster or a replacing SetPattern freed the pattern, even when that
  // happens inside the pattern's own turn.
  ~TurnLogPattern() override {
    if (deleted_) *deleted_ = true;
  }
  void Act() override {
    // Records the elapsed time before the hook runs, so a turn that then stops, replaces or
    // deletes the pattern is still counted once.
    turns_->push_back(time_->Now() - start_);
    // A copy: the hook may delete this pattern and its members with it.
    std::function<void(TurnLogPattern&)> hook = onTurn;
    // Nothing after this call touches a member, because the hook may have freed this object.
    if (hook) hook(*this);
  }
  // Empty by default, and then a turn only logs its time.
  std::function<void(TurnLogPattern&)> onTurn;

 private:
  const WorldTime* time_;
  uint32_t start_;
  PatternTimes* turns_;
  bool* deleted_;
};

// Places the orc at (5,5) and the wolf at (9,9). The destructor takes both off the map explicitly
// because the monsters, declared after the map, are destroyed before it.
struct PatternWorld : testing::Test {
  PatternWorld() {
    map.AddObject(&orc, 5, 5);
    map.AddObject(&wolf, 9, 9);
  }
  ~PatternWorld() override {
    map.RemoveObject(&orc);
    map.RemoveObject(&wolf);
  }
  // SetPattern hands back the monster's previous pattern, which is deleted here; deleting a null
  // pointer does nothing. StartPattern then arms the first turn one interval ahead. The monster
  // owns the returned pointer.
  TurnLogPattern* Attach(TestLiving& monster, PatternTimes* turns, int32_t interval, bool* deleted = nullptr) {
    auto* p = new TurnLogPattern(&time, start, turns, deleted);
    p->SetInterval(interval);
    delete monster.SetPattern(p);
    monster.StartPattern();
    return p;
  }
  // The records of the pattern file text, in the rules context.
  void Patterns(const std::string& text) { rules.Patterns().ParseAll(text); }

  WorldTime time;
  // Initialised after time only because time is declared first, so Now() reads a constructed
  // clock.
  uint32_t start = time.Now();
  FakeServerServices server;
  PacketCapture packets;
  ZA_AdventureRules rules;
  ZA_Map map{1, 20, 20, {}};
  TestLiving orc{0x20000001, "orc"};
  TestLiving wolf{0x20000002, "wolf"};
};

}  // namespace

// With a 700 ms interval, 2200 ms of fake time gives turns at 700, 1400 and 2100; the fourth would
// fall at 2800.
TEST_F(PatternWorld, TurnsKeepTheirRhythmAndTheTimerIsReArmedBeforeEachTurn) {
  PatternTimes turns;
  TurnLogPattern* p = Attach(orc, &turns, 700);
  size_t timersDuringTurn = 0;
  // Counts the timers inside the turn. One live timer there means the following turn was armed
  // before Act ran, not after it.
  p->onTurn = [&](TurnLogPattern&) { timersDuringTurn = time.Dispatcher().TimerCount(); };
  time.Pump(2200);
  EXPECT_EQ(turns, (PatternTimes{700, 1400, 2100}));
  EXPECT_EQ(timersDuringTurn, 1u) << "the next turn is armed before this one runs";
  // Another timer id of the pattern's own does nothing.
  EXPECT_TRUE(p->OnTimer(7, 0, 0));
  // Still three, so a foreign timer id on the pattern neither logs a turn nor re-arms one.
  EXPECT_EQ(turns.size(), 3u);
}

TEST_F(PatternWorld, ATurnThatStopsOrReplacesItsPatternLeavesNoTimerBehind) {
  struct Case {
    const char* what;
    bool replace;
  };
  // Both cases share the fixture's clock and orc. Each iteration therefore attaches a fresh
  // pattern and ends by stopping it.
  for (const Case c : {Case{"stop", false}, Case{"replace", true}}) {
    SCOPED_TRACE(c.what);
    PatternTimes turns, newTurns;
    bool deleted = false;
    time.Dispatcher().RunOnce();  // timers count from the latest pass
    TurnLogPattern* p = Attach(orc, &turns, 500, &deleted);
    p->onTurn = [&](TurnLogPattern& self) {
      if (!c.replace) {
        orc.StopActivity();
        return;
      }
      auto* next = new TurnLogPattern(&time, start, &newTurns);
      next->SetInterval(300);
      delete orc.SetPattern(next);  // the old pattern: the one running this turn
      orc.StartPattern();
      (void)self;
    };
    // Exactly one turn of the 500 ms pattern. In that turn the hook stops or replaces it.
    time.Pump(500);
    EXPECT_EQ(turns.size(), 1u);
    // Only replacing frees the old pattern, and it happens during that pattern's own Act. This is
    // why Act works from a copy of the hook.
    EXPECT_EQ(deleted, c.replace);
    EXPECT_EQ(time.Dispatcher().TimerCount(), c.replace ? 1u : 0u) << "only the new pattern's turn is armed";
    time.Pump(1000);
    EXPECT_EQ(turns.size(), 1u);
    // The new 300 ms pattern was armed at 500, so the next 1000 ms (to 1500) brings turns at 800,
    // 1100 and 1400, which makes three.
    EXPECT_EQ(newTurns.size(), c.replace ? 3u : 0u);
    if (!c.replace) {
      // A stopped pattern stays attached to the monster but is no longer started.
      EXPECT_FALSE(orc.GetPattern()->IsStarted());
    }
    // Clears any armed turn so the next case starts with no timers.
    orc.StopActivity();
  }
}

// Both cases must end with the pattern's destructor run, the manager empty and no timer left,
// whether the bat is deleted directly or dies.
TEST_F(PatternWorld, DeletingTheMonsterDeletesItsPatternAndItsTimers) {
  ZA_MonsterObjectMan man;
  ZA_MonsterData definition;
  definition.name = "bat";
  definition.maxHP = 10;
  struct Case {
    const char* what;
    bool byDeath;
  };
  for (const Case c : {Case{"deleted by the manager", false}, Case{"dead and gone", true}}) {
    SCOPED_TRACE(c.what);
    ZA_MonsterObject* bat = man.CreateMonster(&definition);
    ASSERT_NE(bat, nullptr);
    map.AddObject(bat, 3, 3);
    PatternTimes turns;
    bool deleted = false;
    auto* p = new TurnLogPattern(&time, start, &turns, &deleted);
    bat->SetPattern(p);
    bat->StartPattern();
    if (c.byDeath) {
      // 99 points against a maxHP of 10 is enough to kill the bat.
      bat->TakeDamage(nullptr, 99, 0, false);
      time.Pump(1000);  // exhausted, dead, then gone after 1000 ms
    } else {
      // The bat comes off the map before the manager deletes it.
      map.RemoveObject(bat);
      man.DeleteMonster(bat);
    }
    EXPECT_TRUE(deleted);
    EXPECT_EQ(man.GetCount(), 0u);
    EXPECT_EQ(time.Dispatcher().TimerCount(), 0u);
    // A further 3000 ms proves no orphaned turn timer fires into the freed pattern.
    time.Pump(3000);
    EXPECT_TRUE(turns.empty());
  }
}

// The orc turns every 1000 ms and the wolf every 700 ms. The movie covers 1500 to 3500, and the
// last 1500 ms runs to 5000.
TEST_F(PatternWorld, NoTurnsWhileAMovieShowsAndNoCatchingUpAfter) {
  PatternTimes orcTurns, wolfTurns;
  Attach(orc, &orcTurns, 1000);
  Attach(wolf, &wolfTurns, 700);
  time.Pump(1500);
  server.movieShowing = true;
  time.Pump(2000);
  EXPECT_EQ(orcTurns, (PatternTimes{1000}));
  EXPECT_EQ(wolfTurns, (PatternTimes{700, 1400}));
  EXPECT_EQ(time.Dispatcher().TimerCount(), 2u) << "the turn timers keep running";
  server.movieShowing = false;
  time.Pump(1500);
  // The orc's turns due at 2000 and 3000 are dropped, not replayed, and it resumes on its own beat
  // at 4000.
  EXPECT_EQ(orcTurns, (PatternTimes{1000, 4000, 5000}));
  // The wolf loses 2100, 2800 and 3500; 3500 still falls inside the movie. It resumes at 4200 and
  // 4900.
  EXPECT_EQ(wolfTurns, (PatternTimes{700, 1400, 4200, 4900}));
}

TEST_F(PatternWorld, TheDangerMessageRepeatsWhileTheFlagHolds) {
  // One record named frightened with a danger line. The pattern is built from this text through
  // the fixture's rules context.
  Patterns("MON_PATTERN_NAME frightened\nDANGER_MESSAGE \"살려 줘!\" 30\nMON_PATTERN_END\n");
  std::unique_ptr<ZA_ActPattern> made = ZA_AdventureRules::CreatePattern("frightened", orc);
  ASSERT_NE(made, nullptr);
  // Ownership moves from the unique_ptr to the orc through SetPattern.
  auto* p = static_cast<ZA_NewActPattern*>(made.release());
  orc.SetPattern(p);
  // 536870913 is the orc's id 0x20000001 written in decimal.
  const std::string shout = "SendSay(1,536870913,orc! 살려 줘!)";
  p->SetDanger(true);
  time.Pump(1000);
  // A second rise while the flag already holds must not start a parallel chain; a second chain
  // would double the later shouts.
  p->SetDanger(true);  // still in danger: no second chain
  time.Pump(2999);
  EXPECT_TRUE(server.calls.empty());
  time.Pump(1);
  // The first shout arrives 4000 ms after the first SetDanger, and not one millisecond earlier.
  ASSERT_EQ(server.calls, (PatternStrings{shout}));
  // The shouted line in its code page: "orc! " and the record's text.
  const std::string said = shout.substr(20, shout.size() - 21);
  EXPECT_EQ(PacketCapture::ToHex(std::vector<uint8_t>(said.begin(), said.end())),
            "6f 72 63 21 20 bb ec b7 c1 20 c1 e0 21");
  time.Pump(8000);
  // Two more shouts in the next 8000 ms, three in all, while the flag holds.
  EXPECT_EQ(server.calls, (PatternStrings{shout, shout, shout}));
  EXPECT_TRUE(p->IsInDanger());
  // The flag falls: the next firing says nothing and ends the chain.
  p->SetDanger(false);
  time.Pump(4000);
  EXPECT_EQ(server.calls.size(), 3u);
  // No timer is left once the chain has ended, so nothing more would shout.
  EXPECT_EQ(time.Dispatcher().TimerCount(), 0u);
  // Rising again starts a new chain; a stop kills it with the turn timer.
  orc.StartPattern();
  p->SetDanger(true);
  // One timer is the restarted turn and the other is the new danger chain.
  EXPECT_EQ(time.Dispatcher().TimerCount(), 2u);
  // Stopping the activity removes both timers, and the 8000 ms that follow add no shout.
  orc.StopActivity();
  EXPECT_EQ(time.Dispatcher().TimerCount(), 0u);
  time.Pump(8000);
  EXPECT_EQ(server.calls.size(), 3u);
}

// The orc starts at (5,5) facing 1. An even first draw steps one tile in the facing direction
// (direction 1 moves +x here). An odd draw takes a second draw and faces it modulo 4: 6 % 4 = 2
// and 1 % 4 = 1.
TEST_F(PatternWorld, TheBasicPatternStepsOnEvenDrawsAndTurnsOnOddOnes) {
  struct Case {
    const char* what;
    std::vector<int32_t> draws;
    bool busy;
    uint16_t x, y;
    uint8_t direction;
  };
  const Case cases[] = {
      {"even: a step the way it faces", {4}, false, 6, 5, 1},
      {"odd: a turn to the second draw % 4", {3, 6}, false, 5, 5, 2},
      {"odd, turn to where it faces", {0x7FFFFFFF, 1}, false, 5, 5, 1},
      {"busy: no draw, nothing", {}, true, 5, 5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Position and facing are reset for each case because the same orc is reused.
    map.WarpObject(&orc, 5, 5);
    orc.ChangeDir(1);
    ASSERT_EQ(orc.GetDirection(), 1);
    ZA_BasicActPattern* p = new ZA_BasicActPattern;
    delete orc.SetPattern(p);
    // A busy orc makes Act take no draw at all, as the empty draw list of the last case checks.
    orc.SetActivity(c.busy ? ZA_LivingObject::kMoving : ZA_LivingObject::kIdle);
    ScriptedRandom random(std::initializer_list<int32_t>{});
    for (int32_t v : c.draws) random.Push(v);
    p->Act();
    // Every scripted value was consumed and no extra draw was taken, so the number of draws is
    // part of the expectation.
    EXPECT_EQ(random.Remaining(), 0u);
    EXPECT_EQ(random.draws, static_cast<int32_t>(c.draws.size()));
    EXPECT_EQ(orc.GetX(), c.x);
    EXPECT_EQ(orc.GetY(), c.y);
    EXPECT_EQ(orc.GetDirection(), c.direction);
    time.Pump(1000);  // the step's busy time ends
    // Returns the orc to idle for the next case even if the step's busy time is already over.
    orc.SetActivity(ZA_LivingObject::kIdle);
  }
}

// Two records share the name guard. The first (SPEED 700) must win over the later one (900).
TEST_F(PatternWorld, PatternsAreMadeFromTheFirstRecordOfTheirName) {
  Patterns(
      "MON_PATTERN_NAME guard\nSPEED 700\nMON_PATTERN_END\n"
      "MON_PATTERN_NAME guard\nSPEED 900\nMON_PATTERN_END\n"
      "MON_PATTERN_NAME idler\nMON_PATTERN_END\n");
  // The orc's position when the pattern is made becomes the pattern's home, so every made pattern
  // must report (7,9).
  map.WarpObject(&orc, 7, 9);
  struct Case {
    const char* name;
    bool made;
    int32_t interval;
  };
  for (const Case c :
       {Case{"guard", true, 700}, Case{"idler", true, 1000}, Case{"nobody", false, 0}, Case{"Guard", false, 0}}) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<ZA_ActPattern> made = ZA_AdventureRules::CreatePattern(c.name, orc);
    ASSERT_EQ(made != nullptr, c.made);
    if (!made) continue;
    auto* p = static_cast<ZA_NewActPattern*>(made.get());
    // The record pointer must be the same one Find returns, which is the first record of that
    // name.
    EXPECT_EQ(p->GetRecord(), rules.Patterns().Find(c.name));
    EXPECT_EQ(p->GetInterval(), c.interval);
    EXPECT_EQ(p->GetHomeX(), 7u);
    EXPECT_EQ(p->GetHomeY(), 9u);
    // A freshly made pattern is not started, has no initial target, is not in danger, and has no
    // home path or coma job yet.
    EXPECT_FALSE(p->IsStarted());
    EXPECT_EQ(p->GetInitTargetId(), 0u);
    EXPECT_FALSE(p->IsInDanger());
    EXPECT_EQ(p->GetHomePath(), nullptr);
    EXPECT_EQ(p->GetComaJob(), nullptr);
  }
}

TEST(ZA_AdventureRules, WithoutAContextNoPatternIsMade) {
  TestLiving orc(0x20000001, "orc");
  // No ZA_AdventureRules object exists in this test, unlike in the fixture, so the static
  // CreatePattern returns null.
  EXPECT_EQ(ZA_AdventureRules::CreatePattern("guard", orc), nullptr);
}

TEST(ZA_DecomaJob, ThePathFollowsTheMover) {
  TestLiving a(0x20000001), b(0x20000002);
  ZA_DecomaJob job(&a);
  // The target starts at 0 until one is set.
  EXPECT_EQ(job.GetTarget(), 0u);
  job.SetTarget(0x20000009);
  // Changing the mover after the target keeps the target as it was.
  job.SetMover(&b);
  EXPECT_EQ(job.GetMover(), &b);
  EXPECT_EQ(job.GetTarget(), 0x20000009u);
  EXPECT_EQ(job.GetPath(), nullptr) << "made on first use only";
}
