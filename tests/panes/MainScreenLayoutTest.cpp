// The main screen layout read from the sample data's "lback.txt" and
// "lstat.txt", and from edited copies of them.
#include "panes/MainScreenLayout.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Error.h"
#include "display/ImageLib.h"
#include "panes/GUI.h"
#include "panes/LayoutControl.h"
#include "panes/LayoutFileIO.h"
#include "support/formats/GuiSampleData.h"
#include "support/formats/LayoutWriter.h"
#include "support/PaneHarness.h"

namespace {

std::vector<LayoutControl> Parse(const std::string& text) {
  LayoutFromMem in;
  in.SetBuffer(text.data(), static_cast<int>(text.size()));
  std::vector<LayoutControl> out;
  LayoutControl c;
  while (in.ReadControl(c)) out.push_back(c);
  return out;
}

// The sample "lback.txt" with its controls edited (return false to drop one).
std::vector<uint8_t> EditedBack(const std::function<bool(LayoutControl&)>& edit) {
  std::vector<LayoutControl> kept;
  for (LayoutControl c : Parse(gui_sample::BackLayout()))
    if (edit(c)) kept.push_back(c);
  const std::string text = qvfmt::LayoutToText(kept);
  return std::vector<uint8_t>(text.begin(), text.end());
}

struct MainScreenLayoutStage {
  explicit MainScreenLayoutStage(std::vector<uint8_t> back = {}) : harness(Options(std::move(back))) {
    ResetMainScreenLayout();
    gui = new GUI;
  }
  ~MainScreenLayoutStage() {
    ResetMainScreenLayout();
    delete gui;
  }
  static PaneHarness::Options Options(std::vector<uint8_t> back) {
    PaneHarness::Options o;
    o.startRoot = false;
    if (!back.empty()) o.advgEntries.push_back({"lback.txt", std::move(back)});
    return o;
  }
  // The error text of a failed load, "" when it succeeded.
  std::string Load() {
    try {
      LoadMainScreenLayout();
    } catch (Error* e) {
      std::string text = static_cast<GeneralError*>(e)->GetText();
      delete e;
      return text;
    }
    return "";
  }
  PaneHarness harness;
  GUI* gui = nullptr;
};

const uint8_t* Pixels(const char* name, int32_t frame) {
  PixMap m;
  ImageLib::GetGuiImage(name, frame, &m);
  return m.pBaseAddr;
}

TEST(MainScreenLayout, TheSampleFilesGiveTheGoldenRecord) {
  MainScreenLayoutStage s;
  ASSERT_EQ(s.Load(), "");
  const MainScreenLayout& L = MainLayout();
  EXPECT_EQ(L.backgroundImage.pBaseAddr, Pixels("lback01.epf", 0));
  EXPECT_EQ(L.windowButtonRowRect, (Rect{452, 110, 472, 256}));
  EXPECT_EQ(L.optionButtonRect, (Rect{0, 0, 20, 40}));
  EXPECT_EQ(L.boardButtonRect, (Rect{0, 42, 20, 82}));
  EXPECT_EQ(L.usersButtonRect, (Rect{0, 84, 20, 124}));
  EXPECT_TRUE(L.hasEmoticonButton);
  EXPECT_EQ(L.emoticonButtonRect, (Rect{0, 126, 20, 146}));
  EXPECT_EQ(L.usersButtonImages[1].pBaseAddr, Pixels("winbtn.epf", 5));
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(L.emoticonImages[i].pBaseAddr, Pixels("emoticon.epf", 2 * i));
    EXPECT_EQ(L.emoticonPressedImages[i].pBaseAddr, Pixels("emoticon.epf", 2 * i + 1));
  }
  EXPECT_EQ(L.emoticonDialogRect, (Rect{300, 236, 380, 400}));
  EXPECT_EQ(L.optionsDialogRect, (Rect{2, 318, 302, 618}));
  EXPECT_EQ(L.boardDialogRect, (Rect{60, 60, 380, 580}));
  EXPECT_EQ(L.usersDialogRect, (Rect{8, 234, 288, 618}));

  EXPECT_EQ(L.bottomButtonRowRect, (Rect{420, 110, 436, 204}));
  EXPECT_EQ(L.mailButtonRect, (Rect{0, 0, 16, 30}));
  EXPECT_EQ(L.groupViewButtonRect, (Rect{0, 32, 16, 62}));
  EXPECT_EQ(L.shotButtonRect, (Rect{0, 64, 16, 94}));
  EXPECT_EQ(L.groupViewButtonAltImages[0].pBaseAddr, Pixels("botbtn.epf", 4));

