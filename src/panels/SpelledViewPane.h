#pragma once
// The active spell strip: up to ten timed effects lying on the player,
// stacked down the right edge of the game screen, each a half-size spell
// icon over a bar whose length and colour give its time level. Shown only
// while at least one effect is listed.
#include <cstddef>
#include <cstdint>

#include "panes/Pane.h"

class SSpelled;

class SpelledViewPane : public Pane {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kEntries = 10;
  static constexpr uint16_t kEmptyIcon = 0xFFFF;
  static constexpr int32_t kRowHeight = 23;
  static constexpr int32_t kTop = 2;
  static constexpr int32_t kLeft = 618;
  static constexpr const char* kBackground = "spelled.epf";
  // Bar colours of levels 1 to 6 (palette indices).
  static constexpr uint8_t kLevelColours[6] = {0x58, 0x89, 0x45, 0x97, 0x28, 0xFF};

  // Attached under root (the game screen's root pane) at its place,
  // registered, hidden while empty.
  explicit SpelledViewPane(Pane* root);
  ~SpelledViewPane() override;

  // Applies one effect report: level 0 ends a listed effect, another level
  // lists it or changes its level. The empty mark is no effect.
  void Apply(uint16_t icon, int8_t level);

  bool HandlePacket(Event& event) override;
  // One effect packet, given directly or from its raw payload (opcode
  // first): applied, the strip shown by its list and redrawn. The raw form
  // is false, with nothing applied, for another payload.
  void OnSpelled(const SSpelled& packet);
  bool OnRawSpelled(const uint8_t* bytes, size_t size);
  void Draw() override;
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;

  uint16_t Icon(int32_t i) const { return icons_[i]; }
  int8_t Level(int32_t i) const { return levels_[i]; }
  bool IsListShown() const { return shown_ != 0; }
  static Rect IconCell(int32_t i);
  static Rect Bar(int32_t i, int8_t level);

 private:
  void ShowByList();

  uint16_t icons_[kEntries];
  int8_t levels_[kEntries];
  uint8_t shown_ = 0;
};
