#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "panes/ControlPane.h"

// A group of radio items, each a box and a caption in its own rectangle.
// The selection changes on the press; the dialog reports the click with the
// code 0x40 + item once the release comes over the same item.
class RadioGroupControlPane : public ControlPane {
 public:
  DECLARE_CLASSINFO()

  // The item number shares its byte with the bits 0x40 and 0x80.
  static constexpr int32_t kMaxItems = 64;
  static constexpr size_t kMaxTextBytes = 63;

  struct RadioItem {
    Rect rect;  // in the control's coordinates
    std::string text;
  };

  explicit RadioGroupControlPane(const Rect* rect);

  // Texts longer than 63 bytes are cut at a character boundary; items past
  // the 64th are refused (their code would not fit).
  void AddItem(const char* text, const Rect* rect);
  void RemoveItem(int32_t index);
  int32_t GetItemCount() const { return static_cast<int32_t>(items_.size()); }
  // Null, or the untouched rectangle, for an index that names no item.
  const RadioItem* GetItem(int32_t index) const;
  void GetItemRect(int32_t index, Rect* out) const;
  void Select(int32_t index);
  int32_t Selected() const { return selected_; }
  void DrawItem(int32_t index, const char* text, const Rect& rect);

  bool OnMouseEvent(Event& event) override;
  void Draw() override;
  uint8_t HitTest(Point p) const override;

 private:
  std::vector<RadioItem> items_;
  int32_t selected_ = 0;
};
