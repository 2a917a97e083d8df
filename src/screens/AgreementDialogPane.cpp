// The terms dialog.
#include "screens/AgreementDialogPane.h"

#include <string>

#include "core/Language.h"
#include "panes/BlackHole.h"
#include "panes/ButtonControlPane.h"
#include "panes/GUI.h"
#include "panes/ScrollableControlPane.h"
#include "panes/ScrollablePane.h"
#include "panes/TextEditControlPane.h"
#include "panes/TextEditPane.h"
#include "screens/MainMenu.h"

// Its class info names DialogPane's as its parent.
const ClassInfo AgreementDialogPane::classInfo(nullptr, &DialogPane::classInfo);
// Points at the dialog built last; only that dialog clears it.
AgreementDialogPane* AgreementDialogPane::instance_ = nullptr;

AgreementDialogPane::AgreementDialogPane(const char* text, Pane* owner) : DialogPane("Agreement", 1, 1), owner_(owner) {
  instance_ = this;
  GUI* gui = GUI::GetInstance();
  Rect frame{0, 0, 0, 0};
  // The editor's own size, kept when there is no layout.
  Rect textRect{0, 0, kEditorHeight, kEditorWidth};
  Rect noteRect{0, 0, 0, 0};
  // OK and Cancel are added only when the layout loads, ahead of the text and the note.
  if (gui && gui->LoadLayout("lagre.txt")) {
    if (gui->GetImageName(0, "Noname")) SetGuiBackground(GUI::ImageName.c_str());
    gui->GetControlRect(&frame, "Noname");
    AddControl(gui->CreateImageButton("OK"));
    AddControl(gui->CreateImageButton("CANCEL"));
    gui->GetControlRect(&textRect, "AGREEMENTTEXT");
    gui->GetControlRect(&noteRect, "CONTROL");
  }
  editor_ = new TextEditPane(kEditorWidth, kEditorHeight, kEditorWidth, kEditorHeight, 20, 31, 0, 1, 2);
  if (text && *text) editor_->InsertText(text);
  // The caret goes to the start of the text, and the text is made read-only.
  editor_->SetSelection(0, 0);
  editor_->SetEditable(0);
  auto* scroller = new ScrollableControlPane(&textRect, editor_);
  scroller->SetScrollPosition(0, ScrollablePane::kVertical);
  AddControl(scroller);
  AddControl(new StaticTextControlPane(Language::GetMessage(0), 1, 20, 255, &noteRect, 0, 4, -1));
  SetDefaultControl(kOk);
  SetCancelControl(kCancel);

  // The layout's frame moved down by kFrameDown and right by kFrameRight.
  const Rect placed{frame.top + kFrameDown, frame.left + kFrameRight, frame.bottom + kFrameDown,
                    frame.right + kFrameRight};
  RegisterInput(nullptr, owner);
  Attach(placed, nullptr, owner);
}

AgreementDialogPane::~AgreementDialogPane() {
  Detach();
  UnregisterInput();
  if (instance_ == this) instance_ = nullptr;
}

void AgreementDialogPane::Close() {
  // closed_ makes a second OK or Cancel do nothing, so the dialog goes to the bin only once.
  if (closed_) return;
  closed_ = true;
  Detach();
  UnregisterInput();
  if (instance_ == this) instance_ = nullptr;
  if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(this);
}

void AgreementDialogPane::OnControlEvent(int32_t index, int32_t /*code*/) {
  switch (index) {
    case kOk:
      Close();
      break;
    case kCancel: {
      // The owner is read before Close, and only the main menu is told to quit.
      Pane* owner = owner_.Get();
      Close();
      if (owner && owner == MainMenuPane::GetInstance()) static_cast<MainMenuPane*>(owner)->Quit();
      break;
    }
    case kText: {
      // OK is enabled once the text has been scrolled to its end: with a range of 400, only a
      // position of 400 enables it. Nothing here disables it again.
      auto* scroller = dynamic_cast<ScrollableControlPane*>(GetControl(kText));
      if (scroller &&
          scroller->GetScrollPosition(ScrollablePane::kVertical) == scroller->GetScrollRange(ScrollablePane::kVertical))
        if (ControlPane* ok = GetControl(kOk)) ok->Enable();
      break;
    }
    default:
      break;
  }
}
