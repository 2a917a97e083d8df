// The delete answer and the rows its button removes.
#include "bulletin/DeleteReplyAlert.h"

#include "bulletin/ArticleDialog.h"
#include "bulletin/ArticleListDialog.h"
#include "bulletin/BulletinSession.h"
#include "bulletin/MailDialog.h"
#include "bulletin/MailListDialog.h"

const ClassInfo DeleteReplyAlert::classInfo(nullptr, &AlertPane::classInfo);

// One button (kButton) and no second one; fromList is kept so that OnFirstButton can tell a list
// owner from a reading dialog owner.
DeleteReplyAlert::DeleteReplyAlert(const std::string& text, BulletinDialogPane* owner, uint8_t fromList)
    : AlertPane(text.c_str(), owner, kButton, kNoSecondButton, nullptr), fromList_(fromList) {}

DeleteReplyAlert::~DeleteReplyAlert() = default;

// A recorded alert that has already closed counts as not open, so a new answer may be shown again.
bool DeleteReplyAlert::IsOpen() {
  const DeleteReplyAlert* alert = GetInstance();
  return alert && !alert->IsClosed();
}

void DeleteReplyAlert::OnFirstButton() {
  // A null cast result means the owner is gone or is not a bulletin dialog, and the button then
  // does nothing.
  auto* owner = dynamic_cast<BulletinDialogPane*>(Owner());
  if (!owner) return;
  // From a list, the list is already current, so rows are removed without going back. The owner's
  // mail flag must agree with its type: an article list that is not mail, or a mail list that is.
  if (FromList()) {
    if (auto* articles = dynamic_cast<ArticleListDialog*>(owner); articles && !owner->IsMail())
      articles->RemoveDeletedRows();
    else if (auto* mails = dynamic_cast<MailListDialog*>(owner); mails && owner->IsMail())
      mails->RemoveSelectedRow();
    return;
  }
  // A reading dialog whose type and mail flag disagree returns here and never goes back.
  if (auto* article = dynamic_cast<ArticleDialog*>(owner); article && !owner->IsMail())
    article->RemoveFromList();
  else if (auto* mail = dynamic_cast<MailDialog*>(owner); mail && owner->IsMail())
    mail->RemoveFromList();
  else
    return;
  // The row leaves the list while this dialog still has that list before it; only then does the
  // session go back to it.
  if (BulletinSession* session = owner->Owner()) session->Back();
}
