#pragma once
// The one floating description box: a framed, formatted text near the
// pointer (an item's name, values and description; a merchant list's
// texts). It is made by the first show and kept; it is either shown
// (attached, registered, with an owner) or hidden. Any click or key and a
// trade (0x42) or group invitation (0x63) close it.
//
// The text is laid out by an editor of its own that is never attached: the
// box copies the editor's pixels into its frame.
#include <cstdint>

#include "core/LObject.h"
#include "panes/Pane.h"

class TextEditPane;

class DescPane : public Pane, public Singleton<DescPane> {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kEditorWidth = 144;
  static constexpr int32_t kEditorHeight = 480;
  static constexpr uint32_t kTextStyle = 18;
  static constexpr uint8_t kPenColour = 31;
  // Frame pieces around the text.
  static constexpr int32_t kMargin = 6;
  // The widest text the box takes: the box stays inside the screen.
  static constexpr int32_t kMaxWidth = 640 - 2 * kMargin;
  // Where the callers put the box relative to the pointer, and their widths.
  static constexpr int32_t kPointerOffsetY = 17;
  static constexpr int32_t kPointerOffsetX = 12;
  static constexpr int32_t kItemWidth = 156;
  static constexpr int32_t kMerchantWidth = 300;

  ~DescPane() override;

  // Makes the box when there is none; a null text keeps the one shown
  // last. Lays the text out at the width, then attaches the box at (y, x)
  // of the screen under parent (the root pane when null) next to sibling,
  // and records the owner.
  static void ShowText(int32_t width, const char* text, int32_t y, int32_t x, Pane* sibling, Pane* parent, Pane* owner);
  // The owner of the box shown, or null (also when there is no box).
  static Pane* GetOwner();
  static bool Exists() { return GetInstance() != nullptr; }
  // Hides the box when there is one.
  static void HideBox();
  // Deletes the box, if any (the game screen's end and tests).
  static void DestroyInstance();

  using Pane::Show;
  // Unregisters and detaches a shown box and forgets its owner; nothing
  // otherwise. Safe after the parent has gone.
  void Hide() override;
  bool IsBoxShown() const { return shown_ != 0; }
  // The pixel height of the text laid out last (the box is 12 higher).
  int32_t TextHeight() const { return textHeight_; }
  TextEditPane* Editor() const { return editor_; }

  bool HandlePacket(Event& event) override;
  bool OnKeyEvent(Event& event) override;
  bool OnMouseEvent(Event& event) override;

 private:
  DescPane();
  void Show(int32_t width, const char* text, int32_t y, int32_t x, Pane* sibling, Pane* parent, Pane* owner);
  // Lays out and draws the editor, sizes and paints the box; the text's
  // height.
  int32_t Render(int32_t width);

  TextEditPane* editor_ = nullptr;
  uint8_t shown_ = 0;
  uint8_t textChanged_ = 0;
  int32_t textHeight_ = 0;
  LiveRef<Pane> owner_;
};
