// The article writing dialog: its controls, the post and its result.
#include "bulletin/NewArticleDialog.h"

#include "bulletin/ArticleListDialog.h"
#include "bulletin/BulletinControls.h"
#include "bulletin/BulletinProtocol.h"
#include "bulletin/TransferReplyAlert.h"
#include "core/ClientPlayerName.h"
#include "panes/ButtonControlPane.h"
#include "panes/GUI.h"
#include "panes/TextEditControlPane.h"

const ClassInfo NewArticleDialog::classInfo(nullptr, &BulletinWritingDialog::classInfo);

NewArticleDialog::NewArticleDialog(const Rect& frame) : BulletinWritingDialog(true) {
  LayoutScope layout(kLayout);
  GUI* gui = layout.Gui();
  if (!gui) return;
  if (gui->GetImageName(0, "Noname")) SetGuiBackground(GUI::ImageName.c_str());
  // Send and Cancel take indices 0 and 1; Author, Title and Content follow as 2, 3 and 4, matching
  // the Control enum.
  AddControl(gui->CreateImageButton("Send"));
  AddControl(gui->CreateImageButton("Cancel"));
  // The author is a label holding the client player's name, so it cannot be edited.
  AddControl(bulletin::MakeLabel(*gui, "Author", ClientPlayerName()));
  AddControl(bulletin::MakeField(*gui, "Title", false, bulletin::kTitleField, false));
  AddControl(bulletin::MakeField(*gui, "Content", true, bulletin::kContentField, true));
  // After a fatal error the dialog returns before its built mark is set.
  if (GetFatalError() != 0) return;
  SetCancelControl(kCancel);
  // Focus starts in the title field, the first editable control.
  SetFocusControl(kTitle);
  SetFrame(frame);
  MarkBuilt();
}

NewArticleDialog::~NewArticleDialog() = default;

void NewArticleDialog::SendPost(int16_t board) {
  // The board is sent as uint16. ControlText cuts the title to kMaxText and the content to
  // kMaxSentContent before sending.
  bulletin::SendPostRequest(static_cast<uint16_t>(board), ControlText(kTitle, bulletin::kMaxText),
                            ControlText(kContent, bulletin::kMaxSentContent));
}

void NewArticleDialog::RefreshList() {
  // Only an article list directly before this dialog is asked for its newest page; any other
  // previous dialog is left as it is.
  if (auto* list = dynamic_cast<ArticleListDialog*>(PreviousDialog())) list->RequestNewest();
}

void NewArticleDialog::OnWriteResult(uint8_t result, const std::string& text) {
  // The answer alert belongs to this dialog. Its result decides whether the session goes back to
  // the list before the refresh.
  new TransferReplyAlert(text, this, result);
}
