// The text input message dialogs.
#include "panes/TextMessageDialog.h"

#include "panes/ButtonControlPane.h"
#include "panes/MessageDialogPlacement.h"
#include "panes/NpcDialogLayout.h"
#include "panes/TextEditControlPane.h"

// Builds the type-4 and type-5 text dialogs from a read packet, turns their buttons into replies
// and reads the typed field into an answer of at most 255 bytes. Both constructors add the three
// buttons first, so their control indices are kPrevious, kSend and kClose, and either button can
// be disabled by that index as soon as it is added. Each OnControlEvent sends one reply for a
// button and closes the dialog. Events of any other control leave it open.
const ClassInfo TextMessageDialog::classInfo(nullptr, &MessageDialogBase::classInfo);
const ClassInfo SimpleTextMessageDialog::classInfo(nullptr, &MessageDialogBase::classInfo);

namespace {

constexpr int32_t kTextPreviousButton = 9;
constexpr int32_t kTextSendButton = 30;
constexpr int32_t kTextCloseButton = 3;
constexpr int32_t kTextDialogColour = 20;

ImageButtonControlPane* TextDialogButton(int32_t number, const Rect& r) {
  return new ImageButtonControlPane(number, &r, nullptr, nullptr, nullptr);
}

}  // namespace

std::string MessageDialogTypedText(const ControlPane* control) {
  auto* field = dynamic_cast<const TextEditControlPane*>(control);
  // A control that is not a text field gives an empty answer.
  if (!field) return {};
  // One byte past what the answer carries, so the cut falls on a character.
  char text[257] = {};
  // The buffer is zeroed and is one byte longer than the read. A negative count is taken as no
  // text.
  const int16_t n = field->GetText(text, 256);
  return CutAtCharacter(reinterpret_cast<const uint8_t*>(text), n > 0 ? static_cast<size_t>(n) : 0, 255);
}

TextMessageDialog::TextMessageDialog(const MessageDialogPacket& packet)
    : MessageDialogBase(message_dialog::kTextStyle) {
  packet_ = packet;
  LoadNpcDialogLayout();
  const NpcDialogLayout& l = GetNpcDialogLayout();
  width_ = l.topWidth;
  height_ = l.topHeight + 2 * l.midHeight + l.botHeight;
  // Two middle pieces always: the buttons one piece below their place in
  // the file, which the layout keeps moved up by the top and one piece.
  const int32_t down = l.topHeight + 2 * l.midHeight;
  // Each button keeps its size and only moves down. With a top of 40 and middle pieces of 30, down
  // is 100, so a button whose top is 10 lands at 110.
  auto moved = [down](const Rect& r) { return Rect{r.top + down, r.left, r.bottom + down, r.right}; };
  AddControl(TextDialogButton(kTextPreviousButton, moved(l.buttons[0])));
  if (!packet_.previousAllowed) GetControl(kPrevious)->Disable();
  AddControl(TextDialogButton(kTextSendButton, moved(l.buttons[1])));
  if (!packet_.nextAllowed) GetControl(kSend)->Disable();
  // The fourth layout button becomes Close; buttons[2] is not used by this dialog.
  AddControl(TextDialogButton(kTextCloseButton, moved(l.buttons[3])));
  AddPortrait(l.seller);
  AddControl(new StaticTextControlPane(packet_.text.c_str(), 1, kTextDialogColour, 255, &l.description, 0, 4, -1));
  const Rect prompt{117, 133, 133, 437};
  AddControl(new StaticTextControlPane(packet_.prompt.c_str(), 1, 255, 31, &prompt, 0, 4, -1));
  const int32_t half = width_ / 2, m = packet_.maxInput;
  // The field is centred, ten pixels for each allowed byte. With a width of 400 and a maxInput of
  // 20 it spans 100 to 300.
  const Rect fieldRect{135, half - 5 * m, 155, half + 5 * m};
  // The index is taken before the field is added, because the portrait before it may have added no
  // control.
  field_ = GetControlCount();
  auto* field = new TextEditControlPane("", 0, 31, 255, &fieldRect, 0, 0);
  AddControl(field);
  field->SetMaxLength(static_cast<int16_t>(m));
  const Rect note{157, 133, 173, 437};
  AddControl(new StaticTextControlPane(packet_.note.c_str(), 1, 255, 31, &note, 0, 4, -1));
  SetCancelControl(kClose);
  SetDefaultControl(kSend);
  // Called only after every control exists, with the size worked out above.
  Present(width_, height_, true);
}

void TextMessageDialog::Draw() { DrawNpcFrame(2); }

void TextMessageDialog::OnControlEvent(int32_t index, int32_t) {
  // A click after the dialog has closed sends no second reply.
  if (IsClosed()) return;
  const MessageDialogReply reply = Reply();
  switch (index) {
    case kPrevious:
      reply.Previous();
      break;
    case kClose:
      reply.Stay();
      break;
    case kSend:
      reply.SendText(MessageDialogTypedText(GetControl(field_)));
      break;
    // Other indices, such as the texts and the field, return before Close and keep the dialog up.
    default:
      return;
  }
  Close();
}

SimpleTextMessageDialog::SimpleTextMessageDialog(const MessageDialogPacket& packet)
    : MessageDialogBase(message_dialog::kSimpleStyle) {
  packet_ = packet;
  const int32_t w = kWidth, h = kHeight;
  AddControl(TextDialogButton(kTextPreviousButton, Rect{70, 10, 92, 80}));
  if (!packet_.previousAllowed) GetControl(kPrevious)->Disable();
  AddControl(TextDialogButton(kTextSendButton, Rect{70, 90, 92, 160}));
  if (!packet_.nextAllowed) GetControl(kSend)->Disable();
  // Close sits at the bottom right. With kWidth 240 and kHeight 102 its rect is 70, 160, 92, 230.
  AddControl(TextDialogButton(kTextCloseButton, Rect{h - 32, w - 80, h - 10, w - 10}));
  const Rect prompt{10, 10, 23, w - 10};
  AddControl(new StaticTextControlPane(packet_.prompt.c_str(), 1, kTextDialogColour, 255, &prompt, 0, 4, -1));
  // 6 pixels a byte; the field takes more than the limit, the answer at
  // most 255 bytes.
  const Rect field{28, 10, 48, 6 * packet_.maxInput + 10};
  // Added fifth, which matches kField = 4, the index that TypedText reads.
  AddControl(new TextEditControlPane("", 0, 31, 255, &field, 0, 0));
  const Rect note{50, 10, 66, w - 10};
  AddControl(new StaticTextControlPane(packet_.note.c_str(), 1, kTextDialogColour, 255, &note, 0, 4, -1));
  SetCancelControl(kClose);
  SetDefaultControl(kSend);
  Present(w, h, true);
}

// Goes through kField and not through a stored index, because the order of controls here is fixed.
std::string SimpleTextMessageDialog::TypedText() const { return MessageDialogTypedText(GetControl(kField)); }

void SimpleTextMessageDialog::OnControlEvent(int32_t index, int32_t) {
  if (IsClosed()) return;
  const MessageDialogReply reply = Reply();
  switch (index) {
    case kPrevious:
      reply.Previous();
      break;
    case kClose:
      reply.Stay();
      break;
    case kSend: {
      // Read once, so the spoken line and the reply carry the same text.
      const std::string typed = TypedText();
      // Three texts of up to 255 bytes: the line is cut to its one-byte
      // length at a character.
      MessageDialogReply::Say(packet_.prompt + " " + typed + " " + packet_.note);
      reply.SendText(typed);
      break;
    }
    default:
      return;
  }
  Close();
}
