#pragma once
// The common base of the figures that live on the map, humans and monsters:
// their facing and activity, the start of a one-cell walk or a motion and the
// pixel steps of a walk's frames, and what every figure shows around itself:
// the hover and selection state under the mouse (with the cursor shape), the
// health bar, a hit flash, a distortion ripple, the shade band from the
// ground, the speech balloon and the panes riding on it (effect, name label,
// health gauge). A double click on another figure sends the click request.
#include <cstdint>
#include <functional>

#include "world/ObjectPane.h"

class LivingObjectPane : public ObjectPane {
 public:
  DECLARE_CLASSINFO()

  enum Activity : uint32_t {
    kIdle = 0,
    kWalking = 1,
    kIdleAnimation = 2,
    kMotion = 3,
    kDying = 9,
  };
  // Timers; the group is in bits 24 to 30.
  static constexpr uint32_t kWalkTimer = 0x1000000;    // A = direction, B = interval
  static constexpr uint32_t kMotionTimer = 0x1000001;  // A = interval, B = frame count
  static constexpr uint32_t kHealthBarTimer = 0x2000001;
  static constexpr uint32_t kFlashTimer = 0x2000002;       // A = flash serial
  static constexpr uint32_t kDistortionTimer = 0x3000001;  // A = serial, B = repeats left
  static constexpr uint32_t kWalkGroup = 0x1000000;
  static constexpr uint32_t kEffectGroup = 0x2000000;
  static constexpr uint32_t kDistortionGroup = 0x3000000;

  static constexpr int32_t kMotionCount = 5;
  static constexpr uint32_t kMaxHealthBarLevel = 25;
  static constexpr uint32_t kHealthBarShown = 2000;  // ms the bar's timer waits
  static constexpr uint32_t kHealthBarHold = 1900;   // ms before a newer bar's timer may end it
  static constexpr uint32_t kHealthBarBand = 6;
  static constexpr uint32_t kMinDistortionInterval = 50;
  // The map view's flash of a struck figure.
  static constexpr uint8_t kStruckFlashColour = 40;
  static constexpr uint32_t kStruckFlashDuration = 100;
  // The destructor's tone for each riding pane still attached.
  static constexpr uint32_t kLeftoverBeepFrequency = 2000;
  static constexpr uint32_t kLeftoverBeepMs = 100;
  // Client packet 0x43 for a figure: {0x43, 1, u32 object id}.
  static constexpr uint8_t kClickOpcode = 0x43;
  static constexpr uint8_t kClickKind = 1;
  static constexpr int16_t kClickBytes = 6;
  // The mouse reaches figures above this row of the map view only.
  static constexpr int32_t kMouseRowLimit = 324;
  static constexpr int32_t kHitHalfWidth = 14;
  static constexpr int32_t kHitTopMargin = 24;
  static constexpr int32_t kTallFigure = 201;
  static constexpr int32_t kTallMargin = 70;
  static constexpr int32_t kDropHeight = 60;
  // The dragged thing a spell drop must be to act on a figure.
  static constexpr int32_t kTargetedSpellKind = 2;
  static constexpr uint32_t kDropItemKind = 0;
  static constexpr uint32_t kDropSpellKind = 3;

  LivingObjectPane(uint8_t kind, uint32_t id, uint32_t x, uint32_t y, uint8_t direction);
  // While the map view exists: a live balloon goes to the map view and one
  // tone sounds for each riding pane still attached; a selected figure
  // clears the selection.
  ~LivingObjectPane() override;

  // Pane and ObjectPane.
  bool AcceptDrop(DropRecord* drop, uint8_t hovering) override;
  void EndDropHover() override;
  bool OnMouseEvent(Event& event) override;
  void Draw() override;
  void SetShadeDepth(int32_t depth) override;
  bool SetHighlight(uint8_t on) override;
  void GetDrawOffset(int32_t* x, int32_t* y) override {
    *x = 0;
    *y = 0;
  }
  void OnRemove() override;
  bool IsLiving() const override { return true; }
  // Health bar, flash and distortion; true when the id was one of them.
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;
  void OnTimersKilled(uint32_t id) override;

  virtual void InvalidateHealthBar();
  virtual void Redraw();
  virtual void WalkTo(int16_t x, int16_t y, int8_t direction, int16_t interval);
  virtual void PlayMotion(uint32_t motion, int16_t interval);
  // Pixels of the current frame of a walk of n frames.
  virtual int32_t GetStepX(int32_t n);
  virtual int32_t GetStepY(int32_t n);
  virtual void UpdateShadeRect();
  virtual int32_t GetMotionFrame() { return 0; }
  // Moves the pane by one frame of a walk of n frames in that direction.
  virtual void StepFrame(int8_t direction, int32_t n);

  // The step tables: row n (above 7: 4 and 2), column k.
  static int32_t StepTableX(int32_t n, int32_t k);
  static int32_t StepTableY(int32_t n, int32_t k);

  void SetDirection(uint8_t direction);
  uint8_t GetDirection() const { return direction_; }
  uint32_t GetActivity() const { return activity_; }
  int8_t GetFrameIndex() const { return frameIndex_; }
  bool IsDead() const { return activity_ == kDying; }

  void ShowHealthBar(bool on, uint32_t level);
  void DrawHealthBar(int32_t x, int32_t y);
  bool IsHealthBarShown() const { return healthBarShown_ != 0; }
  uint32_t GetHealthBarLevel() const { return healthBarLevel_; }
  uint32_t GetHealthBarEndTime() const { return healthBarEnd_; }

