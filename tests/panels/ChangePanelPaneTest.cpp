// The page-change flash: two pictures of 150 ms, then hidden.
#include "panels/ChangePanelPane.h"

#include <gtest/gtest.h>

#include "panels/PanelRowsStage.h"

namespace {

TEST(ChangePanelFlash, ShowsTwoStepsThenHides) {
  PanelRowsStage s;
  auto* flash = new ChangePanelPane;
  s.Harness().Add(flash, ChangePanelPane::kFrame, s.Root());
  // Hiding the pane before Start means the IsShown check right after it shows that Start itself
  // brings the flash up, at step 1.
  flash->Hide();
  flash->Start();
  EXPECT_EQ(flash->Step(), 1);
  EXPECT_TRUE(flash->IsShown());
  s.Run(1, 150);
  EXPECT_EQ(flash->Step(), 2);
  EXPECT_TRUE(flash->IsShown());
  s.Run(1, 150);
  EXPECT_EQ(flash->Step(), 0);
  EXPECT_FALSE(flash->IsShown());
  // Two more 150 ms passes after the end leave it hidden, so the flash has no third step and does
  // not restart on its own.
  s.Run(2, 150);
  EXPECT_FALSE(flash->IsShown());
  s.Throw(flash);
}

}  // namespace
