// The text editor's model: construction, the queries and settings, and the
// primitives that keep the text, the line table, the style table and the
// runs consistent (removing, inserting, restyling, replacing).
#include "panes/TextEditPane.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "core/Error.h"
#include "panes/IMECandidatePane.h"
#include "panes/Screen.h"
#include "platform/Clipboard.h"
#include "platform/CodePage.h"

const ClassInfo TextEditPane::classInfo(nullptr, &ScrollablePane::classInfo);
const ClassInfo TextEditObject::classInfo(nullptr, &LObject::classInfo);

// Static, so one value is shared by every editor.
int32_t TextEditPane::dragAnchor_ = 0;

TextEditPane::TextEditPane(int32_t width, int32_t height, int32_t textWidth, int32_t textHeight, uint32_t textColour,
                           uint32_t backColour, uint8_t hasHorizontal, uint8_t hasVertical, uint32_t flags)
    : ScrollablePane(hasHorizontal, hasVertical) {
  // One line starting at 0 plus the end record that LineIndexOf and GetLineRange read past the
  // last line.
  lines_.push_back(TextLineRecord{});
  lines_.push_back(TextLineRecord{});
  // Style entry 0, used once, holds the text colour; entries are font, colour, object and a use
  // count.
  styles_.push_back(TextStyleEntry{1, 0, textColour, nullptr});
  runs_.push_back(TextStyleRun{0, 0});
  // The run table ends with a record whose start is Length() + 1 and whose style is -1; for the
  // empty text that is 1, as ResetRunsAndLines and RemoveText also keep it.
  runs_.push_back(TextStyleRun{1, -1});
  content_ = Rect{0, 0, textHeight, textWidth};
  flags_ = flags | kKeepCaretVisible | kCaretShown;
  textColour_ = textColour;
  backColour_ = backColour;
  RecalcLines(0, 0);
  // After the first layout, the content is put back at the origin and textWidth wide.
  content_.top = 0;
  content_.left = 0;
  content_.right = textWidth;
  // Negative sizes become 0.
  Resize(Rect{0, 0, std::max(height, 0), std::max(width, 0)});
  TextStyleValues v;
  v.colour = textColour;
  // With the caret at 0 and no text, this reaches SetStyleRange's empty-text case and sets run 0's
  // colour.
  SetStyle(kStyleColour, &v);
  // The clipboard format is registered only while clipboardFormat_ is still 0.
  if (clipboardFormat_ == 0) clipboardFormat_ = plat::RegisterClipboardFormat(kClipboardFormatName);
}

TextEditPane::~TextEditPane() {
  // Objects are deleted before the styles go away; the input manager then lets go of this editor
  // if it holds it.
  DeleteAllStyleObjects();
  InputMan* input = InputMan::GetInstance();
  if (input && input->GetTextEditPane() == this) input->SetTextEditPane(nullptr);
}

void TextEditPane::DeleteAllStyleObjects() {
  // Only objects are cleared here; use counts stay, which ReleaseStyleObjects zeroes afterwards.
  for (size_t i = 0; i < styles_.size(); ++i) {
    TextEditObject* o = styles_[i].object;
    if (!o) continue;
    // One object may sit in several entries (font or colour changed on
    // part of its uses); it is deleted once.
    for (size_t j = i; j < styles_.size(); ++j)
      if (styles_[j].object == o) styles_[j].object = nullptr;
    delete o;
  }
}

// ---- The input manager's side -------------------------------------------

void TextEditPane::EndImeInput() {
  composing_ = 0;
  keyPending_ = 0;
  if (InputMan* input = InputMan::GetInstance()) input->SwapEditFlag(1);
  if (IMECandidatePane* list = IMECandidatePane::GetInstance()) {
    list->SetShown(false);
    list->SetCaretPos(-1, -1);
  }
  // -1 on both ends marks that no result range is held.
  resultStart_ = -1;
  resultEnd_ = -1;
}

void TextEditPane::UpdateImeMode() {
  // The caret rectangle is passed on after the mode change.
  if (InputMan* input = InputMan::GetInstance()) input->SwapEditFlag(password_ ? 1 : 0);
  ReportCaret();
}

// Only an editable field that is not a password field takes input-method text.
bool TextEditPane::WantsImeInput() const { return (flags_ & kReadOnly) == 0 && password_ == 0; }

