#pragma once
// A monster on the map, drawn from its sprite file "mns%03d.mpf": it walks
// between cells in the sprite's walk frames, plays its attack motion (the
// target flashes when the blow lands), idles at the rate the sprite file
// gives, and dies coming apart line by line while it fades. Its frame choice
// and frame layout serve humans drawn with a monster sprite as well.
#include <cstdint>

#include "display/MpfImage.h"
#include "world/LivingObjectPane.h"

// Where a sprite frame stands on the map view: the pane's frame, where the
// image starts inside a frame widened to the minimum width, and the image's
// size.
struct SpriteFrameLayout {
  bool hasFrames = false;
  Rect frame{};
  int32_t drawX = 0;
  int32_t width = 0;
  int32_t height = 0;
};

class MonsterPane2 : public LivingObjectPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr uint32_t kIdleTimer = 0x1000001;         // A = interval, B = frame count
  static constexpr uint32_t kMotionTimer = 0x1000003;       // the attack motion's frames
  static constexpr uint32_t kFirstRedrawTimer = 0x1000006;  // A = direction
  static constexpr uint32_t kDeathTimer = 0x2000003;
  static constexpr uint32_t kFirstRedrawDelay = 100;
  static constexpr uint32_t kMotionFrameInterval = 300;
  static constexpr uint32_t kMixedIdleInterval = 300;
  static constexpr uint32_t kIdleRateUnit = 100;  // ms per unit of the sprite's idle rate
  static constexpr int32_t kDeathSteps = 9;
  static constexpr uint32_t kDeathInterval = 60;
  static constexpr int32_t kDeathFirstLayer = 75;
  static constexpr int32_t kMinFrameWidth = 27;
  static constexpr uint8_t kHoverColour = 88;
  static constexpr int32_t kHealthBarHalfWidth = 13;
  static constexpr uint32_t kFirstSprite = 0x4000;
  static constexpr uint32_t kMaxMonsterNumber = 999;  // three-digit file names

  MonsterPane2(uint32_t id, uint32_t x, uint32_t y, int8_t direction, uint16_t sprite);
  ~MonsterPane2() override;

  // Loads "mns%03d.mpf" of the monster archive; false (and the image
  // empty) when the number has no file or the file is refused.
  static bool LoadSprite(uint32_t number, MpfImage* image, int32_t* paletteId);
  void ReloadSprite();
  // The frame a sprite figure shows: 0 when the sprite has no frames.
  static int32_t ChooseFrame(uint32_t activity, int32_t k, uint8_t direction, const MpfImage& sprite, int32_t motion);
  // The layout of frame f for a figure whose cell's diamond top is at
  // cellPoint; a walking figure (walk length n, frame index k) is shown
  // coming from the cell behind it, the player's own figure going ahead.
  static SpriteFrameLayout LayoutSpriteFrame(const MpfImage& sprite, int32_t f, uint8_t direction, Point cellPoint,
                                             bool walking, int32_t k, bool ownFigure, int32_t lift, int32_t minWidth);

  uint32_t GetMonsterClass() const { return monsterClass_; }
  void SetMonsterClass(uint32_t monsterClass) { monsterClass_ = monsterClass; }
  uint32_t GetMonsterNumber() const { return monsterNumber_; }
  uint32_t GetSpriteNumber() const { return spriteNumber_; }
  const MpfImage& GetSprite() const { return sprite_; }
  int32_t GetDrawXOffset() const { return drawX_; }
  int32_t GetDeathSlice() const { return deathSlice_; }

  void Draw() override;
  bool Die() override;
  // Lays the frame out; answers the image's width and height.
  void GetDrawOffset(int32_t* x, int32_t* y) override;
  // The layout is brought up to date before the pane repaints itself.
  void InvalidateOnMap(const Rect* r) override;
  void RefreshImages() override;
  void WalkTo(int16_t x, int16_t y, int8_t direction, int16_t interval) override;
  void PlayMotion(uint32_t motion, int16_t interval) override;
  int32_t GetStepX(int32_t n) override;
  int32_t GetStepY(int32_t n) override;
  void UpdateShadeRect() override;
  int32_t GetMotionFrame() override;
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;

 private:
  void LayoutFrame(int32_t lift, int32_t minWidth, int32_t* width, int32_t* height);
  void ScheduleIdle();
  void DeathStep();
  void ShiftOddRows();
  void MoveToCell(int32_t x, int32_t y);

  uint32_t monsterNumber_;
  uint32_t spriteNumber_;
  MpfImage sprite_;
  int32_t paletteId_ = 0;
  int32_t drawX_ = 0;
  int32_t deathSteps_ = kDeathSteps;
  uint32_t deathInterval_ = kDeathInterval;
  int32_t deathSlice_ = 0;
  uint32_t monsterClass_ = 0;
  int32_t motionEntry_ = 0;
};
