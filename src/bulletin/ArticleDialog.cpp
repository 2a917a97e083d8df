// The article dialog: its buttons, keys and delete answer.
#include "bulletin/ArticleDialog.h"

#include "bulletin/ArticleListDialog.h"
#include "bulletin/BulletinAlerts.h"
#include "bulletin/BulletinProtocol.h"
#include "bulletin/BulletinSession.h"
#include "core/Event.h"
#include "panes/GUI.h"

const ClassInfo ArticleDialog::classInfo(nullptr, &BulletinReadingDialog::classInfo);

// Delete, Up and Close are handed to the reading base; this class acts on New itself, in
// OnOwnControl.
ArticleDialog::ArticleDialog(const Rect& frame, const bulletin::ItemBody& item)
    : BulletinReadingDialog(item.number, {kDelete, kUp, kClose}) {
  LayoutScope layout(kLayout);
  GUI* gui = layout.Gui();
  // With a missing layout or a failed control the constructor returns before MarkBuilt, leaving
  // the dialog unbuilt.
  if (!gui) return;
  if (!AddControls(*gui, {"Prev", "Next", "New", "Delete", "Up", "Close"}, item, frame)) return;
  SetFocusControl(kContent);
  MarkBuilt();
}

ArticleDialog::~ArticleDialog() = default;

bool ArticleDialog::OnKeyEvent(Event& event) {
  // N or n is taken before the reading keys, so it always starts a new article.
  if (event.kind == kKeyDown && (event.keyCode == 'N' || event.keyCode == 'n')) {
    NewArticle();
    return true;
  }
  // Next come the reading keys, then the base pane's handling.
  return OnReadingKey(event) || BulletinDialogPane::OnKeyEvent(event);
}

void ArticleDialog::OnOwnControl(int32_t index) {
  if (index == kNew) NewArticle();
}

void ArticleDialog::NewArticle() {
  BulletinSession* owner = Owner();
  if (!owner) return;
  // Back comes first, so the new article opens from the list rather than from this article.
  owner->Back();
  owner->OpenNewArticle();
}

void ArticleDialog::DeleteArticle() {
  // Shown first: the answer may come inside the send.
  ShowWaitIndicator();
  // Board and article numbers are sent truncated to 16 bits.
  bulletin::SendDeleteRequest(static_cast<uint16_t>(ListNumber()), static_cast<uint16_t>(Number()), false);
}

void ArticleDialog::OnDeleteResult(const std::string& text) {
  ThrowWaitIndicator();
  // Ends the wait begun in DeleteArticle; false here, where the list dialog passes true.
  BulletinAlerts::Current().OpenDeleteReply(*this, text, false);
}

void ArticleDialog::RemoveFromList() {
  BulletinSession* owner = Owner();
  // Acts only when the previous dialog in the session is an article list; otherwise nothing is
  // removed.
  if (auto* list = dynamic_cast<ArticleListDialog*>(owner ? owner->GetPreviousDialog(this) : nullptr))
    list->RemoveArticle(Number());
}
