#pragma once
// A person on the map: drawn from the part images its appearance names,
// composed once per appearance and pose through the human image cache; it
// stands, walks, plays its motions, skill motions and emotions, idles while a
// part is animated, and can take a creature's shape, in which it is drawn and
// moves exactly like a monster. It keeps its name and chosen emoticon, and it
// skips a repaint when nothing it draws has changed.
#include <cstdint>
#include <string>

#include "display/ImageLib.h"
#include "display/MpfImage.h"
#include "panes/PopupMenuPane.h"
#include "world/LivingObjectPane.h"

class HumanPane : public LivingObjectPane, public PopupCharacter {
 public:
  DECLARE_CLASSINFO()

  // Activities beyond the living figure's own.
  enum HumanActivity : uint32_t {
    kMotion6 = 4,
    kSkillMotion = 5,
    kEmotion = 6,
    kMotion21 = 7,
    kMotion22 = 8,
  };
  static constexpr uint32_t kIdleTimer = 0x100000c;
  static constexpr uint32_t kEmotionTimer = 0x1000008;
  static constexpr uint32_t kCreatureMotionTimer = 0x1000003;
  static constexpr uint32_t kDirectionTimer = 0x1000006;
  static constexpr uint32_t kIdleInterval = 300;
  static constexpr uint32_t kCreatureDirectionDelay = 100;
  static constexpr int32_t kParts = 15;
  static constexpr int32_t kLookWords = 7;
  static constexpr int32_t kNameBytes = 33;
  static constexpr int32_t kEmoticons = 8;
  static constexpr int32_t kEmoticonTextBytes = 32;
  static constexpr int kFirstEmoticonMessage = 36;
  static constexpr uint16_t kNoAppearance = 0xFFFF;
  static constexpr uint8_t kPartAnimated = 3;
  static constexpr uint8_t kHoverColour = 88;
  static constexpr uint8_t kHighlightColour = 69;
  static constexpr int32_t kHealthBarHalfWidth = 13;
  static constexpr uint32_t kFirstSkillMotion = 128;
  // Motion 22's pose sequence is played again while this counter, shared
  // by every human, is above 0; it starts at 2 and is set to 3 after a run.
  static constexpr int32_t kMotion22FirstRepeats = 2;
  static constexpr int32_t kMotion22Repeats = 3;

  // The human's motion table: first frames and pose counts.
  struct MotionParameters {
    int16_t idlePoses = 24;
    int16_t walkPoses = 5;
    int16_t motion1First = 0, motion1Poses = 3;
    int16_t motion6First = 0, motion6Poses = 2;
    int16_t skillFirst = 0, skillPoses = 0;
    int16_t motion21First = 2, motion21Poses = 3;
    int16_t motion22First = 6, motion22Poses = 3;
    int16_t skillNumber = 0, skillImage = -1;
    int16_t emotion = 0;
  };
  // Everything a composite figure's picture depends on.
  struct DrawState {
    bool composite = true;
    bool healthBar = false;
    uint32_t healthLevel = 0;
    bool distortion = false;
    uint32_t distortionFrame = 0;
    bool hover = false;
    bool highlight = false;
    bool flash = false;
    int32_t imageSet = 0;
    bool mirror = false;
    int32_t frame = 0;
    int32_t skillImage = -1;
    int32_t emotion = 0;
    bool operator==(const DrawState&) const = default;
  };
  struct Pose {
    uint8_t mirror = 0;
    uint32_t imageSet = 0;
    uint32_t frame = 0;
  };

  // look: seven words, or null for none.
  HumanPane(uint32_t id, uint32_t x, uint32_t y, int8_t direction, const uint32_t* look);
  ~HumanPane() override;

  // The seven appearance words as the fourteen look values L0..L13.
  static HumanAppearance AppearanceFromWords(const uint32_t* words);
  void SetAppearance(const uint32_t* look);
  void SetCreatureShape(uint16_t sprite);
  const uint32_t* GetAppearanceWords() const { return words_; }
  const HumanAppearance& GetAppearance() const { return look_; }

  int32_t GetEmoticon() const { return emoticon_; }
  void SetEmoticon(int32_t emoticon);
  // Name (false) or description (true) of emoticon 0..7; other indices
  // give emoticon 0's.
  static const char* GetEmoticonText(int32_t index, bool description);
  // Reads the texts again (after the message table changed, and in tests).
  static void ReloadEmoticonTexts();
  static void SplitEmoticonMessage(const char* message, char* name, char* description);

  // Copied up to 33 bytes, cut between characters.
  void SetName(const char* name);
  void GetName(char* out) const;
  const char* NameText() const { return name_; }

