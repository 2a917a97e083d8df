// The paper map: picture n + 1 centred over the world view, loaded once for
// a number shown again, registered once however often it is shown, hidden
// by any key, and a picture that does not load.
#include "dialogs/SSMap.h"

#include <gtest/gtest.h>

#include "core/Event.h"
#include "core/FastFile.h"
#include "panes/Screen.h"
#include "support/PanelHarness.h"
#include "support/ScopedArchive.h"
#include "support/formats/TownMapSampleData.h"
#include "world/MapPane.h"

namespace {

constexpr int kPaperMapWidth = 100, kPaperMapHeight = 60;

struct PaperMapStage {
  PaperMapStage()
      : national(GetNationalArchive(),
                 {town_map_sample::PaperMapPicture(1, kPaperMapWidth, kPaperMapHeight, 90),
                  town_map_sample::PaperMapPicture(3, 40, 30, 120)}) {}
  ~PaperMapStage() { SSMap::DestroyInstance(); }

  PanelHarness panels;
  qvtest::ScopedArchive national;
};

Rect PaperMapFrame(Pane* pane) {
  Rect r;
  pane->GetFrame(&r);
  return r;
}

TEST(SSMap, PictureOneForNumberZeroCentredOnTheWorldView) {
  PaperMapStage s;
  SSMap::Open(0);
  SSMap* map = SSMap::GetInstance();
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(map->IsLoaded());
  EXPECT_EQ(map->PictureNumber(), 0);
  EXPECT_EQ(Screen::GetInstance()->GetParent(map), s.panels.GameScreen());
  Rect view;
  s.panels.View()->GetFrame(&view);
  const int32_t top = (view.top + view.bottom) / 2 - kPaperMapHeight / 2;
  const int32_t left = (view.left + view.right) / 2 - kPaperMapWidth / 2;
  EXPECT_EQ(PaperMapFrame(map), (Rect{top, left, top + kPaperMapHeight, left + kPaperMapWidth}));
  EXPECT_TRUE(map->TreeFlags() & Pane::kRegistered);

  // The same number again: no second load, no second registration.
  SSMap::Open(0);
  EXPECT_EQ(SSMap::GetInstance(), map);
  EXPECT_EQ(map->Loads(), 1u);
  // Mouse events are taken and change nothing; a key hides it.
  Event click;
  click.kind = kLeftUp;
  EXPECT_TRUE(map->OnMouseEvent(click));
  EXPECT_TRUE(map->TreeFlags() & Pane::kInTree);
  s.panels.Panes().Key('a');
  s.panels.Run(1);
  EXPECT_EQ(map->TreeFlags(), 0u);
  // Kept for the next packet.
  EXPECT_EQ(SSMap::GetInstance(), map);
  SSMap::Open(2);
  EXPECT_EQ(map->PictureNumber(), 2);
  EXPECT_EQ(PaperMapFrame(map).Width(), 40);
  EXPECT_TRUE(map->TreeFlags() & Pane::kInTree);
}

TEST(SSMap, APictureThatDoesNotLoadShowsNothing) {
  PaperMapStage s;
  SSMap::Open(5);  // "paper6.epf" is missing
  SSMap* map = SSMap::GetInstance();
  ASSERT_NE(map, nullptr);
  EXPECT_FALSE(map->IsLoaded());
  EXPECT_EQ(map->TreeFlags(), 0u);
  // A shown map whose next picture is missing goes.
  SSMap::Open(0);
  EXPECT_TRUE(map->TreeFlags() & Pane::kInTree);
  SSMap::Open(1);
  EXPECT_FALSE(map->IsLoaded());
  EXPECT_EQ(map->TreeFlags(), 0u);
  SSMap::Close();  // nothing to hide
  s.panels.Panes().RunFrame();
}

}  // namespace
