// Text fields and static texts: the editor wrapped as a control.
#include "panes/TextEditControlPane.h"

#include <algorithm>
#include <string_view>

#include "core/Event.h"
#include "core/InputMan.h"
#include "core/LObject.h"
#include "panes/BlackHole.h"
#include "panes/TextEditPane.h"
#include "platform/CodePage.h"

// Each class info names its parent's, so both static text kinds register as kinds of
// TextEditControlPane, which in turn is a kind of ControlPane.
const ClassInfo TextEditControlPane::classInfo(nullptr, &ControlPane::classInfo);
const ClassInfo StaticTextControlPane::classInfo(nullptr, &TextEditControlPane::classInfo);
const ClassInfo StaticTextControlPane2::classInfo(nullptr, &TextEditControlPane::classInfo);

TextEditControlPane::TextEditControlPane(const char* text, uint8_t transparentBackground, int32_t textColour,
                                         int32_t backColour, const Rect* rect, uint8_t horizontalBar,
                                         uint8_t verticalBar)
    : ControlPane(kTextField, rect) {
  SetFocusable(1);
  SetCopyMode(1);
  const Rect r = rect ? *rect : Rect{};
  // Each scroll bar the editor shows costs it the bar thickness plus 4 pixels; with a thickness of
  // 16, a 200-wide control with a vertical bar gets a 180-wide editor.
  const int32_t bar = Pane::scrollBarThickness + 4;
  const int16_t width = static_cast<int16_t>(r.Width() - (verticalBar ? bar : 0));
  const int16_t height = static_cast<int16_t>(r.Height() - (horizontalBar ? bar : 0));
  editor_ =
      new TextEditPane(width, height, width, height, static_cast<uint32_t>(textColour),
                       static_cast<uint32_t>(backColour), horizontalBar, verticalBar, transparentBackground ? 0x2 : 0);
  // On a fatal error the half-built editor is destroyed and editor_ stays null, so every later
  // call on this control takes its null-editor branch: empty text, no events, nothing done on
  // focus.
  if (GetFatalError()) {
    RecordFailure();
    DestroyEditor();
    return;
  }
  // The frame is top, left, bottom, right, kInset in from every edge; a control 20 high and 100
  // wide gives the editor the frame {2, 2, 18, 98}.
  editor_->MoveTo(kInset, kInset);
  editor_->SetFrame(Rect{kInset, kInset, r.Height() - kInset, r.Width() - kInset});
  editor_->SetCopyMode(1);
  // The editor starts read-only; GainFocus makes it editable and LoseFocus takes that back.
  editor_->SetEditable(0);
  // A failure while inserting the first text also discards the editor, leaving the control in the
  // same null-editor state as a failed construction.
  if (text && *text) {
    editor_->InsertText(text);
    if (GetFatalError()) {
      RecordFailure();
      DestroyEditor();
    }
  }
}

TextEditControlPane::TextEditControlPane(const Rect* rect) : ControlPane(kTextField, rect) { SetFocusable(1); }

TextEditControlPane::~TextEditControlPane() { DestroyEditor(); }

// editor_ is cleared before the editor is destroyed, so nothing reached during destruction sees
// it. The input manager lets go of the editor if it holds it, so it never keeps a pointer to a
// destroyed editor.
void TextEditControlPane::DestroyEditor() {
  if (!editor_) return;
  TextEditPane* e = editor_;
  editor_ = nullptr;
  InputMan* input = InputMan::GetInstance();
  if (input && input->GetTextEditPane() == e) input->SetTextEditPane(nullptr);
  BlackHole::DestroyPaneNow(e);
}

void TextEditControlPane::SetPasswordMode() {
  if (editor_) editor_->SetPassword(1);
}

int16_t TextEditControlPane::GetText(char* buffer, int16_t max) const {
  if (!buffer) return 0;
  if (!editor_ || max <= 0) {
    buffer[0] = 0;
    return 0;
  }
  // The walk goes one character at a time with plat::CharLength. With max 5 and text "ab" followed
  // by two 2-byte characters, count goes 1, 2, 4; the next character would reach 6, so 4 bytes are
  // copied and buffer[4] is 0.
  const std::string all = editor_->GetString();
  const std::string_view view(all);
  // The last whole character that fits.
  size_t count = 0;
  while (count < view.size()) {
    const size_t n = plat::CharLength(view, count);
    if (count + n > static_cast<size_t>(max)) break;
    count += n;
  }
  std::copy_n(all.data(), count, buffer);
  buffer[count] = 0;
  return static_cast<int16_t>(count);
}

bool TextEditControlPane::IsEmpty() const { return !editor_ || editor_->GetTextLength() == 0; }

void TextEditControlPane::ClearText() {
  if (editor_) editor_->DeleteRange(0, editor_->GetTextLength());
}

void TextEditControlPane::SetMaxLength(int16_t bytes) {
  if (editor_) editor_->SetMaxLength(bytes);
}

void TextEditControlPane::SetMaxLines(int16_t lines) {
  if (editor_) editor_->SetMaxLines(static_cast<uint16_t>(lines));
}

bool TextEditControlPane::WantsImeInput() const { return editor_ && editor_->WantsImeInput(); }

void TextEditControlPane::Attach(const Rect& frame, Pane* sibling, Pane* parent) {
  // The control attaches first, then the editor attaches as its child, keeping the frame set at
  // construction. A failure here is recorded, but the editor is kept.
  Pane::Attach(frame, sibling, parent);
  if (!editor_) return;
  Rect f;
  editor_->GetFrame(&f);
  editor_->Attach(f, nullptr, this);
  if (GetFatalError()) RecordFailure();
}

void TextEditControlPane::Detach() {
  // The child editor detaches before the control itself.
  if (editor_) editor_->Detach();
  Pane::Detach();
}

