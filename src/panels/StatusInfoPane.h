#pragma once
// The status pages of the side panel: StatusInfoPane shows the five
// attributes, hit and mana points, experience, gold, level and ability
// level, with the level-up buttons that spend points (0x47);
// ExtraStatusInfoPane shows the elements, the magic resistance and the
// three combat values. Both are filled from the status packet (0x08); the
// first also takes the level points (0x3D) and keeps the hour of the game
// day (0x20) that the bottom bar's clock shows. One of each at a time.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "core/Geometry.h"
#include "core/LObject.h"
#include "panes/Pane.h"

class SStatus;
class SLevelPoint;
class SChangeHour;

class StatusInfoPane : public Pane, public Singleton<StatusInfoPane> {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kTextCount = 17;
  static constexpr int32_t kButtonCount = 5;
  static constexpr uint8_t kStatCodes[kButtonCount] = {0x01, 0x04, 0x08, 0x10, 0x02};
  static constexpr uint8_t kSpendOpcode = 0x47;
  static constexpr uint32_t kBlinkTimer = 0;
  static constexpr uint32_t kBlinkInterval = 500;
  static constexpr uint8_t kTextColour = 20;
  static constexpr const char* kPointsText = "Level Up Point : %d";

  // The bottom bar's clock redraw after a new hour; unset: none.
  static void SetClockRedraw(std::function<void()> redraw);
  // Where byte 9 of the status packet's fourth part goes (a runtime
  // setting); unset: nowhere.
  static void SetSettingsByteSink(std::function<void(uint8_t)> sink);
  // The hour of the shown pane, 0 without one.
  static int32_t CurrentHour();

  StatusInfoPane();
  ~StatusInfoPane() override;

  void Attach(const Rect& frame, Pane* sibling, Pane* parent) override;
  void Detach() override;
  bool OnMouseEvent(Event& event) override;
  bool HandlePacket(Event& event) override;
  void Draw() override;
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;

  void OnStatus(const SStatus& status);
  void OnLevelPoint(const SLevelPoint& points);
  void OnChangeHour(const SChangeHour& hour);
  // The same three packets from their raw payloads (opcode first); a
  // payload of another opcode is left alone.
  void OnRawStatus(const uint8_t* bytes, size_t size);
  void OnRawLevelPoint(const uint8_t* bytes, size_t size);
  void OnRawChangeHour(const uint8_t* bytes, size_t size);

  const std::string& GetText(int32_t i) const { return texts_[i]; }
  uint8_t GetLevelUpFlag() const { return levelUpFlag_; }
  uint8_t GetLevelUpPoints() const { return levelUpPoints_; }
  int8_t GetPressedButton() const { return pressed_; }
  uint8_t GetBlinkPhase() const { return blink_; }
  uint8_t GetHour() const { return hour_; }
  const Rect& GetButtonRect(int32_t k) const { return buttonRects_[k]; }

 private:
  void RebuildTexts();
  bool Visible() const;
  int32_t ButtonAt(int32_t v, int32_t h) const;

  // Stored as received; the three unshown bytes and values are kept too.
  uint16_t level_ = 0, ability_ = 0;
  uint16_t attributes_[5] = {};
  uint32_t maxHealth_ = 0, maxMana_ = 0, health_ = 0, mana_ = 0;
  uint32_t experience_ = 0, nextExperience_ = 0, abilityExperience_ = 0, nextAbilityExperience_ = 0;
  uint32_t gp_ = 0, gold_ = 0;
  uint8_t levelUpFlag_ = 0;
  uint8_t levelUpPoints_ = 0;
  int8_t pressed_ = -1;
  uint8_t blink_ = 0;
  uint8_t hour_ = 0;
  std::string texts_[kTextCount];
  Rect textRects_[kTextCount];
  Rect buttonRects_[kButtonCount];
};

class ExtraStatusInfoPane : public Pane, public Singleton<ExtraStatusInfoPane> {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kTextCount = 6;
  static constexpr int32_t kElementCount = 10;

  ExtraStatusInfoPane();
  ~ExtraStatusInfoPane() override;

  void Attach(const Rect& frame, Pane* sibling, Pane* parent) override;
  void Detach() override;
  bool HandlePacket(Event& event) override;
  void Draw() override;

  void OnStatus(const SStatus& status);
  // The status packet from its raw payload (opcode first).
  void OnRawStatus(const uint8_t* bytes, size_t size);
  const std::string& GetText(int32_t i) const { return texts_[i]; }
  // The element's name; "?" for an index the table does not have.
  static const char* ElementName(int32_t index);

 private:
  int16_t attackElement_ = 0, defenceElement_ = 0, resistance_ = 0;
  int8_t ac_ = 0, dmg_ = 0, hit_ = 0;
  std::string texts_[kTextCount];
  Rect textRects_[kTextCount];
};

namespace status_pages {
// The texts right-aligned on their rectangles' bottom lines (6 pixels a
// byte) in colour 20 on 0, for both pages.
void DrawTexts(Pane& pane, const std::string* texts, const Rect* rects, int32_t count);
}  // namespace status_pages