  EXPECT_EQ(L.coordinatesRect, (Rect{390, 110, 402, 200}));
  EXPECT_EQ(L.chatRect, (Rect{388, 250, 476, 470}));
  EXPECT_EQ(L.statusRect, (Rect{0, 480, 380, 640}));
  EXPECT_EQ(L.inventoryBackgroundRect, L.statusRect);
  EXPECT_EQ(L.inventoryBackgroundImage.pBaseAddr, Pixels("invback.epf", 0));
  EXPECT_EQ(L.inventoryOffsetY, 200);
  EXPECT_EQ(L.inventoryOffsetX, 8);
  EXPECT_EQ(L.inventoryExpandedRect, (Rect{130, 480, 380, 640}));
  EXPECT_EQ(L.expandButtonRect, (Rect{184, 600, 196, 632}));
  EXPECT_EQ(L.separatorInitRect, (Rect{4, 480, 112, 640}));
  EXPECT_EQ(L.separatorRect, (Rect{12, 480, 196, 640}));
  EXPECT_EQ(L.separatorOffset, 10);
  EXPECT_EQ(L.separatorInnerRect, (Rect{4, 483, 185, 637}));

  EXPECT_EQ(L.hpOrbRect, (Rect{436, 480, 476, 520}));
  EXPECT_EQ(L.mpOrbRect, (Rect{436, 560, 476, 600}));
  EXPECT_EQ(L.hpOrbImageName, "orb001.epf");
  EXPECT_EQ(L.mpOrbImageName, "orb002.epf");
  EXPECT_EQ(L.hpOrbFrames[0], 0);
  EXPECT_EQ(L.hpOrbFrames[1], gui_sample::kOrbLastFrame);
  EXPECT_EQ(L.hpTextRect, (Rect{464, 480, 476, 520}));
  EXPECT_EQ(L.mpTextRect, (Rect{464, 560, 476, 600}));
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(L.panelButtonRects[i], (Rect{352, 484 + 30 * i, 376, 514 + 30 * i}));
    // "InventoryTop" frame k, "InventoryBottom" frame k + 3: frames k + 3i.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(L.panelButtonImages[k][i].pBaseAddr, Pixels("panbtn.epf", k + 3 * i));
  }
  EXPECT_EQ(L.panelButtonRowRect, (Rect{352, 484, 376, 634}));
  EXPECT_EQ(L.helpButtonRect, (Rect{392, 56, 412, 76}));
  EXPECT_EQ(L.townMapButtonRect, (Rect{392, 80, 412, 100}));
  EXPECT_TRUE(L.hasGroupButton);
  EXPECT_EQ(L.groupButtonRect, (Rect{416, 56, 432, 100}));
  EXPECT_EQ(L.userNameRect, (Rect{440, 56, 452, 104}));
  EXPECT_EQ(L.serverNameRect, (Rect{456, 56, 468, 104}));
  EXPECT_EQ(L.portraitRect, (Rect{392, 8, 432, 48}));
  EXPECT_EQ(L.portraitPictureRect, (Rect{395, 11, 429, 45}));
  EXPECT_EQ(L.pingRect, (Rect{440, 8, 472, 40}));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(L.pingImages[i].pBaseAddr, Pixels("ping.epf", i));
  EXPECT_EQ(L.standardButtonWidth, gui_sample::kButtonWidth);
  EXPECT_EQ(L.standardButtonHeight, gui_sample::kButtonHeight);

  EXPECT_EQ(L.statusPanelImage.pBaseAddr, Pixels("status.epf", 0));
  EXPECT_EQ(L.extraStatusImage.pBaseAddr, Pixels("status.epf", 1));
  for (int i = 0; i < 17; ++i) EXPECT_EQ(L.statusFieldRects[i], (Rect{20 + 18 * i, 60, 32 + 18 * i, 150}));
  for (int i = 0; i < 6; ++i) EXPECT_EQ(L.extraStatusFieldRects[i], (Rect{20 + 18 * i, 80, 32 + 18 * i, 150}));
  for (int k = 0; k < 3; ++k) EXPECT_EQ(L.levelUpImages[k].pBaseAddr, Pixels("lvlup.epf", k));
  for (int k = 0; k < 5; ++k) EXPECT_EQ(L.levelUpRects[k], (Rect{20 + 18 * k, 44, 32 + 18 * k, 56}));
  EXPECT_EQ(s.gui->ArchiveReads(), 2);
}

