// The main screen layout read from the sample data's "lback.txt" and
// "lstat.txt", and from edited copies of them.
#include "panes/MainScreenLayout.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <utility>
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

// Reads controls until ReadControl returns false, reusing one LayoutControl and pushing a copy of
// it each time. An empty text gives an empty vector.
std::vector<LayoutControl> Parse(const std::string& text) {
  LayoutFromMem in;
  // The reader is given the string's own bytes, so `text` must stay alive until the loop ends.
  // Here it does, because it is a parameter.
  in.SetBuffer(text.data(), static_cast<int>(text.size()));
  std::vector<LayoutControl> out;
  LayoutControl c;
  while (in.ReadControl(c)) out.push_back(c);
  return out;
}

// The sample "lback.txt" with its controls edited (return false to drop one).
std::vector<uint8_t> EditedBack(const std::function<bool(LayoutControl&)>& edit) {
  // Each control reaches `edit` as a by-value copy from the parsed list, so an edit changes only
  // the copy that is kept. Kept controls stay in file order.
  std::vector<LayoutControl> kept;
  for (LayoutControl c : Parse(gui_sample::BackLayout()))
    if (edit(c)) kept.push_back(c);
  // Written back as layout text and turned into bytes, the form an archive entry takes in the
  // harness options.
  const std::string text = qvfmt::LayoutToText(kept);
  return std::vector<uint8_t>(text.begin(), text.end());
}

// Built fresh for each test. ResetMainScreenLayout runs both when the stage starts and when it
// ends, so the layout that MainLayout returns never carries over from another test. `gui` is
// deleted in the destructor body, before `harness` is destroyed.
struct MainScreenLayoutStage {
  // With no bytes, no entry is added and the sample "lback.txt" is loaded unchanged.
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
    // Otherwise the edited bytes are registered under the same name, so the load reads the edited
    // copy.
    if (!back.empty()) o.advgEntries.push_back({"lback.txt", std::move(back)});
    return o;
  }
  // The error text of a failed load, "" when it succeeded.
  std::string Load() {
    // A failed load throws an Error pointer. The catcher owns it: its text is copied out and the
    // object is then deleted. The cast treats every thrown error as a GeneralError.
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
  // Returns only the frame's pixel pointer. The tests compare these addresses to check that a
  // layout field holds the very frame that was named.
  PixMap m;
  ImageLib::GetGuiImage(name, frame, &m);
  return m.pBaseAddr;
}

