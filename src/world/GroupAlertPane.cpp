// The group invitation alert.
#include "world/GroupAlertPane.h"

#include "world/GroupAskList.h"
#include "world/MapPane.h"

const ClassInfo GroupAlertPane::classInfo(nullptr, &AlertPane::classInfo);

namespace {
// The length of the first n bytes of a code-page text cut so that no
// two-byte character is split.
int32_t GroupAlertNameCut(const uint8_t* name, int32_t n) {
  int32_t i = 0;
  while (i < n) {
    const int32_t step = name[i] >= 0x81 ? 2 : 1;
    if (i + step > n) break;
    i += step;
  }
  return i;
}
}  // namespace

GroupAlertPane::GroupAlertPane(const char* text, const uint8_t* name, int32_t length, Pane* owner)
    : AlertPane(text, owner, kAcceptButton, kDeclineButton, nullptr) {
  if (name && length >= 1) {
    const int32_t kept = GroupAlertNameCut(name, length > kMaxNameBytes ? kMaxNameBytes : length);
    name_.assign(reinterpret_cast<const char*>(name), static_cast<size_t>(kept));
    hasName_ = true;
    if (GroupAskList* asks = GroupAskList::GetInstance()) asks->Add(name_);
  }
}

GroupAlertPane::~GroupAlertPane() {
  if (hasName_)
    if (GroupAskList* asks = GroupAskList::GetInstance()) asks->Remove(name_);
}

void GroupAlertPane::OnFirstButton() {
  if (hasName_)
    MapPane::SendGroupAnswer(reinterpret_cast<const uint8_t*>(name_.data()), static_cast<int32_t>(name_.size()));
}
