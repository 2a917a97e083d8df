// Cut, copy and paste of the text editor: scraps of the selection with their
// style records, the private clipboard block beside plain text, and pasting
// under the edition's permission rule.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "core/Edition.h"
#include "panes/PaneRoles.h"
#include "panes/TextEditPane.h"
#include "panes/TextEditScrap.h"
#include "platform/Clipboard.h"
#include "platform/CodePage.h"

// Copies the selection into a TextEditScrap as raw bytes plus one 16-byte style record per run,
// writes that scrap to the system clipboard as plain text, and adds a private block only when
// styles exist and clipboardFormat_ is registered. Reading prefers that private block and falls
// back to plain text. Pasting goes through InsertTextCore, and only when MayPaste allows it and
// the pane is not read-only. clipboardFormat_ is shared by every editor, and while it is 0 no
// private block is written or read. HandleClipboardKey fixes the order for the keys: fill the
// scrap, write it, and only then delete for a cut.
uint32_t TextEditPane::clipboardFormat_ = 0;

namespace {
// Stores the low 16 bits least significant byte first and drops the rest; 300 becomes 0x2C, 0x01.
void ClipPutU16(uint8_t* p, int32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
// Byte i takes bits 8i to 8i+7, so the lowest byte comes first, as the scrap layout requires.
void ClipPutU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
}  // namespace

bool TextEditPane::MayPaste() {
  const int32_t edition = GetEditionCode();
  if (edition == 1 || edition == 15) return true;
  return pane_roles::OwnPrivilegeLevel() >= 1;
}

// Both ends are clamped and ordered, so (10, 4) copies the 6 bytes from offset 4. An empty range
// returns 0 and leaves *out null. Otherwise the caller owns the new[] buffer and frees it with
// delete[]. The count fits int16_t because a text never passes kMaxTextBytes.
int16_t TextEditPane::CopySelectedText(int16_t a, int16_t b, uint8_t** out) {
  *out = nullptr;
  int32_t s = ClampOffset(a), e = ClampOffset(b);
  if (s > e) std::swap(s, e);
  if (e == s) return 0;
  *out = new uint8_t[static_cast<size_t>(e - s)];
  std::memcpy(*out, text_.data() + s, static_cast<size_t>(e - s));
  return static_cast<int16_t>(e - s);
}

// Makes one record for each run that touches [s, e); the run of e - 1 is the last one, so a run
// starting exactly at e is left out. With runs at 0, 5 and 12 and the range 3..10, the count is 2,
// the size is 36, and the starts are 0 and 2. The buffer is zero-filled, so the reserved bytes and
// the object field stay 0. The return value is the size in bytes, not the count.
int32_t TextEditPane::GetStyleScrap(int16_t a, int16_t b, uint8_t** out) {
  *out = nullptr;
  int32_t s = ClampOffset(a), e = ClampOffset(b);
  if (s > e) std::swap(s, e);
  if (e == s) return 0;
  const int32_t first = RunIndexOf(s), last = RunIndexOf(e - 1);
  const int32_t count = last - first + 1;
  const int32_t size = 4 + 16 * count;
  *out = new uint8_t[static_cast<size_t>(size)]();
  uint8_t* p = *out;
  ClipPutU16(p, count);
  for (int32_t r = first; r <= last; ++r) {
    uint8_t* rec = p + 4 + 16 * (r - first);
    const TextStyleRun& run = runs_[static_cast<size_t>(r)];
    const TextStyleEntry& style = styles_[static_cast<size_t>(run.style)];
    // A run that began before s is written as starting at 0, the start of the copied text.
    ClipPutU16(rec, std::max(run.start - s, 0));
    ClipPutU32(rec + 4, style.font);
    ClipPutU32(rec + 8, style.colour);
    // Addresses never leave the process: the object field stays 0, and the
    // text keeps the object's 0x01 byte.
  }
  return size;
}

// A negative count is read as 0. The count is also capped by the whole records the size holds, so
// size 30 yields 1 record whatever the header says. Each record covers from its start to the next
// record's start, or to e for the last. Both ends are shifted by s and clamped into [s, e], and
// empty spans are skipped. Only font and colour are applied.
void TextEditPane::ApplyStyleScrap(int16_t start, int16_t end, const TextStyleScrap* styles) {
  if (!styles || !styles->data || styles->size < 4) return;
  const uint8_t* d = styles->data;
  const int32_t count = static_cast<int16_t>(d[0] | d[1] << 8);
  const int32_t records = std::min<int32_t>(std::max(count, 0), (styles->size - 4) / 16);
  const int32_t s = ClampOffset(start), e = ClampOffset(end);
  for (int32_t r = 0; r < records; ++r) {
    const uint8_t* rec = d + 4 + 16 * r;
    // With s = 100, e = 110, a record start of 4 and a next start of 20, the span is 104..110.
    // Starts read as signed 16-bit, so a huge one clamps to s.
    const int32_t a = std::clamp(s + static_cast<int16_t>(rec[0] | rec[1] << 8), s, e);
    int32_t b = e;
    if (r + 1 < records) b = std::clamp(s + static_cast<int16_t>(rec[16] | rec[17] << 8), s, e);
    if (b <= a) continue;
    TextStyleValues v;
    v.font = uint32_t{rec[4]} | uint32_t{rec[5]} << 8 | uint32_t{rec[6]} << 16 | uint32_t{rec[7]} << 24;
    v.colour = uint32_t{rec[8]} | uint32_t{rec[9]} << 8 | uint32_t{rec[10]} << 16 | uint32_t{rec[11]} << 24;
    SetStyleRange(static_cast<int16_t>(a), static_cast<int16_t>(b), kStyleFont | kStyleColour, &v);
  }
}

// The scrap is cleared first, so an empty selection or a password pane leaves it empty.
// Single-style panes copy text only. If an allocation fails, the scrap is cleared rather than left
// half filled, and both buffers are still freed by the deletes below.
void TextEditPane::CopyToScrap(TextEditScrap* scrap) {
  if (!scrap) return;
  scrap->Clear();
  // A password never reaches the clipboard.
  if (selStart_ == selEnd_ || password_) return;
  uint8_t* text = nullptr;
  uint8_t* styles = nullptr;
  try {
    const int16_t n = CopySelectedText(static_cast<int16_t>(selStart_), static_cast<int16_t>(selEnd_), &text);
    scrap->SetText(text, n);
    if ((flags_ & kSingleStyle) == 0) {
      const int32_t size = GetStyleScrap(static_cast<int16_t>(selStart_), static_cast<int16_t>(selEnd_), &styles);
      scrap->SetStyles(styles, size);
    }
  } catch (const std::bad_alloc&) {
    scrap->Clear();
  }
  delete[] text;
  delete[] styles;
}

// DeleteSelection refuses in read-only panes, so a cut there only copies.
void TextEditPane::Cut(TextEditScrap* scrap) {
  if (password_) {
    if (scrap) scrap->Clear();
    return;
  }
  CopyToScrap(scrap);
  DeleteSelection();
}

// Empty text writes nothing. Without styles or a registered format, only plain text goes out, with
// format 0 and no block.
bool TextEditPane::WriteClipboard(const TextEditScrap* scrap) {
  if (!scrap || scrap->Text().empty()) return false;
  try {
    const std::string_view text(reinterpret_cast<const char*>(scrap->Text().data()), scrap->Text().size());
    if (!scrap->Styles().empty() && clipboardFormat_ != 0) {
      const std::vector<uint8_t> block = BuildTextClipboardBlock(*scrap);
      return plat::WriteClipboard(text, clipboardFormat_, &block);
    }
    return plat::WriteClipboard(text, 0, nullptr);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// The clipboard counts as non-empty if it holds either the private block or plain text.
bool TextEditPane::IsClipboardEmpty() const {
  if (clipboardFormat_ != 0 && plat::ClipboardHasFormat(clipboardFormat_)) return false;
  return !plat::ClipboardHasText();
}

void TextEditPane::ReadClipboard(TextEditScrap* scrap) {
  if (!scrap) return;
  scrap->Clear();
  try {
    std::vector<uint8_t> block;
    // A private block that breaks any rule gives way to the plain text.
    if (clipboardFormat_ != 0 && plat::ReadClipboardFormat(clipboardFormat_, &block) &&
        ReadTextClipboardBlock(block.data(), block.size(), scrap))
      return;
    std::string text;
    if (!plat::ReadClipboardText(&text)) return;
    // Plain text is cut at its first NUL byte and then limited to kMaxScrapText by plat::CutText.
    std::string_view kept(text.data(), strnlen(text.data(), text.size()));
    kept = plat::CutText(kept, TextEditScrap::kMaxScrapText);
    scrap->SetText(reinterpret_cast<const uint8_t*>(kept.data()), static_cast<int32_t>(kept.size()));
  } catch (const std::bad_alloc&) {
    scrap->Clear();
  }
}

// Style records are passed on only when the pane keeps several styles and the scrap carries some.
// The inserted text replaces the selection, and the caret ends after it.
void TextEditPane::PasteScrap(const TextEditScrap* scrap) {
  if (!scrap || !MayPaste() || (flags_ & kReadOnly)) return;
  const std::vector<uint8_t>& text = scrap->Text();
  TextStyleScrap styles;
  if ((flags_ & kSingleStyle) == 0 && !scrap->Styles().empty()) {
    styles.data = scrap->Styles().data();
    styles.size = static_cast<int32_t>(scrap->Styles().size());
  }
  if (text.empty()) return;
  modified_ = 1;
  InsertTextCore(text.data(), static_cast<int32_t>(text.size()), styles.data ? &styles : nullptr, nullptr, 0);
}

// Returns true in every case, so these keys are always consumed, even when nothing is copied or
// pasted. An allocation failure is swallowed the same way.
bool TextEditPane::HandleClipboardKey(uint8_t key) {
  try {
    TextEditScrap scrap;
    if (key == 'x' || key == 'c') {
      if (selStart_ == selEnd_ || password_) return true;
      CopyToScrap(&scrap);
      // A cut whose text could not reach the clipboard deletes nothing.
      if (!WriteClipboard(&scrap)) return true;
      // The deletion comes after a successful write and is skipped in read-only panes, where
      // Ctrl+X acts as a copy.
      if (key == 'x' && (flags_ & kReadOnly) == 0) DeleteSelection();
      return true;
    }
    if (IsClipboardEmpty()) return true;
    ReadClipboard(&scrap);
    if (!scrap.IsEmpty()) PasteScrap(&scrap);
  } catch (const std::bad_alloc&) {
  }
  return true;
}
