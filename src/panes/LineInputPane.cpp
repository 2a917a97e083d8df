// The input lines: construction with prompt and editor, the hand-over of the
// keyboard focus, closing on Enter and Escape, and the filters of the
// single-key, argument and number variants.
#include "panes/LineInputPane.h"

#include <climits>
#include <cstring>

#include "core/Edition.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/InputMan.h"
#include "core/KeyboardMan.h"
#include "panes/BlackHole.h"
#include "panes/PaneRoles.h"
#include "panes/TextBoxPane.h"
#include "panes/TextEditPane.h"

// Each variant's class info names LineInputPane's as its base, which in turn names Pane's.
const ClassInfo LineInputPane::classInfo(nullptr, &Pane::classInfo);
const ClassInfo CharInputPane::classInfo(nullptr, &LineInputPane::classInfo);
const ClassInfo ArgsLineInputPane::classInfo(nullptr, &LineInputPane::classInfo);
const ClassInfo NumLineInputPane::classInfo(nullptr, &LineInputPane::classInfo);

namespace {

constexpr uint8_t kLineInputBackspace = 8, kLineInputEnter = 13, kLineInputEscape = 27;
constexpr uint8_t kLineInputLeft = 0x80, kLineInputRight = 0x82;

// Null is ignored; the pane goes to the BlackHole instance when there is one, otherwise to
// BlackHole::DestroyPaneNow.
void LineInputThrow(Pane* pane) {
  if (!pane) return;
  if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(pane);
  else BlackHole::DestroyPaneNow(pane);
}

// Pasting is for the editions without an input method of their own, and for
// privileged players.
bool LineInputPasteAllowed() {
  const int32_t edition = GetEditionCode();
  // A privilege level of 1 or more allows pasting in any edition.
  return edition == 1 || edition == 15 || pane_roles::OwnPrivilegeLevel() >= 1;
}

}  // namespace

LineInputPane::LineInputPane(int16_t width, int16_t height, uint32_t textColour, uint32_t backColour,
                             const char* prompt)
    : Pane(1, 0) {
  // The key that opened the line must not arrive in it.
  if (InputMan* input = InputMan::GetInstance()) input->PostCancelComposition();
  if (EventDispatcher* d = EventDispatcher::GetInstance()) d->SuppressTextInput();
  int32_t p = 0;
  if (prompt) {
    // Six pixels per prompt character plus one spare column: a prompt of 'Name:' gives 31, which
    // leaves width - 31 for the editor, clamped at 0.
    p = 6 * static_cast<int32_t>(std::strlen(prompt)) + 1;
    prompt_ = new TextBoxPane(p, height, backColour == 0 ? 1 : 0, textColour, backColour, prompt);
    // On failure the prompt is thrown away before any editor is made.
    if (GetFatalError() != 0) {
      RecordFailure();
      LineInputThrow(prompt_);
      prompt_ = nullptr;
      return;
    }
  }
  const int32_t w = std::max<int32_t>(width - p, 0);
  editor_ = new TextEditPane(w, height, 2 * w, height, textColour, backColour, 0, 0,
                             backColour == 0 ? TextEditPane::kTransparent : 0);
  if (GetFatalError() != 0) {
    RecordFailure();
    LineInputThrow(prompt_);
    prompt_ = nullptr;
    return;
  }
  // Set last; CharInputPane's constructor runs after this one and turns it back to 0.
  if (KeyboardMan* k = KeyboardMan::Instance()) k->SetHangulMode(1);
}

LineInputPane::~LineInputPane() {
  InputMan* input = InputMan::GetInstance();
  // The input manager's edit pane is released only when it is this line's editor, so another line
  // that has taken it over keeps it.
  if (input && editor_ && input->GetTextEditPane() == editor_) input->SetTextEditPane(nullptr);
  LineInputThrow(prompt_);
  LineInputThrow(editor_);
}

int32_t LineInputPane::PromptWidth() const { return prompt_ ? 6 * prompt_->GetTextLength() : 0; }

bool LineInputPane::IsAllowedChar(uint8_t c) {
  // Without a KeyboardMan only the ASCII digits pass.
  if (KeyboardMan* k = KeyboardMan::Instance()) return k->IsAllowedChar(c);
  return c >= '0' && c <= '9';
}