  void Flash(uint8_t colourIndex, uint32_t duration);
  void EndFlash();
  bool IsFlashing() const { return flashOn_ != 0; }
  uint8_t GetFlashColour() const { return flashColour_; }

  void StartDistortion(uint32_t map, uint32_t interval, uint32_t repeats);
  void ApplyDistortion();
  bool IsDistorting() const { return distortionOn_ != 0; }
  uint32_t GetDistortionFrame() const { return distortionFrame_; }

  void SetPendingHit(uint32_t id) { pendingHit_ = id; }
  uint32_t GetPendingHit() const { return pendingHit_; }
  void FlushPendingHit();

  // The speech balloon: a pane the map view throws away.
  void SetBalloon(Pane* balloon) { balloon_ = LiveRef<Pane>(balloon); }
  void ClearBalloon() { balloon_ = LiveRef<Pane>(); }
  Pane* GetBalloon() const { return balloon_.Get(); }

  bool AttachEffect(ObjectPane* effect) { return AttachChild(kEffectSlot, effect); }
  bool DetachEffect(ObjectPane* effect) { return DetachChild(effect); }
  ObjectPane* GetEffect() const { return GetChild(kEffectSlot); }
  bool AttachNameLabel(ObjectPane* label) { return AttachChild(kNameLabelSlot, label); }
  bool DetachNameLabel(ObjectPane* label) { return DetachChild(label); }
  ObjectPane* GetNameLabel() const { return GetChild(kNameLabelSlot); }
  bool AttachHealthGauge(ObjectPane* gauge) { return AttachChild(kHealthGaugeSlot, gauge); }
  bool DetachHealthGauge(ObjectPane* gauge) { return DetachChild(gauge); }
  ObjectPane* GetHealthGauge() const { return GetChild(kHealthGaugeSlot); }
  // Places the riding panes again after the figure moved.
  void MoveAttachments(int8_t direction);
  // Tells the overview map and places the pane at its cell again.
  void Replace();

  void SetNamePinned(uint8_t pinned);
  void SetNameShown(uint8_t shown) { nameShown_ = shown == 1 ? 1 : 0; }
  uint8_t IsNameShown() const { return nameShown_; }
  uint8_t IsHovered() const { return hover_; }
  uint8_t IsHighlighted() const { return highlight_; }
  uint8_t IsSelected() const { return selected_; }
  uint16_t GetMotionValue(int32_t motion) const;
  uint16_t GetMotionFrameCount(int32_t motion) const;

  // Client packet 0x43 for this figure; nothing while the map view is busy.
  void SendClick();

  // The figure under the mouse that a click acts on, or null.
  static LivingObjectPane* GetSelected();
  // The type byte of the pane a spell drop comes from (the slot panes of
  // the game panels answer it); without an answer a spell drop is refused.
  using DropSourceKindQuery = std::function<int32_t(const void* source)>;
  static void SetDropSourceKindQuery(DropSourceKindQuery query);

 protected:
  void SetActivity(uint32_t activity) { activity_ = activity; }
  void SetFrameIndex(int8_t index) { frameIndex_ = index; }
  void SetDirectionField(uint8_t direction) { direction_ = direction; }
  int32_t GetShadeDepth() const { return shadeDepth_; }
  // Arms one of the pane's timers; a fatal error left by it is kept.
  void ArmTimer(uint32_t id, uint32_t interval, uintptr_t a = 0, uintptr_t b = 0);
  void KillTimerGroup(uint32_t group);
  // One tick of a sprite walk of walkLength frames (the walk timer, A and B
  // as it was armed): the next frame with the timer armed again, or after
  // the last frame the figure stands idle at frame 0.
  void StepWalkFrame(int32_t walkLength, uintptr_t a, uintptr_t b);
  // Figures that may not be selected (composite humans without a look).
  virtual bool RefusesSelection() const { return false; }

 private:
  bool InMouseBox(const Event& event) const;
  void Select();
  void ClearSelection();
  void SetHover(uint8_t on);
  void StopDistortion();

  uint32_t pendingHit_ = 0;
  uint8_t direction_;
  uint32_t activity_ = kIdle;
  int8_t frameIndex_ = 0;
  // The balloon can be thrown away by the map without telling its speaker.
  LiveRef<Pane> balloon_;
  uint8_t hover_ = 0;
  uint8_t highlight_ = 0;
  uint8_t selected_ = 0;
  uint16_t motionValues_[kMotionCount] = {0, 20, 28, 36, 0};
  uint16_t motionFrames_[kMotionCount] = {5, 3, 3, 2, 0};
  uint8_t namePinned_ = 0;
  uint8_t nameShown_ = 0;
  uint8_t healthBarShown_ = 0;
  uint32_t healthBarLevel_ = 0;
  uint32_t healthBarEnd_ = 0;
  uint32_t flashOn_ = 0;
  uint32_t flashSerial_ = 0;
  uint8_t flashColour_ = 0;
  uint32_t flashEnd_ = 0;
  uint32_t distortionOn_ = 0;
  uint32_t distortionSerial_ = 0;
  uint32_t distortionMap_ = 0;
  uint32_t distortionFrame_ = 0;
  uint32_t distortionInterval_ = 0;
  int32_t shadeDepth_ = 0;
};
