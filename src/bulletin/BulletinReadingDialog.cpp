// The reading dialogs' shared controls and neighbour step.
#include "bulletin/BulletinReadingDialog.h"

#include <algorithm>

#include "bulletin/BulletinControls.h"
#include "bulletin/BulletinProtocol.h"
#include "bulletin/BulletinSession.h"
#include "core/LObject.h"
#include "panes/GUI.h"
#include "panes/ScrollableControlPane.h"
#include "panes/TextEditControlPane.h"

const ClassInfo BulletinReadingDialog::classInfo(nullptr, &BulletinDialogPane::classInfo);

BulletinReadingDialog::BulletinReadingDialog(int16_t number) : BulletinDialogPane(1), number_(number) {}

BulletinReadingDialog::~BulletinReadingDialog() = default;

bool BulletinReadingDialog::AddItemControls(GUI& gui, const bulletin::ItemBody& item) {
  AddControl(bulletin::MakeLabel(gui, "Author", item.name.c_str()));
  if (GetFatalError() != 0) return false;
  AddControl(bulletin::MakeLabel(gui, "Title", item.title.c_str()));
  if (GetFatalError() != 0) return false;
  AddControl(bulletin::MakeContentView(gui, "Content", item.content));
  if (GetFatalError() != 0) return false;
  AddControl(bulletin::MakeLabel(gui, "Mmdd", bulletin::DateText(item.month, item.day).c_str()));
  return GetFatalError() == 0;
}

int16_t BulletinReadingDialog::ListNumber() const {
  const BulletinSession* owner = Owner();
  return owner ? owner->CurrentListNumber() : 0;
}

bool BulletinReadingDialog::OnReply(const uint8_t* payload, uint32_t length) {
  uint8_t type = 0;
  const uint8_t* body = nullptr;
  size_t size = 0;
  if (!bulletin::SplitReply(payload, length, &type, &body, &size) || type != bulletin::kDeleteResultReply) return false;
  std::string text;
  if (!bulletin::ReadDeleteResult(body, size, &text)) {
    bulletin::LogRefusedReply(type, size);
    ThrowWaitIndicator();
    return true;
  }
  OnDeleteResult(text);
  return true;
}

void BulletinReadingDialog::ShowNeighbour(bool newer) {
  const int16_t target = newer ? static_cast<int16_t>(std::min<int32_t>(number_ + 1, kNewest))
                               : static_cast<int16_t>(std::max(number_ - 1, 1));
  // Shown before the request leaves: an answer inside the send takes it
  // away again (and may already have replaced this dialog).
  if (BulletinSession* owner = Owner()) owner->ShowWaitIndicator();
  bulletin::SendReadRequest(static_cast<uint16_t>(ListNumber()), static_cast<uint16_t>(target), newer ? 1 : -1);
}
