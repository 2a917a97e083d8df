#pragma once
// Asks the shop's owner how many pieces to put into the shop, or how much
// money to withdraw. Each window carries the request it answers (its timer
// on the shop and the slot or item id), so that two windows open at once
// never answer for each other. OK arms that request with the amount typed
// and closes; a text that is no amount keeps the window open. The shop is
// held by a liveness handle: once it has closed, OK sends nothing.
#include <cstdint>

#include "core/LObject.h"
#include "panes/DialogPane.h"

class EmployeeDialogPane;

class EmployeeQuantityInputDialogPane : public DialogPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr const char* kLayout = "lshop1.txt";
  enum Control { kOk = 0, kCancel = 1, kPrompt = 2, kNumber = 3 };
  static constexpr int16_t kReadBytes = 128;

  // timer: the shop's request timer the amount goes to, with target (the
  // inventory slot or the item id) as its first value.
  EmployeeQuantityInputDialogPane(const char* prompt, EmployeeDialogPane* owner, uint32_t timer, uint32_t target);
  ~EmployeeQuantityInputDialogPane() override;

  void OnControlEvent(int32_t index, int32_t code) override;

  void Close();
  bool IsClosed() const { return closed_; }
  uint32_t Timer() const { return timer_; }
  uint32_t Target() const { return target_; }

 private:
  LiveRef<EmployeeDialogPane> owner_;
  uint32_t timer_;
  uint32_t target_;
  bool closed_ = false;
};
