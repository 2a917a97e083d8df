// Entering the start map against the in-process server: the map view and the
// player pane start empty and build the whole view from what the server sends.
#include <gtest/gtest.h>

#include "core/EventHandlerList.h"
#include "core/General2.h"
#include "panes/BlackHole.h"
#include "support/formats/AdventureSampleData.h"
#include "support/LocalServerHarness.h"
#include "world/MapPane.h"
#include "world/ObjectList.h"
#include "world/ObjectPane.h"
#include "world/ObjectPanePools.h"
#include "world/UserPane.h"

namespace {

TEST(MapEntryLocalServer, TheStartMapIsBuiltAroundThePlayerFromTheServersPackets) {
  LocalServerHarness h;
  h.Server().SetStartLabel("START");
  auto* view = new MapPane(32, 32, 24, 24);
  view->RegisterInput(nullptr, nullptr);
  auto* user = new UserPane(view);
  user->RegisterInput(nullptr, view);
  h.EndTheIntro();

  EXPECT_EQ(view->GetGrid().GetMapNumber(), adventure_sample::kStartMapNumber);
  EXPECT_EQ(view->GetGrid().GetWidth(), adventure_sample::kStartMapWidth);
  EXPECT_TRUE(view->IsMapEntered());
  EXPECT_FALSE(view->IsEnteringMap());
  EXPECT_TRUE(view->IsPositionReceived());
  EXPECT_EQ(user->GetCellX(), uint32_t(adventure_sample::kPlayerStart.x));
  EXPECT_EQ(user->GetCellY(), uint32_t(adventure_sample::kPlayerStart.y));

  // Every wall of the view's cells stands there once.
  ObjectList* list = view->GetObjectList();
  ASSERT_NE(list, nullptr);
  Rect cells;
  IntersectRect(view->GetGeometry().GetViewRect(),
                Rect{0, 0, view->GetGrid().GetHeight(), view->GetGrid().GetWidth()}, &cells);
  int walls = 0, statics = 0;
  for (int32_t y = cells.top; y < cells.bottom; ++y)
    for (int32_t x = cells.left; x < cells.right; ++x) {
      walls += (view->GetGrid().GetWallTile1(x, y) != 0) + (view->GetGrid().GetWallTile2(x, y) != 0);
      statics += (list->FindStaticObject(x, y, 1) != nullptr) + (list->FindStaticObject(x, y, 0) != nullptr);
    }
  EXPECT_GT(walls, 0);
  EXPECT_EQ(statics, walls);
  EXPECT_EQ(GetFatalError(), 0);

  BlackHole::DestroyPaneNow(view);
  DeleteObjectPanePools();
}

}  // namespace
