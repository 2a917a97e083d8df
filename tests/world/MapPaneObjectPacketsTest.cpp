// Map objects from server packets, fed through the real dispatcher: which
// pane each packet creates, replaces, moves or removes, what the player's own
// figure takes, what is asked of the server, and the debug console's entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/FastFile.h"
#include "core/LObject.h"
#include "display/sound.h"
#include "panes/DraggedPane.h"
#include "platform/Headless.h"
#include "support/FakeEffectLauncher.h"
#include "support/FakeWindowOpener.h"
#include "support/MapViewFixture.h"
#include "support/ScopedArchive.h"
#include "support/formats/WavWriter.h"
#include "world/BalloonPane.h"
#include "world/DamageEffectObjectPane.h"
#include "world/EffectObjectPane.h"
#include "world/HumanPane.h"
#include "world/MapPacketVectors.h"
#include "world/MapPane.h"
#include "world/MonsterPane2.h"
#include "world/NameObjectPane.h"
#include "world/ObjectList.h"
#include "world/StaticObjectPane.h"

namespace {

// The player's id for AddPlayer and for the records that must find the player instead of making a
// second pane.
constexpr uint32_t kObjPacketsPlayerId = 0x10000001;

// The map open, the view centred on (20, 20).
class ObjectPacketsFixture : public testing::Test {
 protected:
  // Every test starts with the map open and the view centred on (20, 20).
  ObjectPacketsFixture() {
    f.OpenMap();
    view = f.View();
    view->CenterOnCell(20, 20);
  }
  // A test that installs an item factory must not leave it set for the next test.
  ~ObjectPacketsFixture() override { MapPane::SetItemPaneFactory(nullptr); }

  // Adds, places and sets the player; afterwards the view waits for the own figure, as one test
  // asserts.
  HumanPane* AddPlayer(int32_t x = 20, int32_t y = 20) {
    auto* player = new HumanPane(kObjPacketsPlayerId, static_cast<uint32_t>(x), static_cast<uint32_t>(y), 1, nullptr);
    EXPECT_TRUE(view->GetObjectList()->Add(player));
    view->PlaceObject(player);
    view->SetPlayer(player);
    return player;
  }
  ObjectList& List() { return *view->GetObjectList(); }
  // Counts live objects in view with this id, to show that a record made no second pane.
  int CountWithId(uint32_t id) {
    int n = 0;
    int32_t node = ObjectList::kNoNode;
    for (bool more = List().GetFirstInView(&node); more; more = List().GetNextInView(&node))
      if (ObjectPane* p = List().GetLiveObject(node); p && p->GetId() == id) ++n;
    return n;
  }

  MapViewFixture f;
  MapPane* view = nullptr;
};

TEST_F(ObjectPacketsFixture, SpriteNumbersChooseThePaneAndAnOldPaneOfTheIdAlwaysGoes) {
  // Items exist only through this factory; this one makes plain ObjectPanes of kind kObjectItem.
  MapPane::SetItemPaneFactory(
      [](uint32_t id, uint32_t x, uint32_t y, uint16_t) { return new ObjectPane(kObjectItem, id, x, y); });
  struct SpriteCase {
    uint16_t sprite;
    int kind;  // -1: nothing
  };
  // Below 0x4000 and from 0xC000 nothing is made; 0x4000 to 0x7FFF give monsters; 0x8000 to 0xBFFF
  // give items.
  const SpriteCase cases[] = {{0x3FFF, -1},          {0x4000, kObjectMonster}, {0x7FFF, kObjectMonster},
                              {0x8000, kObjectItem}, {0xBFFF, kObjectItem},    {0xC000, -1}};
  uint32_t id = 100;
  for (const SpriteCase& c : cases) {
    SCOPED_TRACE(c.sprite);
    ++id;
    // Each id first exists as a monster at (19, 19); the LiveRef tells whether that pane gets
    // disposed.
    ASSERT_TRUE(f.Feed(mapvec::DrawObjects({{19, 19, id, 0x4001}})));
    LiveRef<InputHandler> old(view->FindObject(id));
    ASSERT_TRUE(old.Get());
    // The second record reuses the id; its 2 and 9 come back as the monster's direction and class.
    EXPECT_TRUE(f.Feed(mapvec::DrawObjects({{21, 22, id, c.sprite, 2, 9}})));
    // One run step lets the old pane's disposal take effect, also in the cases where nothing
    // replaces it.
    f.Run(1);
    EXPECT_EQ(old.Get(), nullptr);
    ObjectPane* now = view->FindObject(id);
    if (c.kind < 0) {
      EXPECT_EQ(now, nullptr);
      continue;
    }
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->GetObjectKind(), c.kind);
    EXPECT_EQ(now->GetCellX(), 21u);
    EXPECT_EQ(now->GetCellY(), 22u);
    if (auto* monster = dynamic_cast<MonsterPane2*>(now)) {
      EXPECT_EQ(monster->GetMonsterClass(), 9u);
      EXPECT_EQ(monster->GetDirection(), 2);
    }
  }
  MapPane::SetItemPaneFactory(nullptr);
  // With no factory an item sprite builds nothing.
  EXPECT_TRUE(f.Feed(mapvec::DrawObjects({{20, 21, 200, 0x8000}})));
  EXPECT_EQ(view->FindObject(200), nullptr) << "no item pane until the panels make them";
}

