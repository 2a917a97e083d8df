// The delete question and the request its first button sends.
#include "bulletin/ConfirmDeleteAlert.h"

#include "bulletin/ArticleDialog.h"
#include "bulletin/ArticleListDialog.h"
#include "bulletin/MailDialog.h"
#include "bulletin/MailListDialog.h"
#include "core/Language.h"

// Asks whether to delete, and on the first button picks the owner's delete call from two facts:
// IsMail and FromList. Reading dialogs delete their own item, and list dialogs delete their
// selection. An owner that is not a bulletin dialog, or whose class does not match the chosen
// case, gets nothing sent.
const ClassInfo ConfirmDeleteAlert::classInfo(nullptr, &AlertPane::classInfo);

ConfirmDeleteAlert::ConfirmDeleteAlert(BulletinDialogPane* owner, uint8_t fromList)
    : AlertPane(Language::GetMessage(kMessage), owner, kYesButton, kNoButton, nullptr), fromList_(fromList) {}

ConfirmDeleteAlert::~ConfirmDeleteAlert() = default;

void ConfirmDeleteAlert::OnFirstButton() {
  auto* owner = dynamic_cast<BulletinDialogPane*>(Owner());
  if (!owner) return;
  if (!owner->IsMail()) {
    if (!FromList()) {
      if (auto* article = dynamic_cast<ArticleDialog*>(owner)) article->DeleteArticle();
    } else if (auto* list = dynamic_cast<ArticleListDialog*>(owner)) {
      list->SendDelete();
    }
  } else if (!FromList()) {
    if (auto* mail = dynamic_cast<MailDialog*>(owner)) mail->DeleteMail();
  } else if (auto* list = dynamic_cast<MailListDialog*>(owner)) {
    list->DeleteSelected();
  }
}
