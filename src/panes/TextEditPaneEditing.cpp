// How the text editor changes: text from programs (with colour codes) and
// from the keyboard, the editing keys, caret movement, selection by keys and
// mouse, the length and line limits, and the change notification.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "core/Event.h"
#include "panes/TextEditPane.h"
#include "platform/CodePage.h"

namespace {

// Palette indices of the colour codes '{', '=', 'a' .. 'x'.
constexpr uint8_t kTextEditCodeColours[24] = {0x14, 0x28, 0x45, 0x89, 0x58, 0x5C, 0x12, 0x14, 0x16, 0x18, 0x1A, 0x1C,
                                              0x1E, 0x1F, 0x24, 0x6D, 0x80, 0x89, 0x97, 0xA7, 0xFF, 0x58, 0x24, 0x00};
// Colours of the hidden styling keys Alt+0 .. Alt+9.
constexpr uint8_t kTextEditDigitColours[10] = {0x5C, 0xF0, 0xF8, 0xFC, 0xA7, 0x18, 0x58, 0x28, 0x24, 0x1F};
// A text beginning with this phrase takes the hidden styling keys.
constexpr char kTextEditStylePhrase[12] = "#qv-styles#";

constexpr uint8_t kKeyBackspace = 8, kKeyTab = 9, kKeyLf = 10, kKeyEnter = 13;
constexpr uint8_t kKeyArrowLeft = 0x80, kKeyArrowUp = 0x81, kKeyArrowRight = 0x82, kKeyArrowDown = 0x83, kKeyDelete = 0x84;

// Space, tab, CR and LF count as blank. WordRange groups bytes by this test, so a run of blanks
// forms a "word" of its own.
bool TextEditIsBlankByte(uint8_t b) { return b == ' ' || b == '\t' || b == 13 || b == 10; }

}  // namespace

// ---- Limits and notification -------------------------------------------------

void TextEditPane::ApplyLengthLimit() {
  // Removes whole characters from the front until the text fits. With length 7, maxLength_ 5, a
  // single byte at 0 and a lead byte at 1, drop goes to 1 and then to 3, so 3 bytes go and 4
  // remain. max(…, 1) keeps the loop moving where CharLengthAt returns 0. The selection is shifted
  // by drop, relaid from the top and then clamped, since it may have gone negative.
  const int32_t len = Length();
  if (len <= maxLength_) return;
  // Whole characters from the front: a log keeps its newest text and never
  // half of a double-byte character.
  const int32_t need = len - std::max<int32_t>(maxLength_, 0);
  int32_t drop = 0;
  while (drop < need) drop += std::max(CharLengthAt(drop), 1);
  RemoveText(0, static_cast<int16_t>(drop));
  selStart_ -= drop;
  selEnd_ -= drop;
  RecalcLines(0, 0);
  ClampSelection();
}

void TextEditPane::SetMaxLength(int16_t n) {
  // The limit is clamped to 0..kMaxTextBytes and applied at once, so shrinking it cuts existing
  // text from the front.
  maxLength_ = static_cast<int16_t>(std::clamp<int32_t>(n, 0, kMaxTextBytes));
  ApplyLengthLimit();
}

void TextEditPane::SetMaxLines(uint16_t n) {
  // The unsigned argument is capped at kDefaultLimit so it fits the int16_t field; 65535 becomes
  // 30000. The limit is applied at once.
  maxLines_ = static_cast<int16_t>(std::min<int32_t>(n, kDefaultLimit));
  EnforceMaxLines();
}

void TextEditPane::EnforceMaxLines() {
  // n excludes the end record. Nothing is cut while layout is suspended, because lines_ is then
  // not current.
  const int32_t n = static_cast<int32_t>(lines_.size()) - 1;
  if (n <= maxLines_ || (flags_ & kLayoutSuspended)) return;
  int32_t cut;
  if (flags_ & kKeepFirstLines) {
    // Keeps the first maxLines_ lines and cuts from the start of the next one, including the CR
    // that ended the last kept line. With line starts 0, 6 and 12, maxLines_ 2 and a CR at 11, the
    // text from 11 onward goes.
    cut = lines_[static_cast<size_t>(std::max<int32_t>(maxLines_, 0))].start;
    if (cut > 0 && text_[static_cast<size_t>(cut) - 1] == 13) --cut;
    RemoveText(static_cast<int16_t>(cut), static_cast<int16_t>(Length()));
  } else {
    const int32_t end = lines_[static_cast<size_t>(n - maxLines_)].start;
    RemoveText(0, static_cast<int16_t>(end));
    selStart_ -= end;
    selEnd_ -= end;
    cut = 0;
  }
  RecalcLines(static_cast<int16_t>(cut), static_cast<int16_t>(Length()));
  ClampSelection();
}