TEST_F(ObjectPacketsFixture, RecordsBeyondTheViewOnlyRemoveAndTheLastOfAnIdStays) {
  // The visible cells are 8..31; three more on every side are still taken.
  ASSERT_TRUE(f.Feed(mapvec::DrawObjects(
      {{20, 20, 7, 0x4000}, {5, 20, 8, 0x4000}, {4, 20, 9, 0x4000}, {34, 34, 10, 0x4000}, {35, 20, 11, 0x4000}})));
  EXPECT_NE(view->FindObject(7), nullptr);
  EXPECT_NE(view->FindObject(8), nullptr);
  EXPECT_EQ(view->FindObject(9), nullptr);
  EXPECT_NE(view->FindObject(10), nullptr);
  EXPECT_EQ(view->FindObject(11), nullptr);

  EXPECT_TRUE(f.Feed(mapvec::DrawObjects({{39, 39, 7, 0x4000}})));
  EXPECT_EQ(view->FindObject(7), nullptr) << "moved out of reach: only removed";

  // Two records of id 12 in one packet: the later one wins, at (22, 23) with sprite 0x4002, and
  // only one pane has the id.
  EXPECT_TRUE(f.Feed(mapvec::DrawObjects({{18, 18, 12, 0x4000}, {22, 23, 12, 0x4002}})));
  ObjectPane* twice = view->FindObject(12);
  ASSERT_NE(twice, nullptr);
  EXPECT_EQ(twice->GetCellX(), 22u);
  EXPECT_EQ(CountWithId(12), 1);
  EXPECT_EQ(dynamic_cast<MonsterPane2*>(twice)->GetSpriteNumber(), 0x4002u);
}

TEST_F(ObjectPacketsFixture, TintedMapsTintNewFigures) {
  // Figures created while the flag is set are tinted; clearing it only affects later figures.
  view->SetMapFlags(MapPane::kTintFiguresFlag);
  EXPECT_TRUE(f.Feed(mapvec::DrawObjects({{20, 21, 30, 0x4000}})));
  EXPECT_TRUE(f.Feed(mapvec::DrawHuman(31, 21, 21, "Tess")));
  EXPECT_TRUE(view->FindObject(30)->IsTinted());
  EXPECT_TRUE(view->FindObject(31)->IsTinted());
  view->SetMapFlags(0);
  EXPECT_TRUE(f.Feed(mapvec::DrawObjects({{20, 22, 32, 0x4000}})));
  EXPECT_FALSE(view->FindObject(32)->IsTinted());
}

TEST_F(ObjectPacketsFixture, HumansGetTheirLookNameLabelAndLight) {
  // The 1 and 3 come back below as the label's show mode and the overlay value.
  EXPECT_TRUE(f.Feed(mapvec::DrawHuman(40, 21, 20, "Ann", 1, 3)));
  auto* human = dynamic_cast<HumanPane*>(view->FindObject(40));
  ASSERT_NE(human, nullptr);
  EXPECT_STREQ(human->NameText(), "Ann");
  EXPECT_EQ(human->GetOverlayValue(), 3u);
  EXPECT_EQ(human->GetDirection(), 2);
  // Body byte 0x21: figure 1 with its flag (L0, the sex), colour 1; L1 the
  // head, L2 the head colour, L3 the figure number, L4 the armour.
  EXPECT_EQ(human->GetAppearanceWords()[0], 0x00050001u);
  EXPECT_EQ(human->GetAppearanceWords()[1], 0x00010008u);
  EXPECT_EQ(human->GetAppearanceWords()[2] & 0xFFFF, 0x0102u);
  auto* label = dynamic_cast<NameObjectPane*>(human->GetNameLabel());
  ASSERT_NE(label, nullptr);
  EXPECT_STREQ(label->GetName(), "Ann");
  EXPECT_EQ(label->GetShowMode(), 1);

  // A new record gives a new label; the old one goes.
  LiveRef<InputHandler> oldLabel(label);
  EXPECT_TRUE(f.Feed(mapvec::DrawHuman(40, 21, 20, "Ann", 0, 3)));
  f.Run(1);
  EXPECT_EQ(oldLabel.Get(), nullptr);
  auto* again = dynamic_cast<HumanPane*>(view->FindObject(40));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(dynamic_cast<NameObjectPane*>(again->GetNameLabel())->GetShowMode(), 0);

  // Out of the view (+3): ignored, and the pane shown stays.
  EXPECT_TRUE(f.Feed(mapvec::DrawHuman(40, 39, 39, "Ann")));
  EXPECT_EQ(view->FindObject(40), again);
}

