// The text questions.
#include "dialogs/TextInputMenuDialog.h"

#include "core/General.h"
#include "core/Language.h"
#include "panes/ButtonControlPane.h"
#include "panes/NpcDialogLayout.h"
#include "panes/TextEditControlPane.h"

const ClassInfo TextInputMenuDialog::classInfo(nullptr, &MerchantDialogPane::classInfo);
// The argumented question's class info names the plain question as its parent.
const ClassInfo ArgumentedTextInputMenuDialog::classInfo(nullptr, &TextInputMenuDialog::classInfo);

namespace {

// The same pen colour serves the prompt, the field and Draw.
constexpr int32_t kTextInputPenColour = 31;
constexpr int32_t kTextInputFieldBack = 255;

// Layout rectangles are relative to their own picture section. This shifts one down by dy and
// leaves left and right unchanged.
Rect TextInputMovedDown(const Rect& r, int32_t dy) { return Rect{r.top + dy, r.left, r.bottom + dy, r.right}; }

}  // namespace

// The rectangle is ignored.
TextInputMenuDialog::TextInputMenuDialog(const Rect&, const uint8_t* payload, uint32_t length, int32_t frameStyle)
    : MerchantDialogPane(frameStyle) {
  Build(payload, length, false);
}

// The Argumented tag selects the build that reads an argument before the menu id.
TextInputMenuDialog::TextInputMenuDialog(const uint8_t* payload, uint32_t length, int32_t frameStyle, Argumented)
    : MerchantDialogPane(frameStyle) {
  Build(payload, length, true);
}

TextInputMenuDialog::~TextInputMenuDialog() = default;

ArgumentedTextInputMenuDialog::ArgumentedTextInputMenuDialog(const Rect&, const uint8_t* payload, uint32_t length,
                                                             int32_t frameStyle)
    : TextInputMenuDialog(payload, length, frameStyle, Argumented{}) {}

ArgumentedTextInputMenuDialog::~ArgumentedTextInputMenuDialog() = default;

void TextInputMenuDialog::Build(const uint8_t* payload, uint32_t length, bool argumented) {
  MerchantMenuReader r(payload, length);
  MerchantMenuHeader head;
  // Each early return leaves built_ false, so the creator throws the dialog away.
  if (!ReadMerchantMenuHeader(r, &head)) return;
  // The picture is not stored: the portrait counts as present with a
  // speaker only.
  SetSpeaker(head.kind, head.npcId);
  if (argumented) {
    // The argument is a one-byte length followed by text, capped at 255 bytes.
    const uint8_t n = r.U8();
    argument_ = r.Text(n, kMaxArgumentBytes);
  }
  menuId_ = r.U16();
  // Failed covers the argument and menu-id reads. At this point the speaker is set but no control
  // has been added.
  if (r.Failed()) return;

  const NpcDialogLayout& l = GetNpcDialogLayout();
  SetTitle(head.text.c_str());
  // The height holds exactly one middle row.
  const int32_t width = l.topWidth, height = l.topHeight + l.midHeight + l.botHeight;
  // Without an NPC id, picture 0 is passed instead of the header's picture.
  SetPortrait(head.npcId != 0 ? head.picture : 0);
  AddDescription(head.text.c_str());
  // The prompt lies in the middle section, so it is shifted by the top section's height.
  const Rect prompt = TextInputMovedDown(l.extraText, l.topHeight);
  // The order of these AddControl calls gives the indices that kPromptControl to kCloseControl
  // name (2 to 6). Reordering them breaks Field and OnControlEvent.
  AddControl(
      new StaticTextControlPane(Language::GetMessage(kPromptMessage), 1, 255, kTextInputPenColour, &prompt, 0, 4, -1));
  const Rect field = TextInputMovedDown(l.text, l.topHeight);
  auto* edit = new TextEditControlPane("", 0, kTextInputPenColour, kTextInputFieldBack, &field, 0, 0);
  // Typing stops at what one answer carries, so nothing typed is lost
  // unseen.
  edit->SetMaxLength(kMaxAnswerBytes);
  AddControl(edit);
  // The buttons lie in the bottom section, below the top and middle sections. Layout buttons 0, 2
  // and 3 are used.
  const int32_t buttonsDown = l.topHeight + l.midHeight;
  const Rect ok = TextInputMovedDown(l.buttons[0], buttonsDown);
  AddControl(new ImageButtonControlPane(kOkButton, &ok, nullptr, nullptr, nullptr));
  const Rect back = TextInputMovedDown(l.buttons[2], buttonsDown);
  AddControl(new ImageButtonControlPane(kReturnButton, &back, nullptr, nullptr, nullptr));
  const Rect close = TextInputMovedDown(l.buttons[3], buttonsDown);
  AddControl(new ImageButtonControlPane(kCloseButton, &close, nullptr, nullptr, nullptr));
  // The frame sits at the origin with the size of the pictures.
  SetFrame(Rect{0, 0, height, width});
  SetFocusControl(kFieldControl);
  SetDefaultControl(kOkControl);
  SetCancelControl(kCloseControl);
  // Run once before the dialog is shown, this disables OK because the field starts empty.
  UpdateControls();
  // built_ is set last, so every earlier return leaves it false.
  built_ = !GetFatalError();
}