  void ProbePartImages();
  void StoreDrawState();
  DrawState GetDrawState();
  static bool IsSamePose(const Pose& a, const Pose& b) {
    return a.mirror == b.mirror && a.imageSet == b.imageSet && a.frame == b.frame;
  }
  // The image set, frame and mirror flag of the current activity and pose.
  Pose GetPoseFrame() const;
  // Each part's frame in the idle animation.
  int16_t GetIdlePartFrame(int32_t part) const;

  bool IsComposite() const { return composite_; }
  bool HasCreatureShape() const override { return !composite_; }
  bool AnyPartAnimated() const { return anyPartAnimated_; }
  uint8_t GetPartState(int32_t part) const { return part >= 0 && part < kParts ? partState_[part] : 0; }
  int16_t GetPartPoses(int32_t part) const { return part >= 0 && part < kParts ? partPoses_[part] : 0; }
  int32_t GetCacheSlot() const { return cacheSlot_; }
  const MotionParameters& GetMotionParameters() const { return motion_; }
  const Rect& GetFigureRect() const { return figureRect_; }
  bool IsResetPending() const { return resetPending_; }
  uint32_t GetCreatureNumber() const { return creatureNumber_; }
  const MpfImage& GetCreatureSprite() const { return sprite_; }
  void ReloadCreatureSprite();
  int32_t GetCreatureFrame() const;
  int32_t GetCreatureStepX() { return StepTableX(sprite_.GetWalkLength(), GetFrameIndex()); }
  int32_t GetCreatureStepY() { return StepTableY(sprite_.GetWalkLength(), GetFrameIndex()); }

  static int32_t GetMotion22Counter();
  static void ResetMotion22Counter();
  // The shared composing canvases go at shutdown.
  static void ReleaseSharedCanvases();

  // Pane, ObjectPane and LivingObjectPane.
  bool OnMouseEvent(Event& event) override;
  void Draw() override;
  int32_t GetPartCount() override;
  void GetPartRect(int32_t part, Rect* out) override;
  void GetBounds(Rect* out) override;
  void DetachFromOwner() override;
  void GetDrawOffset(int32_t* x, int32_t* y) override;
  void RefreshImages() override;
  bool UpdateFrames() override;
  void InvalidateHealthBar() override;
  void WalkTo(int16_t x, int16_t y, int8_t direction, int16_t interval) override;
  void PlayMotion(uint32_t motion, int16_t interval) override;
  int32_t GetStepX(int32_t n) override;
  int32_t GetStepY(int32_t n) override;
  void UpdateShadeRect() override;
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;
  void InvalidateDrawState() { lastDrawnValid_ = false; }

  // PopupCharacter.
  Pane* CharacterPane() override { return this; }
  uint32_t ObjectId() const override { return GetId(); }
  std::string Name() const override { return name_; }

 protected:
  // A human without a look (all zeros) may not be selected.
  bool RefusesSelection() const override;
  // The two steps of RefreshImages: nothing, then the health bar.
  virtual void RefreshBackImages() {}
  virtual void RefreshFrontImages();
  void StopHumanAnimation();

 private:
  void FreeCacheSlot();
  void DrawComposite();
  void DrawCreature();
  void EraseInk();
  void LayoutCreature(int32_t* width, int32_t* height);
  bool OnCreatureTimer(uint32_t id, uintptr_t a, uintptr_t b);
  void PlayCreatureMotion(uint32_t motion);
  void ScheduleCreatureIdle();
  void MoveToCell(int32_t x, int32_t y);
  int32_t BoundedEmotion() const;

  uint32_t words_[kLookWords] = {};
  HumanAppearance look_;
  bool anyPartAnimated_ = false;
  MotionParameters motion_;
  int32_t cacheSlot_ = -1;
  uint8_t partState_[kParts] = {};
  int16_t partPoses_[kParts] = {};
  char name_[kNameBytes + 1] = {};
  int32_t emoticon_ = 0;
  bool resetPending_ = false;
  Rect figureRect_{};
  // Where the last drawing may have left pixels: the figure is redrawn every
  // time it turns or steps, and clearing the whole canvas for it costs more
  // than the figure. Anything not tracked to a rect clears it all next time.
  Rect inkRect_{};
  bool inkUnknown_ = true;
  int32_t inkWidth_ = 0, inkHeight_ = 0;
  DrawState lastDrawn_;
  bool lastDrawnValid_ = false;
  bool composite_ = true;
  uint32_t creatureNumber_ = 0;
  uint32_t spriteNumber_ = 0;
  MpfImage sprite_;
  int32_t paletteId_ = 0;
  int32_t creatureMotion_ = 0;
  int32_t creatureDrawX_ = 0;
};