TEST_F(ObjectPacketsFixture, NamesAreCutOnACharacterBoundary) {
  std::string wide;
  // Twenty two-byte characters, 40 bytes; the name is cut to 32 bytes, 16 whole characters, since
  // a 17th would end at byte 34, past the 33 bytes that the 60-byte single-byte name keeps.
  for (int i = 0; i < 20; ++i) wide += "\xB0\xA1";  // 40 bytes of two-byte characters
  EXPECT_TRUE(f.Feed(mapvec::DrawHuman(41, 21, 21, wide)));
  EXPECT_TRUE(f.Feed(mapvec::DrawHuman(42, 22, 21, std::string(60, 'a'))));
  auto* cut = dynamic_cast<HumanPane*>(view->FindObject(41));
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(std::string(cut->NameText()), wide.substr(0, 32));
  EXPECT_EQ(std::string(dynamic_cast<NameObjectPane*>(cut->GetNameLabel())->GetName()), wide.substr(0, 32));
  EXPECT_EQ(std::string(dynamic_cast<HumanPane*>(view->FindObject(42))->NameText()), std::string(33, 'a'));
}

TEST_F(ObjectPacketsFixture, ACreatureFormKeepsTheNameAlreadyShown) {
  EXPECT_TRUE(f.Feed(mapvec::DrawHuman(43, 21, 21, "Bob")));
  // The creature record keeps "Bob" on both the pane and its label; sprite 0x4003 gives creature
  // number 3.
  EXPECT_TRUE(f.Feed(mapvec::DrawCreatureHuman(43, 21, 21, 0x4003, "Wolf")));
  auto* human = dynamic_cast<HumanPane*>(view->FindObject(43));
  ASSERT_NE(human, nullptr);
  EXPECT_TRUE(human->HasCreatureShape());
  EXPECT_EQ(human->GetCreatureNumber(), 3u);
  EXPECT_STREQ(human->NameText(), "Bob");
  EXPECT_STREQ(dynamic_cast<NameObjectPane*>(human->GetNameLabel())->GetName(), "Bob");
  // A monster of that id is no human: the record's name is taken.
  EXPECT_TRUE(f.Feed(mapvec::DrawObjects({{22, 21, 44, 0x4000}})));
  EXPECT_TRUE(f.Feed(mapvec::DrawCreatureHuman(44, 22, 21, 0x4003, "Wolf")));
  EXPECT_STREQ(dynamic_cast<HumanPane*>(view->FindObject(44))->NameText(), "Wolf");
}

TEST_F(ObjectPacketsFixture, ThePlayersRecordMovesNoSecondPaneAndReCentres) {
  FakeWindowOpener windows;
  HumanPane* player = AddPlayer(20, 20);
  ASSERT_TRUE(view->IsWaitingForOwnFigure());
  // The player's record moves the same pane to (22, 21) and re-centres: origin 22 − 12 = 10 and 21
  // − 12 = 9.
  EXPECT_TRUE(f.Feed(mapvec::DrawHuman(kObjPacketsPlayerId, 22, 21, "Me", 1, 4)));
  EXPECT_EQ(view->FindObject(kObjPacketsPlayerId), player);
  EXPECT_EQ(CountWithId(kObjPacketsPlayerId), 1);
  EXPECT_EQ(view->GetGeometry().origin.x, 22 - 12);
  EXPECT_EQ(view->GetGeometry().origin.y, 21 - 12);
  EXPECT_EQ(player->GetAppearanceWords()[0], 0x00050001u);
  EXPECT_EQ(player->GetOverlayValue(), 4u);
  EXPECT_FALSE(view->IsWaitingForOwnFigure());
  EXPECT_NE(player->GetNameLabel(), nullptr);
  // One "equipment look" window opens, given the player's first look word.
  ASSERT_EQ(windows.Windows(), std::vector<std::string>{"equipment look"});
  EXPECT_EQ(windows.calls[0].look[0], 0x00050001u);

  // A creature form on the player changes its shape in place; still one pane with the id.
  EXPECT_TRUE(f.Feed(mapvec::DrawCreatureHuman(kObjPacketsPlayerId, 22, 21, 0x4002, "Me")));
  EXPECT_TRUE(player->HasCreatureShape());
  EXPECT_EQ(CountWithId(kObjPacketsPlayerId), 1);
}

TEST_F(ObjectPacketsFixture, RemovingOrReplacingThePlayersIdOnlyTakesItOffTheList) {
  HumanPane* player = AddPlayer(20, 20);
  LiveRef<InputHandler> alive(player);
  // Once a remove, once a monster record carrying the player's id; neither may dispose the player
  // or change GetPlayer().
  for (const std::vector<uint8_t>& packet :
       {mapvec::RemoveObject(kObjPacketsPlayerId), mapvec::DrawObjects({{21, 21, kObjPacketsPlayerId, 0x4000}})}) {
    SCOPED_TRACE(int{packet[0]});
    EXPECT_TRUE(f.Feed(packet));
    // Two run steps give any pending disposal time to happen before the check.
    f.Run(2);
    ASSERT_EQ(alive.Get(), player) << "the player is never disposed";
    EXPECT_EQ(view->GetPlayer(), player);
    // Only for the 0x0E packet is the player checked to be off the list.
    if (packet[0] == 0x0E) {
      EXPECT_FALSE(List().Contains(player));
    }
    // The next own record puts it back.
    EXPECT_TRUE(f.Feed(mapvec::DrawHuman(kObjPacketsPlayerId, 20, 20, "Me")));
    EXPECT_TRUE(List().Contains(player));
    EXPECT_EQ(view->FindObject(kObjPacketsPlayerId), player);
  }
  // A monster record carrying the player's id made no second figure.
  EXPECT_EQ(CountWithId(kObjPacketsPlayerId), 1);
}

