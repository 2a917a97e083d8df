// The question message dialogs.
#include "panes/QuestionMessageDialog.h"

#include <string>

#include "panes/ButtonControlPane.h"
#include "panes/MessageDialogPlacement.h"
#include "panes/TextButtonControlPane.h"

const ClassInfo SimpleQuestionMessageDialog::classInfo(nullptr, &MessageDialogBase::classInfo);

namespace {

constexpr int32_t kQuestionPreviousButton = 9;
constexpr int32_t kQuestionCloseButton = 3;
constexpr int32_t kQuestionRowHeight = 32;

}  // namespace

SimpleQuestionMessageDialog::SimpleQuestionMessageDialog(const MessageDialogPacket& packet)
    : MessageDialogBase(message_dialog::kSimpleStyle) {
  packet_ = packet;
  const int32_t n = static_cast<int32_t>(packet_.entries.size());
  const int32_t w = kWidth, h = kQuestionRowHeight * n + 42;
  const Rect previous{h - 32, 10, h - 10, 80};
  auto* back = new ImageButtonControlPane(kQuestionPreviousButton, &previous, nullptr, nullptr, nullptr);
  AddControl(back);
  if (!packet_.previousAllowed) back->Disable();
  const Rect close{h - 32, w - 80, h - 10, w - 10};
  AddControl(new ImageButtonControlPane(kQuestionCloseButton, &close, nullptr, nullptr, nullptr));
  SetCancelControl(kClose);
  for (int32_t i = 0; i < n; ++i) AddEntry(packet_.entries[static_cast<size_t>(i)].c_str(), i);
  // With no answers the default names no control and Enter does nothing.
  SetDefaultControl(kFirstAnswer);
  Present(w, h, true);
}

void SimpleQuestionMessageDialog::AddEntry(const char* text, int32_t index) {
  const Rect r{kQuestionRowHeight * index + 10, 10, kQuestionRowHeight * index + 30, 230};
  AddControl(new TextButtonExControlPane(text, &r));
}

void SimpleQuestionMessageDialog::OnControlEvent(int32_t index, int32_t) {
  if (IsClosed() || index < 0 || index >= GetControlCount()) return;
  const MessageDialogReply reply = Reply();
  if (index == kPrevious) {
    reply.Previous();
  } else if (index == kClose) {
    reply.Stay();
  } else {
    auto* button = dynamic_cast<TextButtonExControlPane*>(GetControl(index));
    if (!button) return;
    // One byte past what the line carries, so that the cut to 255 bytes
    // falls on a character and never splits one.
    char caption[257] = {};
    button->GetCaption(caption, 256);
    MessageDialogReply::Say(caption);
    reply.Choose(static_cast<uint8_t>(index - kFirstAnswer + 1));
  }
  Close();
}