// ---- Inserting -------------------------------------------------------------------

void TextEditPane::InsertText(const char* text) {
  // Takes a NUL-terminated string, so it passes through the colour-code scan in InsertTextCore. A
  // null pointer inserts nothing.
  if (!text) return;
  InsertTextCore(reinterpret_cast<const uint8_t*>(text), static_cast<int32_t>(std::strlen(text)), nullptr, nullptr, 0);
}

void TextEditPane::InsertStyledText(const uint8_t* text, int16_t length, const TextStyleScrap* styles,
                                    TextEditObject* object) {
  InsertTextCore(text, length, styles, object, 0);
}

// The same insertion, but the inserted bytes are left selected instead of the caret ending after
// them.
void TextEditPane::InsertTextSelected(const uint8_t* text, int16_t length) {
  InsertTextCore(text, length, nullptr, nullptr, 1);
}

// In a single-style pane the whole text takes the colour, and an empty text still gets a call over
// its empty range. Otherwise a non-empty range is recoloured on its own, while an empty range
// changes the captured insertion style, which is what the next typed text takes.
void TextEditPane::ApplyColour(int32_t from, int32_t to, uint32_t colour) {
  TextStyleValues v;
  v.colour = colour;
  if (flags_ & kSingleStyle) {
    SetStyleRange(0, static_cast<int16_t>(Length()), kStyleColour, &v);
    if (Length() == 0) SetStyleRange(0, 0, kStyleColour, &v);
    insertionValid_ = 0;
    // Runs merged all over the text, and lines break at run boundaries.
    RecalcLines(0, static_cast<int16_t>(Length()));
  } else if (to > from) {
    SetStyleRange(static_cast<int16_t>(from), static_cast<int16_t>(to), kStyleColour, &v);
  } else {
    CaptureInsertionStyle();
    insertion_.colour = colour;
    if (Length() == 0) SetStyleRange(0, 0, kStyleColour, &v);
  }
}