// ---- Lookups -------------------------------------------------------------

int32_t TextEditPane::LineIndexOf(int32_t offset) const {
  // Records 0 .. size - 2 are lines; the last is the end record.
  int32_t lo = 0, hi = static_cast<int32_t>(lines_.size()) - 2;
  // A table with a single line gives 0 for any offset; offsets past the last line's start give the
  // last line at once.
  if (hi <= 0) return 0;
  if (offset >= lines_[static_cast<size_t>(hi)].start) return hi;
  while (lo < hi) {
    const int32_t mid = (lo + hi + 1) / 2;
    if (lines_[static_cast<size_t>(mid)].start <= offset) lo = mid;
    else hi = mid - 1;
  }
  return lo;
}

int32_t TextEditPane::RunIndexOf(int32_t offset) const {
  // Same search over runs; the end record starts at Length() + 1, so it is never returned.
  int32_t lo = 0, hi = static_cast<int32_t>(runs_.size()) - 2;
  if (hi <= 0) return 0;
  if (offset >= runs_[static_cast<size_t>(hi)].start) return hi;
  while (lo < hi) {
    const int32_t mid = (lo + hi + 1) / 2;
    if (runs_[static_cast<size_t>(mid)].start <= offset) lo = mid;
    else hi = mid - 1;
  }
  return lo;
}

int32_t TextEditPane::CharLengthAt(int32_t i) const {
  // Offsets outside the text have length 0.
  if (i < 0 || i >= Length()) return 0;
  const std::string_view v(reinterpret_cast<const char*>(text_.data()), text_.size());
  return static_cast<int32_t>(plat::CharLength(v, static_cast<size_t>(i)));
}

int32_t TextEditPane::CharStartAtOrBefore(int32_t i) const {
  i = ClampOffset(i);
  // Line starts are character starts; the walk starts at the nearest one
  // that the table can vouch for.
  int32_t p = 0;
  // While layout is suspended the line table may not match the text, so the walk starts from 0.
  if ((flags_ & kLayoutSuspended) == 0) {
    const int32_t line = LineIndexOf(i);
    const int32_t s = lines_[static_cast<size_t>(line)].start;
    if (s <= i) p = s;
  }
  while (p < i) {
    // The max(…, 1) keeps the walk moving even where a length of 0 comes back. With "a" and a
    // 2-byte character at 1, i = 2 walks 0, then 1, and 1 + 2 > 2 gives 1.
    const int32_t n = std::max(CharLengthAt(p), 1);
    if (p + n > i) return p;
    p += n;
  }
  return i;
}

int32_t TextEditPane::PreviousCharStart(int32_t i) const {
  i = ClampOffset(i);
  if (i == 0) return 0;
  // From the example above, i = 3 gives the start at or before 2, which is 1.
  return CharStartAtOrBefore(i - 1);
}

// ---- Queries -------------------------------------------------------------

int32_t TextEditPane::GetText(char* buffer, int16_t n) {
  if (!buffer) return 0;
  // A negative n copies nothing. Otherwise n is limited to the text length; the buffer needs room
  // for that count plus the 0. A double-byte character may be cut.
  const int32_t count = std::clamp<int32_t>(n, 0, Length());
  if (count > 0) std::memcpy(buffer, text_.data(), static_cast<size_t>(count));
  buffer[count] = 0;
  return count;
}

uint8_t TextEditPane::ByteAt(int16_t offset) const {
  return offset >= 0 && offset < Length() ? text_[static_cast<size_t>(offset)] : 0;
}

void TextEditPane::GetSelection(int16_t* start, int16_t* end) const {
  if (start) *start = static_cast<int16_t>(selStart_);
  if (end) *end = static_cast<int16_t>(selEnd_);
}

TextEditObject* TextEditPane::GetSelectedObject() const {
  // Objects take exactly one byte, so only a one-byte selection can be an object.
  if (selEnd_ - selStart_ != 1) return nullptr;
  const int32_t r = RunIndexOf(selStart_);
  return styles_[static_cast<size_t>(runs_[static_cast<size_t>(r)].style)].object;
}

