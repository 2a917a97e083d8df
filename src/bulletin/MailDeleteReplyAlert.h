#pragma once
// The mail dialog's own form of the delete answer: its button takes the
// read mail's row out of the list before it and goes back to that list.
#include <cstdint>
#include <string>

#include "core/LObject.h"
#include "panes/AlertPane.h"

class BulletinDialogPane;

class MailDeleteReplyAlert : public AlertPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kButton = 15;

  MailDeleteReplyAlert(const std::string& text, BulletinDialogPane* owner, uint8_t fromList);
  ~MailDeleteReplyAlert() override;

  // Only a mail dialog still open as the owner removes its row.
  void OnFirstButton() override;

  bool FromList() const { return fromList_ != 0; }

 private:
  uint8_t fromList_;
};