void TextEditPane::InsertTextCore(const uint8_t* text, int32_t length, const TextStyleScrap* styles,
                                  TextEditObject* object, uint8_t selectInserted) {
  // Replaces the selection. A null text or a negative length inserts nothing, but the selection is
  // still removed and a change is still reported.
  if (!text || length < 0) length = 0;
  const int32_t start = selStart_;
  modified_ = 1;
  RemoveText(static_cast<int16_t>(selStart_), static_cast<int16_t>(selEnd_));
  selStart_ = selEnd_ = start;
  // What no text could hold is cut at a character.
  std::string_view all(reinterpret_cast<const char*>(text ? text : reinterpret_cast<const uint8_t*>("")),
                       static_cast<size_t>(length));
  // Keeps only what fits under kMaxTextBytes: with 32000 bytes present and 1000 offered, 766 are
  // kept.
  all = plat::CutText(all, static_cast<size_t>(kMaxTextBytes - Length()));
  // A lead byte without its trail byte would pair with the text after the
  // insertion point: half a character is never inserted.
  for (size_t p = 0; p < all.size();) {
    const size_t n = plat::CharLength(all, p);
    if (p + 1 == all.size() && n == 1 && plat::IsLeadByte(all[p])) all.remove_suffix(1);
    p += std::max<size_t>(n, 1);
  }
  const int32_t n = static_cast<int32_t>(all.size());
  const uint8_t* t = reinterpret_cast<const uint8_t*>(all.data());
  // Each call starts in the pane's text colour, so a code in one call does not carry into the
  // next.
  uint32_t colour = textColour_;
  int32_t pos = start, chunk = 0;
  // Inserts t[chunk, end) at pos, selects it, and colours it with the current colour. For an empty
  // chunk, ApplyColour gets an empty range and sets the insertion colour instead.
  auto flush = [&](int32_t end) {
    const int32_t count = end - chunk;
    if (count > 0) {
      InsertBytes(static_cast<int16_t>(pos), t + chunk, static_cast<int16_t>(count));
      selStart_ = pos;
      selEnd_ = pos + count;
    }
    ApplyColour(pos, pos + std::max(count, 0), colour);
    pos += std::max(count, 0);
  };
  for (int32_t i = 0; i < n;) {
    // A code is "{=" followed by 'a' to 'x', which index the table 0 to 23, and its three bytes
    // are never inserted. For "x{=by", "x" goes in with the pane colour and "y" with the table's
    // entry 1. A code at the very end changes nothing, because no chunk follows it.
    if (i + 3 <= n && t[i] == '{' && t[i + 1] == '=' && t[i + 2] >= 'a' && t[i + 2] <= 'x') {
      flush(i);
      colour = kTextEditCodeColours[t[i + 2] - 'a'];
      i += 3;
      chunk = i;
      continue;
    }
    // A trail byte may look like '{': codes are matched on characters.
    i += std::max<int32_t>(static_cast<int32_t>(plat::CharLength(all, static_cast<size_t>(i))), 1);
  }
  if (n > chunk) flush(n);
  const int32_t end = pos;
  // Records are read as in ApplyStyleScrap, relative to start, with the last one running to the
  // end of the insertion. They are applied after the colour codes, so their colours win.
  if (styles && styles->data && styles->size >= 4) {
    const uint8_t* d = styles->data;
    const int32_t count = static_cast<int16_t>(d[0] | d[1] << 8);
    const int32_t records = std::min<int32_t>(std::max(count, 0), (styles->size - 4) / 16);
    auto u32 = [](const uint8_t* p) { return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24; };
    for (int32_t r = 0; r < records; ++r) {
      const uint8_t* rec = d + 4 + 16 * r;
      const int32_t rs = static_cast<int16_t>(rec[0] | rec[1] << 8);
      int32_t re = end - start;
      if (r + 1 < records) re = static_cast<int16_t>(rec[16] | rec[17] << 8);
      const int32_t a = std::clamp(start + rs, start, end), b = std::clamp(start + re, start, end);
      if (b <= a) continue;
      TextStyleValues v{u32(rec + 4), u32(rec + 8), nullptr};
      SetStyleRange(static_cast<int16_t>(a), static_cast<int16_t>(b), kStyleFont | kStyleColour, &v);
    }
  }
  // The object is attached to the first inserted byte, and only when something was inserted.
  if (object && end > start) {
    TextStyleValues v;
    v.object = object;
    SetStyleRange(static_cast<int16_t>(start), static_cast<int16_t>(start + 1), kStyleObject, &v);
  }
  insertionValid_ = 0;
  selEnd_ = end;
  selStart_ = selectInserted ? start : end;
  caretAtStart_ = 0;
  // Lines are relaid before the limits because EnforceMaxLines reads line starts from lines_. The
  // length limit runs first, so the line count is taken on the trimmed text.
  RecalcLines(static_cast<int16_t>(start), static_cast<int16_t>(end));
  ApplyLengthLimit();
  EnforceMaxLines();
  if (modified_) NotifyChange();
}

// Replaces the selection with one byte, whose style is the insertion style captured before the
// byte goes in. The modifiers are ignored.
void TextEditPane::InsertKeyChar(uint8_t c, uint8_t) {
  RemoveText(static_cast<int16_t>(selStart_), static_cast<int16_t>(selEnd_));
  const int32_t at = selStart_;
  selEnd_ = at;
  CaptureInsertionStyle();
  InsertBytes(static_cast<int16_t>(at), &c, 1);
  insertionValid_ = 0;
  RecalcLines(static_cast<int16_t>(at), static_cast<int16_t>(at + 1));
  Collapse(at + 1);
  ApplyLengthLimit();
  EnforceMaxLines();
  NotifyChange();
}

// ---- Deleting -----------------------------------------------------------------------