TEST_F(ObjectPacketsFixture, RemovingWaitsForADyingMonsterAndIgnoresUnknownIds) {
  EXPECT_TRUE(f.Feed(mapvec::DrawObjects({{21, 21, 50, 0x4000}, {22, 21, 51, 0x4000}})));
  auto* dying = dynamic_cast<MonsterPane2*>(view->FindObject(50));
  ASSERT_NE(dying, nullptr);
  // Die() starts the death, so the remove that follows leaves the pane in place.
  dying->Die();
  EXPECT_TRUE(f.Feed(mapvec::RemoveObject(50)));
  EXPECT_EQ(view->FindObject(50), dying) << "it removes itself when its death ends";
  // A live monster starts dying too, and stays until then.
  EXPECT_TRUE(f.Feed(mapvec::RemoveObject(51)));
  EXPECT_NE(view->FindObject(51), nullptr);
  // A human goes at once.
  EXPECT_TRUE(f.Feed(mapvec::DrawHuman(52, 21, 22, "Gone")));
  LiveRef<InputHandler> human(view->FindObject(52));
  // A human leaves the view's lookup at once and is disposed after one run step.
  EXPECT_TRUE(f.Feed(mapvec::RemoveObject(52)));
  EXPECT_EQ(view->FindObject(52), nullptr);
  f.Run(1);
  EXPECT_EQ(human.Get(), nullptr);
  const size_t count = List().GetObjectCount();
  // An unknown id changes no count and asks the server for nothing.
  EXPECT_TRUE(f.Feed(mapvec::RemoveObject(999)));
  EXPECT_EQ(List().GetObjectCount(), count);
  EXPECT_TRUE(f.Sent(MapPane::kRequestObjectOpcode).empty());
}

TEST_F(ObjectPacketsFixture, UnknownIdsAreAskedForByMovesTurnsAndSpeechOnly) {
  struct UnknownCase {
    std::vector<uint8_t> packet;
    bool asks;
  };
  // Only moves, turns and speech ask for an unknown id; motions, damage, effects and removes stay
  // silent.
  const UnknownCase cases[] = {{mapvec::MoveObject(0x01020304, 5, 5, 1), true},
                               {mapvec::ChangeDirection(0x01020304, 2), true},
                               {mapvec::Say(0, 0x01020304, "hi"), true},
                               {mapvec::Motion(0x01020304, 1, 5), false},
                               {mapvec::DamageEffect(0x01020304, 50, 0xFF), false},
                               {mapvec::EffectOnObjects(0x01020304, 0x01020304, 3, 3, 10), false},
                               {mapvec::RemoveObject(0x01020304), false}};
  for (const UnknownCase& c : cases) {
    SCOPED_TRACE(int{c.packet[0]});
    // Cleared per case so each case counts only its own request.
    f.Link().sent.clear();
    f.Feed(c.packet);
    const auto asked = f.Sent(MapPane::kRequestObjectOpcode);
    if (!c.asks) {
      EXPECT_TRUE(asked.empty());
      continue;
    }
    ASSERT_EQ(asked.size(), 1u);
    // The request is the byte 0x0C followed by the id's four bytes, highest first.
    EXPECT_EQ(asked[0], (std::vector<uint8_t>{0x0C, 0x01, 0x02, 0x03, 0x04}));
  }
}

TEST_F(ObjectPacketsFixture, KnownFiguresWalkTurnPlayAndSpeak) {
  EXPECT_TRUE(f.Feed(mapvec::DrawHuman(60, 21, 21, "Ann")));
  auto* human = dynamic_cast<HumanPane*>(view->FindObject(60));
  ASSERT_NE(human, nullptr);
  // A turn sets the direction; a move starts walking and takes the move's direction.
  EXPECT_TRUE(f.Feed(mapvec::ChangeDirection(60, 3)));
  EXPECT_EQ(human->GetDirection(), 3);
  EXPECT_TRUE(f.Feed(mapvec::MoveObject(60, 21, 21, 1)));
  EXPECT_EQ(human->GetActivity(), LivingObjectPane::kWalking);
  EXPECT_EQ(human->GetDirection(), 1);
  // Runs enough steps for the walk to finish before the speech.
  f.Run(20, 100);

  EXPECT_FALSE(f.Feed(mapvec::Say(0, 60, "hello"))) << "the chat pane records it too";
  auto* balloon = dynamic_cast<BalloonPane*>(human->GetBalloon());
  ASSERT_NE(balloon, nullptr);
  EXPECT_EQ(std::string(balloon->Text(), static_cast<size_t>(balloon->TextLength())), "hello");
  LiveRef<InputHandler> first(balloon);
  // A second speech replaces the balloon; after one run step the first one is disposed.
  EXPECT_FALSE(f.Feed(mapvec::Say(0, 60, "again")));
  f.Run(1);
  EXPECT_EQ(first.Get(), nullptr) << "the older balloon is taken off first";
  ASSERT_NE(human->GetBalloon(), nullptr);
  EXPECT_NE(human->GetBalloon(), balloon);
  // A known figure's move, turn and speech ask for nothing.
  EXPECT_TRUE(f.Sent(MapPane::kRequestObjectOpcode).empty());

  // Items neither speak nor walk: asked for as unknown.
  MapPane::SetItemPaneFactory(
      [](uint32_t id, uint32_t x, uint32_t y, uint16_t) { return new ObjectPane(kObjectItem, id, x, y); });
  EXPECT_TRUE(f.Feed(mapvec::DrawObjects({{22, 22, 61, 0x8001}})));
  // Speech to an item id is treated as an unknown id: one request.
  EXPECT_FALSE(f.Feed(mapvec::Say(0, 61, "?")));
  EXPECT_EQ(f.Sent(MapPane::kRequestObjectOpcode).size(), 1u);
}