TEST(MainScreenLayout, TheSampleFilesGiveTheGoldenRecord) {
  MainScreenLayoutStage s;
  ASSERT_EQ(s.Load(), "");
  const MainScreenLayout& L = MainLayout();
  EXPECT_EQ(L.backgroundImage.pBaseAddr, Pixels("lback01.epf", 0));
  // Rects read top, left, bottom, right. The row is 64 tall (378 to 442) and 64 wide (536 to 600).
  // The button rects below are relative to the row: the option, board and users buttons stack at
  // tops 0, 22 and 44, and the emoticon button sits at left 44, so the row reaches 44 + 20 = 64
  // across.
  EXPECT_EQ(L.windowButtonRowRect, (Rect{378, 536, 442, 600}));
  EXPECT_EQ(L.optionButtonRect, (Rect{0, 0, 20, 40}));
  EXPECT_EQ(L.boardButtonRect, (Rect{22, 0, 42, 40}));
  EXPECT_EQ(L.usersButtonRect, (Rect{44, 0, 64, 40}));
  EXPECT_TRUE(L.hasEmoticonButton);
  EXPECT_EQ(L.emoticonButtonRect, (Rect{0, 44, 20, 64}));
  EXPECT_EQ(L.usersButtonImages[1].pBaseAddr, Pixels("winbtn.epf", 5));
  for (int i = 0; i < 8; ++i) {
    // Face i takes frame 2i and its pressed look frame 2i + 1, so the eight faces use frames 0 to
    // 15.
    EXPECT_EQ(L.emoticonImages[i].pBaseAddr, Pixels("emoticon.epf", 2 * i));
    EXPECT_EQ(L.emoticonPressedImages[i].pBaseAddr, Pixels("emoticon.epf", 2 * i + 1));
  }
  EXPECT_EQ(L.emoticonDialogRect, (Rect{228, 452, 308, 616}));
  EXPECT_EQ(L.optionsDialogRect, (Rect{2, 318, 302, 618}));
  EXPECT_EQ(L.boardDialogRect, (Rect{60, 60, 380, 580}));
  EXPECT_EQ(L.usersDialogRect, (Rect{8, 234, 288, 618}));

  // The row is 94 wide. Its three buttons are 30 wide at lefts 0, 32 and 64, and 64 + 30 = 94.
  EXPECT_EQ(L.bottomButtonRowRect, (Rect{460, 272, 476, 366}));
  EXPECT_EQ(L.mailButtonRect, (Rect{0, 0, 16, 30}));
  EXPECT_EQ(L.groupViewButtonRect, (Rect{0, 32, 16, 62}));
  EXPECT_EQ(L.shotButtonRect, (Rect{0, 64, 16, 94}));
  EXPECT_EQ(L.groupViewButtonAltImages[0].pBaseAddr, Pixels("botbtn.epf", 4));

  EXPECT_EQ(L.coordinatesRect, (Rect{446, 536, 458, 578}));
  EXPECT_EQ(L.chatRect, (Rect{334, 88, 444, 530}));
  EXPECT_EQ(L.statusRect, (Rect{334, 88, 444, 530}));
  // The inventory background shares the status area, and both inventory offsets are zero.
  EXPECT_EQ(L.inventoryBackgroundRect, L.statusRect);
  EXPECT_EQ(L.inventoryBackgroundImage.pBaseAddr, Pixels("invback.epf", 0));
  EXPECT_EQ(L.inventoryOffsetY, 0);
  EXPECT_EQ(L.inventoryOffsetX, 0);
  EXPECT_EQ(L.inventoryExpandedRect, (Rect{274, 88, 444, 530}));
  EXPECT_EQ(L.expandButtonRect, (Rect{426, 60, 438, 80}));
  EXPECT_EQ(L.separatorInitRect, (Rect{316, 88, 330, 530}));
  EXPECT_EQ(L.separatorRect, (Rect{320, 88, 444, 530}));
  EXPECT_EQ(L.separatorOffset, 6);
  EXPECT_EQ(L.separatorInnerRect, (Rect{316, 91, 437, 527}));

  EXPECT_EQ(L.hpOrbRect, (Rect{316, 24, 356, 64}));
  EXPECT_EQ(L.mpOrbRect, (Rect{316, 554, 356, 594}));
  EXPECT_EQ(L.hpOrbImageName, "orb001.epf");
  EXPECT_EQ(L.mpOrbImageName, "orb002.epf");
  EXPECT_EQ(L.hpOrbFrames[0], 0);
  // The HP orb's frame range runs from 0 to the sample's last orb frame.
  EXPECT_EQ(L.hpOrbFrames[1], gui_sample::kOrbLastFrame);
  EXPECT_EQ(L.hpTextRect, (Rect{360, 10, 372, 78}));
  EXPECT_EQ(L.mpTextRect, (Rect{360, 540, 372, 608}));
  for (int i = 0; i < 5; ++i) {
    // Five buttons, each 18 tall and 36 wide, laid side by side. The last one ends at 90 + 36 * 5
    // = 270, the row's right edge below.
    EXPECT_EQ(L.panelButtonRects[i], (Rect{459, 90 + 36 * i, 477, 126 + 36 * i}));
    // "InventoryTop" frame k, "InventoryBottom" frame k + 3: frames k + 3i.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(L.panelButtonImages[k][i].pBaseAddr, Pixels("panbtn.epf", k + 3 * i));
  }
  EXPECT_EQ(L.panelButtonRowRect, (Rect{459, 90, 477, 270}));
  EXPECT_EQ(L.helpButtonRect, (Rect{378, 60, 398, 80}));
  EXPECT_EQ(L.townMapButtonRect, (Rect{402, 60, 422, 80}));
  EXPECT_TRUE(L.hasGroupButton);
  EXPECT_EQ(L.groupButtonRect, (Rect{434, 600, 450, 636}));
  EXPECT_EQ(L.userNameRect, (Rect{444, 6, 456, 82}));
  EXPECT_EQ(L.serverNameRect, (Rect{462, 6, 474, 82}));
  EXPECT_EQ(L.portraitRect, (Rect{378, 4, 438, 56}));
  EXPECT_EQ(L.portraitPictureRect, (Rect{380, 6, 436, 54}));
  EXPECT_EQ(L.pingRect, (Rect{398, 604, 430, 636}));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(L.pingImages[i].pBaseAddr, Pixels("ping.epf", i));
  EXPECT_EQ(L.standardButtonWidth, gui_sample::kButtonWidth);
  EXPECT_EQ(L.standardButtonHeight, gui_sample::kButtonHeight);

  EXPECT_EQ(L.statusPanelImage.pBaseAddr, Pixels("status.epf", 0));
  EXPECT_EQ(L.extraStatusImage.pBaseAddr, Pixels("status.epf", 1));
  // Three columns of fields 147 apart, rows 16 apart: column and row of
  // each status field, the extra page's six in two columns of three.
  static constexpr int kPlace[17][2] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 0}, {1, 1}, {1, 2}, {1, 3},
                                        {2, 0}, {2, 1}, {1, 4}, {1, 5}, {0, 5}, {2, 2}, {2, 3}, {2, 4}};
  auto field = [](int column, int row) {
    // Each field is 12 tall and 70 wide. For example, entry 16 is {2, 4}, giving {72, 346, 84,
    // 416}.
    return Rect{8 + 16 * row, 52 + 147 * column, 20 + 16 * row, 122 + 147 * column};
  };
  for (int i = 0; i < 17; ++i) EXPECT_EQ(L.statusFieldRects[i], field(kPlace[i][0], kPlace[i][1])) << i;
  // Extra field i goes in column i / 3 and row i % 3. For i = 4 that is column 1, row 1: {24, 199,
  // 36, 269}.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(L.extraStatusFieldRects[i], field(i / 3, i % 3)) << i;
  for (int k = 0; k < 3; ++k) EXPECT_EQ(L.levelUpImages[k].pBaseAddr, Pixels("lvlup.epf", k));
  // Five level-up marks in one column, 12 wide, at left 127. Mark 4 is {72, 127, 84, 139}.
  for (int k = 0; k < 5; ++k) EXPECT_EQ(L.levelUpRects[k], (Rect{8 + 16 * k, 127, 20 + 16 * k, 139}));
  // Loading reads the archive exactly twice.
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
  // Without the emoticon button, the row narrows to the 40-pixel width of the other buttons: 536 +
  // 40 = 576.
  EXPECT_EQ(L.windowButtonRowRect, (Rect{378, 536, 442, 576}));
  // Without NewInventoryBackground, the background takes the status area and gets no image.
  EXPECT_EQ(L.inventoryBackgroundRect, (Rect{334, 88, 444, 530}));
  EXPECT_EQ(L.inventoryOffsetY, 0);
  EXPECT_EQ(L.inventoryOffsetX, 0);
  EXPECT_EQ(L.inventoryBackgroundImage.pBaseAddr, nullptr);
  EXPECT_EQ(L.inventoryExpandedRect, (Rect{274, 88, 444, 530}));
  // Missing HP and MP texts give a rect with top -1, while the missing group button leaves an
  // all-zero rect.
  EXPECT_EQ(L.hpTextRect, (Rect{-1, 0, 0, 0}));
  EXPECT_EQ(L.mpTextRect, (Rect{-1, 0, 0, 0}));
  EXPECT_FALSE(L.hasGroupButton);
  EXPECT_EQ(L.groupButtonRect, Rect{});
}

