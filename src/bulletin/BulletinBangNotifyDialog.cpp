// The sanction confirmation dialog.
#include "bulletin/BulletinBangNotifyDialog.h"

#include <algorithm>

#include "bulletin/BulletinBangUserBatchSession.h"
#include "bulletin/StringListPane.h"
#include "panes/BlackHole.h"
#include "panes/ButtonControlPane.h"
#include "panes/GUI.h"
#include "panes/PaneRoles.h"
#include "panes/ScreenPane.h"
#include "panes/ScrollableControlPane.h"
#include "panes/TextEditControlPane.h"

const ClassInfo BulletinBangNotifyDialog::classInfo(nullptr, &DialogPane::classInfo);

BulletinBangNotifyDialog::BulletinBangNotifyDialog(const char* question, const std::vector<std::string>& lines,
                                                   BulletinBangUserBatchSession* queue)
    : DialogPane("Notify", 1, 1), queue_(queue) {
  GUI* gui = GUI::GetInstance();
  // Without a GUI the failure is recorded, and the dialog is never attached or registered for
  // input.
  if (!gui) {
    RecordFailure();
    return;
  }
  Rect frame;
  {
    LayoutScope scope(kLayout);
    Rect noname;
    gui->GetControlRect(&noname, "Noname");
    // The Noname rect is shifted so its middle lands at 320,240 when it starts at 0,0. A width of
    // 200 and a height of 100 give shifts of 220 across and 190 down.
    const int32_t dh = 320 - noname.Width() / 2, dv = 240 - noname.Height() / 2;
    frame = Rect{noname.top + dv, noname.left + dh, noname.bottom + dv, noname.right + dh};

    Rect title;
    gui->GetControlRect(&title, "Title");
    AddControl(new StaticTextControlPane(question, 0, kTextColour, kBackColour, &title, 0, 4, -1));

    Rect text;
    gui->GetControlRect(&text, "Text");
    // The text area's height is cut down to a whole number of list rows.
    text.bottom = text.top + text.Height() / StringListPane::kRowHeight * StringListPane::kRowHeight;
    list_ = new StringListPane(kMaxLineBytes, static_cast<int16_t>(std::clamp(text.Width(), 0, 0x7FFF)));
    list_->SetLines(lines);
    AddControl(new ScrollableControlPane(&text, list_));

    // These are added after the question and the list, so OK and CANCEL take indices 2 and 3.
    AddControl(gui->CreateImageButton("OK"));
    AddControl(gui->CreateImageButton("CANCEL"));
  }
  SetDefaultControl(kOk);

  // Until the game screen names its back pane, the root: a top-level pane
  // would be composed behind the root while still taking every mouse event.
  Pane* parent = pane_roles::BackPane();
  if (!parent) parent = ScreenPane::GetInstance();
  Attach(frame, nullptr, parent);
  RegisterInput(nullptr, parent);
}

BulletinBangNotifyDialog::~BulletinBangNotifyDialog() = default;

void BulletinBangNotifyDialog::OnControlEvent(int32_t index, int32_t) {
  // closed_ keeps a second click from answering twice; controls other than OK and CANCEL do
  // nothing.
  if (closed_ || (index != kOk && index != kCancel)) return;
  if (BulletinBangUserBatchSession* queue = queue_.Get())
    queue->SetTimer(BulletinBangUserBatchSession::kConfirmTimer, 0, index == kOk ? 1 : 0, 0);
  closed_ = true;
  Detach();
  UnregisterInput();
  // The dialog is handed to the bin for later deletion instead of being deleted while its own
  // handler runs.
  if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(this);
}
