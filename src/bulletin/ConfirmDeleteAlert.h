#pragma once
// The question before a delete. Its first button sends the delete request
// that fits the dialog that asked (the article or mail list, the article or
// mail dialog, told apart by the owner's mail flag and the from-list flag);
// its second button only closes it. An owner gone meanwhile (the session
// closed, the reading dialog replaced) leaves nothing to delete.
#include <cstdint>

#include "panes/AlertPane.h"

class BulletinDialogPane;

class ConfirmDeleteAlert : public AlertPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr int kMessage = 33;
  static constexpr int32_t kYesButton = 18;
  static constexpr int32_t kNoButton = 21;

  ConfirmDeleteAlert(BulletinDialogPane* owner, uint8_t fromList);
  ~ConfirmDeleteAlert() override;

  void OnFirstButton() override;

  bool FromList() const { return fromList_ != 0; }

 private:
  uint8_t fromList_;
};
