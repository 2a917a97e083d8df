// The article dialog: its buttons, keys and delete answer.
#include "bulletin/ArticleDialog.h"

#include "bulletin/ArticleListDialog.h"
#include "bulletin/BulletinAlerts.h"
#include "bulletin/BulletinProtocol.h"
#include "bulletin/BulletinSession.h"
#include "core/Event.h"
#include "panes/ButtonControlPane.h"
#include "panes/GUI.h"

const ClassInfo ArticleDialog::classInfo(nullptr, &BulletinReadingDialog::classInfo);

ArticleDialog::ArticleDialog(const Rect& frame, const bulletin::ItemBody& item) : BulletinReadingDialog(item.number) {
  LayoutScope layout(kLayout);
  GUI* gui = layout.Gui();
  if (!gui) return;
  if (gui->GetImageName(0, "Noname")) SetGuiBackground(GUI::ImageName.c_str());
  for (const char* button : {"Prev", "Next", "New", "Delete", "Up", "Close"}) {
    AddControl(gui->CreateImageButton(button));
    if (GetFatalError() != 0) return;
  }
  if (!AddItemControls(*gui, item)) return;
  if (item.newer == 0) GetControl(kPrev)->Disable();
  SetCancelControl(kClose);
  SetFrame(frame);
  SetFocusControl(kContent);
  MarkBuilt();
}

ArticleDialog::~ArticleDialog() = default;

bool ArticleDialog::OnKeyEvent(Event& event) {
  if (event.kind == kKeyDown) {
    switch (event.keyCode) {
      case kKeyDelete:
        ConfirmDelete();
        return true;
      case 'N':
      case 'n':
        NewArticle();
        return true;
      case kKeyPageUp:
        ShowNeighbour(true);
        return true;
      case kKeyPageDown:
        ShowNeighbour(false);
        return true;
      case kKeyEscape:
        GoBack();
        return true;
      default:
        break;
    }
  }
  return BulletinDialogPane::OnKeyEvent(event);
}

void ArticleDialog::OnControlEvent(int32_t index, int32_t) {
  switch (index) {
    case kPrev:
      ShowNeighbour(true);
      break;
    case kNext:
      ShowNeighbour(false);
      break;
    case kNew:
      NewArticle();
      break;
    case kDelete:
      ConfirmDelete();
      break;
    case kUp:
      GoBack();
      break;
    case kClose:
      Close();
      break;
    default:
      break;
  }
}

void ArticleDialog::NewArticle() {
  BulletinSession* owner = Owner();
  if (!owner) return;
  owner->Back();
  owner->OpenNewArticle();
}

void ArticleDialog::ConfirmDelete() { BulletinAlerts::Current().OpenConfirmDelete(*this, false); }

void ArticleDialog::DeleteArticle() {
  // Shown first: the answer may come inside the send.
  ShowWaitIndicator();
  bulletin::SendDeleteRequest(static_cast<uint16_t>(ListNumber()), static_cast<uint16_t>(Number()), false);
}

void ArticleDialog::OnDeleteResult(const std::string& text) {
  ThrowWaitIndicator();
  BulletinAlerts::Current().OpenDeleteReply(*this, text, false);
}

void ArticleDialog::RemoveFromList() {
  BulletinSession* owner = Owner();
  if (auto* list = dynamic_cast<ArticleListDialog*>(owner ? owner->GetPreviousDialog(this) : nullptr))
    list->RemoveArticle(Number());
}