void TextEditPane::DeleteBackward() {
  // The notification is sent first, even when the caret is at offset 0 and nothing is removed.
  // With an empty selection, the whole character before the caret goes: after a double-byte
  // character at 4..5, the range 4..6 is removed.
  NotifyChange();
  int32_t at = selStart_;
  if (selStart_ != selEnd_) {
    RemoveText(static_cast<int16_t>(selStart_), static_cast<int16_t>(selEnd_));
  } else if (selStart_ > 0) {
    at = PreviousCharStart(selStart_);
    RemoveText(static_cast<int16_t>(at), static_cast<int16_t>(selStart_));
  } else {
    return;
  }
  RecalcLines(static_cast<int16_t>(at), static_cast<int16_t>(at));
  Collapse(at);
}

void TextEditPane::DeleteForward() {
  // At the end of the text with an empty selection, nothing happens. Otherwise the selection or
  // the whole character after the caret is removed, and at least one byte is always taken.
  if (selStart_ == selEnd_ && selStart_ >= Length()) return;
  const int32_t at = selStart_;
  if (selStart_ != selEnd_) RemoveText(static_cast<int16_t>(selStart_), static_cast<int16_t>(selEnd_));
  else RemoveText(static_cast<int16_t>(at), static_cast<int16_t>(at + std::max(CharLengthAt(at), 1)));
  RecalcLines(static_cast<int16_t>(at), static_cast<int16_t>(at));
  Collapse(at);
  NotifyChange();
}

// Read-only panes keep their text. A change is reported whenever modified_ is set, even if the
// selection was empty.
void TextEditPane::DeleteSelection() {
  if (flags_ & kReadOnly) return;
  if (selStart_ != selEnd_) {
    const int32_t at = selStart_;
    modified_ = 1;
    RemoveText(static_cast<int16_t>(selStart_), static_cast<int16_t>(selEnd_));
    RecalcLines(static_cast<int16_t>(at), static_cast<int16_t>(at));
    Collapse(at);
  }
  if (modified_) NotifyChange();
}

// ---- Selection ---------------------------------------------------------------------

void TextEditPane::SetSelection(int16_t a, int16_t b) { Select(a, b); }

// Both ends snap to character starts. A reversed pair is swapped and sets caretAtStart_, which is
// recorded even when the selection stays the same. The old and new areas are invalidated unless
// layout is suspended or quiet. Without mouse capture, the click count resets and the view follows
// the caret; during a drag neither happens.
void TextEditPane::Select(int32_t a, int32_t b) {
  // Ends inside a double-byte character move to its start.
  a = CharStartAtOrBefore(ClampOffset(a));
  b = CharStartAtOrBefore(ClampOffset(b));
  uint8_t backwards = 0;
  if (b < a) {
    std::swap(a, b);
    backwards = 1;
  }
  caretAtStart_ = backwards;
  const bool quiet = (flags_ & (kLayoutSuspended | kQuietLayout)) != 0;
  if (selStart_ == selEnd_ && !quiet) InvalidateCaret();
  if (a == selStart_ && b == selEnd_) return;
  insertionValid_ = 0;
  if (!quiet) InvalidateSelectionArea();
  selStart_ = a;
  selEnd_ = b;
  if (!quiet) InvalidateSelectionArea();
  if (!HasCapture()) {
    clickCount_ = 0;
    ScrollToCaret();
  }
}

// Side 0 reads the byte before offset, any other side the byte at offset. The result is the
// longest run around it with the same blankness. In "ab  cd", offset 3 with side 1 gives 2..4. At
// offset 0 with side 0, or at the end with another side, the range is empty there. Bytes are
// compared one by one, with no character test.
void TextEditPane::WordRange(int16_t offset16, uint8_t side, int16_t* startOut, int16_t* endOut) const {
  const int32_t len = Length();
  const int32_t offset = ClampOffset(offset16);
  int32_t start, end;
  const int32_t ref = side == 0 ? offset - 1 : offset;
  if ((side == 0 && offset == 0) || (side != 0 && offset >= len)) {
    start = end = side == 0 ? 0 : len;
  } else {
    const bool blank = TextEditIsBlankByte(text_[static_cast<size_t>(ref)]);
    start = ref;
    while (start > 0 && TextEditIsBlankByte(text_[static_cast<size_t>(start) - 1]) == blank) --start;
    end = start + 1;
    while (end < len && TextEditIsBlankByte(text_[static_cast<size_t>(end)]) == blank) ++end;
  }
  if (startOut) *startOut = static_cast<int16_t>(start);
  if (endOut) *endOut = static_cast<int16_t>(end);
}

