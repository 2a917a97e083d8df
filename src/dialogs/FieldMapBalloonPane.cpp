// The field map's travelling marker: its picture and shared palette, its
// 50 ms steps towards the target, its walking frames and the arrival timer
// it fires on the map.
#include "dialogs/FieldMap.h"

#include "core/FastFile.h"
#include "display/ImageLib.h"
#include "display/PaletteMan.h"
#include "panes/BlackHole.h"

const ClassInfo FieldMapBalloonPane::classInfo(nullptr, &Pane::classInfo);

namespace {
// The colour index filled in place of a marker whose frame could not be loaded.
constexpr uint8_t kFieldMapMissingMarkerColour = 40;
// A palette entry shorter than this is treated as missing.
constexpr uint32_t kFieldMapPaletteBytes = 768;
}  // namespace

// Shared by every marker: -1 until the first marker loads it, 0 after a failed load.
int32_t& FieldMapBalloonPane::SharedPaletteId() {
  static int32_t id = -1;
  return id;
}

FieldMapBalloonPane::FieldMapBalloonPane(const std::string& imageName, int32_t framesPerDirection, int32_t anchorX,
                                         int32_t anchorY, FieldMapPane* owner)
    : Pane(1, 0), owner_(owner), imageName_(imageName), framesPerDirection_(framesPerDirection),
      anchorX_(anchorX), anchorY_(anchorY) {
  FastFile* archive = GetAdvGArchive();
  int32_t& paletteId = SharedPaletteId();
  // Only the first marker loads the palette. Later markers, even with another image name, reuse
  // it, and a failed load is not retried.
  if (paletteId == -1) {
    // Every marker shares the palette of the first one loaded.
    uint32_t size = 0;
    const std::string file = imageName_ + ".pal";
    const uint8_t* rgb = archive ? archive->FindEntryData(file.c_str(), &size) : nullptr;
    PaletteMan* palettes = PaletteMan::GetInstance();
    if (!rgb || size < kFieldMapPaletteBytes || !palettes) {
      paletteId = 0;
    } else {
      paletteId = palettes->AllocPaletteId();
      palettes->SetPalette(paletteId, rgb);
    }
  }
  int32_t frames = 0;
  const std::string epf = imageName_ + ".epf";
  if (archive) ImageLib::ReadEpfHeader(epf.c_str(), &width_, &height_, &frames, archive);
  // A missing or zero-sized header leaves a 10 by 10 pane.
  if (width_ < 1) width_ = kMissingSize;
  if (height_ < 1) height_ = kMissingSize;
  Resize(Rect{0, 0, height_, width_});
}

FieldMapBalloonPane::~FieldMapBalloonPane() = default;

void FieldMapBalloonPane::SetPosition(const Point& p) {
  // Current and target are set together, so the marker stands still.
  y_ = targetY_ = p.v;
  x_ = targetX_ = p.h;
  stepsLeft_ = 0;
  placed_ = true;
}

void FieldMapBalloonPane::Open(Pane* sibling, Pane* parent) {
  // The frame and position are set before GetFrame is read for Attach. The 50 ms step timer then
  // starts, and OnTimer re-arms it every tick.
  UpdateFrame();
  Rect frame;
  GetFrame(&frame);
  Attach(frame, sibling, parent);
  SetTimer(kStepTimer, kStepInterval, 0, 0);
}

void FieldMapBalloonPane::SetTarget(int32_t y, int32_t x, int32_t steps, uint32_t value, uint32_t timerId) {
  targetY_ = y;
  targetX_ = x;
  // A target equal to the current position, or fewer than one step, gives 0 steps, so the next
  // Step jumps straight there.
  stepsLeft_ = (y == y_ && x == x_) || steps < 1 ? 0 : steps;
  arrivalValue_ = value;
  arrivalTimer_ = timerId;
}

bool FieldMapBalloonPane::OnTimer(uint32_t id, uintptr_t, uintptr_t) {
  if (id != kStepTimer) return true;
  if (stepsLeft_ <= 0) {
    stepsLeft_ = 0;
    // The arrival fires on the tick after the last step, with delay 0, and the value is cleared so
    // it fires only once.
    if (arrivalValue_ != 0) {
      if (owner_) owner_->SetTimer(arrivalTimer_, 0, arrivalValue_, 0);
      arrivalValue_ = 0;
    }
  }
  Step();
  SetTimer(kStepTimer, kStepInterval, 0, 0);
  return true;
}

void FieldMapBalloonPane::Step() {
  if (stepsLeft_ >= 1) {
    // Each step covers 1/stepsLeft of the remaining distance. For example, x 100 to 400 in 3 steps
    // gives 200, then 300, then 400. The 64-bit product keeps n times x from overflowing.
    const int64_t n = stepsLeft_ - 1;
    x_ = static_cast<int32_t>((n * x_ + targetX_) / stepsLeft_);
    y_ = static_cast<int32_t>((n * y_ + targetY_) / stepsLeft_);
    stepsLeft_ = static_cast<int32_t>(n);
  } else {
    y_ = targetY_;
    x_ = targetX_;
  }
  if (framesPerDirection_ > 0) {
    // The frame advances every 4 ticks, which is 200 ms, and cycles through the direction's
    // frames.
    if (++tick_ >= kTicksPerFrame) {
      tick_ = 0;
      frameIndex_ = (frameIndex_ + 1) % framesPerDirection_;
    }
  }
  UpdateFrame();
}

void FieldMapBalloonPane::UpdateFrame() {
  // The marker mirrors when heading left and uses row 1 when heading down. Equal coordinates keep
  // the last facing, so the marker holds it on arrival.
  if (x_ < targetX_) mirrored_ = false;
  else if (targetX_ < x_) mirrored_ = true;
  if (y_ < targetY_) directionRow_ = 1;
  else if (targetY_ < y_) directionRow_ = 0;
  const std::string epf = imageName_ + ".epf";
  const int32_t perDirection = framesPerDirection_ > 0 ? framesPerDirection_ : 0;
  ImageLib::LoadEpfFrame(epf.c_str(), directionRow_ * perDirection + frameIndex_, &frame_, GetAdvGArchive());
  frame_.paletteId = SharedPaletteId();
  // Places the anchor on the position: the pane's top-left is at y minus 60, x minus 23.
  MoveTo(y_ - anchorY_, x_ - anchorX_);
  Invalidate(nullptr);
}

void FieldMapBalloonPane::Draw() {
  // With no loaded frame, a filled box in the missing-marker colour is drawn instead.
  if (!frame_.pBaseAddr) {
    SetForeColorIndex(kFieldMapMissingMarkerColour);
    FillRect(nullptr);
    return;
  }
  EraseAll();
  DrawPixMap(&frame_, &frame_.bounds, &frame_.bounds, 0, mirrored_ ? 1 : 0);
}
