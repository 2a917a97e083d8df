// The face menu's walking figure.
#include "dialogs/UserShapeControlPane.h"

#include <algorithm>

#include "display/DirectDrawCanvas.h"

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

UserShapeControlPane::Picture UserShapeControlPane::PictureOf() const {
  // Poses 1, 6, 11 and 16 are the four facings: the first walking frame of
  // a five-frame block each. The figure files draw the walk as the world
  // view plays it, two facings of five frames in image set 0, so the step
  // walks through frames 1 to 4 of the facing's block, and facings 2 and 3
  // are the front and the back mirrored, as character creation turns its
  // figure.
  const int32_t facing = std::clamp<int32_t>(pose / kWalkFrames, 0, 3);
  Picture p;
  p.direction = facing == 1 || facing == 2 ? 1 : 0;
  p.mirrored = facing >= 2;
  p.frame = p.direction * kWalkFrames + 1 + std::clamp<int32_t>(step, 0, kSteps - 1);
  return p;
}

void UserShapeControlPane::Draw() {
  EraseAll();
  HumanImageLib* lib = HumanImageLib::GetInstance();
  if (!lib) return;
  if (!figure_) {
    auto canvas = std::make_unique<Canvas>();
    canvas->SetCreationMode(Canvas::kCreateMemory);
    if (canvas->Create(HumanImageLib::kFigureWidth, HumanImageLib::kFigureHeight) != 0) return;
    figure_ = std::move(canvas);
  }
  const Picture p = PictureOf();
  figure_->BeginDraw();
  lib->DrawHuman(p.direction, Look(), kWalkSet, p.frame, figure_.get(), nullptr, -1, 0, 0, 0);
  figure_->EndDraw();
  // The figure box centred on the control.
  const Rect* own = BoundsRect();
  const int32_t top = (own->Height() - HumanImageLib::kFigureHeight) / 2;
  const int32_t left = (own->Width() - HumanImageLib::kFigureWidth) / 2;
  const Rect from{0, 0, HumanImageLib::kFigureHeight, HumanImageLib::kFigureWidth};
  const Rect to{top, left, top + HumanImageLib::kFigureHeight, left + HumanImageLib::kFigureWidth};
  CopyBitsSoft(figure_.get(), &from, &to, 1, p.mirrored ? 1 : 0);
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
