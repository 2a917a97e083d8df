#pragma once
// The face menu's figure: the player's own character with a chosen gender,
// hair style and hair colour, walking on the spot (a step every 300 ms for
// as long as the control exists) and turned to one of four facings.
#include <cstdint>
#include <memory>

#include "display/ImageLib.h"
#include "panes/ControlPane.h"

class UserShapeControlPane : public ControlPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr uint32_t kStepTimer = 0;
  static constexpr uint32_t kStepMs = 300;
  static constexpr int16_t kSteps = 4;
  // The four facings' poses; the figure starts facing the viewer.
  static constexpr int16_t kFirstPose = 11;
  static constexpr uint8_t kFigureHit = 10;
  // The walk's image set: five frames per facing, standing and four steps.
  static constexpr int32_t kWalkSet = 0;
  static constexpr int32_t kWalkFrames = 5;

  UserShapeControlPane(const Rect* rect, int16_t gender, int16_t hair, int16_t colour);
  // The step timer goes with the control.
  ~UserShapeControlPane() override;

  void Draw() override;
  uint8_t HitTest(Point p) const override;
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;

  // The next walking step, without the timer.
  void NextStep();
  // The record the figure is drawn from.
  HumanAppearance Look() const;
  // Which picture the pose and step show: the walk's frame of the facing's
  // image (the image files hold two facings, the other two are their
  // mirror images) and whether it is mirrored.
  struct Picture {
    int32_t direction = 1;
    int32_t frame = 0;
    bool mirrored = false;
  };
  Picture PictureOf() const;

  int16_t gender = 0;
  int16_t hair = 0;
  int16_t colour = 0;
  int16_t step = 0;
  int16_t pose = kFirstPose;

 private:
  // The figure is composed here first, so that it can be copied mirrored.
  std::unique_ptr<Canvas> figure_;
};