TEST_F(ObjectPacketsFixture, HitsPlayTheirSoundAndShowAGaugeUpToAHundred) {
  // Sound 7 exists as a short tone in the main archive; the headless log counts each started
  // sample.
  qvtest::ScopedArchive sounds(GetMainArchive(),
                               {{"7.wav", qvfmt::BuildWav(22050, 1, 16, qvfmt::ToneSamples(22050, 1, 50, 440))}});
  plat::audio::SetHeadlessOptions({});
  SoundManager manager;
  manager.CreatePlayers();
  const auto soundsPlayed = [] {
    int n = 0;
    for (const std::string& s : plat::audio::HeadlessLog()) n += s.rfind("start_sample", 0) == 0 ? 1 : 0;
    return n;
  };
  plat::audio::ClearHeadlessLog();
  EXPECT_TRUE(f.Feed(mapvec::DrawObjects({{21, 21, 70, 0x4000}})));
  auto* monster = dynamic_cast<MonsterPane2*>(view->FindObject(70));
  ASSERT_NE(monster, nullptr);

  // Damage 100 shows the gauge at 25; 50 below shows 12, so the level is the damage divided by
  // four with the remainder dropped.
  EXPECT_TRUE(f.Feed(mapvec::DamageEffect(70, 100, 0xFF)));
  EXPECT_TRUE(monster->IsHealthBarShown());
  EXPECT_EQ(monster->GetHealthBarLevel(), 25u);
  EXPECT_EQ(soundsPlayed(), 0) << "-1 plays nothing";

  // Hidden first, so the check after 101 shows that damage over a hundred shows no gauge while
  // sound 7 still plays.
  monster->ShowHealthBar(false, 0);
  EXPECT_TRUE(f.Feed(mapvec::DamageEffect(70, 101, 7)));
  EXPECT_FALSE(monster->IsHealthBarShown());
  EXPECT_EQ(soundsPlayed(), 1) << "the sound plays without a gauge";

  EXPECT_TRUE(f.Feed(mapvec::DamageEffect(70, 50, 0xFF)));
  EXPECT_EQ(monster->GetHealthBarLevel(), 12u);

  // Another kind of object gets a gauge pane of its own in the list.
  MapPane::SetItemPaneFactory(
      [](uint32_t id, uint32_t x, uint32_t y, uint16_t) { return new ObjectPane(kObjectItem, id, x, y); });
  EXPECT_TRUE(f.Feed(mapvec::DrawObjects({{23, 23, 71, 0x8000}})));
  const size_t before = List().GetObjectCount();
  // A non-figure target gets its own gauge pane in its cell's list; 40 gives level 10, and the
  // pane names its target.
  EXPECT_TRUE(f.Feed(mapvec::DamageEffect(71, 40, 0xFF)));
  EXPECT_EQ(List().GetObjectCount(), before + 1);
  int32_t node = ObjectList::kNoNode;
  DamageEffectObjectPane* gauge = nullptr;
  for (bool more = List().GetFirstInCell(23, 23, &node); more; more = List().GetNextInCell(&node))
    if (auto* g = dynamic_cast<DamageEffectObjectPane*>(List().GetLiveObject(node))) gauge = g;
  ASSERT_NE(gauge, nullptr);
  EXPECT_EQ(gauge->GetLevel(), 10);
  EXPECT_EQ(gauge->GetTargetId(), 71u);
  // The view goes while the sound manager and the archive of this scope still exist.
  f.DestroyView();
}