TEST(MainScreenLayout, RowsFramesAndMissingPictures) {
  MainScreenLayoutStage s(EditedBack([](LayoutControl& c) {
    // Three window buttons are moved apart, and the row is expected to start at the smallest top
    // and the smallest left among them.
    if (c.Name() == "Option") c.SetRect(Rect{450, 10, 470, 50});
    if (c.Name() == "Bulletin") c.SetRect(Rect{452, 60, 472, 100});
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
    // HP and Portrait keep their rect but carry only the "-" picture.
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
  // The row's top 440 comes from Users and its left 10 from Option, so Option's relative top is
  // 450 - 440 = 10.
  EXPECT_EQ(L.windowButtonRowRect.top, 440);
  EXPECT_EQ(L.windowButtonRowRect.left, 10);
  EXPECT_EQ(L.optionButtonRect.top, 10);
  EXPECT_EQ(L.emoticonImages[0].pBaseAddr, Pixels("emoticon.epf", 0));
  EXPECT_EQ(L.emoticonImages[4].pBaseAddr, nullptr);
  // No picture: the orb and the portrait keep their anchor corner, empty.
  EXPECT_EQ(L.hpOrbRect, (Rect{356, 24, 356, 24}));
  EXPECT_EQ(L.hpOrbImageName, "-");
  EXPECT_EQ(L.portraitRect, (Rect{378, 4, 378, 4}));
}

TEST(MainScreenLayout, AMissingRequiredControlNamesItself) {
  for (const char* name : {"Ping", "CGroup0", "NewInventoryBackgroundExpanded", "Noname"}) {
    SCOPED_TRACE(name);
    // Each name gets a fresh stage with only that control dropped. The error quotes the name
    // inside fixed text.
    MainScreenLayoutStage s(EditedBack([name](LayoutControl& c) { return c.Name() != name; }));
    EXPECT_EQ(s.Load(), std::string("cannot find control '") + name + "' : GUI data file is invalid");
  }
  // With "Emoticon", "EmoticonDialog" is required.
  MainScreenLayoutStage s(EditedBack([](LayoutControl& c) { return c.Name() != "EmoticonDialog"; }));
  EXPECT_EQ(s.Load(), "cannot find control 'EmoticonDialog' : GUI data file is invalid");
}

}  // namespace

// The sample game screen as a player sees it: every area the bar, the side
// panel and the orbs draw in lies on the screen apart from every other, so
// no number sits under an orb, no page hides the message box or the page
// buttons, and the 48 x 56 portrait stays inside its frame. The map view,
// the hour clock, the input-method and counter texts (11 characters) and
// the chat lines stand where the program puts them.
TEST(MainScreenLayout, TheSampleScreenAreasLieApart) {
  MainScreenLayoutStage s;
  ASSERT_EQ(s.Load(), "");
  const MainScreenLayout& L = MainLayout();
  // The portrait is 56 tall and 48 wide from the picture's corner, which gives {380, 6, 436, 54}.
  // That fits inside the frame {378, 4, 438, 56}.
  const Rect portraitPicture{L.portraitPictureRect.top, L.portraitPictureRect.left,
                             L.portraitPictureRect.top + 56, L.portraitPictureRect.left + 48};
  EXPECT_TRUE(portraitPicture.top >= L.portraitRect.top && portraitPicture.left >= L.portraitRect.left &&
              portraitPicture.bottom <= L.portraitRect.bottom && portraitPicture.right <= L.portraitRect.right);
  // The message box is the separator's initial rect, {316, 88, 330, 530}.
  const Rect messageBox{L.separatorInitRect.top, L.separatorInitRect.left, L.separatorInitRect.bottom,
                        L.separatorInitRect.right};
  const std::pair<const char*, Rect> areas[] = {
      {"map view", Rect{2, 2, 310, 618}},
      {"hour clock", Rect{453, 580, 469, 630}},
      {"input method", Rect{460, 480, 476, 540}},
      {"counter", Rect{460, 370, 476, 370 + 11 * 6}},
      {"chat line", Rect{444, 94, 456, 524}},
      {"HP orb", L.hpOrbRect},
      {"MP orb", L.mpOrbRect},
      {"HP text", L.hpTextRect},
      {"MP text", L.mpTextRect},
      {"message box", messageBox},
      {"pages", L.statusRect},
      {"page buttons", L.panelButtonRowRect},
      {"window buttons", L.windowButtonRowRect},
      {"bottom buttons", L.bottomButtonRowRect},
      {"coordinates", L.coordinatesRect},
      {"name plate", L.userNameRect},
      {"world name", L.serverNameRect},
      {"portrait", L.portraitRect},
      {"help button", L.helpButtonRect},
      {"town map button", L.townMapButtonRect},
      {"group button", L.groupButtonRect},
      {"expand switch", L.expandButtonRect},
      {"link quality", L.pingRect},
  };
  // Each area must be non-empty and lie within the 480-tall, 640-wide screen. The counter, for
  // example, is 11 characters of 6 pixels: 370 to 436.
  for (const auto& [name, r] : areas) {
    EXPECT_FALSE(r.IsEmpty()) << name;
    EXPECT_TRUE(r.top >= 0 && r.left >= 0 && r.bottom <= 480 && r.right <= 640) << name << " off the screen";
  }
  // Each pair is checked once. Two rects are apart when one ends at or before the other starts on
  // either axis, so rects that only share an edge still pass.
  for (size_t i = 0; i < std::size(areas); ++i)
    for (size_t j = i + 1; j < std::size(areas); ++j) {
      const Rect& a = areas[i].second;
      const Rect& b = areas[j].second;
      const bool apart = a.bottom <= b.top || b.bottom <= a.top || a.right <= b.left || b.right <= a.left;
      EXPECT_TRUE(apart) << areas[i].first << " overlaps " << areas[j].first;
    }
}
