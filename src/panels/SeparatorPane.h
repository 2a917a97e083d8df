#pragma once
// The bar between the system message box and the side panel's current
// page. Dragging it with the left button stretches the message box in whole
// text lines; releasing the button puts both heights back. It drags only
// while it has both panes (an expanded inventory leaves it no lower pane).
#include <cstdint>

#include "core/LObject.h"
#include "panes/Pane.h"

class SeparatorPane : public Pane {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kLineHeight = 12;

  SeparatorPane(Pane* upper, Pane* lower);
  ~SeparatorPane() override;

  // Puts its own and the old upper pane's bottoms back to their defaults,
  // then keeps the two panes. A drag in progress goes on.
  void SetPanes(Pane* upper, Pane* lower);

  bool OnMouseEvent(Event& event) override;
  void Draw() override;

  // Geometry from the main screen layout: the frame reaches from the top of
  // the message box down to the bar.
  static Rect DefaultFrame();
  static int32_t DefaultUpperBottom();

  Pane* Upper() const { return upper_.Get(); }
  Pane* Lower() const { return lower_.Get(); }
  bool IsDragging() const { return dragging_ != 0; }

 private:
  static void SetBottom(Pane* pane, int32_t bottom);

  LiveRef<Pane> upper_;
  LiveRef<Pane> lower_;
  uint8_t dragging_ = 0;
};
