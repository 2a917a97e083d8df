// The reading dialogs' shared controls, buttons, keys and neighbour step.
#include "bulletin/BulletinReadingDialog.h"

#include <algorithm>

#include "bulletin/BulletinAlerts.h"
#include "bulletin/BulletinControls.h"
#include "bulletin/BulletinProtocol.h"
#include "bulletin/BulletinSession.h"
#include "core/Event.h"
#include "core/LObject.h"
#include "panes/ButtonControlPane.h"
#include "panes/GUI.h"
#include "panes/ScrollableControlPane.h"
#include "panes/TextEditControlPane.h"

// Builds the shared part of an article or mail reading dialog and routes its buttons and keys.
// Prev and Next step to the neighbour item, Delete asks first, Up goes back and Close closes,
// while any other button goes to the derived dialog's OnOwnControl. The neighbour step only sends
// a read request and leaves the article or mail reply to the owner session. This class takes only
// delete answers (type 7) and passes their text to OnDeleteResult.
const ClassInfo BulletinReadingDialog::classInfo(nullptr, &BulletinDialogPane::classInfo);

BulletinReadingDialog::BulletinReadingDialog(int16_t number, Buttons buttons)
    : BulletinDialogPane(1), number_(number), buttons_(buttons) {}

BulletinReadingDialog::~BulletinReadingDialog() = default;

bool BulletinReadingDialog::AddControls(GUI& gui, std::initializer_list<const char*> buttons,
                                        const bulletin::ItemBody& item, const Rect& frame) {
  if (gui.GetImageName(0, "Noname")) SetGuiBackground(GUI::ImageName.c_str());
  // The buttons are added before the labels, in the order given; OnControlEvent reads Prev and
  // Next by the fixed indices 0 and 1.
  for (const char* button : buttons) {
    AddControl(gui.CreateImageButton(button));
    // The fatal-error code is checked after every control, so the first failed creation stops the
    // build and the caller gets false.
    if (GetFatalError() != 0) return false;
  }
  AddControl(bulletin::MakeLabel(gui, "Author", item.name.c_str()));
  if (GetFatalError() != 0) return false;
  AddControl(bulletin::MakeLabel(gui, "Title", item.title.c_str()));
  if (GetFatalError() != 0) return false;
  AddControl(bulletin::MakeContentView(gui, "Content", item.content));
  if (GetFatalError() != 0) return false;
  AddControl(bulletin::MakeLabel(gui, "Mmdd", bulletin::DateText(item.month, item.day).c_str()));
  if (GetFatalError() != 0) return false;
  // newer 0 means there is no newer item, so Prev, which asks for the newer neighbour, is
  // disabled.
  if (item.newer == 0) GetControl(kPrevButton)->Disable();
  SetCancelControl(buttons_.close);
  SetFrame(frame);
  return true;
}

// Only key-down events are taken. True means the key was handled, and Escape goes back a step
// rather than closing.
bool BulletinReadingDialog::OnReadingKey(const Event& event) {
  if (event.kind != kKeyDown) return false;
  switch (event.keyCode) {
    case kKeyDelete:
      ConfirmDelete();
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
      return false;
  }
}

// Prev and Next are tested first, so a Buttons index of 0 or 1 would never reach its own action.
void BulletinReadingDialog::OnControlEvent(int32_t index, int32_t) {
  if (index == kPrevButton)
    ShowNeighbour(true);
  else if (index == kNextButton)
    ShowNeighbour(false);
  else if (index == buttons_.remove)
    ConfirmDelete();
  else if (index == buttons_.up)
    GoBack();
  else if (index == buttons_.close)
    Close();
  else
    OnOwnControl(index);
}

void BulletinReadingDialog::ConfirmDelete() { BulletinAlerts::Current().OpenConfirmDelete(*this, false); }

int16_t BulletinReadingDialog::ListNumber() const {
  const BulletinSession* owner = Owner();
  return owner ? owner->CurrentListNumber() : 0;
}

// False for a payload SplitReply refuses or for any type but 7, so the session still sees it. A
// type-7 body that fails to read is taken without calling OnDeleteResult.
bool BulletinReadingDialog::OnReply(const uint8_t* payload, uint32_t length) {
  uint8_t type = 0;
  const uint8_t* body = nullptr;
  size_t size = 0;
  if (!bulletin::SplitReply(payload, length, &type, &body, &size) || type != bulletin::kDeleteResultReply) return false;
  std::string text;
  if (ReadDeleteReply(body, size, &text)) OnDeleteResult(text);
  return true;
}

void BulletinReadingDialog::ShowNeighbour(bool newer) {
  // The sum is computed in int. For example, number 5 asks for 6 (newer) or 4 (older). At 0x7FFF
  // newer stays 0x7FFF, and at 1 older stays 1.
  const int16_t target = newer ? static_cast<int16_t>(std::min<int32_t>(number_ + 1, kNewest))
                               : static_cast<int16_t>(std::max(number_ - 1, 1));
  // Shown before the request leaves: an answer inside the send takes it
  // away again (and may already have replaced this dialog).
  if (BulletinSession* owner = Owner()) owner->ShowWaitIndicator();
  // Direction is 1 for newer and -1 for older. Without an owner the list number sent is 0.
  bulletin::SendReadRequest(static_cast<uint16_t>(ListNumber()), static_cast<uint16_t>(target), newer ? 1 : -1);
}
