// The question message dialogs.
#include "panes/QuestionMessageDialog.h"

#include <string>

#include "panes/ButtonControlPane.h"
#include "panes/MessageDialogPlacement.h"
#include "panes/NpcDialogLayout.h"
#include "panes/PortraitControlPane.h"
#include "panes/TextButtonControlPane.h"
#include "panes/TextEditControlPane.h"

// Each class info names its base's; the face dialog's base is the question dialog, not the shared
// message dialog base.
const ClassInfo QuestionMessageDialog::classInfo(nullptr, &MessageDialogBase::classInfo);
const ClassInfo QuestionMessageFaceDialog::classInfo(nullptr, &QuestionMessageDialog::classInfo);
const ClassInfo SimpleQuestionMessageDialog::classInfo(nullptr, &MessageDialogBase::classInfo);

namespace {

constexpr int32_t kQuestionPreviousButton = 9;
constexpr int32_t kQuestionCloseButton = 3;
// The height of one answer row in the simple dialog: a 20-pixel button and a 12-pixel gap.
constexpr int32_t kQuestionRowHeight = 32;

constexpr int32_t kQuestionTextColour = 20;

// Only the vertical edges move. With the field order top, left, bottom, right, {10, 5, 30, 60}
// moved by 100 gives {110, 5, 130, 60}.
Rect QuestionMovedDown(const Rect& r, int32_t dy) { return Rect{r.top + dy, r.left, r.bottom + dy, r.right}; }

}  // namespace

QuestionMessageDialog::QuestionMessageDialog(const MessageDialogPacket& packet)
    : QuestionMessageDialog(packet, false) {}

QuestionMessageFaceDialog::QuestionMessageFaceDialog(const MessageDialogPacket& packet)
    : QuestionMessageDialog(packet, true) {}

// Both public constructors come here; face chooses the figure over the portrait and also changes
// how close and the default behave.
QuestionMessageDialog::QuestionMessageDialog(const MessageDialogPacket& packet, bool face)
    : MessageDialogBase(message_dialog::kQuestionStyle) {
  packet_ = packet;
  LoadNpcDialogLayout();
  const NpcDialogLayout& l = GetNpcDialogLayout();
  const int32_t n = static_cast<int32_t>(packet_.entries.size());
  width_ = l.topWidth;
  // The frame grows one middle piece per answer. For example, a top of 50, a bottom of 40, a
  // middle of 30 and 3 answers give a height of 180.
  height_ = l.topHeight + l.botHeight + n * l.midHeight;
  // The layout keeps the buttons moved up by the top and one middle piece:
  // they sit under the last of the n middle pieces.
  const int32_t buttonsDown = l.topHeight + n * l.midHeight;
  const Rect previous = QuestionMovedDown(l.buttons[0], buttonsDown);
  AddControl(new ImageButtonControlPane(kQuestionPreviousButton, &previous, nullptr, nullptr, nullptr));
  // The previous button is the first control added, so it is control kPrevious (0). Close follows
  // it as kClose (1).
  if (!packet_.previousAllowed) GetControl(kPrevious)->Disable();
  const Rect close = QuestionMovedDown(l.buttons[3], buttonsDown);
  AddControl(new ImageButtonControlPane(kQuestionCloseButton, &close, nullptr, nullptr, nullptr));
  if (face) {
    SetCancelControl(kClose);
  } else if (n == 0 && !packet_.previousAllowed) {
    // Nothing else could answer: close keeps the page, so the player is
    // never left with a dialog that takes every mouse event for good.
    SetCancelControl(kClose);
  } else {
    // A disabled close leaves only previous or an answer to end the dialog.
    GetControl(kClose)->Disable();
  }

  if (face) {
    const int32_t cx = (l.listSeller.left + l.listSeller.right) / 2;
    const int32_t cy = (l.listSeller.top + l.listSeller.bottom) / 2;
    // The figure is 110 by 84 and centred on the list-seller rectangle. A rectangle {0, 0, 100,
    // 200} gives centre (50, 100) and a figure of {8, 45, 92, 155}.
    const Rect figure{cy - QuestionMessageFaceDialog::kFigureHeight / 2, cx - QuestionMessageFaceDialog::kFigureWidth / 2,
                      cy + QuestionMessageFaceDialog::kFigureHeight / 2, cx + QuestionMessageFaceDialog::kFigureWidth / 2};
    AddControl(new HumanImageControlPane(packet_.picture, &figure));
  } else {
    AddPortrait(l.seller);
  }
  AddControl(new StaticTextControlPane(packet_.text.c_str(), 1, kQuestionTextColour, 255, &l.description, 0, 4, -1));
  // The answers come after the figure or portrait and the question text, so their first index is
  // counted here rather than fixed.
  firstAnswer_ = GetControlCount();
  for (int32_t i = 0; i < n; ++i) {
    // Answer i sits in the i-th middle piece, below the top piece.
    const Rect r = QuestionMovedDown(l.textButton, l.topHeight + i * l.midHeight);
    AddControl(new TextButtonExControlPane(packet_.entries[static_cast<size_t>(i)].c_str(), &r));
  }
  // With no answers the default names no control and Enter does nothing.
  if (face) SetDefaultControl(firstAnswer_);
  Present(width_, height_, true);
}

