#pragma once
// A mail as the mailbox shows it: sender, date, title and a read-only,
// scrollable content. Prev and Next (PgUp and PgDn) step through the
// mailbox, New and Reply go back to the mail list and write a mail (Reply
// to this mail's sender), Delete asks, then sends and goes back at once.
// The dialog framework alone hears the other keys: no screenshot key and no
// window hotkeys here.
#include <cstdint>
#include <string>

#include "bulletin/BulletinReadingDialog.h"

class MailDialog : public BulletinReadingDialog {
 public:
  DECLARE_CLASSINFO()

  static constexpr const char* kLayout = "lmail.txt";
  static constexpr int32_t kAlertButton = 15;
  enum Control : int32_t {
    kPrev = 0,
    kNext = 1,
    kNew = 2,
    kReply = 3,
    kDelete = 4,
    kUp = 5,
    kQuit = 6,
    kSender = 7,
    kTitle = 8,
    kContent = 9,
    kDate = 10,
  };

  MailDialog(const Rect& frame, const bulletin::ItemBody& item);
  ~MailDialog() override;

  bool OnKeyEvent(Event& event) override;

  // The accepted confirmation: back to the mail list, which hears the
  // answer and takes this mail's row out.
  void DeleteMail();
  void OnDeleteResult(const std::string& text) override;
  // This mail's row leaves the mail list before it.
  void RemoveFromList();
  // Back to the list, then a new mail: to this mail's sender when reply.
  void WriteMail(bool reply);

  const std::string& Sender() const { return sender_; }

 protected:
  void OnOwnControl(int32_t index) override;

 private:
  std::string sender_;
};
