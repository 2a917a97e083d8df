#pragma once
// The group flap of the equipment window: a narrow pane at the window's left
// edge that lists the members of the player's group as plain text. Opening
// and closing show the folded picture for a moment; open, it shows the
// unfolded picture with the member text over it. The equipment window
// creates it only when the main screen has no group button of its own,
// keeps its text current, moves it along and throws it away with itself.
#include <cstdint>

#include "core/Geometry.h"
#include "core/LObject.h"
#include "panes/Pane.h"

class TextEditPane;

class GroupViewPane : public Pane {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kWidth = 150;
  static constexpr int32_t kHeight = 294;
  static constexpr Rect kFrame{0, 0, kHeight, kWidth};
  static constexpr Rect kTextRect{30, 28, 270, 124};
  // The folded picture covers the flap's right part only.
  static constexpr Rect kFoldedRect{0, 66, kHeight, kWidth};
  static constexpr const char* kOpenImage = "equip03.epf";
  static constexpr const char* kFoldedImage = "equip02.epf";
  static constexpr uint32_t kFoldTimer = 0;
  static constexpr uint32_t kFoldTime = 150;
  static constexpr uint32_t kTextColour = 20;
  static constexpr uint32_t kTextBackColour = 31;

  // Attached under the game screen's root, shown.
  GroupViewPane();
  ~GroupViewPane() override;

  // Replaces the whole member text.
  void SetText(const char* text);
  void Open();
  void Close();

  void Draw() override;
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;

  bool IsOpening() const { return opening_ != 0; }
  bool IsFolding() const { return folding_ != 0; }
  TextEditPane* Editor() const { return editor_; }

 private:
  TextEditPane* editor_ = nullptr;
  uint8_t opening_ = 0;
  uint8_t folding_ = 0;
};
