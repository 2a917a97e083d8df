#pragma once
// The stand-alone deeds window: a character's name over the record of
// deeds, centred near the top of the screen. Close, Escape or a right click
// hides it; the window stays in the tree until its owner destroys it.
#include <cstddef>
#include <cstdint>

#include "panes/DialogPane.h"

class QorvinListPane;
class ScrollableControlPane;

class QorvinDialogPane : public DialogPane {
 public:
  DECLARE_CLASSINFO()
  static constexpr const char* kTitle = "Character Qorvin Dialog";
  enum Control : int32_t { kNameControl = 0, kListControl = 1, kCloseControl = 2 };
  static constexpr int32_t kDown = 5;
  static constexpr int32_t kCentreX = 320;
  // The name is centred at this many pixels a byte.
  static constexpr int32_t kHalfCell = 4;

  // Builds the window from "lqorvins.txt", attaches it under the screen's
  // root pane and takes input.
  explicit QorvinDialogPane(const char* name);
  ~QorvinDialogPane() override;

  // The deeds list on the wire at data, as the information window's page
  // reads it: the bytes read, or 0 when the list did not fit (nothing
  // changed).
  size_t ReadDeeds(const uint8_t* data, size_t length);

  bool OnMouseEvent(Event& event) override;
  void OnControlEvent(int32_t index, int32_t code) override;

  QorvinListPane* DeedList() const { return deedList_; }
  int32_t DeedCount() const { return deedCount_; }
  // Where the name stands: the layout's "Title" with its left edge moved so
  // that the name's middle is the rectangle's.
  static Rect NameRect(const Rect& title, size_t nameBytes);

 private:
  int32_t deedCount_ = 0;
  QorvinListPane* deedList_ = nullptr;
  ScrollableControlPane* listHost_ = nullptr;
};
