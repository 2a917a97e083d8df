#pragma once
// The property dialog of one spell or skill of the information window: its
// icon, its name and its description, and below the description the
// requirement lines, those the player does not meet in their own colour.
// It copies what it shows; OK, Enter or Escape close it. The icon view
// shows another record in the open dialog rather than opening a second one.
#include <cstdint>
#include <string>

#include "core/Geometry.h"
#include "panes/DialogPane.h"

class SpellSkillConstraint;

class SpellSkillPropertyPane : public DialogPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr const char* kLayout = "llsprop.txt";
  enum Control : int32_t { kIcon = 0, kTitle = 1, kDescription = 2, kOk = 3 };
  static constexpr int32_t kIconButtonId = 255;
  static constexpr int32_t kLineSlots = 16;
  // A slot holds at most this many bytes, never half of a double-byte
  // character.
  static constexpr size_t kLineBytes = 79;
  static constexpr int32_t kLineStep = 12;
  static constexpr int32_t kUnmetColour = 40;

  SpellSkillPropertyPane(uint8_t isSpell, const SpellSkillConstraint* record);
  ~SpellSkillPropertyPane() override;

  // Shows another record: icon, name, description and requirement lines.
  void Fill(uint8_t isSpell, const SpellSkillConstraint* record);

  void Draw() override;
  void OnControlEvent(int32_t index, int32_t code) override;

  // Leaves both trees and goes to the bin; nothing after the first time.
  void Close();
  bool IsClosed() const { return closed_; }

  const std::string& Line(int32_t slot) const;
  int32_t LineColour(int32_t slot) const;
  const Rect& LineArea() const { return lineArea_; }

 private:
  Rect lineArea_;
  std::string lines_[kLineSlots];
  int32_t lineColours_[kLineSlots] = {};
  int32_t textColour_ = 0;
  bool closed_ = false;
};