void TextEditPane::GetLineRange(int16_t line, int16_t* start, int16_t* end) const {
  const int32_t l = std::clamp<int32_t>(line, 0, static_cast<int32_t>(lines_.size()) - 2);
  if (start) *start = static_cast<int16_t>(lines_[static_cast<size_t>(l)].start);
  if (end) *end = static_cast<int16_t>(lines_[static_cast<size_t>(l) + 1].start);
}

void TextEditPane::GetRunRange(int16_t run, int16_t* start, int16_t* end) const {
  // The last run's end is the end record, one past the text length.
  const int32_t r = std::clamp<int32_t>(run, 0, static_cast<int32_t>(runs_.size()) - 2);
  if (start) *start = static_cast<int16_t>(runs_[static_cast<size_t>(r)].start);
  if (end) *end = static_cast<int16_t>(runs_[static_cast<size_t>(r) + 1].start);
}

void TextEditPane::FindRunStyle(int16_t offset, TextStyleInfo* out) const {
  if (!out) return;
  const int32_t r = RunIndexOf(offset);
  const TextStyleEntry& e = styles_[static_cast<size_t>(runs_[static_cast<size_t>(r)].style)];
  out->runStart = static_cast<uint16_t>(runs_[static_cast<size_t>(r)].start);
  out->runEnd = static_cast<uint16_t>(runs_[static_cast<size_t>(r) + 1].start);
  out->font = e.font;
  out->colour = e.colour;
  out->object = e.object;
}

bool TextEditPane::ContinuousStyle(uint16_t* mode, TextStyleValues* values) {
  if (!mode || !values) return false;
  // With no selection the answer is the insertion style, always continuous.
  if (selStart_ == selEnd_) {
    CaptureInsertionStyle();
    *values = insertion_;
    return true;
  }
  const int32_t first = RunIndexOf(selStart_);
  const TextStyleEntry& ref = styles_[static_cast<size_t>(runs_[static_cast<size_t>(first)].style)];
  values->font = ref.font;
  values->colour = ref.colour;
  values->object = ref.object;
  const uint16_t asked = *mode;
  // Each run overlapping the selection is compared with the first. A bit is dropped from mode
  // where the runs differ, and true means none was dropped. With font and colour asked over two
  // runs of one font but two colours, mode is left with font only and the result is false. The
  // object is reported from the first run and never compared.
  for (size_t r = static_cast<size_t>(first); r + 1 < runs_.size() && runs_[r].start < selEnd_; ++r) {
    const TextStyleEntry& e = styles_[static_cast<size_t>(runs_[r].style)];
    if ((*mode & kStyleFont) && e.font != ref.font) *mode = static_cast<uint16_t>(*mode & ~kStyleFont);
    if ((*mode & kStyleColour) && e.colour != ref.colour) *mode = static_cast<uint16_t>(*mode & ~kStyleColour);
  }
  return *mode == asked;
}

// ---- Settings ------------------------------------------------------------

void TextEditPane::SetEditable(uint8_t editable) {
  if (editable) {
    // Leaving read-only drops any pending key.
    if (flags_ & kReadOnly) keyPending_ = 0;
    flags_ = (flags_ & ~kReadOnly) | kCaretShown;
  } else {
    flags_ = (flags_ | kReadOnly) & ~kCaretShown;
  }
  InvalidateSelectionArea();
}

void TextEditPane::SetEditFlags(uint8_t editable, uint8_t caretShown) {
  // Unlike SetEditable, this sets both bits independently and keeps any pending key.
  flags_ = editable ? flags_ & ~kReadOnly : flags_ | kReadOnly;
  flags_ = caretShown ? flags_ | kCaretShown : flags_ & ~kCaretShown;
  InvalidateSelectionArea();
}

bool TextEditPane::ChangeFlag(uint16_t bit, uint16_t mode) {
  // Bits from 32 on change nothing and report false.
  if (bit >= 32) return false;
  const uint32_t mask = 1u << bit;
  const bool old = (flags_ & mask) != 0;
  // Mode 0 clears, 1 sets and 0xFFFE toggles; any other mode only reads. The result is the bit's
  // old value.
  if (mode == 0) flags_ &= ~mask;
  else if (mode == 1) flags_ |= mask;
  else if (mode == 0xFFFE) flags_ ^= mask;
  return old;
}

