// The face menu's walking figure.
#include "dialogs/UserShapeControlPane.h"

const ClassInfo UserShapeControlPane::classInfo(nullptr, &ControlPane::classInfo);

UserShapeControlPane::UserShapeControlPane(const Rect* rect, int16_t g, int16_t h, int16_t c)
    : ControlPane(kPicture, rect), gender(g), hair(h), colour(c) {
  SetTimer(kStepTimer, kStepMs);
}

UserShapeControlPane::~UserShapeControlPane() { KillAllTimers(); }

HumanAppearance UserShapeControlPane::Look() const {
  // The chosen three over a fixed plain outfit.
  HumanAppearance look;
  look.sex = static_cast<uint8_t>(gender);
  look.partH = static_cast<uint16_t>(hair);
  look.dyeH = static_cast<uint8_t>(colour);
  look.partB = 1;
  look.partA = 1;
  look.partL = 1;
  look.dyeL = 11;
  look.partN = 0;
  look.dyeN = 12;
  look.partU = 1;
  look.partD = 0;
  look.partW = 1;
  look.partC = 0;
  look.partS = 0;
  return look;
}

void UserShapeControlPane::Draw() {
  EraseAll();
  if (HumanImageLib* lib = HumanImageLib::GetInstance())
    lib->DrawHuman(1, Look(), step, pose, this, nullptr, -1, 0, 0, 0);
}

uint8_t UserShapeControlPane::HitTest(Point) const { return kFigureHit; }

void UserShapeControlPane::NextStep() {
  step = static_cast<int16_t>((step + 1) % kSteps);
  Invalidate(nullptr);
}

bool UserShapeControlPane::OnTimer(uint32_t id, uintptr_t a, uintptr_t b) {
  if (id != kStepTimer) return ControlPane::OnTimer(id, a, b);
  NextStep();
  SetTimer(kStepTimer, kStepMs);
  return true;
}