// The range runs from the line's start to the next record's start, so the last line ends at the
// text length. The side argument is not used.
void TextEditPane::LineRangeAt(int16_t offset, uint8_t, int16_t* start, int16_t* end) const {
  const int32_t line = LineIndexOf(ClampOffset(offset));
  if (start) *start = static_cast<int16_t>(lines_[static_cast<size_t>(line)].start);
  if (end) *end = static_cast<int16_t>(lines_[static_cast<size_t>(line) + 1].start);
}

// ---- Arrow keys -----------------------------------------------------------------------

int32_t TextEditPane::PageTarget(bool down, int32_t pos) {
  // startOf clamps to real lines only, while topOf may also read the end record's top. Page up
  // goes to the first line fully in view, or, if the caret is already there, to the line one view
  // height minus one row higher. Page down goes to the start of the last line fully in view, or a
  // page further.
  const int32_t lines = static_cast<int32_t>(lines_.size()) - 1;
  auto startOf = [&](int32_t l) { return lines_[static_cast<size_t>(std::clamp(l, 0, lines - 1))].start; };
  auto topOf = [&](int32_t l) { return content_.top + lines_[static_cast<size_t>(std::clamp(l, 0, lines))].top; };
  if (!down) {
    auto lineFrom = [&](int32_t y) {
      int32_t l = LineAtY(y - content_.top);
      if (topOf(l) < y && l + 1 < lines) ++l;
      return l;
    };
    int32_t target = startOf(lineFrom(view_.top));
    if (target == pos) target = startOf(lineFrom(view_.top - (view_.Height() - kRowHeight)));
    return target;
  }
  int32_t l = LineAtY(view_.bottom - content_.top);
  if (topOf(l + 1) > view_.bottom && l > 0) --l;
  int32_t target = startOf(l);
  if (target == pos) {
    const int32_t y = view_.bottom - kRowHeight + view_.Height();
    l = LineAtY(y - content_.top);
    if (topOf(l) + kRowHeight > content_.bottom - kRowHeight + view_.Height() && l > 0) --l;
    target = startOf(l);
  }
  return target;
}

// Ctrl with Alt together does not move the caret. Ctrl moves by WordRange, with side 0 going left
// and side 1 going right. Alt goes to the line's edge on Left and Right, and to the text's start
// or end on Up and Down.
int32_t TextEditPane::ArrowTarget(uint8_t key, uint8_t modifiers, int32_t pos) {
  const bool ctrl = (modifiers & kModCtrl) != 0, alt = (modifiers & kModAlt) != 0;
  if (ctrl && alt) return pos;
  const int32_t len = Length();
  switch (key) {
    case kKeyArrowLeft: {
      if (ctrl) {
        int16_t s = 0;
        WordRange(static_cast<int16_t>(pos), 0, &s, nullptr);
        return s;
      }
      if (alt) return lines_[static_cast<size_t>(LineIndexOf(pos))].start;
      return PreviousCharStart(pos);
    }
    case kKeyArrowRight: {
      if (ctrl) {
        int16_t e = 0;
        WordRange(static_cast<int16_t>(pos), 1, nullptr, &e);
        return e;
      }
      if (alt) {
        const int32_t line = LineIndexOf(pos);
        // lines_ includes the end record, so line + 2 >= size means the last line, where Alt+Right
        // goes to the end. On other lines it stops before the line's final character.
        if (line + 2 >= static_cast<int32_t>(lines_.size())) return len;
        return PreviousCharStart(lines_[static_cast<size_t>(line) + 1].start);
      }
      // At the end CharLengthAt gives 0, and the max with 0 keeps pos at len.
      return std::min(len, pos + std::max(CharLengthAt(pos), pos < len ? 1 : 0));
    }
    case kKeyArrowUp: {
      if (alt) return 0;
      if (ctrl) return PageTarget(false, pos);
      const Point p = OffsetToPoint(static_cast<int16_t>(pos));
      // Up hit-tests one pixel above the caret's point and Down hit-tests one row below, keeping
      // the horizontal position.
      return PointToOffset(p.v - 1, p.h, nullptr);
    }
    case kKeyArrowDown: {
      if (alt) return len;
      if (ctrl) return PageTarget(true, pos);
      const Point p = OffsetToPoint(static_cast<int16_t>(pos));
      return PointToOffset(p.v + kRowHeight, p.h, nullptr);
    }
    default:
      return pos;
  }
}

