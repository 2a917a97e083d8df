// The editor's side of the input method: composition start and end, the
// composing string shown selected at the caret, result strings put where
// the composition stood, and the candidate list placed at the caret.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "core/Event.h"
#include "panes/IMECandidatePane.h"
#include "panes/Screen.h"
#include "panes/TextEditPane.h"
#include "platform/CodePage.h"

bool TextEditPane::OnImeEvent(Event& event) {
  if (event.kind == kCompositionStart) {
    if (flags_ & kReadOnly) return false;
    if (!password_) {
      resultStart_ = -1;
      Point p = OffsetToPoint(static_cast<int16_t>(selStart_));
      Point origin;
      if (Screen* screen = Screen::GetInstance()) screen->GetPaneOrigin(origin, this);
      if (IMECandidatePane* list = IMECandidatePane::GetInstance()) list->SetCaretPos(p.h + origin.h, p.v + origin.v);
      composing_ = 1;
    }
    if (InputMan* input = InputMan::GetInstance()) input->SetTextEditPane(this);
    ReportCaret();
    return true;
  }
  if (event.kind == kCompositionEnd) {
    if (password_) return true;
    if (!composing_) return false;
    InsertTextCore(nullptr, 0, nullptr, nullptr, 0);
    resultStart_ = resultEnd_ = selStart_;
    if (IMECandidatePane* list = IMECandidatePane::GetInstance()) {
      list->SetShown(false);
      list->SetCaretPos(-1, -1);
    }
    Collapse(selEnd_);
    composing_ = 0;
    return true;
  }
  return false;
}

void TextEditPane::InsertFittingText(const char* text, int32_t length, uint8_t selectInserted) {
  const int32_t room = maxLength_ - (Length() - (selEnd_ - selStart_));
  std::string_view in(text, static_cast<size_t>(std::max(length, 0)));
  in = plat::CutText(in, static_cast<size_t>(std::max(room, 0)));
  // A composition string that no longer fits still replaces the old one.
  if (in.empty() && !selectInserted) return;
  modified_ = 1;
  InsertTextCore(reinterpret_cast<const uint8_t*>(in.data()), static_cast<int32_t>(in.size()), nullptr, nullptr,
                 selectInserted);
}

bool TextEditPane::HandleImeText(const Event& event) {
  InputMan* input = InputMan::GetInstance();
  const bool otherFocused = input && input->GetTextEditPane() != static_cast<InputMan::Editor*>(this);
  const size_t cap = static_cast<size_t>(std::clamp<int32_t>(event.length, 0, static_cast<int32_t>(Event::kMaxTextLength)));
  const int32_t n = static_cast<int32_t>(strnlen(event.text, cap));
  if (event.kind == kCompositionString) {
    if (!composing_) return false;
    if (otherFocused) {
      composing_ = 0;
      return false;
    }
    InsertFittingText(event.text, n, 1);
    ReportCaret();
    return true;
  }
  const bool typed = event.fromIme == 0;
  if (typed && composing_) return false;
  if (composing_ && otherFocused) {
    composing_ = 0;
    return false;
  }
  if (composing_ || typed || resultStart_ < 0) {
    InsertFittingText(event.text, n, 0);
    return true;
  }
  // The result of a finished composition goes where the composition stood;
  // a selection made since moves on with the inserted text.
  const int32_t keepStart = selStart_, keepEnd = selEnd_, at = resultStart_;
  const int32_t before = Length();
  Select(ClampOffset(resultStart_), ClampOffset(std::max(resultStart_, resultEnd_)));
  InsertFittingText(event.text, n, 0);
  resultStart_ = -1;
  const int32_t moved = Length() - before;
  auto shift = [&](int32_t o) { return ClampOffset(o >= at ? o + moved : o); };
  Select(shift(keepStart), shift(keepEnd));
  return true;
}