void TextEditPane::SetChangeListener(Pane* listener, uint32_t timerId, uint32_t parameter) {
  listener_ = LiveRef<Pane>(listener);
  changeTimerId_ = timerId;
  changeParameter_ = parameter;
  // A new listener starts unmuted.
  listenerMuted_ = 0;
}

void TextEditPane::NotifyChange() {
  if (listenerMuted_) return;
  // When the listener is no longer there, Get yields null and the change goes unreported.
  if (Pane* p = listener_.Get()) p->SetTimer(changeTimerId_, 0, changeParameter_, 0);
}

void TextEditPane::ReportCaret() {
  InputMan* input = InputMan::GetInstance();
  Screen* screen = Screen::GetInstance();
  // Only the editor the input manager is serving reports its caret.
  if (!input || !screen || input->GetTextEditPane() != this) return;
  Rect caret;
  // The caret is at the selection's start or end as caretAtStart_ says; it is converted to screen
  // coordinates via the pane's origin and passed horizontal first.
  CaretRect(static_cast<int16_t>(caretAtStart_ ? selStart_ : selEnd_), &caret);
  Point origin;
  screen->GetPaneOrigin(origin, this);
  input->SetCaretRect(origin.h + caret.left, origin.v + caret.top, caret.Width(), caret.Height());
}

// ---- Styles --------------------------------------------------------------

void TextEditPane::ReleaseStyle(int32_t index) {
  TextStyleEntry& e = styles_[static_cast<size_t>(index)];
  // An entry whose count reaches 0 becomes a free slot that FindOrAddStyle may reuse.
  if (--e.count > 0) return;
  e.count = 0;
  TextEditObject* o = e.object;
  e.object = nullptr;
  if (!o) return;
  // The object may have moved to another entry with the same run.
  for (const TextStyleEntry& other : styles_)
    if (other.count > 0 && other.object == o) return;
  delete o;
}

int32_t TextEditPane::FindOrAddStyle(const TextStyleEntry& style) {
  int32_t freeSlot = -1;
  // A live entry with the same font, colour and object is reused. Otherwise the last free slot
  // found is taken, or a new entry is appended.
  for (size_t i = 0; i < styles_.size(); ++i) {
    const TextStyleEntry& e = styles_[i];
    if (e.count > 0) {
      if (e.font == style.font && e.colour == style.colour && e.object == style.object) return static_cast<int32_t>(i);
    } else {
      freeSlot = static_cast<int32_t>(i);
    }
  }
  // The new entry starts with count 0; the caller retains it.
  TextStyleEntry fresh{0, style.font, style.colour, style.object};
  if (freeSlot >= 0) {
    styles_[static_cast<size_t>(freeSlot)] = fresh;
    return freeSlot;
  }
  styles_.push_back(fresh);
  return static_cast<int32_t>(styles_.size()) - 1;
}

