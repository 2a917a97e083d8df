// The application's window opener: the map view's field map requests open
// and close the field map pane.
#include <gtest/gtest.h>

#include <vector>

#include "app/GameWindowOpener.h"
#include "dialogs/FieldMap.h"
#include "dialogs/FieldMapInfo.h"
#include "support/PaneHarness.h"

TEST(GameWindowOpener, OpensAndClosesTheFieldMap) {
  PaneHarness h;
  ResetFieldMapInfo();
  {
    GameWindowOpener opener;
    EXPECT_EQ(&WindowOpener::Current(), &opener);
    // A map without definitions: one text point, start and destination 0.
    const std::vector<uint8_t> packet = {0x2E, 1, 'z', 1, 0, 0, 0, 40, 0, 30, 1, 'p', 0, 0, 0, 0, 0, 0, 0, 0};
    WindowOpener::Current().OpenFieldMap(packet.data(), static_cast<uint32_t>(packet.size()));
    FieldMapPane* map = FieldMapPane::OpenMap();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->GetPointCount(), 1);
    EXPECT_EQ(map->GetPoint(0)->X(), 40);
    EXPECT_FALSE(GameWindowOpener::PlayerIsFemale()) << "no map view, no player";
    WindowOpener::Current().CloseFieldMap();
    EXPECT_EQ(FieldMapPane::OpenMap(), nullptr);
    h.RunPasses(1);
  }
  EXPECT_EQ(dynamic_cast<GameWindowOpener*>(&WindowOpener::Current()), nullptr) << "uninstalled when it goes";
  ResetFieldMapInfo();
}
