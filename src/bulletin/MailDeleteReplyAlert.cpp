// The mail dialog's delete answer and the row its button removes.
#include "bulletin/MailDeleteReplyAlert.h"

#include "bulletin/BulletinSession.h"
#include "bulletin/MailDialog.h"

const ClassInfo MailDeleteReplyAlert::classInfo(nullptr, &AlertPane::classInfo);

MailDeleteReplyAlert::MailDeleteReplyAlert(const std::string& text, BulletinDialogPane* owner, uint8_t fromList)
    : AlertPane(text.c_str(), owner, kButton, kNoSecondButton, nullptr), fromList_(fromList) {}

MailDeleteReplyAlert::~MailDeleteReplyAlert() = default;

void MailDeleteReplyAlert::OnFirstButton() {
  auto* mail = dynamic_cast<MailDialog*>(Owner());
  // Only a mail dialog whose mail flag is set acts. Its row is removed first, while the list
  // before it can still be found, and then the session goes back to that list.
  if (!mail || !mail->IsMail()) return;
  mail->RemoveFromList();
  if (BulletinSession* session = mail->Owner()) session->Back();
}
