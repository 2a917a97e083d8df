#pragma once
// The name label over a living object: 120 by 14 pixels, the name centred
// with a dark edge, in the colour of its class prefix ("2:name") or of its
// show mode. Labels ride on their target and are never in the object list.
#include <cstddef>
#include <cstdint>

#include "world/ObjectPane.h"

class NameObjectPane : public ObjectPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kWidth = 120;
  static constexpr int32_t kHeight = 14;
  // Room for the name's bytes and the terminating NUL.
  static constexpr size_t kNameCapacity = 64;
  static constexpr uint8_t kEdgeColour = 31;
  static constexpr uint8_t kPinnedColour = 40;
  static constexpr uint8_t kTextColour = 20;
  static constexpr int32_t kBaseline = 12;
  static constexpr int32_t kBelowFigure = 6;
  static constexpr int32_t kAboveCreature = 14;

  // The name is taken for at most length bytes (up to its NUL) and cut on a
  // character boundary to fit.
  NameObjectPane(uint32_t targetId, const char* name, size_t length, uint32_t y, uint32_t x);
  ~NameObjectPane() override;
  void Reset(uint32_t targetId, const char* name, size_t length, uint32_t y, uint32_t x);

  // Shows the label on its target when that is a living object.
  void Show() override;
  bool SetHighlight(uint8_t on) override;
  void SetShowMode(uint8_t mode);
  void Draw() override;
  void GetDrawOffset(int32_t* x, int32_t* y) override;

  uint32_t GetTargetId() const { return targetId_; }
  const char* GetName() const { return name_; }
  uint8_t GetShowMode() const { return showMode_; }
  uint8_t GetHighlight() const { return highlighted_; }
  // Puts the label in its place on the target (again after the target moved).
  void PlaceOn(ObjectPane* target);

 private:
  void CopyName(const char* name, size_t length);

  uint32_t targetId_ = 0;
  uint8_t showMode_ = 0;
  uint8_t highlighted_ = 0;
  char name_[kNameCapacity] = {};
};
