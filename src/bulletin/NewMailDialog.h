#pragma once
// The mail writing dialog: the receiver (a label when the mail answers
// another, else a field), a title of at most 60 bytes and a content of at
// most 3,000 bytes, sent from the mailbox whose list is open. Every key
// stays here: no screenshot key and no window hotkeys.
#include <cstdint>
#include <string>

#include "bulletin/BulletinWritingDialog.h"

class NewMailDialog : public BulletinWritingDialog {
 public:
  DECLARE_CLASSINFO()

  static constexpr const char* kLayout = "lnewm.txt";
  enum Control : int32_t { kReceiver = 2, kTitle = 3, kContent = 4 };

  // receiver null: the player types one.
  NewMailDialog(const Rect& frame, const char* receiver);
  ~NewMailDialog() override;

  // The mail {mailbox, receiver, title, content}; nothing checks the
  // receiver.
  void SendMail(int16_t mailbox);
  void RefreshList() override;

 protected:
  void Send(int16_t list) override { SendMail(list); }
  void OnWriteResult(uint8_t result, const std::string& text) override;
};
