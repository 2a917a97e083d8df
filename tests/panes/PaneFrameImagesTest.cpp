// The shared dialog-frame and scroll-bar pieces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panes/GUI.h"
#include "panes/Pane.h"
#include "support/formats/GuiSampleData.h"
#include "support/formats/LayoutWriter.h"
#include "support/PaneHarness.h"

namespace {

// Builds the harness before the GUI. The destructor clears the shared frame and scroll pieces
// before deleting the GUI, so the next test starts with none.
struct PaneFrameImagesStage {
  explicit PaneFrameImagesStage(PaneHarness::Options o = {}) : harness(std::move(o)) { gui = new GUI; }
  ~PaneFrameImagesStage() {
    Pane::ReleaseFrameImages();
    delete gui;
  }
  PaneHarness harness;
  GUI* gui;
};

// Three bytes cannot be read as an EPF, so only the UPF path can fill the pieces. The UPF is 8
// header bytes filled with 0xEE, then eight 256-byte pieces. Piece i is filled with the value i +
// 1, so each piece shows where it was taken from.
PaneHarness::Options WithoutEpf(bool withUpf) {
  PaneHarness::Options o;
  o.startRoot = false;
  o.advgEntries.push_back({"DlgFrame.epf", {1, 2, 3}});
  if (withUpf) {
    std::vector<uint8_t> upf(8 + 2048, 0xEE);
    for (int i = 0; i < 8; ++i)
      for (int p = 0; p < 256; ++p) upf[8 + 256 * i + p] = static_cast<uint8_t>(i + 1);
    o.mainEntries.push_back({"DlgFrame.upf", upf});
  }
  return o;
}

// The thickness is 12 before any load. Pieces from the EPF are not owned (frameImagesOwned stays
// 0), so release must only clear their pointers and restore 12.
TEST(PaneFrameImages, FromTheEpf) {
  EXPECT_EQ(Pane::scrollBarThickness, 12);
  PaneFrameImagesStage s;
  Pane::LoadFrameImages();
  EXPECT_EQ(Pane::frameImagesOwned, 0);
  for (const PixMap& piece : Pane::frameImages) {
    EXPECT_NE(piece.pBaseAddr, nullptr);
    EXPECT_EQ(piece.bounds, (Rect{0, 0, 16, 16}));
  }
  for (const PixMap& piece : Pane::scrollBarImages) EXPECT_NE(piece.pBaseAddr, nullptr);
  EXPECT_EQ(Pane::scrollBarThickness, gui_sample::kScrollPieceSize);
  // Release clears every piece, frees nothing it did not allocate.
  Pane::ReleaseFrameImages();
  for (const PixMap& piece : Pane::frameImages) EXPECT_EQ(piece.pBaseAddr, nullptr);
  for (const PixMap& piece : Pane::scrollBarImages) EXPECT_EQ(piece.pBaseAddr, nullptr);
  EXPECT_EQ(Pane::scrollBarThickness, 12);
}

// Each piece is a 16 x 16 slice with 16 bytes per row, 256 bytes in all. Piece 7 starts 7 x 256
// bytes after piece 0, so the pieces share one block, which the pane owns and must free exactly
// once.
TEST(PaneFrameImages, TheUpfFallbackIsOwnedAndFreed) {
  PaneFrameImagesStage s(WithoutEpf(true));
  Pane::LoadFrameImages();
  EXPECT_EQ(Pane::frameImagesOwned, 1);
  for (int i = 0; i < Pane::kFramePieces; ++i) {
    const PixMap& piece = Pane::frameImages[i];
    ASSERT_NE(piece.pBaseAddr, nullptr);
    EXPECT_EQ(piece.rowBytes, 16);
    EXPECT_EQ(piece.bounds, (Rect{0, 0, 16, 16}));
    EXPECT_EQ(piece.pBaseAddr[0], i + 1);
    EXPECT_EQ(piece.pBaseAddr[255], i + 1);
  }
  EXPECT_EQ(Pane::frameImages[7].pBaseAddr - Pane::frameImages[0].pBaseAddr, 7 * 256);
  EXPECT_EQ(Pane::scrollBarThickness, gui_sample::kScrollPieceSize);
  // The block is freed here; a leak or a double free shows under ASan.
  Pane::ReleaseFrameImages();
  EXPECT_EQ(Pane::frameImagesOwned, 0);
  for (const PixMap& piece : Pane::frameImages) EXPECT_EQ(piece.pBaseAddr, nullptr);
  // A second release must find nothing left to free.
  Pane::ReleaseFrameImages();
}

// With neither file present, every pointer stays null and the default thickness of 12 is kept.
TEST(PaneFrameImages, NeitherFileLeavesNoPixels) {
  PaneFrameImagesStage s(WithoutEpf(false));
  Pane::LoadFrameImages();
  for (const PixMap& piece : Pane::frameImages) EXPECT_EQ(piece.pBaseAddr, nullptr);
  for (const PixMap& piece : Pane::scrollBarImages) EXPECT_EQ(piece.pBaseAddr, nullptr);
  EXPECT_EQ(Pane::scrollBarThickness, 12);
}

// The frame pieces still load from the default EPF. The scroll layout names a picture that does
// not exist, so its pieces stay null and the thickness stays 12.
TEST(PaneFrameImages, AMissingScrollImageKeepsTheThickness) {
  PaneHarness::Options o;
  o.startRoot = false;
  o.advgEntries.push_back({"lscroll.txt", qvfmt::LayoutText().Control("Noname", Rect{}).Image("gone.epf", 0).Bytes()});
  PaneFrameImagesStage s(std::move(o));
  Pane::LoadFrameImages();
  EXPECT_NE(Pane::frameImages[0].pBaseAddr, nullptr);
  EXPECT_EQ(Pane::scrollBarImages[0].pBaseAddr, nullptr);
  EXPECT_EQ(Pane::scrollBarThickness, 12);
}

}  // namespace