TextEditControlPane* TextInputMenuDialog::Field() const {
  // The cast gives null when control 3 is missing or is not an edit pane, for example after Build
  // stopped early.
  return dynamic_cast<TextEditControlPane*>(GetControl(kFieldControl));
}

void TextInputMenuDialog::Draw() {
  const NpcDialogLayout& l = GetNpcDialogLayout();
  // Filling with colour 0 first covers the parts the pictures leave open. A picture without pixels
  // is skipped.
  SetForeColorIndex(0);
  FillRect(BoundsRect());
  SetForeColorIndex(kTextInputPenColour);
  auto put = [this](const PixMap& p, int32_t dy) {
    if (!p.pBaseAddr) return;
    const Rect dst = TextInputMovedDown(p.bounds, dy);
    DrawPixMap(&p, &p.bounds, &dst, 1, 0);
  };
  put(l.topImage, 0);
  put(l.midImage, l.topHeight);
  put(l.botImage, l.topHeight + l.midHeight);
}

void TextInputMenuDialog::OnControlEvent(int32_t index, int32_t) {
  switch (index) {
    case kOkControl:
      // The dialog closes even when Submit sends nothing.
      Submit();
      Close();
      break;
    case kReturnControl:
      SendNpcClick();
      Close();
      break;
    case kCloseControl:
      Close();
      break;
    default:
      break;
  }
}

void TextInputMenuDialog::UpdateControls() {
  ControlPane* ok = GetControl(kOkControl);
  const TextEditControlPane* field = Field();
  if (!ok || !field) return;
  // Enable and Disable are called only when the state changes.
  if (!field->IsEmpty()) {
    if (!ok->IsEnabled()) ok->Enable();
  } else if (ok->IsEnabled()) {
    ok->Disable();
  }
}

void TextInputMenuDialog::Submit() {
  const TextEditControlPane* field = Field();
  if (!field) return;
  // The buffer is one byte larger and zeroed, so the text stays terminated after a full 255-byte
  // copy.
  char text[kMaxAnswerBytes + 1] = {};
  field->GetText(text, kMaxAnswerBytes);
  TruncateText(text, kMaxAnswerBytes);
  // OK is never enabled without text; Enter reaches here all the same.
  if (text[0] == '\0') return;
  SendReply(text);
}

void TextInputMenuDialog::SendReply(const std::string& text) {
  // The plain question sends the menu id and the typed text.
  merchant_reply::SendEntryWithArgument(Kind(), NpcId(), menuId_, text);
}

void ArgumentedTextInputMenuDialog::SendReply(const std::string& text) {
  // The argumented question sends the argument ahead of the typed text.
  merchant_reply::SendTypedTextWithArgument(Kind(), NpcId(), menuId_, argument_, text);
}
