// The page-change flash.
#include "panels/ChangePanelPane.h"

#include "display/ImageLib.h"

const ClassInfo ChangePanelPane::classInfo(nullptr, &Pane::classInfo);

ChangePanelPane::ChangePanelPane() : Pane(0, 0) {}

ChangePanelPane::~ChangePanelPane() = default;

void ChangePanelPane::Start() {
  step_ = 1;
  Show();
  Invalidate(nullptr);
  SetTimer(0, kStepMs);
}

void ChangePanelPane::Draw() {
  PixMap image;
  // Any step but 2 draws the first picture, so Start's step 1 shows "panel01.epf".
  ImageLib::GetImage(step_ == 2 ? "panel02.epf" : "panel01.epf", 0, &image);
  const Rect from{0, 0, 111, 446};
  DrawPixMap(&image, &from, BoundsRect(), 0, 0);
}

bool ChangePanelPane::OnTimer(uint32_t, uintptr_t, uintptr_t) {
  // From step 1 the timer moves to 2, redraws with the second picture and re-arms. From 2 it wraps
  // to 0, hides, and arms no further timer.
  step_ = (step_ + 1) % 3;
  if (step_ == 0) {
    Hide();
    return true;
  }
  Invalidate(nullptr);
  SetTimer(0, kStepMs);
  return true;
}