TEST(MainScreenLayout, WithoutTheOptionalControls) {
  MainScreenLayoutStage s(EditedBack([](LayoutControl& c) {
    for (const char* name : {"Emoticon", "EmoticonDialog", "NewInventoryBackground", "HPText", "MPText", "GroupBtn"})
      if (c.Name() == name) return false;
    return true;
  }));
  ASSERT_EQ(s.Load(), "");
  const MainScreenLayout& L = MainLayout();
  EXPECT_FALSE(L.hasEmoticonButton);
  EXPECT_EQ(L.emoticonImages[0].pBaseAddr, nullptr);
  EXPECT_EQ(L.windowButtonRowRect, (Rect{452, 110, 472, 234}));
  EXPECT_EQ(L.inventoryBackgroundRect, (Rect{200, 488, 344, 632}));
  EXPECT_EQ(L.inventoryOffsetY, 0);
  EXPECT_EQ(L.inventoryOffsetX, 0);
  EXPECT_EQ(L.inventoryBackgroundImage.pBaseAddr, nullptr);
  EXPECT_EQ(L.inventoryExpandedRect, (Rect{94, 488, 344, 632}));
  EXPECT_EQ(L.hpTextRect, (Rect{-1, 0, 0, 0}));
  EXPECT_EQ(L.mpTextRect, (Rect{-1, 0, 0, 0}));
  EXPECT_FALSE(L.hasGroupButton);
  EXPECT_EQ(L.groupButtonRect, Rect{});
}

TEST(MainScreenLayout, RowsFramesAndMissingPictures) {
  MainScreenLayoutStage s(EditedBack([](LayoutControl& c) {
    if (c.Name() == "Option") c.SetRect(Rect{450, 10, 470, 50});
    if (c.Name() == "Users") c.SetRect(Rect{440, 100, 460, 140});
    if (c.Name() == "Emoticon") {
      // Frames 0, 1 and 20,000: the fifth face would be frame 80,000.
      c = LayoutControl();
      c.SetName("Emoticon");
      c.SetRect(Rect{452, 236, 472, 256});
      c.AddImage({"emoticon.epf", 0});
      c.AddImage({"emoticon.epf", 1});
      c.AddImage({"emoticon.epf", 20000});
    }
    if (c.Name() == "HP" || c.Name() == "Portrait") {
      LayoutControl bare;
      bare.SetName(c.Name().c_str());
      bare.SetRect(c.GetRect());
      bare.AddImage({"-", 0});
      c = bare;
    }
    return true;
  }));
  ASSERT_EQ(s.Load(), "");
  const MainScreenLayout& L = MainLayout();
  EXPECT_EQ(L.windowButtonRowRect.top, 440);
  EXPECT_EQ(L.windowButtonRowRect.left, 10);
  EXPECT_EQ(L.optionButtonRect.top, 10);
  EXPECT_EQ(L.emoticonImages[0].pBaseAddr, Pixels("emoticon.epf", 0));
  EXPECT_EQ(L.emoticonImages[4].pBaseAddr, nullptr);
  // No picture: the orb and the portrait keep their anchor corner, empty.
  EXPECT_EQ(L.hpOrbRect, (Rect{476, 480, 476, 480}));
  EXPECT_EQ(L.hpOrbImageName, "-");
  EXPECT_EQ(L.portraitRect, (Rect{392, 8, 392, 8}));
}

TEST(MainScreenLayout, AMissingRequiredControlNamesItself) {
  for (const char* name : {"Ping", "CGroup0", "NewInventoryBackgroundExpanded", "Noname"}) {
    SCOPED_TRACE(name);
    MainScreenLayoutStage s(EditedBack([name](LayoutControl& c) { return c.Name() != name; }));
    EXPECT_EQ(s.Load(), std::string("cannot find control '") + name + "' : GUI data file is invalid");
  }
  // With "Emoticon", "EmoticonDialog" is required.
  MainScreenLayoutStage s(EditedBack([](LayoutControl& c) { return c.Name() != "EmoticonDialog"; }));
  EXPECT_EQ(s.Load(), "cannot find control 'EmoticonDialog' : GUI data file is invalid");
}

}  // namespace