// Shift keeps the fixed end and moves the end that caretAtStart_ marks as the caret. Without
// Shift, an existing selection collapses to its start for Left and Up and to its end otherwise,
// with no further step.
void TextEditPane::HandleArrowKey(const Event& event) {
  const uint8_t key = event.keyCode;
  if (event.modifiers & kModShift) {
    const int32_t fixed = caretAtStart_ ? selEnd_ : selStart_;
    const int32_t moving = caretAtStart_ ? selStart_ : selEnd_;
    Select(fixed, ArrowTarget(key, event.modifiers, moving));
    return;
  }
  if (selStart_ != selEnd_) {
    const int32_t at = (key == kKeyArrowLeft || key == kKeyArrowUp) ? selStart_ : selEnd_;
    Collapse(at);
    return;
  }
  Collapse(ArrowTarget(key, event.modifiers, selStart_));
}

// The event carries only the kind and the key code, so HandleArrowKey treats it as that key being
// pressed.
void TextEditPane::MoveCaretByKey(uint8_t keyCode) {
  Event e;
  e.kind = kKeyDown;
  e.keyCode = keyCode;
  HandleArrowKey(e);
}

// ---- Keys ----------------------------------------------------------------------------------

bool TextEditPane::OnContentKeyEvent(Event& event) {
  // While a fatal error is set, every key is consumed and ignored.
  if (GetFatalError() != 0) return true;
  const bool keyDown = event.kind == kKeyDown, handedBack = event.kind == kImeKey;
  const uint8_t key = event.keyCode;
  const uint8_t mods = event.modifiers;
  const bool editable = (flags_ & kReadOnly) == 0;
  if (keyDown || handedBack) {
    // Keys the input method is composing with come back to us later.
    const bool wasPending = keyPending_ != 0 && pendingKey_ == key;
    keyPending_ = 0;
    if (keyDown && event.composing && !password_) {
      keyPending_ = 1;
      pendingKey_ = key;
      return true;
    }
    if (handedBack && !wasPending) return true;
  }
  if (keyDown) {
    const bool ctrl = (mods & kModCtrl) != 0, alt = (mods & kModAlt) != 0;
    // Only texts that begin with the 11-byte phrase take these keys. Ctrl+1..4 set font 0..3 and
    // Alt+0..9 set a table colour, through SetStyle.
    if ((ctrl || alt) && Length() >= 11 && std::memcmp(text_.data(), kTextEditStylePhrase, 11) == 0) {
      TextStyleValues v;
      if (ctrl && key >= '1' && key <= '4') {
        v.font = static_cast<uint32_t>(key - '1');
        SetStyle(kStyleFont, &v);
        return true;
      }
      if (alt && key >= '0' && key <= '9') {
        v.colour = kTextEditDigitColours[key - '0'];
        SetStyle(kStyleColour, &v);
        return true;
      }
    }
    if (ctrl && (key == 'x' || key == 'c' || key == 'v')) return HandleClipboardKey(key);
    if (key == kKeyArrowLeft || key == kKeyArrowUp || key == kKeyArrowRight || key == kKeyArrowDown) {
      HandleArrowKey(event);
      return true;
    }
  }
  // Editing keys apply only without Ctrl or Alt, and modified_ is set even when the key changes
  // nothing. Printable keys are inserted here only in password panes; other panes receive their
  // text as kText events.
  if ((keyDown || handedBack) && editable && (mods & (kModCtrl | kModAlt)) == 0) {
    modified_ = 1;
    if (key == kKeyBackspace) {
      DeleteBackward();
    } else if (key == kKeyDelete) {
      DeleteForward();
    } else if (key == kKeyTab || key == kKeyEnter || key == kKeyLf || (password_ && key >= 32 && key <= 127)) {
      // A key is only inserted while the text is below maxLength_, so it never triggers the front
      // trimming of ApplyLengthLimit.
      if (Length() < maxLength_) InsertKeyChar(key, mods);
    }
    return true;
  }
  if (event.kind == kText || event.kind == kCompositionString) {
    if (!editable || password_) return true;
    return HandleImeText(event);
  }
  return true;
}

