// The map mask pane: the mask picture decides whether it shows.
#include "world/MapMaskPane.h"

#include "core/FastFile.h"
#include "display/ImageLib.h"

const ClassInfo MapMaskPane::classInfo(nullptr, &Pane::classInfo);

MapMaskPane::MapMaskPane() : Pane(kMaskCopyMode, 0) {}

MapMaskPane::~MapMaskPane() = default;

void MapMaskPane::SetMask(const char* imageName) {
  // Cleared first, so a null name or a failed load leaves no pixels and the pane hides.
  mask_ = PixMap{};
  if (imageName) ImageLib::LoadEpfFrame(imageName, 0, &mask_, GetNationalArchive());
  if (!mask_.pBaseAddr) {
    Hide();
    return;
  }
  Show();
  Invalidate(nullptr);
}

void MapMaskPane::Draw() {
  // The whole pane is filled with index 31; the mask's own pixels are not drawn.
  SetForeColorIndex(kMaskColourIndex);
  FillRect(nullptr);
}