void TextEditPane::SetStyleRange(int16_t start16, int16_t end16, uint16_t mode, const TextStyleValues* values) {
  TextStyleValues none;
  if (!values) values = &none;
  int32_t start = ClampOffset(start16), end = ClampOffset(end16);
  // An object stands for exactly one byte.
  if ((mode & kStyleObject) && values->object && end > start + 1) end = start + 1;
  auto restyled = [&](const TextStyleEntry& old) {
    TextStyleEntry s = old;
    if (mode & kStyleFont) s.font = values->font & 0xFFFF;
    if (mode & kStyleColour) s.colour = values->colour;
    if (mode & kStyleObject) s.object = values->object;
    return s;
  };
  if (start >= end) {
    // The style of the empty text.
    if (Length() != 0 || start != 0) return;
    const int32_t old = runs_[0].style;
    const int32_t ni = FindOrAddStyle(restyled(styles_[static_cast<size_t>(old)]));
    if (ni == old) return;
    RetainStyle(ni);
    runs_[0].style = ni;
    ReleaseStyle(old);
    return;
  }
  const int32_t firstRun = RunIndexOf(start);
  int32_t r = firstRun;
  // Each run overlapping the range gets its restyled entry. Runs 0–10 with s0 and 10–20 with s1,
  // restyled 5–8, become 0 s0, 5 s2, 8 s0, 10 s1: run 0 splits at the start and again at the end.
  while (r + 1 < static_cast<int32_t>(runs_.size()) && runs_[static_cast<size_t>(r)].start < end) {
    const int32_t runStart = runs_[static_cast<size_t>(r)].start;
    const int32_t runEnd = runs_[static_cast<size_t>(r) + 1].start;
    const int32_t old = runs_[static_cast<size_t>(r)].style;
    const int32_t ni = FindOrAddStyle(restyled(styles_[static_cast<size_t>(old)]));
    if (ni == old) {
      ++r;
      continue;
    }
    RetainStyle(ni);
    if (runStart < start) {
      runs_.insert(runs_.begin() + r + 1, TextStyleRun{start, ni});
      ++r;
    } else {
      runs_[static_cast<size_t>(r)].style = ni;
    }
    // The last run also stands for the end of the text; a change reaching
    // the end takes it whole rather than leaving an empty run behind.
    const bool lastRun = r + 2 == static_cast<int32_t>(runs_.size());
    if (runEnd > end && !(lastRun && end == Length())) {
      RetainStyle(old);
      runs_.insert(runs_.begin() + r + 1, TextStyleRun{end, old});
    }
    // Only a run whose own record changed style loses its hold on old; when it split at start, its
    // first part keeps old.
    if (runStart >= start) ReleaseStyle(old);
    ++r;
  }
  // Neighbours of equal style merge, the run after the range included.
  for (int32_t k = std::max(firstRun, 1);
       k + 1 < static_cast<int32_t>(runs_.size()) && runs_[static_cast<size_t>(k)].start <= end;) {
    if (runs_[static_cast<size_t>(k)].style == runs_[static_cast<size_t>(k) - 1].style) {
      ReleaseStyle(runs_[static_cast<size_t>(k)].style);
      runs_.erase(runs_.begin() + k);
    } else {
      ++k;
    }
  }
}

void TextEditPane::CaptureInsertionStyle() {
  if (insertionValid_) return;
  // The style is that of the byte before the caret; at offset 0 it is run 0. It stays cached until
  // insertionValid_ is cleared.
  const TextStyleEntry& e = styles_[static_cast<size_t>(runs_[static_cast<size_t>(RunIndexOf(selStart_ - 1))].style)];
  insertion_ = TextStyleValues{e.font, e.colour, e.object};
  insertionValid_ = 1;
}

void TextEditPane::SetStyle(uint16_t mode, const TextStyleValues* values) {
  if (!values) return;
  // In single-style mode the whole text is restyled, and so is the empty-text style when there is
  // no text. The cached insertion style is dropped.
  if (flags_ & kSingleStyle) {
    SetStyleRange(0, static_cast<int16_t>(Length()), mode, values);
    if (Length() == 0) SetStyleRange(0, 0, mode, values);
    insertionValid_ = 0;
    RecalcLines(0, static_cast<int16_t>(Length()));
  } else if (selStart_ != selEnd_) {
    modified_ = 1;
    SetStyleRange(static_cast<int16_t>(selStart_), static_cast<int16_t>(selEnd_), mode, values);
    RecalcLines(static_cast<int16_t>(selStart_), static_cast<int16_t>(selEnd_));
  } else {
    CaptureInsertionStyle();
    if (mode & kStyleFont) insertion_.font = values->font & 0xFFFF;
    if (mode & kStyleColour) insertion_.colour = values->colour;
    if (mode & kStyleObject) insertion_.object = values->object;
    // With no text, run 0 takes the new font and colour but no object, since an object needs a
    // byte.
    if (Length() == 0) {
      TextStyleValues v = insertion_;
      v.object = nullptr;
      SetStyleRange(0, 0, kStyleFont | kStyleColour, &v);
    }
  }
}

// ---- Removing and inserting ----------------------------------------------

