#pragma once
// The hit-point and mana orbs of the game screen: each a frame of an image
// strip that empties from frame 0 (full) to its last frame N (empty), set
// from the status packet, and the two numeric read-outs beside them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/Geometry.h"
#include "core/LObject.h"
#include "panes/Pane.h"

class SStatus;

// One orb.
class OrbImagePane : public Pane {
 public:
  DECLARE_CLASSINFO()

  static constexpr size_t kImageNameCap = 129;

  OrbImagePane(const Rect& rect, const char* imageName, int32_t firstFrame, int32_t lastFrame);

  // The frame for current value c of maximum m on a strip whose last frame
  // is n: n - c * n / m (the product taken wide), held to 0..n; 0 when m is 0.
  static int16_t FrameFor(uint32_t c, uint32_t m, int32_t n);
  // Sets the frame from the values and redraws.
  void SetValues(uint32_t c, uint32_t m);
  // Held to 0..N.
  void SetFrame(int32_t frame);
  using Pane::SetFrame;
  int16_t GetFrameShown() const { return frame_; }
  int32_t LastFrame() const { return lastFrame_; }
  const Rect& GetRect() const { return rect_; }

  void Draw() override;

 private:
  int16_t frame_ = 0;
  std::string imageName_;
  int32_t firstFrame_ = 0;
  int32_t lastFrame_ = 0;
  Rect rect_;
};

// A read-out of the current hit points (is HP) or mana points; it hears
// the status packet itself.
class HPMPIndicatorPane : public Pane {
 public:
  DECLARE_CLASSINFO()

  static constexpr uint8_t kTextColour = 20;
  static constexpr int32_t kCellWidth = 6;

  explicit HPMPIndicatorPane(bool isHp);

  bool HandlePacket(Event& event) override;
  // Part B sets the value; always false, so that every pane sees the packet.
  virtual bool OnStatus(const SStatus& status);
  // The status packet from its raw payload (opcode first); false.
  bool OnRawStatus(const uint8_t* bytes, size_t size);
  void Draw() override;

  // The text drawn for a value in a pane of the width: "%d" cut to its
  // last width / 6 characters.
  static std::string TextFor(int32_t value, int32_t width);
  int32_t GetValue() const { return value_; }
  bool IsHp() const { return isHp_; }

  // The two read-outs of the game screen, null while they do not exist.
  static HPMPIndicatorPane* HpReadout();
  static HPMPIndicatorPane* MpReadout();

 private:
  friend class OrbPane;
  bool isHp_;
  int32_t value_ = 0;
};

class OrbPane : public Pane, public Singleton<OrbPane> {
 public:
  DECLARE_CLASSINFO()

  // Both orbs attached under the game screen's root pane at their
  // rectangles; the read-outs at the main layout's "HPText" and "MPText"
  // when those exist, each registered for input there.
  OrbPane(const Rect& hpRect, const char* hpImage, int32_t hpFirst, int32_t hpLast, const Rect& mpRect,
          const char* mpImage, int32_t mpFirst, int32_t mpLast);
  ~OrbPane() override;

  bool HandlePacket(Event& event) override;
  // Keeps the maxima (part A) and the current values (part B), then sets
  // both orbs; always false.
  bool OnStatus(const SStatus& status);
  // The status packet from its raw payload (opcode first); false.
  bool OnRawStatus(const uint8_t* bytes, size_t size);

  OrbImagePane* HpOrb() const { return hpOrb_; }
  OrbImagePane* MpOrb() const { return mpOrb_; }

 private:
  OrbImagePane* hpOrb_ = nullptr;
  OrbImagePane* mpOrb_ = nullptr;
  uint32_t hp_ = 0, mp_ = 0, maxHp_ = 0, maxMp_ = 0;
};
