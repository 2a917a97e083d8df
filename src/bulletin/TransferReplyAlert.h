#pragma once
// The server's answer to a posted article (TransferReplyAlert) or a sent
// mail (MailTransferReplyAlert). Its button refreshes the list before the
// writing dialog; when the text was taken (result 1) the session first goes
// back to that list, so that the refreshed page reaches it. With any other
// result the writing dialog stays open with its texts for another try.
#include <cstdint>
#include <string>

#include "panes/AlertPane.h"

class BulletinWritingDialog;

class TransferReplyAlert : public AlertPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kButton = 15;

  TransferReplyAlert(const std::string& text, BulletinWritingDialog* owner, uint8_t result);
  ~TransferReplyAlert() override;

  void OnFirstButton() override;

  uint8_t Result() const { return result_; }

 private:
  uint8_t result_;
};

class MailTransferReplyAlert : public TransferReplyAlert {
 public:
  DECLARE_CLASSINFO()

  MailTransferReplyAlert(const std::string& text, BulletinWritingDialog* owner, uint8_t result)
      : TransferReplyAlert(text, owner, result) {}
  ~MailTransferReplyAlert() override;
};
