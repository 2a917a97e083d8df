// The post and mail answers: refresh, and back on success.
#include "bulletin/TransferReplyAlert.h"

#include "bulletin/BulletinSession.h"
#include "bulletin/BulletinWritingDialog.h"

const ClassInfo TransferReplyAlert::classInfo(nullptr, &AlertPane::classInfo);
const ClassInfo MailTransferReplyAlert::classInfo(nullptr, &TransferReplyAlert::classInfo);

TransferReplyAlert::TransferReplyAlert(const std::string& text, BulletinWritingDialog* owner, uint8_t result)
    : AlertPane(text.c_str(), owner, kButton, kNoSecondButton, nullptr), result_(result) {}

TransferReplyAlert::~TransferReplyAlert() = default;

MailTransferReplyAlert::~MailTransferReplyAlert() = default;

void TransferReplyAlert::OnFirstButton() {
  auto* owner = dynamic_cast<BulletinWritingDialog*>(Owner());
  if (!owner) return;
  // Back first: a link that answers inside the send brings the page while
  // the list is current again.
  if (result_ == BulletinWritingDialog::kDone)
    if (BulletinSession* session = owner->Owner()) session->Back();
  owner->RefreshList();
}
