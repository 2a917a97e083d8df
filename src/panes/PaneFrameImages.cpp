// The shared dialog-frame and scroll-bar pieces: loaded once at start-up,
// released at shutdown.
#include "core/FastFile.h"
#include "core/memoryman.h"
#include "display/ImageLib.h"
#include "panes/GUI.h"
#include "panes/LayoutNames.h"
#include "panes/Pane.h"

PixMap Pane::frameImages[kFramePieces];
uint8_t Pane::frameImagesOwned = 0;
PixMap Pane::scrollBarImages[kScrollPieces];
int32_t Pane::scrollBarThickness = kDefaultScrollBarThickness;

namespace {
// "DlgFrame.upf": 8 header bytes, then the eight 16 x 16 pieces of 8-bit
// pixels, piece after piece.
constexpr int32_t kUpfHeader = 8;
constexpr int32_t kPieceBytes = Pane::kFramePieceSize * Pane::kFramePieceSize;
constexpr int32_t kUpfPixelBytes = Pane::kFramePieces * kPieceBytes;

bool LoadUpfPieces() {
  FastFile* archive = GetMainArchive();
  FastFileHandle* h = archive ? archive->OpenEntry("DlgFrame.upf") : nullptr;
  if (!h) return false;
  archive->Seek(h, kUpfHeader, 0);
  Pane::frameImagesOwned = 1;
  auto* block = static_cast<uint8_t*>(MemoryMan::AllocClear(kUpfPixelBytes));
  // A short entry leaves the rest of the block zero (transparent).
  archive->Read(h, block, kUpfPixelBytes);
  FastFile::CloseEntry(h);
  for (int32_t i = 0; i < Pane::kFramePieces; ++i) {
    PixMap& piece = Pane::frameImages[i];
    piece = PixMap{};
    piece.pBaseAddr = block + kPieceBytes * i;
    piece.rowBytes = Pane::kFramePieceSize;
    piece.bounds = Rect{0, 0, Pane::kFramePieceSize, Pane::kFramePieceSize};
  }
  return true;
}
}  // namespace

void Pane::LoadFrameImages() {
  ImageLib::GetGuiImage("DlgFrame.epf", 0, &frameImages[0]);
  if (frameImages[0].pBaseAddr) {
    frameImagesOwned = 0;
    for (int32_t i = 1; i < kFramePieces; ++i) ImageLib::GetGuiImage("DlgFrame.epf", i, &frameImages[i]);
  } else if (!LoadUpfPieces()) {
    return;
  }
  GUI* gui = GUI::GetInstance();
  if (!gui) return;
  gui->LoadLayout(layout_file::kScroll);
  gui->GetImageName(0, "Noname");
  for (int32_t i = 0; i < kScrollPieces; ++i) ImageLib::GetGuiImage(GUI::ImageName.c_str(), i, &scrollBarImages[i]);
  // Without the pieces the bars keep their default thickness: geometry
  // divides by it.
  if (scrollBarImages[0].pBaseAddr && scrollBarImages[0].bounds.right > 0)
    scrollBarThickness = scrollBarImages[0].bounds.right;
}

void Pane::ReleaseFrameImages() {
  if (frameImages[0].pBaseAddr && frameImagesOwned) {
    MemoryMan::Free(frameImages[0].pBaseAddr);
  }
  frameImagesOwned = 0;
  // Every piece goes: pieces 1 to 7 point into the same block or into an
  // archive that closes after this.
  for (PixMap& piece : frameImages) piece = PixMap{};
  for (PixMap& piece : scrollBarImages) piece = PixMap{};
  scrollBarThickness = kDefaultScrollBarThickness;
}

void Pane::DrawSharedFrame() {
  const int32_t w = BoundsRect()->Width(), hgt = BoundsRect()->Height();
  constexpr int32_t s = kFramePieceSize;
  auto piece = [this](int32_t which, int32_t y, int32_t x) {
    const PixMap& p = frameImages[which];
    if (!p.pBaseAddr) return;
    const Rect dst{y, x, y + p.bounds.Height(), x + p.bounds.Width()};
    DrawPixMap(&p, &p.bounds, &dst, 1, 0);
  };
  // Along each edge the first piece is always drawn, each further one only
  // while it ends before the last column or row.
  for (int32_t x = s; x == s || x + s < w - 1; x += s) piece(1, 0, x);
  for (int32_t x = s; x == s || x + s < w - 1; x += s) piece(6, hgt - s, x);
  for (int32_t y = s; y == s || y + s < hgt - 1; y += s) piece(3, y, 0);
  for (int32_t y = s; y == s || y + s < hgt - 1; y += s) piece(4, y, w - s);
  piece(0, 0, 0);
  piece(2, 0, w - s);
  piece(5, hgt - s, 0);
  piece(7, hgt - s, w - s);
}