void LineInputPane::Resize(const Rect& r) {
  Canvas::Resize(r);
  const int32_t p = PromptWidth();
  // The prompt keeps the column after its text that it was made with: a
  // box narrower than its text would scroll to the caret after the last
  // character and lose the first column of the first letter.
  if (prompt_) prompt_->SetFrame(Rect{0, 0, r.Height(), p + 1});
  // The editor starts at the prompt's width, one column before the prompt's frame ends: with r =
  // {0, 0, 20, 200} and the prompt 'Name:', the prompt spans 0..31 and the editor 30..200.
  if (editor_) editor_->SetFrame(Rect{r.top, r.left + p, r.bottom, r.right});
}

bool LineInputPane::WantsImeInput() const { return editor_ && editor_->WantsImeInput(); }

void LineInputPane::Attach(const Rect& frame, Pane* sibling, Pane* parent) {
  Pane::Attach(frame, sibling, parent);
  for (Pane* child : {static_cast<Pane*>(prompt_), static_cast<Pane*>(editor_)}) {
    if (!child) continue;
    // A fatal error returns before the remaining children are attached and before the editor is
    // given to the input manager.
    if (GetFatalError() != 0) {
      RecordFailure();
      return;
    }
    Rect f;
    child->GetFrame(&f);
    // Each child keeps the frame that Resize gave it and is attached with this pane as its parent.
    child->Attach(f, nullptr, this);
  }
  if (InputMan* input = InputMan::GetInstance(); input && editor_) input->SetTextEditPane(editor_);
}

void LineInputPane::Detach() {
  // Only children still in the tree are detached.
  if (prompt_ && (prompt_->TreeFlags() & kInTree)) prompt_->Detach();
  if (editor_ && (editor_->TreeFlags() & kInTree)) editor_->Detach();
  InputMan* input = InputMan::GetInstance();
  if (input && editor_ && input->GetTextEditPane() == editor_) input->SetTextEditPane(nullptr);
  Pane::Detach();
}

bool LineInputPane::OnMouseEvent(Event& event) {
  if (!editor_) return true;
  const int32_t p = PromptWidth();
  // Shifts the event into the editor's coordinates and restores it afterwards: h = 40 with 'Name:'
  // (p = 30) reaches the editor as 10. The click counts as handled whatever the editor does.
  event.h -= p;
  editor_->OnMouseEvent(event);
  event.h += p;
  return true;
}

bool LineInputPane::HandlePacket(Event& event) {
  if (!editor_) return false;
  const int32_t p = PromptWidth();
  event.h -= p;
  // The same shift as for mouse events, but here the editor's answer is passed on.
  const bool handled = editor_->HandlePacket(event);
  event.h += p;
  return handled;
}

bool LineInputPane::OnImeEvent(Event& event) { return editor_ ? editor_->OnImeEvent(event) : false; }

bool LineInputPane::OnTimer(uint32_t id, uintptr_t a, uintptr_t b) {
  return editor_ ? editor_->OnTimer(id, a, b) : false;
}

// The last step hands this pane to LineInputThrow, so nothing may touch it after Close returns.
void LineInputPane::Close() {
  UnregisterInput();
  Detach();
  LineInputThrow(this);
}

bool LineInputPane::OnKeyEvent(Event& event) {
  if (!editor_) return true;
  // Ctrl+V is swallowed when pasting is not allowed.
  if (event.kind == kKeyDown && (event.modifiers & kModCtrl) && event.keyCode == 'v' && !LineInputPasteAllowed())
    return true;
  // Key-downs during composition are left to the editor; IME keys always count.
  const bool key = (event.kind == kKeyDown && !event.composing) || event.kind == kImeKey;
  if (key && (event.keyCode == kLineInputEnter || event.keyCode == kLineInputEscape)) {
    if (event.keyCode == kLineInputEnter) {
      // Submit may end this pane's life, hence the IsAlive check before Close.
      Submit();
      if (!IsAlive()) return true;
    }
    Close();
    return true;
  }
  // Everything else, including Enter and Escape during composition, goes to the editor.
  return editor_->OnKeyEvent(event);
}

int32_t LineInputPane::GetText(char* buffer, int16_t n) {
  if (!buffer) return 0;
  if (!editor_) {
    buffer[0] = 0;
    return 0;
  }
  return editor_->GetText(buffer, n);
}

int16_t LineInputPane::GetTextLength() const { return editor_ ? editor_->GetTextLength() : 0; }