bool TextEditControlPane::ForwardToEditor(Event& event) {
  if (!editor_) return false;
  // The dialog hands the event in the control's coordinates; the editor
  // sits inset within it.
  const Point at = editor_->GetPositionInParent();
  // The shift is undone after the call, so the caller gets the event back as it sent it; with the
  // editor at (2, 2), a click at (10, 30) reaches the editor as (8, 28).
  event.v -= at.v;
  event.h -= at.h;
  const bool handled = editor_->OnMouseEvent(event);
  event.v += at.v;
  event.h += at.h;
  return handled;
}

bool TextEditControlPane::OnMouseEvent(Event& event) { return ForwardToEditor(event); }
bool TextEditControlPane::OnKeyEvent(Event& event) { return editor_ && editor_->OnKeyEvent(event); }
bool TextEditControlPane::OnImeEvent(Event& event) { return editor_ && editor_->OnImeEvent(event); }

void TextEditControlPane::GainFocus() {
  if (!editor_) return;
  editor_->SetEditable(1);
  // With select-all on, focusing the field selects its whole text, so the next typing replaces it.
  if (selectAllOnFocus_) editor_->SetSelection(0, editor_->GetTextLength());
  editor_->Invalidate(nullptr);
  // The input method follows the focused editor.
  if (InputMan* input = InputMan::GetInstance()) input->SetTextEditPane(editor_);
}

void TextEditControlPane::LoseFocus() {
  if (!editor_) return;
  editor_->SetEditable(0);
  editor_->Invalidate(nullptr);
  // The selection collapses to its end, so the text does not stay highlighted while the field is
  // unfocused.
  int16_t start = 0, end = 0;
  editor_->GetSelection(&start, &end);
  editor_->SetSelection(end, end);
  InputMan* input = InputMan::GetInstance();
  // The input manager is cleared only if it still holds this editor; another field that has taken
  // the focus meanwhile keeps it.
  if (input && input->GetTextEditPane() == editor_) input->SetTextEditPane(nullptr);
}

// Every point inside the control counts as text field.
uint8_t TextEditControlPane::HitTest(Point) const { return kHitTextField; }

StaticTextControlPane::StaticTextControlPane(const char* text, uint8_t transparentBackground, int32_t textColour,
                                             int32_t backColour, const Rect* rect, uint8_t selectable, int32_t,
                                             int32_t lineHeight)
    : TextEditControlPane(rect), selectable_(selectable), text_(text ? text : "") {
  // Built on the base constructor that makes no editor. This editor has no scroll bars and no
  // inset: its frame covers the whole control from 0, 0.
  const Rect r = rect ? *rect : Rect{};
  editor_ = new TextEditPane(r.Width(), r.Height(), r.Width(), r.Height(), static_cast<uint32_t>(textColour),
                             static_cast<uint32_t>(backColour), 0, 0, transparentBackground ? 0x2 : 0);
  if (GetFatalError()) {
    RecordFailure();
    DestroyEditor();
  } else {
    // The line height is set before any text goes in, so the first layout already uses it.
    if (lineHeight >= 0) editor_->SetLineHeight(lineHeight);
    editor_->SetFrame(Rect{0, 0, r.Height(), r.Width()});
    editor_->SetCopyMode(1);
    editor_->SetEditable(selectable_);
    // The text goes through SetText, so text_ and the editor's text stay the same.
    if (!text_.empty()) SetText(text_.c_str());
  }
  // Focus, type and copy mode are set even when the editor failed; a non-selectable text is never
  // focused and reports kStaticText.
  SetFocusable(selectable_);
  SetTypeCode(selectable_ ? kTextField : kStaticText);
  SetCopyMode(kNeverComposed);
}

StaticTextControlPane::~StaticTextControlPane() = default;

void StaticTextControlPane::SetText(const char* text) {
  // The copy is taken first because text may point into text_ itself, as the constructor's call
  // does; assigning text_ first could invalidate it.
  const std::string copy = text ? text : "";
  text_ = copy;
  if (!editor_) return;
  editor_->DeleteRange(0, editor_->GetTextLength());
  editor_->InsertText(copy.c_str());
}

// A text that is not selectable lets every mouse, key and input-method event go unhandled.
bool StaticTextControlPane::OnMouseEvent(Event& event) { return selectable_ && ForwardToEditor(event); }
bool StaticTextControlPane::OnKeyEvent(Event& event) { return selectable_ && TextEditControlPane::OnKeyEvent(event); }
bool StaticTextControlPane::OnImeEvent(Event& event) { return selectable_ && TextEditControlPane::OnImeEvent(event); }

void StaticTextControlPane::Draw() {
  if (!editor_) return;
  const Point at = editor_->GetPositionInParent();
  const Rect* b = editor_->BoundsRect();
  // The destination is the editor's own size placed at its position in this control; the editor's
  // picture is copied there unscaled.
  const Rect dst{at.v, at.h, at.v + b->Height(), at.h + b->Width()};
  CopyBits(editor_, b, &dst, 0);
}

StaticTextControlPane2::StaticTextControlPane2(const char* text, uint8_t transparentBackground, int32_t textColour,
                                               int32_t backColour, const Rect* rect, uint8_t horizontalBar,
                                               uint8_t verticalBar)
    : TextEditControlPane(text, transparentBackground, textColour, backColour, rect, horizontalBar, verticalBar) {
  // The base constructor has left the editor read-only; the selection is cleared to 0, and the
  // empty GainFocus and LoseFocus never make it editable.
  if (!editor_) return;
  editor_->SetEditable(0);
  editor_->SetSelection(0, 0);
}

StaticTextControlPane2::~StaticTextControlPane2() = default;