TEST_F(ObjectPacketsFixture, EffectNumbersChooseWhatHappens) {
  FakeEffectLauncher effects;
  EXPECT_TRUE(f.Feed(mapvec::DrawHuman(80, 21, 21, "A")));
  EXPECT_TRUE(f.Feed(mapvec::DrawObjects({{23, 22, 81, 0x4000}})));
  MapPane::SetItemPaneFactory(
      [](uint32_t id, uint32_t x, uint32_t y, uint16_t) { return new ObjectPane(kObjectItem, id, x, y); });
  EXPECT_TRUE(f.Feed(mapvec::DrawObjects({{24, 24, 82, 0x8000}})));
  auto* human = dynamic_cast<HumanPane*>(view->FindObject(80));
  auto* monster = dynamic_cast<MonsterPane2*>(view->FindObject(81));
  ASSERT_TRUE(human && monster);

  // 255: the source's motion ends with the target's flash; only figures.
  EXPECT_TRUE(f.Feed(mapvec::EffectOnObjects(80, 81, 255, 0, 0)));
  EXPECT_EQ(monster->GetPendingHit(), 80u);
  EXPECT_TRUE(f.Feed(mapvec::EffectOnObjects(81, 82, 255, 0, 0)));
  EXPECT_TRUE(f.Feed(mapvec::EffectOnObjects(82, 80, 255, 0, 0)));
  EXPECT_EQ(human->GetPendingHit(), 82u);
  EXPECT_TRUE(effects.started.empty());

  // 10000s fly from B to A.
  EXPECT_TRUE(f.Feed(mapvec::EffectOnObjects(80, 81, 10005, 0, 0)));
  ASSERT_EQ(effects.flights.size(), 1u);
  EXPECT_EQ(effects.flights[0].index, 5u);
  EXPECT_EQ(effects.flights[0].source, 81u);
  EXPECT_EQ(effects.flights[0].target, 80u);
  EXPECT_EQ(effects.flights[0].from, view->CellToPanePoint(23, 22));
  EXPECT_EQ(effects.flights[0].to, view->CellToPanePoint(21, 21));
  // With an unknown second object no flight starts.
  EXPECT_TRUE(f.Feed(mapvec::EffectOnObjects(80, 999, 10005, 0, 0)));
  EXPECT_EQ(effects.flights.size(), 1u);

  // 12000s ripple a figure.
  EXPECT_TRUE(f.Feed(mapvec::EffectOnObjects(81, 0x0, 12002, 0, 0)));
  EXPECT_TRUE(monster->IsDistorting());

  // On a cell: one effect, listed at its cell, never a second one.
  const size_t before = List().GetObjectCount();
  // Effect 7 starts effect 6, one less, at cell (25, 26) with interval 120, no target, and one
  // listed pane.
  EXPECT_TRUE(f.Feed(mapvec::EffectOnCell(7, 120, 25, 26)));
  ASSERT_EQ(effects.started.size(), 1u);
  EXPECT_EQ(effects.started[0].target, 0u);
  EXPECT_EQ(effects.started[0].effect, 6);
  EXPECT_EQ(effects.started[0].interval, 120u);
  EXPECT_EQ(effects.started[0].x, 25u);
  EXPECT_EQ(effects.started[0].y, 26u);
  EXPECT_EQ(List().GetObjectCount(), before + 1);

  // On objects: E on A and, when A differs from B, E2 on B.
  effects.started.clear();
  // 4 and 9 become effects 3 and 8, one less each; the human holds its effect pane, and neither
  // pane joins the list.
  EXPECT_TRUE(f.Feed(mapvec::EffectOnObjects(80, 81, 4, 9, 60)));
  ASSERT_EQ(effects.started.size(), 2u);
  EXPECT_EQ(effects.started[0].target, 80u);
  EXPECT_EQ(effects.started[0].effect, 3);
  EXPECT_EQ(effects.started[1].target, 81u);
  EXPECT_EQ(effects.started[1].effect, 8);
  EXPECT_EQ(human->GetEffect(), effects.started[0].pane);
  EXPECT_EQ(List().GetObjectCount(), before + 1) << "riding effects are not listed";
  effects.started.clear();
  // The same object twice, or a second effect of 0, starts only the first effect.
  EXPECT_TRUE(f.Feed(mapvec::EffectOnObjects(80, 80, 4, 9, 60)));
  EXPECT_EQ(effects.started.size(), 1u);
  effects.started.clear();
  EXPECT_TRUE(f.Feed(mapvec::EffectOnObjects(80, 81, 4, 0, 60)));
  EXPECT_EQ(effects.started.size(), 1u);

  // E = 0 asks for effect -1, which the effect tables show as nothing.
  effects.started.clear();
  EXPECT_TRUE(f.Feed(mapvec::EffectOnObjects(81, 0, 0, 0, 60)));
  ASSERT_EQ(effects.started.size(), 1u);
  EXPECT_EQ(effects.started[0].effect, 0xFFFF);

  // An effect nothing takes (an item target, no launcher) is not kept.
  effects.started.clear();
  // An item target with no launcher keeps no owner, so the pane is disposed after one run step.
  EXPECT_TRUE(f.Feed(mapvec::EffectOnObjects(82, 0, 3, 0, 60)));
  ASSERT_EQ(effects.started.size(), 1u);
  LiveRef<InputHandler> unowned(effects.started[0].pane);
  f.Run(1);
  EXPECT_EQ(unowned.Get(), nullptr);
}