void TextEditPane::RemoveText(int16_t start16, int16_t end16) {
  const int32_t start = ClampOffset(start16);
  const int32_t end = std::max(start, ClampOffset(end16));
  if (end == start) return;
  {
    // The first removed byte's style becomes the insertion style.
    const TextStyleEntry& e = styles_[static_cast<size_t>(runs_[static_cast<size_t>(RunIndexOf(start))].style)];
    insertion_ = TextStyleValues{e.font, e.colour, e.object};
    insertionValid_ = 1;
  }
  const int32_t len = Length();
  // The last run survives every removal (it becomes the style of what is
  // left, or of the empty text); an object there would outlive its byte.
  if (end == len) {
    const int32_t lastRun = static_cast<int32_t>(runs_.size()) - 2;
    if (styles_[static_cast<size_t>(runs_[static_cast<size_t>(lastRun)].style)].object &&
        runs_[static_cast<size_t>(lastRun)].start >= start) {
      SetStyleRange(static_cast<int16_t>(end - 1), static_cast<int16_t>(end), kStyleObject, nullptr);
    }
  }
  const int32_t d = end - start;
  // Line table: the records inside the removed range go, later ones move.
  {
    const int32_t a = LineIndexOf(start), b = LineIndexOf(end);
    // Records inside the range go, and later ones move back by d. Starts 0, 10, 25 with end 40,
    // after removing 5–12, become 0, 18 with end 33.
    if (b > a) lines_.erase(lines_.begin() + a + 1, lines_.begin() + b + 1);
    for (size_t i = static_cast<size_t>(a) + 1; i < lines_.size(); ++i) lines_[i].start -= d;
  }
  // Runs: ranges are mapped through the removal; emptied runs go.
  {
    std::vector<TextStyleRun> kept;
    kept.reserve(runs_.size());
    // Offsets inside the range map to its start. Runs 0 s0, 5 s1, 8 s2 with text of 20, after
    // removing 4–9, become 0 s0 and 4 s2. s1 is emptied and released, and the end record is 16.
    auto map = [&](int32_t o) { return o <= start ? o : (o <= end ? start : o - d); };
    for (size_t k = 0; k + 1 < runs_.size(); ++k) {
      const int32_t ns = map(runs_[k].start), ne = map(runs_[k + 1].start);
      if (ns >= ne) {
        ReleaseStyle(runs_[k].style);
        continue;
      }
      // A run that comes to follow one of its own style is folded into it, and its use released.
      if (!kept.empty() && kept.back().style == runs_[k].style) {
        ReleaseStyle(runs_[k].style);
        continue;
      }
      kept.push_back(TextStyleRun{ns, runs_[k].style});
    }
    // The end record is rebuilt at the new length plus one.
    kept.push_back(TextStyleRun{len - d + 1, -1});
    runs_.swap(kept);
  }
  text_.erase(text_.begin() + start, text_.begin() + end);
  clickCount_ = 0;
}

void TextEditPane::InsertBytes(int16_t offset16, const uint8_t* bytes, int16_t count16) {
  if (!bytes || count16 < 1) return;
  const int32_t offset = ClampOffset(offset16);
  int32_t count = count16;
  // Past the length limit only what plat::CutText keeps of the bytes for the room left goes in. If
  // nothing is kept, nothing is inserted.
  if (Length() + count > kMaxTextBytes) {
    const std::string_view v(reinterpret_cast<const char*>(bytes), static_cast<size_t>(count));
    count = static_cast<int32_t>(plat::CutText(v, static_cast<size_t>(kMaxTextBytes - Length())).size());
    if (count < 1) return;
  }
  text_.insert(text_.begin() + offset, bytes, bytes + count);
  for (size_t i = static_cast<size_t>(LineIndexOf(offset)) + 1; i < lines_.size(); ++i) lines_[i].start += count;
  // Only runs after the one holding the byte before offset move, so the new bytes join that run;
  // at offset 0 they join run 0.
  for (size_t i = static_cast<size_t>(RunIndexOf(offset - 1)) + 1; i < runs_.size(); ++i) runs_[i].start += count;
  clickCount_ = 0;
  // The inserted bytes carry no object. With a valid insertion style, they take its font and
  // colour too.
  insertion_.object = nullptr;
  SetStyleRange(static_cast<int16_t>(offset), static_cast<int16_t>(offset + count),
                insertionValid_ ? kStyleAll : kStyleObject, &insertion_);
}

void TextEditPane::Clear() {
  // 32767, the largest int16_t, is clamped to the length, so all text goes.
  RemoveText(0, 32767);
  RecalcLines(0, 0);
  ClampSelection();
}

void TextEditPane::DeleteRange(int16_t start, int16_t end) {
  RemoveText(start, end);
  RecalcLines(start, start);
  ClampSelection();
}