// The frame is drawn with as many middle pieces as the height was built for.
void QuestionMessageDialog::Draw() { DrawNpcFrame(static_cast<int32_t>(packet_.entries.size())); }

void QuestionMessageDialog::OnControlEvent(int32_t index, int32_t) {
  // Once closed, later events are dropped, so at most one reply is sent.
  if (IsClosed()) return;
  const MessageDialogReply reply = Reply();
  if (index == kPrevious) {
    reply.Previous();
  } else if (index == kClose) {
    reply.Stay();
  } else if (index >= firstAnswer_ && index < GetControlCount()) {
    // Answers are numbered from 1. With firstAnswer_ at 4, control 6 replies 3.
    reply.Choose(static_cast<uint8_t>(index - firstAnswer_ + 1));
  } else {
    // The portrait, figure and text send no reply and leave the dialog open.
    return;
  }
  Close();
}

SimpleQuestionMessageDialog::SimpleQuestionMessageDialog(const MessageDialogPacket& packet)
    : MessageDialogBase(message_dialog::kSimpleStyle) {
  packet_ = packet;
  const int32_t n = static_cast<int32_t>(packet_.entries.size());
  // With 3 answers the height is 138, and both buttons run from 106 to 128, under the last row (74
  // to 94).
  const int32_t w = kWidth, h = kQuestionRowHeight * n + 42;
  const Rect previous{h - 32, 10, h - 10, 80};
  auto* back = new ImageButtonControlPane(kQuestionPreviousButton, &previous, nullptr, nullptr, nullptr);
  AddControl(back);
  if (!packet_.previousAllowed) back->Disable();
  const Rect close{h - 32, w - 80, h - 10, w - 10};
  AddControl(new ImageButtonControlPane(kQuestionCloseButton, &close, nullptr, nullptr, nullptr));
  SetCancelControl(kClose);
  // The answers are added in order, so answer i is control kFirstAnswer + i.
  for (int32_t i = 0; i < n; ++i) AddEntry(packet_.entries[static_cast<size_t>(i)].c_str(), i);
  // With no answers the default names no control and Enter does nothing.
  SetDefaultControl(kFirstAnswer);
  Present(w, h, true);
}

void SimpleQuestionMessageDialog::AddEntry(const char* text, int32_t index) {
  // Each row is 20 pixels tall and runs from 10 to 230, inside the 240-pixel width.
  const Rect r{kQuestionRowHeight * index + 10, 10, kQuestionRowHeight * index + 30, 230};
  AddControl(new TextButtonExControlPane(text, &r));
}

void SimpleQuestionMessageDialog::OnControlEvent(int32_t index, int32_t) {
  // Indices outside the controls are ignored before any reply is made.
  if (IsClosed() || index < 0 || index >= GetControlCount()) return;
  const MessageDialogReply reply = Reply();
  if (index == kPrevious) {
    reply.Previous();
  } else if (index == kClose) {
    reply.Stay();
  } else {
    // Only answer buttons have a caption; any other control sends nothing.
    auto* button = dynamic_cast<TextButtonExControlPane*>(GetControl(index));
    if (!button) return;
    // One byte past what the line carries, so that the cut to 255 bytes
    // falls on a character and never splits one.
    char caption[257] = {};
    button->GetCaption(caption, 256);
    // The caption is passed to Say before the choice is sent.
    MessageDialogReply::Say(caption);
    // Control 2, the first answer, replies 1.
    reply.Choose(static_cast<uint8_t>(index - kFirstAnswer + 1));
  }
  Close();
}