TEST_F(ObjectPacketsFixture, TheDrawLayerFollowsTheEffectFilesInOrder) {
  qvtest::ScopedArchive roh(GetRohArchive(), {{"efct004m.efa", {1}},
                                              {"efct004.efa", {1}},
                                              {"efct005.efa", {1}},
                                              {"efct005b.epf", {1}},
                                              {"efct006b.efa", {1}},
                                              {"efct007m.epf", {1}}});
  // Effect n uses the files numbered n + 1: an m file gives layer 2, else a plain file 0, else a b
  // file 1, and none 0; effect 3 has an m and a plain file and gets 2, effect 4 a plain and a b
  // file and gets 0.
  EXPECT_EQ(MapPane::GetEffectDrawLayer(3), 2);
  EXPECT_EQ(MapPane::GetEffectDrawLayer(4), 0);
  EXPECT_EQ(MapPane::GetEffectDrawLayer(5), 1);
  EXPECT_EQ(MapPane::GetEffectDrawLayer(6), 2);
  EXPECT_EQ(MapPane::GetEffectDrawLayer(7), 0);
  EXPECT_EQ(MapPane::GetEffectDrawLayer(0xFFFF), 0);

  FakeEffectLauncher effects;
  EXPECT_TRUE(f.Feed(mapvec::EffectOnCell(4, 50, 22, 22)));  // effect 3: over the map
  EXPECT_TRUE(f.Feed(mapvec::EffectOnCell(6, 50, 23, 22)));  // effect 5: behind its owner
  ASSERT_EQ(effects.started.size(), 2u);
  EXPECT_EQ(effects.started[0].pane->GetMapRedraw(), 0u);
  EXPECT_EQ(effects.started[0].pane->GetParent(), view);
  EXPECT_EQ(effects.started[1].pane->GetAttachmentDrawMask(), 1u);
}

TEST_F(ObjectPacketsFixture, DoorsOpenAndCloseAndMissingSlotsAreSkipped) {
  // A door at (21, 21) in slot 1, showing the first image of its table row.
  auto* door = new StaticObjectPane(21, 21, 1, StaticObjectPane::kDoorTable[0][0]);
  ASSERT_TRUE(List().Add(door));
  view->PlaceObject(door);
  EXPECT_TRUE(f.Feed(PacketWriter(0x32)
                         .U8(3)
                         .U8(21)
                         .U8(21)
                         .U8(1)
                         .U8(0)  // slot 0: none there
                         .U8(21)
                         .U8(21)
                         .U8(0)
                         .U8(1)  // open
                         .U8(30)
                         .U8(30)
                         .U8(1)
                         .U8(1)));  // no object
  // Records that find no object are skipped and the rest still apply: the door shows its second
  // image, and the one-record packet below restores the first.
  EXPECT_EQ(door->GetShownImage(), StaticObjectPane::kDoorTable[0][1]);
  EXPECT_TRUE(f.Feed(PacketWriter(0x32).U8(1).U8(21).U8(21).U8(1).U8(1)));
  EXPECT_EQ(door->GetShownImage(), StaticObjectPane::kDoorTable[0][0]);
}

TEST_F(ObjectPacketsFixture, TheOtherPlayersLookWindowGetsAHumansLook) {
  FakeWindowOpener windows;
  EXPECT_TRUE(f.Feed(mapvec::DrawHuman(90, 21, 21, "Ann")));
  EXPECT_TRUE(f.Feed(mapvec::DrawObjects({{22, 21, 91, 0x4000}})));
  // The human and the monster each open a "look" window given the whole packet; the unknown id 92
  // opens none.
  EXPECT_TRUE(f.Feed(mapvec::OtherLook(90)));
  EXPECT_TRUE(f.Feed(mapvec::OtherLook(91)));
  EXPECT_TRUE(f.Feed(mapvec::OtherLook(92)));
  ASSERT_EQ(windows.Windows(), (std::vector<std::string>{"look", "look"}));
  EXPECT_EQ(windows.calls[0].bytes, mapvec::OtherLook(90));
  ASSERT_EQ(windows.calls[0].look.size(), 7u);
  EXPECT_EQ(windows.calls[0].look[0], 0x00050001u);
  EXPECT_TRUE(windows.calls[1].look.empty()) << "a monster has no look";
}

TEST_F(ObjectPacketsFixture, AFailedHumanLeavesNothingBehind) {
  const size_t before = List().GetObjectCount();
  SetFatalError();
  // While a fatal error is set none of these calls leaves an object, and the status reads 2.
  view->PutHuman(95, 21, 21, MapPane::HumanLook{}, 1, "Nobody", 0);
  view->AttachNameLabel(95, 1);
  view->AddObject(96, 22, 21, 0x4000, 1, 0);
  EXPECT_EQ(view->Status(), 2);
  ResetFatalErrorForTests();
  EXPECT_EQ(List().GetObjectCount(), before);
  EXPECT_EQ(view->FindObject(95), nullptr);
  EXPECT_EQ(view->FindObject(96), nullptr);
}

