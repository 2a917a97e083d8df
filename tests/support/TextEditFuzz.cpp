// The text editor's fuzz entry: events and program steps decoded from bytes.
#include "support/TextEditFuzz.h"

#include <algorithm>

#include "core/Event.h"
#include "panes/BlackHole.h"
#include "panes/TextEditPane.h"
#include "platform/CodePage.h"
#include "support/TextEditInvariants.h"

namespace {

// Hands out the input one byte at a time; past the end it gives 0, so decoding never reads outside
// the buffer and a short input just yields zero operands.
class TextEditFuzzCursor {
 public:
  TextEditFuzzCursor(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Done() const { return pos_ >= size_; }
  uint8_t Next() { return pos_ < size_ ? data_[pos_++] : 0; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

}  // namespace

std::string FuzzTextEditEvents(const uint8_t* data, size_t size) {
  TextEditFuzzCursor in(data, size);
  const int oldCodePage = plat::ActiveCodePage();
  // First byte: its low bit picks the Japanese or Korean code page, which is restored at the end.
  plat::SetActiveCodePage((in.Next() & 1) ? plat::kCodePageJapanese : plat::kCodePageKorean);
  const uint8_t setup = in.Next();
  // Second byte: the low six bits widen the pane to 40..103, bit 0x40 sets the seventh argument
  // and bit 0x80 word wrap.
  auto* e = new TextEditPane(100, 60, 40 + (setup & 0x3F), 60, 0x1F, 0, setup & 0x40 ? 1 : 0, 1,
                             setup & 0x80 ? TextEditPane::kWordWrap : 0);
  e->SetFrame(Rect{0, 0, 60, 100});
  // The next two bytes give a max length of 64..319 and 1..16 max lines.
  e->SetMaxLength(static_cast<int16_t>(64 + in.Next()));
  e->SetMaxLines(static_cast<uint16_t>(1 + in.Next() % 16));
  std::string fault;
  uint32_t time = 0;
  // Stops at the end of input, after 4000 steps, or at the first broken invariant.
  for (int step = 0; !in.Done() && step < 4000 && fault.empty(); ++step) {
    const uint8_t op = in.Next();
    Event ev;
    // The op's top three bits advance event time by 0 to 700.
    time += 100u * (op >> 5);
    ev.time = time;
    // op % 5 picks the step's kind; in cases 0 to 2 bit 0x10 chooses between two event kinds or
    // the shift modifier.
    switch (op % 5) {
      case 0:
        ev.kind = (op & 0x10) ? kImeKey : kKeyDown;
        ev.keyCode = in.Next();
        ev.modifiers = in.Next() & 7;
        ev.composing = (op & 0x08) ? 1 : 0;
        e->OnKeyEvent(ev);
        break;
      case 1: {
        char text[8];
        // Up to 7 arbitrary bytes, so sequences invalid in the code page reach the editor too.
        const size_t n = in.Next() % 8;
        for (size_t i = 0; i < n; ++i) text[i] = static_cast<char>(in.Next());
        ev.kind = (op & 0x10) ? kCompositionString : kText;
        ev.SetText(text, n);
        ev.length = static_cast<int32_t>(n);
        e->OnKeyEvent(ev);
        break;
      }
      case 2: {
        const int8_t kinds[] = {kLeftDown, kMouseMove, kLeftUp, kLeftDoubleClick, kWheel, kRightDown};
        ev.kind = kinds[in.Next() % 6];
        // Coordinates of -40..215 reach outside the frame on every side.
        ev.v = static_cast<int32_t>(in.Next()) - 40;
        ev.h = static_cast<int32_t>(in.Next()) - 40;
        ev.modifiers = (op & 0x10) ? kModShift : 0;
        ev.wheelSteps = 1;
        e->OnMouseEvent(ev);
        e->TrackMouseCapture(ev);
        break;
      }
      case 3: {
        const int16_t a = static_cast<int16_t>(in.Next()), b = static_cast<int16_t>(in.Next());
        // Bits 3 and 4 of op pick which program step runs.
        switch (op >> 3 & 3) {
          case 0: e->SetSelection(a, b); break;
          case 1: e->SetMaxLength(static_cast<int16_t>(a + b)); break;
          case 2: {
            // Not the layout-suspended or word-wrap bits: after those the
            // program owes a layout, which the check would miss.
            const int16_t bit = a % 11 == 3 ? 5 : (a % 11 == 9 ? 6 : a % 11);
            e->ChangeFlag(static_cast<uint16_t>(bit), static_cast<uint16_t>(b & 1));
            break;
          }
          // Frame extents of 20..119 and 20..139 from the two operand bytes.
          default: e->SetFrame(Rect{0, 0, 20 + a % 100, 20 + b % 120}); break;
        }
        break;
      }
      default: {
        const uint8_t what = in.Next();
        if (what % 3 == 0) {
          e->InsertText("{=ba\rb{=x\xb0\xa1 c");
        } else if (what % 3 == 1) {
          // Style number 1..3 from what, with its values from what and the next byte.
          TextStyleValues v{what, static_cast<uint32_t>(in.Next()), nullptr};
          e->SetStyle(static_cast<uint16_t>(1 + what % 3), &v);
        } else {
          // Both ends come straight from bytes, so they may be reversed or past the text's end.
          e->DeleteRange(static_cast<int16_t>(in.Next()), static_cast<int16_t>(in.Next()));
        }
        break;
      }
    }
    // Checked after every step, so a fault names the first step that broke an invariant.
    fault = CheckTextEditInvariants(*e);
    if (!fault.empty()) fault = "step " + std::to_string(step) + " (op " + std::to_string(op) + "): " + fault;
  }
  // The pane is destroyed and the code page restored even when a fault ended the loop.
  BlackHole::DestroyPaneNow(e);
  plat::SetActiveCodePage(oldCodePage);
  return fault;
}
