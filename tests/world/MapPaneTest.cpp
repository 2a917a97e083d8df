// The map view pane: construction and destruction, light, fade, group
// highlight, pane removal by timer, dirty cells, moving objects between
// cells, re-centring and the group answer.
#include "world/MapPane.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WorldTestSupport.h"
#include "core/EventDispatcher.h"
#include "display/ImageLib.h"
#include "display/PaletteMan.h"
#include "link/SpecialPacketManager.h"
#include "panes/BlackHole.h"
#include "support/MapViewFixture.h"
#include "support/TestFigure.h"
#include "world/GroupAskList.h"
#include "world/ObjectList.h"
#include "world/ObjectPanePools.h"
#include "world/TileAnimationManager.h"

namespace {

// Records each highlight value the view sets, in order.
class MapPaneHighlightFigure : public TestFigure {
 public:
  using TestFigure::TestFigure;
  bool SetHighlight(uint8_t on) override {
    highlights.push_back(on);
    return true;
  }
  std::vector<uint8_t> highlights;
};

// A figure added to the view's object list at (x, y).
template <class T = TestFigure>
T* MapPaneAddFigure(MapPane* view, uint32_t id, uint32_t x, uint32_t y, uint8_t kind = kObjectMonster) {
  // The figure belongs to the object list once Add succeeds; monster is the default kind.
  auto* figure = new T(id, x, y, kind);
  EXPECT_TRUE(view->GetObjectList()->Add(figure));
  return figure;
}

// Returns only the tint level and, on request, the red part. Green and blue are discarded.
uint8_t MapPaneTintLevel(MapPane* view, uint8_t* red = nullptr) {
  uint8_t r = 0, g = 0, b = 0, level = 0;
  view->GetTint(&r, &g, &b, &level);
  if (red) *red = r;
  return level;
}

// ---- Construction and destruction ----

TEST(MapPaneLifecycle, ConstructionSendsOneViewRequestAndMakesItsSingletons) {
  // Building the view sends exactly one 0x05 view request whose nine bytes after the opcode are
  // zero. It also starts at fade level 32 and waits for the player's own figure.
  MapViewFixture f;
  const auto requests = f.Sent(0x05);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0], (std::vector<uint8_t>{0x05, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(MapPane::GetInstance(), f.View());
  EXPECT_EQ(MapViewInterface::Current(), f.View());
  EXPECT_NE(GroupAskList::GetInstance(), nullptr);
  EXPECT_NE(EffectObjectPool::GetInstance(), nullptr);
  EXPECT_NE(DamageEffectObjectPool::GetInstance(), nullptr);
  EXPECT_NE(NameObjectPool::GetInstance(), nullptr);
  EXPECT_TRUE(TileAnimationManager::HasMapView());
  EXPECT_TRUE(static_cast<bool>(PaletteMan::GetWorldHooks().postGroundAnimation));
  EXPECT_TRUE(static_cast<bool>(PaletteMan::GetWorldHooks().postStaticAnimation));
  EXPECT_EQ(f.View()->GetFadeLevel(), 32u);
  EXPECT_TRUE(f.View()->IsWaitingForOwnFigure());
  EXPECT_NE(f.View()->GetGroundSurface(), nullptr);

  // Destroying the view clears both the view instance and the group ask list.
  f.DestroyView();
  EXPECT_EQ(MapPane::GetInstance(), nullptr);
  EXPECT_EQ(GroupAskList::GetInstance(), nullptr);
}

TEST(MapPaneLifecycle, ServerPacketsReachThePanesThroughTheFactory) {
  // Until a map is open, 0x20 packets are not consumed and the hour stays 0.
  MapViewFixture f;
  // No handler of the view takes packets yet: they pass through unconsumed.
  EXPECT_FALSE(f.Feed({0x20, 5}));
  EXPECT_FALSE(f.Feed({0x20}));  // truncated: refused by the factory, still harmless
  EXPECT_EQ(f.View()->GetHour(), 0);
}

// The queue opens only when a map is drawn, and the map comes only as the
// answer to the view request: the request cannot wait there.
TEST(MapPaneLifecycle, TheViewRequestGoesOutWhileTheHoldQueueIsClosed) {
  // With the hold queue closed, the view request is still sent straight away and nothing is held
  // back.
  MapViewFixture::Options options;
  options.openHoldQueue = false;
  MapViewFixture f(options);
  EXPECT_EQ(SpecialPacketManager::GetDirectSend(), 0);
  EXPECT_EQ(f.Sent(0x05).size(), 1u);
  EXPECT_EQ(SpecialPacketManager::GetInstance()->HeldCount(), 0u);
}

TEST(MapPaneLifecycle, AnExistingPoolIsEmptiedThroughTheBin) {
  // The pool is filled before any view exists. A new MapPane empties that same pool instead of
  // making a new one, and the idle pane goes into the bin. Its serial no longer matches, and only
  // Purge frees it. 0x05 was sent twice, once by the fixture's view and once by this one.
  MapViewFixture f;
  f.DestroyView();
  PrepareObjectPanePools();
  auto* idle = new EffectObjectPane(0, 3, 50, 1, 1);
  const LObject* self = idle->AsObject();
  const uint64_t serial = self->Serial();
  EffectObjectPool::GetInstance()->Release(idle);
  EffectObjectPool* pool = EffectObjectPool::GetInstance();

  auto* view = new MapPane(32, 32, 24, 24);
  EXPECT_EQ(EffectObjectPool::GetInstance(), pool);  // emptied, not made anew
  EXPECT_FALSE(pool->Holds(idle));
  EXPECT_FALSE(LObject::IsAlive(self, serial));  // thrown into the bin
  f.Harness().Bin()->Purge();
  EXPECT_EQ(f.Sent(0x05).size(), 2u);  // once per construction
  BlackHole::DestroyPaneNow(view);
}

TEST(MapPaneLifecycle, DestructionRunsInOrderAndLeavesNothing) {
  // Each teardown step is logged with the prefix "map view: ", which is ten characters long and is
  // stripped by substr(10). The two timers set here are removed with the view.
  worldtest::LogCatcher log;
  MapViewFixture f;
  f.OpenMap();
  MapPane* view = f.View();
  auto* player = MapPaneAddFigure(view, 0x10000001, 20, 20, kObjectHuman);
  view->SetPlayer(player);
  bool otherGone = false, playerGone = false;
  auto* other = MapPaneAddFigure(view, 7, 21, 20);
  other->onDestroy = [&] { otherGone = true; };
  player->onDestroy = [&] { playerGone = true; };
  view->SetMapTimer(MapPane::kFadeOutTimer, 50, 50, 0);
  view->SetMapTimer(MapPane::kLightRetryTimer, 1000, 1000, 3);
  const size_t timersBefore = f.Harness().Dispatcher()->TimerCount();

  f.DestroyView();
  EXPECT_TRUE(otherGone);
  EXPECT_TRUE(playerGone);
  EXPECT_EQ(f.Harness().Dispatcher()->TimerCount(), timersBefore - 2);
  EXPECT_EQ(MapPane::GetInstance(), nullptr);
  EXPECT_EQ(MapViewInterface::Current(), nullptr);
  EXPECT_FALSE(TileAnimationManager::HasMapView());
  EXPECT_FALSE(static_cast<bool>(PaletteMan::GetWorldHooks().postGroundAnimation));

  std::vector<std::string> steps;
  for (const std::string& t : log.traces)
    if (t.rfind("map view: ", 0) == 0) steps.push_back(t.substr(10));
  EXPECT_EQ(steps,
            (std::vector<std::string>{"closing the map", "light map", "ground surface", "tile indexes", "objects",
                                      "pools", "tables", "player", "leaving the screen", "object list", "gone"}));
  // Running the dispatcher after destruction must fire nothing for the view.
  f.Run(2, 100);  // nothing fires for the view any more
}

// ---- Light ----

TEST(MapPaneLight, WithoutATableRetriesEverySecondThenGivesUpUntinted) {
  // Without a light table, UpdateLight asks once and leaves the tint at the untinted level 32. It
  // then retries once per second for five seconds, which makes six requests in all.
  MapViewFixture f;
  f.OpenMap();
  MapPane* view = f.View();
  view->UpdateLight(5);
  EXPECT_EQ(f.Tables().requests, 1);
  EXPECT_EQ(MapPaneTintLevel(view), 32);  // never the black level 0
  for (int second = 1; second <= 5; ++second) {
    f.Run(1, 1000);
    EXPECT_EQ(f.Tables().requests, 1 + second) << second;
    EXPECT_EQ(MapPaneTintLevel(view), 32);
  }
  // At the sixth second the view gives up. It resets the tint set here to untinted, with red 0,
  // and makes no further requests.
  view->SetTint(1, 2, 3, 4);
  f.Run(1, 1000);  // 6 s: the default
  EXPECT_EQ(f.Tables().requests, 6);
  uint8_t red = 9;
  EXPECT_EQ(MapPaneTintLevel(view, &red), 32);
  EXPECT_EQ(red, 0);
  f.Run(3, 1000);
  EXPECT_EQ(f.Tables().requests, 6);
}

TEST(MapPaneLight, TableEntriesTintAndChooseTheLightMap) {
  struct Case {
    const char* name;
    uint8_t hour;
    bool entry;
    uint8_t flags;
    bool heaPresent;
    uint8_t level;
    bool loaded;
  };
  // The tint level 20 comes from the entry. With no entry the tint stays at 32 but a light map is
  // still loaded. The kNoLightMap flag or a missing .hea file leaves the light map unloaded.
  const Case cases[] = {
      {"entry with light map", 3, true, 0, true, 20, true},
      {"entry without light map", 3, true, MapLightEntry::kNoLightMap, true, 20, false},
      {"no entry: untinted, light map wanted", 3, false, 0, true, 32, true},
      {"missing .hea keeps the tint", 3, true, 0, false, 20, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapViewFixture::Options options;
    options.lightMap = c.heaPresent;
    MapViewFixture f(options);
    f.OpenMap();
    f.Tables().ready = true;
    // Hour 3 is looked up in slot 6, twice the hour.
    if (c.entry) f.Tables().entries[{MapViewFixture::kMapNumber, 6}] = MapLightEntry{50, 60, 70, 20, c.flags};
    f.View()->SetHour(c.hour);
    f.View()->UpdateLight(0);
    uint8_t red = 0;
    EXPECT_EQ(MapPaneTintLevel(f.View(), &red), c.level);
    EXPECT_EQ(red, c.entry ? 50 : 0);
    EXPECT_EQ(f.View()->GetLight().IsLoaded(), c.loaded);
    f.Run(2, 1000);
    EXPECT_EQ(f.Tables().requests, 1);  // no retry once the table is there
  }
}

// With the player on (20, 20), the light map's rect moves from {126, 36, 490, 764} to {350, 36,
// 714, 764} when the view centres on that cell. The row count equals the view's height.
TEST(MapPaneLight, TheLightMapFollowsThePlayersCell) {
  MapViewFixture f;
  f.OpenMap();
  MapPane* view = f.View();
  auto* player = MapPaneAddFigure(view, 0x10000001, 20, 20, kObjectHuman);
  view->SetPlayer(player);
  f.Tables().ready = true;
  f.Tables().entries[{MapViewFixture::kMapNumber, 0}] = MapLightEntry{0, 0, 0, 24, 0};
  view->UpdateLight(0);
  int32_t count = 0, column = 0;
  ASSERT_NE(view->GetLightMap(&count, &column), nullptr);
  EXPECT_EQ(count, view->Height());
  EXPECT_EQ(view->GetLight().GetLightMap().GetRect(), (Rect{126, 36, 490, 764}));
  view->CenterOnCell(20, 20);
  EXPECT_EQ(view->GetLight().GetLightMap().GetRect(), (Rect{350, 36, 714, 764}));

  // A map whose entry wants no light map drops the rows from the canvas.
  f.Tables().entries[{MapViewFixture::kMapNumber, 0}].flags = MapLightEntry::kNoLightMap;
  view->UpdateLight(0);
  EXPECT_EQ(view->GetLightMap(&count, &column), nullptr);
}

// Map flag 0x80 switches the image services to the second tile set, and destroying the view
// switches it back.
TEST(MapPaneLifecycle, AnswersTheSecondTileSetFromItsMapFlags) {
  MapViewFixture f;
  EXPECT_FALSE(GetImageServices()->SecondTileSet());
  f.View()->SetMapFlags(0x80);
  EXPECT_TRUE(GetImageServices()->SecondTileSet());
  f.DestroyView();
  EXPECT_FALSE(GetImageServices()->SecondTileSet());
}

TEST(MapPaneLight, HourSlotIsTwicTheHourAtMost24) {
  MapViewFixture f;
  f.OpenMap();
  f.Tables().ready = true;
  // Each hour asks for slot 2 × hour, capped at 24. Hour 13 would give 26 and hour 255 even more,
  // and both are asked as 24.
  for (uint8_t hour : {0, 5, 11, 12, 13, 23, 255}) {
    f.View()->SetHour(hour);
    f.View()->UpdateLight(0);
  }
  std::vector<int32_t> slots;
  for (const auto& a : f.Tables().asked) slots.push_back(a.second);
  EXPECT_EQ(slots, (std::vector<int32_t>{0, 10, 22, 24, 24, 24, 24}));
}

// ---- Fade ----

TEST(MapPaneFade, FadeOutWalksTheLayerCodeDownAndFadeInBackToPlain) {
  // Each 50 ms tick returns the copy mode 10 plus the level before the step, so fade-out goes 42,
  // 41 … 10 over 33 ticks. At level 0 it repeats 10, which fills the 35 ticks.
  MapViewFixture f;
  MapPane* view = f.View();
  view->StartFadeOut();
  std::vector<int32_t> modes;
  for (int i = 0; i < 35; ++i) {
    f.Run(1, 50);
    modes.push_back(view->GetCopyMode());
  }
  std::vector<int32_t> down;
  for (int m = 42; m >= 10; --m) down.push_back(m);
  down.push_back(10);  // stopped at level 0
  down.push_back(10);
  EXPECT_EQ(modes, down);
  EXPECT_EQ(view->GetFadeLevel(), 0u);

  // Fade-in returns 10 up to 41 and then 0, the plain mode, once level 32 is reached again.
  // Repeated modes are collapsed here.
  view->StartFadeIn();
  std::vector<int32_t> up;
  for (int i = 0; i < 40; ++i) {
    f.Run(1, 50);
    if (up.empty() || up.back() != view->GetCopyMode()) up.push_back(view->GetCopyMode());
  }
  std::vector<int32_t> expected;
  for (int m = 10; m <= 41; ++m) expected.push_back(m);
  expected.push_back(0);
  EXPECT_EQ(up, expected);
  EXPECT_EQ(view->GetFadeLevel(), 32u);
}

TEST(MapFade, StepsAndBounds) {
  // StepIn at level 32 returns 0 and stops. SetLevel(99) counts as 32, so StepOut returns 42 and
  // leaves 31. From level 0, StepOut returns 10 and stops.
  MapFade fade;
  bool again = true;
  EXPECT_EQ(fade.StepIn(&again), 0);  // at the full level: plain, stop
  EXPECT_FALSE(again);
  fade.SetLevel(99);  // a larger value counts as 32
  EXPECT_EQ(fade.StepOut(&again), 42);
  EXPECT_TRUE(again);
  EXPECT_EQ(fade.Level(), 31u);
  fade.SetLevel(0);
  EXPECT_EQ(fade.StepOut(&again), 10);
  EXPECT_FALSE(again);
  EXPECT_EQ(fade.Level(), 0u);
}

// ---- Group highlight ----

TEST(MapPaneGroupHighlight, OnForGroupMembersThenOffAfterASecond) {
  // Only the member passes the group test. kEnd while off and kStart while on change nothing, a
  // start sets 1 on the member and 0 on the others, and a second later every figure gets 0. The
  // test is static, so it is reset at the end.
  MapViewFixture f;
  f.OpenMap();
  MapPane* view = f.View();
  view->CenterOnCell(20, 20);
  auto* member = MapPaneAddFigure<MapPaneHighlightFigure>(view, 0x10000002, 20, 21, kObjectHuman);
  auto* stranger = MapPaneAddFigure<MapPaneHighlightFigure>(view, 0x10000003, 21, 20, kObjectHuman);
  auto* monster = MapPaneAddFigure<MapPaneHighlightFigure>(view, 40, 22, 20, kObjectMonster);
  MapPane::SetGroupMemberTest([member](const ObjectPane& p) { return &p == member; });

  view->SetMapTimer(MapPane::kGroupHighlightTimer, 0, GroupHighlight::kEnd, 0);  // off already: nothing
  f.Run(1, 0);
  EXPECT_TRUE(member->highlights.empty());
  EXPECT_FALSE(view->IsGroupHighlightOn());

  view->SetMapTimer(MapPane::kGroupHighlightTimer, 0, GroupHighlight::kStart, 0);
  f.Run(1, 0);
  EXPECT_TRUE(view->IsGroupHighlightOn());
  EXPECT_EQ(member->highlights, std::vector<uint8_t>{1});
  EXPECT_EQ(stranger->highlights, std::vector<uint8_t>{0});
  EXPECT_EQ(monster->highlights, std::vector<uint8_t>{0});

  view->SetMapTimer(MapPane::kGroupHighlightTimer, 0, GroupHighlight::kStart, 0);  // on already: nothing
  f.Run(1, 0);
  EXPECT_EQ(member->highlights.size(), 1u);

  f.Run(1, 1000);
  EXPECT_FALSE(view->IsGroupHighlightOn());
  EXPECT_EQ(member->highlights, (std::vector<uint8_t>{1, 0}));
  EXPECT_EQ(stranger->highlights, (std::vector<uint8_t>{0, 0}));
  MapPane::SetGroupMemberTest(nullptr);
}

// ---- Removing panes by timer ----

TEST(MapPaneRemoval, TimersWithADeadPaneDoNothingAndWithALiveOneRemoveIt) {
  // Each timer carries the pane's serial and object pointer. After the pane is destroyed the
  // serial no longer matches, and firing does nothing. A live pane is destroyed, and for the two
  // object timers it also leaves the list.
  for (uint32_t timer :
       {MapPane::kRemoveBalloonTimer, MapPane::kRemoveObjectTimer, MapPane::kRemoveListedObjectTimer}) {
    SCOPED_TRACE(timer);
    MapViewFixture f;
    f.OpenMap();
    MapPane* view = f.View();
    auto* doomed = MapPaneAddFigure(view, 5, 10, 10);
    const uintptr_t serial = static_cast<uintptr_t>(doomed->AsObject()->Serial());
    view->SetMapTimer(timer, 0, serial, reinterpret_cast<uintptr_t>(doomed->AsObject()));
    view->GetObjectList()->Remove(doomed);
    BlackHole::DestroyPaneNow(doomed);
    f.Run(2, 10);  // the dead pane is ignored (ASan would catch a use)

    bool gone = false;
    auto* live = MapPaneAddFigure(view, 6, 11, 10);
    live->onDestroy = [&] { gone = true; };
    view->SetMapTimer(timer, 0, static_cast<uintptr_t>(live->AsObject()->Serial()),
                      reinterpret_cast<uintptr_t>(live->AsObject()));
    f.Run(2, 10);
    EXPECT_TRUE(gone);
    if (timer != MapPane::kRemoveBalloonTimer) {
      EXPECT_EQ(view->FindObject(6), nullptr);
    }
  }
}

// RemoveObject takes the figure out of the list and clears its overlay value. The figure and its
// name label go to the bin, and both are destroyed only by Purge.
TEST(MapPaneRemoval, DisposeThrowsRidersAndRemoveObjectLeavesTheList) {
  MapViewFixture f;
  f.OpenMap();
  MapPane* view = f.View();
  auto* figure = MapPaneAddFigure(view, 9, 12, 12, kObjectHuman);
  auto* rider = new TestFigure(0, 12, 12, kObjectNameLabel);
  ASSERT_TRUE(figure->AttachChild(ObjectPane::kNameLabelSlot, rider));
  figure->SetOverlayValue(5);
  bool riderGone = false, figureGone = false;
  rider->onDestroy = [&] { riderGone = true; };
  figure->onDestroy = [&] { figureGone = true; };
  view->RemoveObject(figure);
  EXPECT_EQ(view->FindObject(9), nullptr);
  EXPECT_EQ(figure->GetOverlayValue(), 0u);
  f.Harness().Bin()->Purge();
  EXPECT_TRUE(riderGone);
  EXPECT_TRUE(figureGone);
}

// ---- Cells ----

TEST(MapPaneCells, AddDirtyCellStopsListingAt1024) {
  MapViewFixture f;
  f.OpenMap();
  // The cells run as (i % 40, i / 40). Entries past the 1024 capacity are dropped, so the last
  // kept one is i = 1023.
  for (int i = 0; i < 1030; ++i) f.View()->AddDirtyCell(i % 40, i / 40);
  const DirtyCellList& cells = f.View()->GetDirtyCells();
  EXPECT_EQ(cells.Count(), DirtyCellList::kCapacity);
  EXPECT_EQ(cells.At(0), (Point{0, 0}));
  EXPECT_EQ(cells.At(1023), (Point{1023 % 40, 1023 / 40}));
}

// MoveObjectCell moves only the figure's entry in the per-cell chains. The figure's own cell,
// already (9, 9), is left as it is. The arguments 6, 7 put the entry in the cell found as (7, 6).
TEST(MapPaneCells, MoveObjectCellMovesTheChainEntryAndKeepsThePanesCell) {
  MapViewFixture f;
  f.OpenMap();
  MapPane* view = f.View();
  auto* figure = MapPaneAddFigure(view, 3, 5, 5);
  figure->SetCell(9, 9);  // the pane has moved on already
  view->MoveObjectCell(figure, 5, 5, 6, 7);
  EXPECT_EQ(figure->GetCellX(), 9u);
  EXPECT_EQ(figure->GetCellY(), 9u);
  int32_t node = ObjectList::kNoNode;
  EXPECT_FALSE(view->GetObjectList()->GetFirstInCell(5, 5, &node));
  ASSERT_TRUE(view->GetObjectList()->GetFirstInCell(7, 6, &node));
  EXPECT_EQ(view->GetObjectList()->GetObject(node), figure);
}

// Centring on (20, 18) gives origin (8, 6), 12 cells less on each axis. It also resets the frame
// to kHomeFrame and sets the object list's view window. A cell outside the map changes nothing.
TEST(MapPaneCells, CenterOnCellMovesTheOriginHomeAndTheWindow) {
  MapViewFixture f;
  f.OpenMap();
  MapPane* view = f.View();
  view->SetFrame(Rect{0, 0, 364, 728});
  view->CenterOnCell(20, 18);
  EXPECT_EQ(view->GetGeometry().origin, (Cell{8, 6}));
  Rect frame;
  view->GetFrame(&frame);
  EXPECT_EQ(frame, MapPane::kHomeFrame);
  EXPECT_TRUE(view->GetObjectList()->HasViewWindow());
  view->CenterOnCell(400, 3);  // outside the map: nothing
  EXPECT_EQ(view->GetGeometry().origin, (Cell{8, 6}));
}

// ---- Packets ----

TEST(MapViewRequest, FieldsAreBigEndianAndCut) {
  // The field 258 goes out big-endian as 0x01 0x02 and 3 as 0x00 0x03. The extents 282 − 258 and
  // 27 − 3 go out as one byte each (24 and 24), and 0x123456 is cut to three bytes.
  EXPECT_EQ(viewrequest::Build(Rect{3, 258, 27, 282}, 0x123456),
            (std::array<uint8_t, 10>{0x05, 0x01, 0x02, 0x00, 0x03, 24, 24, 0x12, 0x34, 0x56}));
}

// The packet is the opcode, two header bytes, the text and a closing zero. "abc" gives seven
// bytes, and 246 bytes of text give the 250-byte maximum. 247 bytes and a null pointer with length
// −1 are refused, and nothing is sent for them.
TEST(MapPaneGroupAnswer, BytesAndThe250ByteLimit) {
  MapViewFixture f;
  f.Link().sent.clear();
  const std::string abc = "abc";
  EXPECT_TRUE(MapPane::SendGroupAnswer(reinterpret_cast<const uint8_t*>(abc.data()), 3));
  const std::string longest(246, 'n'), tooLong(247, 'n');
  EXPECT_TRUE(MapPane::SendGroupAnswer(reinterpret_cast<const uint8_t*>(longest.data()), 246));
  EXPECT_FALSE(MapPane::SendGroupAnswer(reinterpret_cast<const uint8_t*>(tooLong.data()), 247));
  EXPECT_FALSE(MapPane::SendGroupAnswer(nullptr, -1));
  const auto sent = f.Sent(0x2E);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], (std::vector<uint8_t>{0x2E, 3, 3, 'a', 'b', 'c', 0}));
  EXPECT_EQ(sent[1].size(), 250u);
  EXPECT_EQ(sent[1][2], 246);
  EXPECT_EQ(sent[1].back(), 0);
}

// A repeated name is kept once, and names that differ only in case are distinct. Removing an
// absent name changes nothing.
TEST(GroupAskList, NamesAreKeptOnceAndComparedByteForByte) {
  GroupAskList list;
  list.Add("kim");
  list.Add("kim");
  list.Add("Kim");
  EXPECT_EQ(list.Count(), 2u);
  EXPECT_TRUE(list.Contains("kim"));
  list.Remove("kim");
  EXPECT_FALSE(list.Contains("kim"));
  EXPECT_TRUE(list.Contains("Kim"));
  list.Remove("nobody");
  EXPECT_EQ(list.Count(), 1u);
}

}  // namespace