TEST_F(ObjectPacketsFixture, TheDebugConsoleAddsAndFindsByHand) {
  FakeEffectLauncher effects;
  MapPane::HumanLook look;
  look.words[0] = 0x00070000;
  // Added directly with look, label show mode 1 and overlay 5; FindHumanByName matches only the
  // full name.
  view->AddHumanWithState(100, 22, 22, look, 2, "Kai", 1, 5);
  HumanPane* kai = view->FindHumanByName("Kai");
  ASSERT_NE(kai, nullptr);
  EXPECT_EQ(kai->GetId(), 100u);
  EXPECT_EQ(kai->GetOverlayValue(), 5u);
  EXPECT_EQ(dynamic_cast<NameObjectPane*>(kai->GetNameLabel())->GetShowMode(), 1);
  EXPECT_EQ(view->FindHumanByName("Ka"), nullptr);
  EXPECT_EQ(view->FindHumanByName("Nobody"), nullptr);

  // Without the view test: a cell far off the view.
  view->AddObject(101, 38, 38, 0x4000, 3, 4);
  ASSERT_NE(view->FindObject(101), nullptr);
  EXPECT_EQ(dynamic_cast<MonsterPane2*>(view->FindObject(101))->GetMonsterClass(), 4u);

  // The effect number is passed on as given, with no one subtracted.
  view->AddEffect(0, 11, 80, 23, 23);
  ASSERT_EQ(effects.started.size(), 1u);
  EXPECT_EQ(effects.started[0].effect, 11);

  // A monster's label is empty: only humans have names.
  view->AttachNameLabel(101, 1);
  auto* label = dynamic_cast<NameObjectPane*>(dynamic_cast<LivingObjectPane*>(view->FindObject(101))->GetNameLabel());
  ASSERT_NE(label, nullptr);
  EXPECT_STREQ(label->GetName(), "");
}

// A figure that answers drags as told and records what it was offered.
class OfferedFigure : public LivingObjectPane {
 public:
  // A living figure whose drop answer the test chooses, recording each point it is offered and
  // each hover end.
  OfferedFigure(uint32_t id, uint32_t x, uint32_t y, bool accepts)
      : LivingObjectPane(kObjectMonster, id, x, y, 1), accepts_(accepts) {}
  bool AcceptDrop(DropRecord* drop, uint8_t) override {
    offered.push_back(Point{drop->v, drop->h});
    return accepts_;
  }
  void EndDropHover() override { ++hoverEnds; }
  std::vector<Point> offered;
  int hoverEnds = 0;

 private:
  bool accepts_;
};

// All three share one frame; the front one refuses, the middle one takes the drop, and the back
// one is never offered it but still has its hover ended.
TEST_F(ObjectPacketsFixture, DragsGoToTheFrontMostFigureThatTakesThem) {
  auto* back = new OfferedFigure(110, 20, 20, true);
  auto* middle = new OfferedFigure(111, 20, 22, true);
  auto* front = new OfferedFigure(112, 20, 24, false);
  for (OfferedFigure* figure : {back, middle, front}) {
    ASSERT_TRUE(List().Add(figure));
    figure->SetFrame(Rect{100, 200, 150, 240});
  }
  DropRecord drop;
  drop.v = 130;
  drop.h = 210;
  EXPECT_TRUE(view->OfferMouseToLiving(&drop, 1));
  // The point is relative to the frame: 130 − 100 = 30 and 210 − 200 = 10.
  EXPECT_EQ(front->offered, std::vector<Point>{(Point{30, 10})});
  EXPECT_EQ(middle->offered, std::vector<Point>{(Point{30, 10})});
  EXPECT_TRUE(back->offered.empty());
  EXPECT_EQ(back->hoverEnds, 1);
  EXPECT_EQ(drop.v, 130) << "the record is given back as it came";
}

TEST_F(ObjectPacketsFixture, GroupMembersAreMarkedWhenTheFlagChanges) {
  // Only id 120 counts as a group member.
  MapPane::SetGroupMemberTest([](const ObjectPane& pane) { return pane.GetId() == 120; });
  EXPECT_TRUE(f.Feed(mapvec::DrawHuman(120, 21, 21, "Friend")));
  EXPECT_TRUE(f.Feed(mapvec::DrawHuman(121, 22, 21, "Other")));
  auto* friendly = dynamic_cast<HumanPane*>(view->FindObject(120));
  auto* other = dynamic_cast<HumanPane*>(view->FindObject(121));
  // Marking with 1 highlights members only; a repeated 1 leaves the hand-set highlight alone; 0
  // clears every highlight.
  view->MarkGroupMembers(1);
  EXPECT_EQ(friendly->IsHighlighted(), 1);
  EXPECT_EQ(other->IsHighlighted(), 0);
  other->SetHighlight(1);
  view->MarkGroupMembers(1);
  EXPECT_EQ(other->IsHighlighted(), 1) << "an unchanged flag walks nothing";
  view->MarkGroupMembers(0);
  EXPECT_EQ(friendly->IsHighlighted(), 0);
  EXPECT_EQ(other->IsHighlighted(), 0);
  MapPane::SetGroupMemberTest(nullptr);
}

TEST(MapPaneSides, SideBitsAndTheirOpposites) {
  // Directions 0 to 7 map to side bits; each opposite turns the bit by two places in the four-bit
  // circle: 1 and 4, 2 and 8, 3 and 12, 6 and 9.
  const uint8_t sides[] = {1, 2, 4, 8, 3, 6, 12, 9};
  const uint8_t opposite[] = {4, 8, 1, 2, 12, 9, 3, 6};
  for (uint8_t i = 0; i < 8; ++i) {
    EXPECT_EQ(MapPane::GetSideBit(i), sides[i]);
    EXPECT_EQ(MapPane::GetOppositeSideBit(i), opposite[i]);
  }
  // Out-of-range directions give no side.
  EXPECT_EQ(MapPane::GetSideBit(8), 0);
  EXPECT_EQ(MapPane::GetOppositeSideBit(255), 0);
}

}  // namespace
