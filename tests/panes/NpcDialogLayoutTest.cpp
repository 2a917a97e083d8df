// The shared NPC dialog layout: measured picture sizes, the places moved up
// by the rows above them, one read per run, and a broken file's error.
#include <gtest/gtest.h>

#include <string>

#include "core/Error.h"
#include "panes/GUI.h"
#include "panes/NpcDialogLayout.h"
#include "support/formats/CaptionWriter.h"
#include "support/formats/EpfWriter.h"
#include "support/formats/GuiSampleData.h"
#include "support/formats/LayoutWriter.h"
#include "support/PaneHarness.h"

namespace {

std::vector<uint8_t> NpcLayoutBytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Pictures whose bounds do not start at 0: a height read from the bottom
// edge would be wrong by the top edge.
std::vector<uint8_t> NpcLayoutOffsetPieces() {
  std::vector<qvfmt::EpfFrame> frames;
  const int16_t tops[3] = {10, 3, 7}, bottoms[3] = {50, 23, 37};
  for (int i = 0; i < 3; ++i) {
    qvfmt::EpfFrame f = qvfmt::BlankFrame(200, bottoms[i] - tops[i]);
    f.top = tops[i];
    f.bottom = bottoms[i];
    f.left = 5;
    f.right = 205;
    qvfmt::FillBox(f, 0, 0, f.bottom - f.top, 200, qvfmt::ink::kFace);
    frames.push_back(std::move(f));
  }
  return qvfmt::BuildEpf(frames, 210, 60);
}

std::string NpcLayoutOffsetText() {
  qvfmt::LayoutText t;
  t.Control("TopImage", Rect{0, 0, 1, 1}).Image("npcoff.epf", 0);
  t.Control("MidImage", Rect{0, 0, 1, 1}).Image("npcoff.epf", 1);
  t.Control("BotImage", Rect{0, 0, 1, 1}).Image("npcoff.epf", 2);
  t.Control("Description", Rect{1, 2, 3, 4});
  t.Control("Text", Rect{100, 10, 116, 90});
  t.Control("ExtraStatic", Rect{101, 11, 117, 91});
  t.Control("TextButton", Rect{102, 12, 118, 92});
  t.Control("Seller", Rect{5, 6, 7, 8});
  for (int i = 0; i < 4; ++i)
    t.Control(("Btn" + std::to_string(i + 1)).c_str(), Rect{200 + i, 20 * i, 220 + i, 20 * i + 15});
  return t.Text();
}

TEST(NpcDialogLayout, PicturesAreMeasuredAndPlacesMovedUp) {
  PaneHarness::Options o;
  o.advgEntries.push_back({"npcoff.epf", NpcLayoutOffsetPieces()});
  o.advgEntries.push_back({"lmerc.txt", NpcLayoutBytes(NpcLayoutOffsetText())});
  PaneHarness h(std::move(o));
  GUI gui;
  ResetNpcDialogLayout();
  LoadNpcDialogLayout();
  const NpcDialogLayout& l = GetNpcDialogLayout();
  ASSERT_TRUE(l.loaded);
  ASSERT_NE(l.topImage.pBaseAddr, nullptr);
  EXPECT_EQ(l.topHeight, 40);  // not the bottom edge, 50
  EXPECT_EQ(l.midHeight, 20);
  EXPECT_EQ(l.botHeight, 30);
  EXPECT_EQ(l.topWidth, 200);  // not the right edge, 205
  EXPECT_EQ(l.description, (Rect{1, 2, 3, 4}));
  EXPECT_EQ(l.seller, (Rect{5, 6, 7, 8}));
  EXPECT_EQ(l.text, (Rect{60, 10, 76, 90}));
  EXPECT_EQ(l.extraText, (Rect{61, 11, 77, 91}));
  EXPECT_EQ(l.textButton, (Rect{62, 12, 78, 92}));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(l.buttons[i], (Rect{140 + i, 20 * i, 160 + i, 20 * i + 15})) << i;
  // "lmerd.txt" of the sample set, all as in the file.
  EXPECT_EQ(l.backWidth, gui_sample::kNpcListWidth);
  EXPECT_EQ(l.backHeight, gui_sample::kNpcListHeight);
  EXPECT_EQ(l.content, (Rect{100, 10, 292, gui_sample::kNpcListWidth - 10}));
  EXPECT_EQ(l.listSeller, (Rect{6, 6, 90, 116}));
  EXPECT_EQ(l.listButtons[3].left, 240);

  // Once per run: a second call reads nothing.
  const int32_t reads = gui.ArchiveReads();
  gui.UnloadAll();
  LoadNpcDialogLayout();
  EXPECT_EQ(gui.ArchiveReads(), reads);
  ResetNpcDialogLayout();
}

TEST(NpcDialogLayout, SampleRowsStackIntoTheDialog) {
  PaneHarness h;
  GUI gui;
  ResetNpcDialogLayout();
  LoadNpcDialogLayout();
  const NpcDialogLayout& l = GetNpcDialogLayout();
  EXPECT_EQ(l.topWidth, gui_sample::kNpcWidth);
  EXPECT_EQ(l.topHeight, gui_sample::kNpcTopHeight);
  EXPECT_EQ(l.midHeight, gui_sample::kNpcRowHeight);
  EXPECT_EQ(l.botHeight, gui_sample::kNpcBottomHeight);
  // Put back by the rows above them, the places fall inside their pictures.
  EXPECT_GE(l.text.top + l.topHeight, l.topHeight);
  EXPECT_LE(l.text.bottom + l.topHeight, l.topHeight + l.midHeight);
  EXPECT_GE(l.buttons[0].top + l.topHeight + l.midHeight, l.topHeight + l.midHeight);
  EXPECT_LE(l.buttons[0].bottom, l.botHeight);
  ResetNpcDialogLayout();
}

TEST(NpcDialogLayout, MissingControlIsTheLayoutManagersError) {
  qvfmt::LayoutText broken;
  broken.Control("TopImage", Rect{0, 0, 1, 1}).Image("npcdlg.epf", 0);
  PaneHarness::Options o;
  o.advgEntries.push_back({"lmerc.txt", NpcLayoutBytes(broken.Text())});
  PaneHarness h(std::move(o));
  GUI gui;
  ResetNpcDialogLayout();
  std::string text;
  try {
    LoadNpcDialogLayout();
  } catch (Error* e) {
    text = static_cast<GeneralError*>(e)->GetText();
    delete e;
  }
  EXPECT_EQ(text, "cannot find control 'MidImage' : GUI data file is invalid");
  EXPECT_FALSE(GetNpcDialogLayout().loaded);
  ResetNpcDialogLayout();
}

}  // namespace
