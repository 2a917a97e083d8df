// The mail writing dialog: its controls, the mail and its result.
#include "bulletin/NewMailDialog.h"

#include "bulletin/BulletinControls.h"
#include "bulletin/BulletinProtocol.h"
#include "bulletin/MailListDialog.h"
#include "bulletin/TransferReplyAlert.h"
#include "panes/ButtonControlPane.h"
#include "panes/GUI.h"
#include "panes/TextEditControlPane.h"

const ClassInfo NewMailDialog::classInfo(nullptr, &BulletinWritingDialog::classInfo);

NewMailDialog::NewMailDialog(const Rect& frame, const char* receiver) : BulletinWritingDialog(false) {
  LayoutScope layout(kLayout);
  GUI* gui = layout.Gui();
  if (!gui) return;
  if (gui->GetImageName(0, "Noname")) SetGuiBackground(GUI::ImageName.c_str());
  AddControl(gui->CreateImageButton("Send"));
  AddControl(gui->CreateImageButton("Cancel"));
  // Whether it is a label or a field, the receiver takes index 2 (kReceiver), which SendMail
  // reads.
  if (receiver)
    AddControl(bulletin::MakeLabel(*gui, "Receiver", receiver));
  else
    AddControl(bulletin::MakeField(*gui, "ReceiverEdit", false, 0, false));
  AddControl(bulletin::MakeField(*gui, "Title", false, bulletin::kTitleField, false));
  AddControl(bulletin::MakeField(*gui, "Content", true, bulletin::kContentField, true));
  if (GetFatalError() != 0) return;
  SetCancelControl(kCancel);
  // A reply opens in the title field, because the receiver is already filled; a new mail opens in
  // the receiver field.
  SetFocusControl(receiver ? kTitle : kReceiver);
  SetFrame(frame);
  MarkBuilt();
}

NewMailDialog::~NewMailDialog() = default;

void NewMailDialog::SendMail(int16_t mailbox) {
  // The mailbox is sent as uint16. The receiver and title are cut to kMaxText and the content to
  // kMaxSentContent.
  bulletin::SendMailRequest(static_cast<uint16_t>(mailbox), ControlText(kReceiver, bulletin::kMaxText),
                            ControlText(kTitle, bulletin::kMaxText), ControlText(kContent, bulletin::kMaxSentContent));
}

void NewMailDialog::RefreshList() {
  // Only a mail list directly before this dialog is asked for its newest page.
  if (auto* list = dynamic_cast<MailListDialog*>(PreviousDialog())) list->RequestNewest();
}

void NewMailDialog::OnWriteResult(uint8_t result, const std::string& text) {
  // The mail form of the answer alert is used, so that it can be told apart from an article answer
  // by its class.
  new MailTransferReplyAlert(text, this, result);
}
