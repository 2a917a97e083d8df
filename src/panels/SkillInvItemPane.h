#pragma once
// A skill slot of the skill page: its icon (group 1), greyed while the page
// disables it, the use request with the cast line of "SkillBook.cfg", the
// drag of the skill, and the skill book on a right press. Not an item pane.
#include <cstdint>
#include <string>

#include "panels/SlotPress.h"
#include "panes/Pane.h"

class SkillInvItemPane : public Pane {
 public:
  DECLARE_CLASSINFO()

  // Skill and spell names and prompts: 127 bytes of text.
  static constexpr int32_t kNameCap = 127;
  static constexpr int32_t kSlotSize = 32;
  static constexpr uint8_t kLastSlot = 72;
  // The blend over a disabled slot.
  static constexpr uint8_t kDisabledColour = 88;

  SkillInvItemPane(uint8_t slot, uint16_t icon, const char* name);

  void Draw() override;
  bool OnMouseEvent(Event& event) override;
  // Cast line (0x4E) when the book has one, then the use (0x3E) unless the
  // skill is denied on this map; nothing while disabled.
  void Use();
  void Enable();
  void Disable();
  bool IsDisabled() const { return disabled_ != 0; }

  uint8_t GetSlot() const { return slot_; }
  uint16_t GetIcon() const { return icon_; }
  const char* GetName() const { return name_.c_str(); }
  std::string GetBaseName() const { return name_.substr(0, static_cast<size_t>(baseLength_)); }
  int32_t GetFirstSuffixNumber() const { return first_; }
  int32_t GetSecondSuffixNumber() const { return second_; }
  const std::string& GetCastLine() const { return castLine_; }
  bool IsPressed() const { return press_.pressed != 0; }

 private:
  void StartDrag();

  uint16_t icon_;
  std::string name_;
  std::string castLine_;
  uint8_t slot_;
  uint8_t disabled_ = 0;
  SlotPress press_;
  int32_t first_ = -1;
  int32_t second_ = -1;
  int32_t baseLength_ = 0;
};
