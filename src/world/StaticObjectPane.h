#pragma once
// A static object of a cell (a door, a torch, a banner): one of the cell's
// two wall tiles drawn as a pane so that it takes part in the draw order of
// the objects. It shows its picture, loops the animations of the animation
// table, opens and closes the doors of the door table, and asks the server
// about itself when clicked.
#include <cstdint>
#include <functional>

#include "display/GrafPort.h"
#include "world/ObjectPane.h"

class StaticObjectPane : public ObjectPane {
 public:
  DECLARE_CLASSINFO()

  enum Mode : int16_t { kLooping = 0, kOpening = 1, kClosing = 2 };
  static constexpr int32_t kAnimationRows = 18;
  static constexpr int32_t kMaxAnimationFrames = 10;
  static constexpr int32_t kDoorRows = 66;
  static constexpr uint32_t kStepTimer = 0;
  static constexpr uint32_t kStepInterval = 150;
  static constexpr int32_t kEmptyWidth = 28;
  static constexpr int32_t kEmptyHeight = 14;
  // Clicks on the part of the map view under the map area go nowhere.
  static constexpr int32_t kClickLimit = 325;
  static constexpr uint8_t kClickOpcode = 0x43;
  static constexpr uint8_t kClickKind = 3;
  static constexpr int32_t kClickBytes = 7;
  // Layer codes chosen by the static tile draw flags.
  static constexpr uint8_t kDrawFlagLayer76 = 0x80;
  static constexpr uint8_t kDrawFlagLayer3 = 0x40;

  struct AnimationRow {
    int16_t frames;
    uint16_t images[kMaxAnimationFrames];
  };
  static const AnimationRow kAnimationTable[kAnimationRows];
  static const uint16_t kDoorTable[kDoorRows][2];  // {closed, open}

  // The map view places the pane at its cell once it is built.
  StaticObjectPane(uint32_t x, uint32_t y, uint8_t slot, uint16_t image);
  ~StaticObjectPane() override;

  // Image numbers 0 to 12 and 10000 to 10012 stand for no picture.
  static bool IsNoPicture(uint16_t image);
  // Whether the ground animation setting is on; the application answers
  // from its settings. On while nobody answers.
  static void SetGroundAnimationSetting(std::function<bool()> setting);
  static bool GroundAnimationOn();

  // Doors: false when the image is in neither column of the door table.
  bool Open();
  bool Close();
  // Looping animations: false when the image is in no animation row.
  bool StartAnimation();
  void SetImage(uint16_t image);

  uint8_t GetTileSlot() const { return slot_; }
  uint16_t GetImage() const { return image_; }
  uint16_t GetShownImage() const { return shown_; }
  int16_t GetMode() const { return mode_; }
  // The animation frame; the pane's rectangle stays reachable by the same name.
  using Pane::GetFrame;
  int16_t GetFrame() const { return frame_; }
  int16_t GetAnimationIndex() const { return row_; }

  void Draw() override;
  void GetDrawOffset(int32_t* x, int32_t* y) override;
  bool OnMouseEvent(Event& event) override;
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;

 private:
  // The picture of a number into picture_ and its rectangle; false for no
  // picture (the rectangle is then the empty object's).
  bool FetchPicture(uint16_t image);
  void Step();
  bool StartDoor(int16_t mode);
  void ArmStep();

  uint8_t slot_;
  uint16_t image_;
  uint16_t shown_;
  int16_t row_ = -1;
  int16_t frame_ = 0;
  int16_t mode_ = kLooping;
  PixMap picture_;
  Rect pictureRect_{};
};