// ---- The single-key line ------------------------------------------------------

CharInputPane::CharInputPane(int16_t width, int16_t height, uint32_t textColour, uint32_t backColour,
                             const char* prompt)
    : LineInputPane(width, height, textColour, backColour, prompt) {
  if (KeyboardMan* k = KeyboardMan::Instance()) k->SetHangulMode(0);
}

bool CharInputPane::OnKeyEvent(Event& event) {
  // Only key-downs count here; everything else is consumed.
  if (event.kind != kKeyDown || !Editor()) return true;
  // Escape closes the line through the base class without Submit.
  if (event.keyCode == kLineInputEscape) return LineInputPane::OnKeyEvent(event);
  Event typed = event;
  // Keys 32 to 122 ('z') become a one-byte text event; any other key-down reaches the editor
  // unchanged.
  if (event.keyCode >= 32 && event.keyCode <= 122) {
    typed.kind = kText;
    const char c = static_cast<char>(event.keyCode);
    typed.SetText(&c, 1);
    typed.length = 1;
  }
  Editor()->OnKeyEvent(typed);
  // Any key-down other than Escape submits and closes the line, whether or not the editor took it.
  Submit();
  if (!IsAlive()) return true;
  Close();
  return true;
}

// ---- The argument line -----------------------------------------------------------

ArgsLineInputPane::ArgsLineInputPane(int16_t width, int16_t height, uint32_t textColour, uint32_t backColour,
                                     const char* prompt)
    : LineInputPane(width, height, textColour, backColour, prompt) {}

bool ArgsLineInputPane::OnKeyEvent(Event& event) {
  if (event.kind == kKeyDown) {
    const uint8_t k = event.keyCode;
    // Only allowed characters, comma, space and the editing keys go on; any other key-down, Escape
    // included, is consumed here.
    if (IsAllowedChar(k) || k == ',' || k == ' ' || k == kLineInputBackspace || k == kLineInputEnter ||
        k == kLineInputLeft || k == kLineInputRight)
      return LineInputPane::OnKeyEvent(event);
    return true;
  }
  if (event.kind == kText || event.kind == kCompositionString) {
    // Text events are judged by their first byte alone.
    const uint8_t c = static_cast<uint8_t>(event.text[0]);
    if (IsAllowedChar(c) || c == ',' || c == ' ') return LineInputPane::OnKeyEvent(event);
  }
  return true;
}

// ---- The number line ----------------------------------------------------------------

NumLineInputPane::NumLineInputPane(int16_t width, int16_t height, uint32_t textColour, uint32_t backColour,
                                   const char* prompt)
    : LineInputPane(width, height, textColour, backColour, prompt) {}

bool NumLineInputPane::OnKeyEvent(Event& event) {
  if (event.kind == kKeyDown) {
    const uint8_t k = event.keyCode;
    // The same filter as the argument line, without comma and space.
    if (IsAllowedChar(k) || k == kLineInputBackspace || k == kLineInputEnter || k == kLineInputLeft ||
        k == kLineInputRight)
      return LineInputPane::OnKeyEvent(event);
    return true;
  }
  if ((event.kind == kText || event.kind == kCompositionString) && IsAllowedChar(static_cast<uint8_t>(event.text[0])))
    return LineInputPane::OnKeyEvent(event);
  return true;
}

int32_t NumLineInputPane::ParseNumber(const char* text, int32_t length) {
  int64_t value = 0;
  // Stops at the first byte IsAllowedChar refuses or at length: with only digits allowed, '12,3'
  // gives 12 and an empty text gives 0.
  for (int32_t i = 0; text && i < length && IsAllowedChar(static_cast<uint8_t>(text[i])); ++i) {
    value = value * 10 + (text[i] - '0');
    // Saturates once the value reaches INT32_MAX, so longer digit runs still give 2147483647.
    if (value >= INT32_MAX) return INT32_MAX;
  }
  return static_cast<int32_t>(value);
}

void NumLineInputPane::Submit() {
  char buffer[256];
  // Asks for at most 255 bytes of the 256-byte buffer; the returned count bounds the parse.
  const int32_t n = GetText(buffer, 255);
  const int32_t value = ParseNumber(buffer, n);
  // Without a callback the number is parsed and then dropped.
  if (callback_) callback_(value);
}