void TextEditPane::ClampSelection() {
  // Offsets that moved with the text may now fall inside a character.
  selStart_ = CharStartAtOrBefore(ClampOffset(selStart_));
  selEnd_ = std::max(selStart_, CharStartAtOrBefore(ClampOffset(selEnd_)));
}

void TextEditPane::ReleaseStyleObjects() {
  DeleteAllStyleObjects();
  // After deleting the objects every entry's count is zeroed, so all of them are free slots.
  for (TextStyleEntry& e : styles_) e.count = 0;
}

void TextEditPane::ResetRunsAndLines(int32_t keepStyle) {
  for (TextStyleEntry& e : styles_) e.count = 0;
  // Only keepStyle stays in use, as the one run over the whole text with a single line; selection
  // and cached state are reset.
  styles_[static_cast<size_t>(keepStyle)].count = 1;
  runs_.assign({TextStyleRun{0, keepStyle}, TextStyleRun{Length() + 1, -1}});
  lines_.assign({TextLineRecord{0, 0, 0}, TextLineRecord{Length(), 0, 0}});
  selStart_ = selEnd_ = 0;
  active_ = 0;
  heightChanged_ = 0;
  insertionValid_ = 0;
  clickCount_ = 0;
}

void TextEditPane::ReplaceText(const char* text) {
  const int32_t keep = runs_[0].style;
  // The kept entry loses its object here too, so the new text starts in that run's font and colour
  // only.
  DeleteAllStyleObjects();
  const size_t n = text ? std::strlen(text) : 0;
  std::string_view v(text ? text : "", n);
  // Longer than any text may be: keep the newest bytes, as the length limit
  // would, starting on a character.
  if (n > static_cast<size_t>(kMaxTextBytes)) {
    size_t p = 0;
    while (p < n - kMaxTextBytes) p += plat::CharLength(v, p);
    v.remove_prefix(p);
  }
  text_.assign(v.begin(), v.end());
  ResetRunsAndLines(keep);
  RecalcLines(0, static_cast<int16_t>(Length()));
  ApplyLengthLimit();
  EnforceMaxLines();
}

void TextEditPane::InsertObject(TextEditObject* object, int32_t height, int32_t width) {
  // Refused (read-only, or no room for its byte): the object stays the
  // caller's.
  if (!object || (flags_ & kReadOnly) || Length() >= kMaxTextBytes) return;
  // The size is set only when one of them is given as positive.
  if (width >= 1 || height > 0) object->SetSize(height, width);
  modified_ = 1;
  // The selection is replaced by a one-byte marker carrying the object, with the caret after it.
  // From then on, the style table holds the object and deletes it.
  RemoveText(static_cast<int16_t>(selStart_), static_cast<int16_t>(selEnd_));
  const int32_t at = selStart_;
  const uint8_t marker = 0x01;
  InsertBytes(static_cast<int16_t>(at), &marker, 1);
  TextStyleValues v;
  v.object = object;
  SetStyleRange(static_cast<int16_t>(at), static_cast<int16_t>(at + 1), kStyleObject, &v);
  insertionValid_ = 0;
  selStart_ = selEnd_ = at + 1;
  RecalcLines(static_cast<int16_t>(at), static_cast<int16_t>(at + 1));
  ApplyLengthLimit();
  EnforceMaxLines();
}

bool TextEditPane::LoadStyledText(const uint8_t* block, int16_t length) {
  if (!block || length < 0) return false;
  const size_t n = static_cast<size_t>(length);
  // The text runs to the first 0 byte, or the whole block if there is none.
  const uint8_t* zero = static_cast<const uint8_t*>(std::memchr(block, 0, n));
  const size_t textLength = zero ? static_cast<size_t>(zero - block) : n;
  // Style data carries raw records with object addresses from another
  // process; nothing produces it, and none of it could be trusted.
  if (zero && textLength + 5 <= n) {
    const uint8_t* t = zero + 1;
    const uint32_t tag = uint32_t{t[0]} << 24 | uint32_t{t[1]} << 16 | uint32_t{t[2]} << 8 | t[3];
    if (tag == kStyledTextTag) return false;
  }
  // Any other block loads as plain text, replacing the old text and resetting styles and
  // selection.
  std::string plain(reinterpret_cast<const char*>(block), textLength);
  ReplaceText(plain.c_str());
  return true;
}
