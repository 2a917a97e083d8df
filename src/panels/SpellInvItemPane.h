#pragma once
// A spell slot of the spell page: its icon (group 2), greyed while the page
// disables it, the use by spell kind (an argument input, a targeting drag or
// an immediate cast), the drag of the spell, the cast at a character that
// took the dropped spell, and the spell book on a right release.
#include <cstdint>
#include <string>

#include "panels/SlotPress.h"
#include "panes/Pane.h"

class SpellInvItemPane : public Pane {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kNameCap = 127;
  static constexpr int32_t kSlotSize = 32;
  static constexpr uint8_t kLastSlot = 72;
  static constexpr uint8_t kDisabledColour = 88;
  // Spell kinds: what a use does.
  enum Kind : uint8_t {
    kTextArgument = 1,
    kTargeted = 2,
    kFourNumbers = 3,
    kThreeNumbers = 4,
    kImmediate = 5,
    kTwoNumbers = 6,
    kOneNumber = 7,
  };
  // A character that took the dropped spell schedules the cast (b: its id).
  static constexpr uint32_t kTargetedCastTimer = 0;

  SpellInvItemPane(uint8_t slot, uint16_t icon, uint8_t kind, const char* name, const char* prompt,
                   uint8_t castLineCount);

  void Draw() override;
  bool OnMouseEvent(Event& event) override;
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;
  // By kind (see above); nothing while disabled or for another kind.
  void Use();
  void Enable();
  void Disable();
  bool IsDisabled() const { return disabled_ != 0; }
  // How many numbers the kind's argument input takes (0 for the others).
  static int32_t NumberArgumentCount(uint8_t kind);

  uint8_t GetSlot() const { return slot_; }
  uint16_t GetIcon() const { return icon_; }
  uint8_t GetKind() const { return kind_; }
  const char* GetName() const { return name_.c_str(); }
  const char* GetPrompt() const { return prompt_.c_str(); }
  uint8_t GetCastLineCount() const { return castLineCount_; }
  std::string GetBaseName() const { return name_.substr(0, static_cast<size_t>(baseLength_)); }
  int32_t GetFirstSuffixNumber() const { return first_; }
  int32_t GetSecondSuffixNumber() const { return second_; }
  bool IsPressed() const { return press_.pressed != 0; }

  // The type a drop target reads off a dragged spell's source: the spell
  // kind of a live spell slot, else 0.
  static int32_t KindOfDropSource(const void* source);

  // Hands a whole cast request to the cast delay, unless the spell is
  // denied on this map.
  void Cast(const uint8_t* packet, int32_t length);

 private:
  // startedByDragging 1: dragged out of the slot; 0: a targeting spell.
  void StartDrag(uint8_t startedByDragging, int32_t v, int32_t h);

  uint8_t slot_;
  uint16_t icon_;
  uint8_t kind_;
  std::string name_;
  std::string prompt_;
  uint8_t castLineCount_;
  uint8_t disabled_ = 0;
  SlotPress press_;
  int32_t first_ = -1;
  int32_t second_ = -1;
  int32_t baseLength_ = 0;
};
