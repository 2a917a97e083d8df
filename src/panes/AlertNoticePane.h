#pragma once
// An alert for a notice that arrives unasked in the middle of play (a save
// that could not be written): the player is pressing keys meant for the
// game when it opens, so those must not close it unread. For its first
// kGuardMs it takes no key and no click at all (what was already on its
// way when it opened is not an answer); after that only Enter, Escape, a
// click on its button or a right press close it. Space never does: it is
// the attack key, held and repeated through a fight for longer than any
// guard time, while Enter, Escape and the button are what a player uses to
// answer a message box anyway.
#include <cstdint>

#include "panes/AlertPane.h"

class AlertNoticePane : public AlertPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr uint32_t kGuardMs = 1000;

  // One button, centred on the owner's frame.
  AlertNoticePane(const char* text, Pane* owner, int32_t button);

  bool OnKeyEvent(Event& event) override;
  bool OnMouseEvent(Event& event) override;

  bool Guarding() const;

 private:
  uint32_t openedAt_ = 0;
};