// ---- Mouse --------------------------------------------------------------------------------

bool TextEditPane::OnContentMouseEvent(Event& event) {
  // Panes without a shown caret consume mouse events without acting on them.
  if ((flags_ & kCaretShown) == 0) return true;
  if (event.kind == kLeftDown || event.kind == kLeftDoubleClick) {
    // Points arrive relative to the view.
    const int32_t v = event.v + view_.top, h = event.h + view_.left;
    // Clicks outside the view are not handled and return false.
    if (v < view_.top || v >= view_.bottom || h < view_.left || h >= view_.right) return false;
    uint8_t side = 0;
    const int32_t offset = PointToOffset(v, h, &side);
    // A second press counts as a multi-click only at the same offset and within kDoubleClickMs of
    // the last press. clickCount_ is capped at 2: 0 selects by bytes, 1 by words and 2 by lines.
    const bool multi = hasClicked_ && event.time - lastClickTime_ < kDoubleClickMs && offset == lastClickOffset_;
    hasClicked_ = true;
    lastClickTime_ = event.time;
    lastClickOffset_ = offset;
    lastClickSide_ = side;
    if (selEnd_ - selStart_ == 1) {
      // Side 0 means the hit byte lies before offset, matching WordRange. A press on an object
      // that is the whole selection goes to its OnClick, and nothing touches the pane afterwards
      // if IsAlive reports it gone.
      const int32_t at = side == 0 ? offset - 1 : offset;
      TextEditObject* o = GetSelectedObject();
      if (o && at >= selStart_ && at < selEnd_) {
        o->OnClick(event, multi ? 1 : 0, event.time);
        if (!IsAlive()) return true;
      }
    }
    if ((event.modifiers & kModShift) == 0) {
      if (!multi) {
        clickCount_ = 0;
        dragAnchor_ = offset;
      } else {
        clickCount_ = static_cast<uint8_t>(std::min(clickCount_ + 1, 2));
        int16_t s = 0, e = 0;
        if (clickCount_ == 1) WordRange(static_cast<int16_t>(offset), side, &s, &e);
        else LineRangeAt(static_cast<int16_t>(offset), side, &s, &e);
        wordAnchorStart_ = s;
        wordAnchorEnd_ = e;
      }
    } else {
      // Shift extends the selection from its fixed end instead of starting a new one.
      dragAnchor_ = caretAtStart_ ? selEnd_ : selStart_;
    }
    // Capture is taken before the first DragStep, so Select neither scrolls nor resets the click
    // count during the drag.
    SetCapture();
    DragStep(event);
    return true;
  }
  if (event.kind == kMouseMove) {
    if (!HasCapture()) return false;
    DragStep(event);
    return true;
  }
  if (event.kind == kLeftUp) return true;
  // A button release is always consumed. Other events are consumed only while the pane holds
  // capture.
  return HasCapture();
}

void TextEditPane::DragStep(const Event& event) {
  const int32_t v = event.v + view_.top, h = event.h + view_.left;
  uint8_t side = 0;
  int32_t offset = PointToOffset(v, h, &side);
  const uint8_t count = clickCount_;
  if (count == 0) {
    if (side == kSideObjectMiddle) offset = std::min(offset + 1, Length());
    Select(dragAnchor_, offset);
  } else {
    int16_t r1 = 0, r2 = 0;
    if (count == 1) WordRange(static_cast<int16_t>(offset), side, &r1, &r2);
    else LineRangeAt(static_cast<int16_t>(offset), side, &r1, &r2);
    if (wordAnchorStart_ < offset) Select(wordAnchorStart_, r2);
    else Select(wordAnchorEnd_, r1);
  }
  // Select may have zeroed the count when there was no capture, so the mode is restored.
  clickCount_ = count;
  DragScroll(v, h);
}
