// The text editor's layout and drawing: line breaking (never inside a
// double-byte character), the incremental reflow after a change, hit tests
// and caret positions, the content queries of the scrollable pane, keeping
// the caret in view, and painting text, selection and caret.
#include <algorithm>
#include <cctype>

#include "core/General2.h"
#include "panes/ScrollPane.h"
#include "panes/TextEditPane.h"
#include "platform/CodePage.h"

namespace {

// CR or LF ends a line; the byte stays inside the line it ends, so the next line starts after it.
bool TextEditIsLineBreak(uint8_t b) { return b == 13 || b == 10; }
// Space, tab and CR are dropped from the end of a line's last segment when measuring slack and
// drawing. LF is not in this set, so callers test for it separately.
bool TextEditIsTrailingBlank(uint8_t b) { return b == ' ' || b == '\t' || b == 13; }
bool TextEditIsWhiteSpace(uint8_t b) { return b == ' ' || b == '\t' || b == 10 || b == 11 || b == 12 || b == 13; }
// Lead bytes follow the platform code page; the layout treats a lead byte and the byte after it as
// one two-cell character.
bool TextEditIsLead(uint8_t b) { return plat::IsLeadByte(static_cast<char>(b)); }

// Rounds a pixel distance to whole steps away from zero.
int32_t TextEditStepsAwayFromZero(int32_t d, int32_t step) {
  // The sign is flipped as well: a negative distance gives positive steps. For example, d = -(step
  // + 1) gives 1 + step / step = 2, and d = step gives -1.
  if (d < 0) return 1 + (-d - 1) / step;
  if (d > 0) return -(1 + (d - 1) / step);
  return 0;
}

}  // namespace

// ---- Segments --------------------------------------------------------------

void TextEditPane::LineSegments(int32_t line, std::vector<Segment>* out) const {
  // Cleared first so that callers such as ComputeLineSlack can reuse one vector for every line.
  out->clear();
  // lines_ keeps one more record than there are lines; the last record marks where the text ends.
  const int32_t lines = static_cast<int32_t>(lines_.size()) - 1;
  line = std::clamp(line, 0, std::max(lines - 1, 0));
  const int32_t ls = std::min(lines_[static_cast<size_t>(line)].start, Length());
  const int32_t le = std::clamp(lines_[static_cast<size_t>(line) + 1].start, ls, Length());
  // runs_ likewise ends with a closing record, so each run r ends where run r + 1 starts.
  for (size_t r = static_cast<size_t>(RunIndexOf(ls)); r + 1 < runs_.size(); ++r) {
    const int32_t s = std::max(runs_[r].start, ls), e = std::min(runs_[r + 1].start, le);
    // An empty line still gets one zero-length segment, so its style is known. Once something has
    // been emitted, runs that start at or past the line end are not visited.
    if (s >= le && !out->empty()) break;
    Segment seg;
    seg.start = s;
    seg.length = std::max(e - s, 0);
    seg.style = &styles_[static_cast<size_t>(runs_[r].style)];
    out->push_back(seg);
    if (e >= le) break;
  }
  // Only the last segment can hold the line's trailing blanks or line break; callers trim based on
  // this flag.
  if (!out->empty()) out->back().last = true;
}

int32_t TextEditPane::LineIndent(int32_t line) const {
  // Slack is the unused width of the line. For slack 30, centred text is indented 15 and
  // right-aligned text 30; other alignments are not indented.
  const int32_t slack = lines_[static_cast<size_t>(std::clamp<int32_t>(line, 0, static_cast<int32_t>(lines_.size()) - 1))].slack;
  if (alignment_ == kAlignCentre) return slack / 2;
  if (alignment_ == kAlignRight) return slack;
  return 0;
}

// ---- Line breaking -----------------------------------------------------------

int32_t TextEditPane::WrapSegment(int32_t lineStart, int32_t remaining, int32_t s, int32_t e, int32_t* w,
                                  int32_t* outLength) {
  // Returns 2 when the segment fits and the line goes on into the next run, 0 when the line ends
  // at a break or blank, and 1 when it is cut elsewhere. Offsets are relative to lineStart.
  if (remaining == 0) {
    *outLength = 0;
    return 2;
  }
  const uint8_t* t = text_.data() + lineStart;
  auto lead = [&](int32_t i) { return i >= 0 && i < remaining && TextEditIsLead(t[i]); };
  // A character wider than one byte counts as exactly two bytes.
  auto charLen = [&](int32_t i) { return CharLengthAt(lineStart + i) > 1 ? 2 : 1; };
  int32_t fitResult = 2;
  // A line break ends the segment just after itself, so the break byte belongs to this line.
  for (int32_t i = s; i < e; ++i) {
    if (TextEditIsLineBreak(t[i])) {
      e = i + 1;
      fitResult = 0;
      break;
    }
  }
  // cols is the number of whole cells left. If it covers the segment, width is spent and the
  // caller moves to the next run.
  const int32_t cols = *w / kCellWidth;
  if (cols >= e - s) {
    *w -= kCellWidth * (e - s);
    *outLength = e;
    return fitResult;
  }
  // c is the first byte that does not fit. For 6 cells left and a 10-byte segment starting at s, c
  // = s + 6.
  int32_t c = s + std::max(cols, 0);
  int32_t side;
  if (!lead(c) && !(c > s && lead(c - 1))) {
    // A single-byte cut records side 0 only when the partial cell after the whole cells is at
    // least 3 pixels wide.
    side = cols * kCellWidth + 3 <= *w ? 0 : -1;
  } else {
    side = -1;
    // The cut split a double-byte character, so it moves back to the start of the character that
    // crosses c.
    for (int32_t p = s; p < c;) {
      const int32_t n = charLen(p);
      if (p + n > c) {
        c = p;
        side = 0;
        break;
      }
      p += n;
    }
  }
  *w = -1;
  if (flags_ & kWordWrap) {
    int32_t result = 1;
    // Only an ASCII letter or digit at the cut triggers word wrap: the line then ends at the last
    // whitespace of this segment before the cut.
    if (c < remaining && t[c] < 0x80 && std::isalnum(t[c])) {
      int32_t blank = -1;
      for (int32_t p = s; p < c; p += charLen(p))
        if (t[p] < 0x80 && TextEditIsWhiteSpace(t[p])) blank = p;
      if (blank >= 0) {
        c = blank;
        result = 0;
      }
    }
    while (c < e && c < remaining && t[c] < 0x80 && TextEditIsWhiteSpace(t[c])) ++c;
    *outLength = c;
    return result;
  }
  // The plain path searches from the line start, not from s, for the last byte at or below 32
  // before the cut. containing is the end of the last whole character before the cut.
  if (side == 0) c -= 1;
  int32_t lastBlank = -1, containing = 0;
  for (int32_t p = 0; p <= c && p < remaining;) {
    const int32_t n = charLen(p);
    if (p < c && t[p] <= 32) lastBlank = p;
    if (p + n > c) {
      containing = p;
      break;
    }
    containing = p + n;
    p += n;
  }
  if (lastBlank >= 0) {
    int32_t length = lastBlank + 1;
    // When the blank sits right before the cut, the blanks that follow it within the segment also
    // stay on this line.
    if (lastBlank == c - 1)
      while (length < e && t[length] <= 32) ++length;
    *outLength = length;
    return 0;
  }
  *outLength = std::max(containing, 0);
  return 1;
}

int32_t TextEditPane::MeasureLine(int32_t start) {
  int32_t w = content_.right - content_.left;
  // Capped at 32767 because offsets pass through int16_t elsewhere.
  const int32_t remaining = std::clamp(Length() - start, 0, 32767);
  int32_t length = 0;
  for (size_t r = static_cast<size_t>(RunIndexOf(start)); r + 1 < runs_.size(); ++r) {
    const int32_t s = std::clamp(runs_[r].start - start, 0, remaining);
    const int32_t e = std::clamp(runs_[r + 1].start - start, 0, remaining);
    const TextStyleEntry& style = styles_[static_cast<size_t>(runs_[r].style)];
    // An embedded object takes its full width and is never split; if it does not fit, the line
    // ends before it.
    if (style.object && e > s) {
      w -= style.object->GetSize().h;
      if (w < 0) break;
      length = e;
    } else {
      const int32_t result = WrapSegment(start, remaining, s, e, &w, &length);
      // Any result other than 2 means the line ended inside this run.
      if (result != 2) break;
    }
    if (e >= remaining) break;
  }
  return length;
}

// ---- Reflow ------------------------------------------------------------------

void TextEditPane::RecalcLines(int16_t from, int16_t to) {
  // While layout is suspended, the line table is left stale.
  if (flags_ & kLayoutSuspended) return;
  // from and to may come in either order.
  const int32_t first = ClampOffset(std::min(from, to));
  int32_t a = LineIndexOf(first);
  const int32_t b = LineIndexOf(ClampOffset(std::max(from, to)));
  // The breaker looks up to a line's width ahead of the line's start, past
  // short lines that ended at a blank: every line whose look-ahead reaches
  // the change is broken again, not only the one before it.
  const int32_t lookAhead = std::max(content_.right - content_.left, 0) / kCellWidth + 2;
  // For example, first = 100 and lookAhead = 42 start the reflow at the line after the one holding
  // offset 58, if that line is earlier.
  a = std::min(a, LineIndexOf(std::max(first - lookAhead, 0)) + 1);
  ReflowLines(a, b);
  if (flags_ & kQuietLayout) return;
  Invalidate(&view_);
  ScrollToCaret();
}

void TextEditPane::ReflowLines(int32_t firstLine, int32_t lastLine) {
  const int32_t len = Length();
  // oldEnd is the old end of the changed range; new breaks are checked against it before reuse.
  const int32_t oldEnd = lines_[static_cast<size_t>(lastLine) + 1].start;
  // Reflow starts one line early because a change may let text move back onto the previous line.
  int32_t i = std::max(firstLine - 1, 0);
  int32_t pos = lines_[static_cast<size_t>(i)].start;
  // A stale table may start past the text; the text start is always right.
  if (pos > len) {
    i = 0;
    pos = 0;
  }
  int32_t top = lines_[static_cast<size_t>(i)].top;
  const int32_t firstChanged = i;
  for (;;) {
    int32_t n = MeasureLine(pos);
    // A line holds at least one character while text remains: a window
    // narrower than a cell still advances, and never by half a character.
    if (n < 1 && pos < len) n = std::max(CharLengthAt(pos), 1);
    n = std::min(n, len - pos);
    const int32_t next = pos + n, nextTop = top + lineHeight_;
    const size_t idx = static_cast<size_t>(i) + 1;
    // The next old boundary lies beyond the new break, so a new record is inserted: a line was
    // added.
    if (idx >= lines_.size() || lines_[idx].start > next) {
      lines_.insert(lines_.begin() + static_cast<ptrdiff_t>(idx), TextLineRecord{next, nextTop, 0});
    } else {
      // Otherwise the record is reused with its slack kept. Old records at or before the new break
      // are erased because their lines were merged into this one.
      const int32_t oldStart = lines_[idx].start, oldTop = lines_[idx].top;
      lines_[idx] = TextLineRecord{next, nextTop, lines_[idx].slack};
      size_t j = idx + 1;
      while (j < lines_.size() && lines_[j].start <= next) ++j;
      lines_.erase(lines_.begin() + static_cast<ptrdiff_t>(idx) + 1, lines_.begin() + static_cast<ptrdiff_t>(j));
      // Past the changed range, a break that matches an old one means the rest of the table is
      // still valid.
      if (next == oldStart && next >= oldEnd && next < len) {
        // The rest of the text breaks as before; only its tops move.
        if (nextTop != oldTop)
          for (size_t k = idx + 1; k < lines_.size(); ++k) lines_[k].top += nextTop - oldTop;
        i = static_cast<int32_t>(idx);
        break;
      }
    }
    i = static_cast<int32_t>(idx);
    pos = next;
    top = nextTop;
    if (pos >= len) {
      // At the end of the text, leftover records are dropped and the last kept record becomes the
      // end marker.
      lines_.resize(idx + 1);
      break;
    }
  }
  int32_t total = lines_.back().top;
  // Text that ends in a line break shows an empty line below it, which adds one row of height.
  if (len > 0 && TextEditIsLineBreak(text_[static_cast<size_t>(len) - 1])) total += lineHeight_;
  // heightChanged_ is read and cleared by ScrollToOffset, which then updates the scroll bars.
  if (total != content_.bottom - content_.top) heightChanged_ = 1;
  content_.bottom = content_.top + total;
  // Slack is refreshed only for the lines this pass wrote, from firstChanged to i - 1.
  ComputeLineSlack(firstChanged, std::max(firstChanged, i - 1));
}

void TextEditPane::ComputeLineSlack(int32_t firstLine, int32_t lastLine) {
  // Left alignment never uses slack, so it is not computed.
  if (alignment_ == kAlignLeft) return;
  const int32_t width = content_.right - content_.left;
  std::vector<Segment> segs;
  const int32_t lines = static_cast<int32_t>(lines_.size()) - 1;
  for (int32_t l = std::max(firstLine, 0); l <= lastLine && l < lines; ++l) {
    LineSegments(l, &segs);
    int32_t rest = width;
    for (const Segment& s : segs) {
      if (s.style->object) {
        rest -= s.style->object->GetSize().h;
        continue;
      }
      int32_t n = s.length;
      // Trailing blanks on the last segment take no width, so centred or right-aligned text
      // ignores them.
      if (s.last)
        while (n > 0 && TextEditIsTrailingBlank(text_[static_cast<size_t>(s.start + n - 1)])) --n;
      rest -= n * kCellWidth;
    }
    // A line wider than the content (for example, one with an object) gets slack 0.
    lines_[static_cast<size_t>(l)].slack = std::max(rest, 0);
  }
}

int32_t TextEditPane::GetLinesHeight(int16_t a, int16_t b) const {
  const int32_t last = static_cast<int32_t>(lines_.size()) - 1;
  // Both indices may name the end record, and their order does not matter. For a = 5 and b = 2,
  // the result is top[5] - top[2].
  int32_t x = std::clamp<int32_t>(a, 0, last), y = std::clamp<int32_t>(b, 0, last);
  if (x > y) std::swap(x, y);
  return lines_[static_cast<size_t>(y)].top - lines_[static_cast<size_t>(x)].top;
}

int32_t TextEditPane::LineAtY(int32_t y) const {
  // Binary search for the last line whose top is at or above y; hi leaves out the end record.
  int32_t lo = 0, hi = static_cast<int32_t>(lines_.size()) - 2;
  if (hi <= 0) return 0;
  while (lo < hi) {
    // Rounding mid up keeps lo moving when hi = lo + 1, so the loop ends.
    const int32_t mid = (lo + hi + 1) / 2;
    if (lines_[static_cast<size_t>(mid)].top <= y) lo = mid;
    else hi = mid - 1;
  }
  return lo;
}

// ---- Hit tests and caret positions -------------------------------------------

int16_t TextEditPane::PointToOffset(int32_t v, int32_t h, uint8_t* sideOut) {
  uint8_t side = 0;
  int32_t offset = 0;
  const int32_t y = v - content_.top;
  int32_t x = h - content_.left;
  const int32_t len = Length();
  if (y < 0) {
    offset = 0;
  } else if (y >= TotalHeight()) {
    offset = len;
    side = kSideLeft;
  } else if (y >= lines_.back().top) {
    offset = len;  // the empty line after a final break
  } else {
    const int32_t line = LineAtY(y);
    std::vector<Segment> segs;
    LineSegments(line, &segs);
    offset = lines_[static_cast<size_t>(line)].start;
    bool first = true;
    for (const Segment& seg : segs) {
      // The alignment indent is subtracted once, before the first segment.
      if (first) x -= LineIndent(line);
      first = false;
      if (x <= 0) {
        offset = seg.start;
        side = kSideLeft;
        break;
      }
      // An object is split at a quarter and three quarters of its width W. For W = 40: x = 5 gives
      // before the object, left side; x = 20 gives before it, middle; x = 35 gives after it, side
      // 0; x = 50 moves on with x = 10.
      if (seg.style->object && seg.length > 0) {
        const int32_t W = seg.style->object->GetSize().h;
        const int32_t x2 = x - W;
        if (x2 + W / 4 < 0) {
          offset = seg.start;
          side = x >= W / 4 ? kSideObjectMiddle : kSideLeft;
          break;
        }
        offset = seg.start + 1;
        side = x2 < 0 ? 0 : kSideLeft;
        x = x2;
        if (x2 <= 0) break;
        continue;
      }
      int32_t n = seg.length;
      // A click past the end of a line lands before its trailing break or blank, not after it. At
      // the very end of the text, only a final break is skipped.
      if (seg.last && n > 0) {
        const uint8_t b = text_[static_cast<size_t>(seg.start + n - 1)];
        const bool atTextEnd = seg.start + n == len;
        if (atTextEnd ? TextEditIsLineBreak(b) : (TextEditIsTrailingBlank(b) || b == 10)) --n;
      }
      const int32_t col = x / kCellWidth;
      // The point lies beyond this segment, so the offset moves to its end and the leftover x goes
      // on to the next segment.
      if (col >= n) {
        x -= kCellWidth * n;
        offset = seg.start + n;
        side = 0;
        continue;
      }
      const int32_t c = seg.start + col;
      const bool leadAt = TextEditIsLead(text_[static_cast<size_t>(c)]);
      const bool leadBefore = col > 0 && TextEditIsLead(text_[static_cast<size_t>(c) - 1]);
      if (!leadAt && !leadBefore) {
        offset = c;
        // The side is 0 once the point is at least 3 pixels into the cell, and the left side
        // otherwise.
        side = col * kCellWidth + 3 <= x ? 0 : kSideLeft;
        break;
      }
      offset = c;
      side = kSideLeft;
      // Within double-byte text, the offset snaps back to the start of the character that crosses
      // the column.
      for (int32_t p = seg.start; p < c;) {
        const int32_t cl = std::max(CharLengthAt(p), 1);
        if (p + cl > c) {
          offset = p;
          side = 0;
          break;
        }
        p += cl;
      }
      break;
    }
  }
  if (sideOut) *sideOut = side;
  // The offset is clamped to the text before it is narrowed to int16_t.
  return static_cast<int16_t>(ClampOffset(offset));
}

Point TextEditPane::OffsetToPoint(int16_t offset16) {
  const int32_t offset = ClampOffset(offset16);
  const int32_t len = Length();
  const int32_t line = LineIndexOf(offset);
  int32_t v = content_.top + lines_[static_cast<size_t>(line)].top;
  int32_t h = content_.left;
  // The end offset after a final break sits on the empty last line, which has no slack record. It
  // is placed from the alignment and full width instead.
  if (offset == len && len > 0 && TextEditIsLineBreak(text_[static_cast<size_t>(len) - 1])) {
    v = content_.top + lines_.back().top;
    const int32_t width = content_.right - content_.left;
    h += alignment_ == kAlignCentre ? width / 2 : (alignment_ == kAlignRight ? width : 0);
  } else {
    h += LineIndent(line);
    // An offset at the line start needs only the indent.
    if (offset != lines_[static_cast<size_t>(line)].start) {
      std::vector<Segment> segs;
      LineSegments(line, &segs);
      for (const Segment& seg : segs) {
        if (seg.style->object && seg.length > 0) {
          if (offset > seg.start) h += seg.style->object->GetSize().h;
        } else {
          // Text adds one cell per byte up to the offset. An object adds its width once the offset
          // is past its start.
          h += kCellWidth * (std::min(offset, seg.start + seg.length) - seg.start);
        }
        if (offset <= seg.start + seg.length) break;
      }
    }
  }
  // The caret is kept inside the horizontal span of the content.
  h = std::clamp(h, content_.left, std::max(content_.left, content_.right));
  return Point{v, h};
}

void TextEditPane::CaretRect(int16_t offset, Rect* out) {
  const Point p = OffsetToPoint(offset);
  // The caret is 2 pixels wide and centred on the boundary, except at the left edge of the
  // content, where it cannot start one pixel earlier.
  const int32_t left = p.h > content_.left ? p.h - 1 : p.h;
  *out = Rect{p.v, left, p.v + kRowHeight, left + 2};
}

// Rectangles are appended to out, not replacing what is there. Offsets may come in either order.
void TextEditPane::SelectionRects(int16_t a16, int16_t b16, std::vector<Rect>* out) {
  int16_t a = a16, b = b16;
  if (a > b) std::swap(a, b);
  const Point p = OffsetToPoint(a), q = OffsetToPoint(b);
  if (p.v == q.v) {
    out->push_back(Rect{p.v, p.h, p.v + kRowHeight, q.h});
    return;
  }
  // A multi-row range gives up to three rectangles: the first row to the right edge, a full-width
  // block for the rows between, and the last row up to q.h.
  out->push_back(Rect{p.v, p.h, p.v + kRowHeight, content_.right});
  if (p.v + kRowHeight < q.v) out->push_back(Rect{p.v + kRowHeight, content_.left, q.v, content_.right});
  out->push_back(Rect{q.v, content_.left, q.v + kRowHeight, q.h});
}

// ---- Scrolling -----------------------------------------------------------------

int32_t TextEditPane::GetContentRange(uint8_t axis) {
  if (axis == kHorizontal) {
    const int32_t d = (content_.right - content_.left) - view_.Width();
    // Counts whole cells, rounding up. An excess of 1 pixel still gives one step.
    return d > 0 ? (d - 1) / kCellWidth + 1 : 0;
  }
  const int32_t d = TotalHeight() - view_.Height();
  if (d <= 0) return 0;
  // With pixel scrolling the range is in pixels; otherwise it is in rows, rounded up.
  return (flags_ & kPixelScroll) ? d : (d - 1) / kRowHeight + 1;
}

int32_t TextEditPane::GetContentPosition(uint8_t axis) {
  // Rounds the scrolled distance up to whole steps, the same way GetContentRange does.
  if (axis == kHorizontal) return view_.left > content_.left ? (view_.left - content_.left - 1) / kCellWidth + 1 : 0;
  const int32_t d = view_.top - content_.top;
  if (flags_ & kPixelScroll) return std::max(d, 0);
  return d > 0 ? (d - 1) / kRowHeight + 1 : 0;
}

int32_t TextEditPane::GetPageStep(uint8_t axis) {
  if (axis == kHorizontal) return kCellWidth;
  // A row page keeps one row of overlap with the previous view.
  return (flags_ & kPixelScroll) ? view_.Height() : view_.Height() / kRowHeight - 1;
}

int32_t TextEditPane::StepsToPixels(uint8_t axis, int32_t steps) {
  if (axis == kHorizontal) return kCellWidth * steps;
  return (flags_ & kPixelScroll) ? steps : kRowHeight * steps;
}

Point TextEditPane::GetContentSize() {
  return Point{(flags_ & kPixelScroll) ? content_.bottom : content_.bottom - content_.top,
               content_.right - content_.left};
}

// Moving from position from to position to shifts the content by (from - to) steps, in pixels.
// Scrolling forward gives a negative shift.
Point TextEditPane::GetScrollDelta(uint8_t axis, int32_t from, int32_t to) {
  if (axis == kHorizontal) return Point{0, kCellWidth * (from - to)};
  return Point{(flags_ & kPixelScroll) ? from - to : kRowHeight * (from - to), 0};
}

void TextEditPane::Resize(const Rect& r) {
  // The old bounds are read before the base class replaces them.
  const Rect old = *BoundsRect();
  ScrollablePane::Resize(r);
  // When only the bottom edge moved, the content moves by the same amount.
  if (r.top == old.top && r.left == old.left && r.right == old.right && r.bottom != old.bottom) {
    // The text keeps to the lower edge: a log growing upward keeps its last
    // line in place.
    content_.top += r.bottom - old.bottom;
    content_.bottom += r.bottom - old.bottom;
  }
  // The size may have changed the width, so lines are broken again around the selection.
  RecalcLines(static_cast<int16_t>(selStart_), static_cast<int16_t>(selEnd_));
}

bool TextEditPane::ScrollToOffset(int16_t offset) {
  // A reflow may have changed the height; scroll bars are brought up to date first, so the range
  // used below is current.
  if (heightChanged_) {
    UpdateScrollBars();
    heightChanged_ = 0;
  }
  if ((flags_ & kKeepCaretVisible) == 0) return false;
  const Point p = OffsetToPoint(offset);
  bool scrolled = false;
  int32_t dy = 0;
  // dy is positive when the point is above the view and negative when its row reaches below the
  // bottom.
  if (view_.top - p.v > 0) dy = view_.top - p.v;
  else if (view_.bottom - p.v - kRowHeight < 0) dy = view_.bottom - p.v - kRowHeight;
  if (dy != 0) {
    // The clamp keeps the scroll from moving the content past its top or bottom edge.
    const int32_t lo = view_.bottom - content_.bottom, hi = view_.top - content_.top;
    dy = std::clamp(dy, std::min(lo, hi), std::max(lo, hi));
    // For example, dy = -(kRowHeight + 1) becomes 2 steps forward.
    const int32_t steps = (flags_ & kPixelScroll) ? -dy : TextEditStepsAwayFromZero(dy, kRowHeight);
    const int32_t old = GetScrollPosition(kVertical);
    // The new position stays between 0 and the content range, which is itself capped at
    // ScrollPane::kMaxRange.
    const int32_t next = std::clamp(old + steps, 0, std::clamp(GetContentRange(kVertical), 0, ScrollPane::kMaxRange));
    if (next != old) {
      ScrollTo(kVertical, old, next);
      scrolled = true;
    }
  }
  // Horizontal scrolling happens only when the point is at or past an edge of the view, and then
  // centres the point.
  if (p.h <= view_.left || p.h >= view_.right) {
    int32_t dx = (view_.left + view_.right) / 2 - p.h;
    const int32_t lo = view_.right - content_.right, hi = view_.left - content_.left;
    dx = std::clamp(dx, std::min(lo, hi), std::max(lo, hi));
    const int32_t steps = TextEditStepsAwayFromZero(dx, kCellWidth);
    const int32_t old = GetScrollPosition(kHorizontal);
    const int32_t next =
        std::clamp(old + steps, 0, std::clamp(GetContentRange(kHorizontal), 0, ScrollPane::kMaxRange));
    if (next != old) {
      ScrollTo(kHorizontal, old, next);
      scrolled = true;
    }
  }
  return scrolled;
}

void TextEditPane::ScrollToCaret() {
  // The end of the selection that the caret sits on is the one kept in view.
  ScrollToOffset(static_cast<int16_t>(caretAtStart_ ? selStart_ : selEnd_));
  ReportCaret();
}

void TextEditPane::DragScroll(int32_t v, int32_t h) {
  // Only an active pane that keeps its caret visible scrolls during a drag.
  if ((flags_ & kKeepCaretVisible) == 0 || !active_) return;
  int32_t dy = 0, dx = 0;
  // Each call scrolls toward the pointer by at most 48 pixels, and never past the edge of the
  // content. For a pointer 100 px above the view with 200 px of content hidden above, dy = 48.
  if (v < view_.top && content_.top < view_.top) dy = std::min({view_.top - v, view_.top - content_.top, 48});
  else if (v > view_.bottom && content_.bottom > view_.bottom)
    dy = std::max({view_.bottom - v, -(content_.bottom - view_.bottom), -48});
  if (h < view_.left && content_.left < view_.left) dx = std::min({view_.left - h, view_.left - content_.left, 48});
  else if (h > view_.right && content_.right > view_.right)
    dx = std::max({view_.right - h, -(content_.right - view_.right), -48});
  if (dy != 0) {
    const int32_t old = GetScrollPosition(kVertical);
    const int32_t steps = (flags_ & kPixelScroll) ? -dy : TextEditStepsAwayFromZero(dy, kRowHeight);
    const int32_t next = std::clamp(old + steps, 0, std::clamp(GetContentRange(kVertical), 0, ScrollPane::kMaxRange));
    if (next != old) ScrollTo(kVertical, old, next);
  }
  if (dx != 0) {
    const int32_t old = GetScrollPosition(kHorizontal);
    const int32_t next = std::clamp(old + TextEditStepsAwayFromZero(dx, kCellWidth), 0,
                                    std::clamp(GetContentRange(kHorizontal), 0, ScrollPane::kMaxRange));
    if (next != old) ScrollTo(kHorizontal, old, next);
  }
}

// ---- Activation and invalidation -------------------------------------------------

void TextEditPane::Activate() {
  if (active_) return;
  // The selection area is queued for redraw so it repaints in the new state.
  InvalidateRange(static_cast<int16_t>(selStart_), static_cast<int16_t>(selEnd_));
  active_ = 1;
}

void TextEditPane::Deactivate() {
  if (!active_) return;
  InvalidateRange(static_cast<int16_t>(selStart_), static_cast<int16_t>(selEnd_));
  InvalidateCaret();
  active_ = 0;
}

void TextEditPane::InvalidateCaret() {
  Rect r;
  CaretRect(static_cast<int16_t>(caretAtStart_ ? selStart_ : selEnd_), &r);
  Invalidate(&r);
}

void TextEditPane::InvalidateRange(int16_t a, int16_t b) {
  std::vector<Rect> rects;
  SelectionRects(a, b, &rects);
  for (const Rect& r : rects) Invalidate(&r);
}

// Unlike InvalidateRange, this inverts the rectangles at once inside its own BeginDraw/EndDraw
// pair.
void TextEditPane::InvertRange(int16_t a, int16_t b) {
  std::vector<Rect> rects;
  SelectionRects(a, b, &rects);
  BeginDraw();
  for (const Rect& r : rects) InvertRect(&r);
  EndDraw();
}

void TextEditPane::InvalidateSelectionArea() {
  if (selStart_ == selEnd_) InvalidateCaret();
  else InvalidateRange(static_cast<int16_t>(selStart_), static_cast<int16_t>(selEnd_));
}

// ---- Drawing -----------------------------------------------------------------------

void TextEditPane::ClearArea(const Rect* r) {
  if (flags_ & kTransparent) {
    EraseRect(r);  // the transparent pixel
    return;
  }
  // The back colour is applied through the fore colour index, because FillRect paints in the fore
  // colour.
  SetForeColorIndex(static_cast<uint8_t>(backColour_));
  FillRect(r);
}

void TextEditPane::DrawContent() {
  const bool transparent = (flags_ & kTransparent) != 0;
  ClearArea(BoundsRect());
  Rect clip;
  // Only lines that meet both the view and the valid area are drawn.
  if (::IntersectRect(view_, ValidArea().GetRect(), &clip)) {
    const int32_t first = LineAtY(clip.top - content_.top);
    // clip.bottom is exclusive, so the last row drawn is the one holding clip.bottom - 1.
    const int32_t last = LineAtY(clip.bottom - content_.top - 1);
    for (int32_t l = first; l <= last && l + 1 < static_cast<int32_t>(lines_.size()); ++l) DrawLine(l, clip);
  }
  // The selection highlight and the caret appear only when kCaretShown is set.
  if ((flags_ & kCaretShown) == 0) return;
  if (selStart_ != selEnd_) {
    std::vector<Rect> rects;
    SelectionRects(static_cast<int16_t>(selStart_), static_cast<int16_t>(selEnd_), &rects);
    // The back colour is set before inverting, so the inversion works against the colour the text
    // was drawn on.
    if (transparent) SetBackColor(0);
    else SetBackColorIndex(static_cast<uint8_t>(backColour_));
    for (const Rect& r : rects) InvertRect(&r);
  } else if ((flags_ & kReadOnly) == 0) {
    Rect caret;
    CaretRect(static_cast<int16_t>(selStart_), &caret);
    SetForeColorIndex(static_cast<uint8_t>(textColour_));
    FillRect(&caret);
  }
}

void TextEditPane::DrawLine(int32_t line, const Rect& clip) {
  const bool transparent = (flags_ & kTransparent) != 0;
  const int32_t top = content_.top + lines_[static_cast<size_t>(line)].top;
  // The line's height runs from its own record's top to the next record's top.
  const int32_t bottom = content_.top + lines_[static_cast<size_t>(line) + 1].top;
  Rect lineRect{top, content_.left, bottom, content_.right}, cut;
  if (::IntersectRect(lineRect, clip, &cut)) ClearArea(&cut);
  // The pen starts at the indented left edge, at the bottom of the row.
  MovePenTo(content_.left + LineIndent(line), top + kRowHeight);
  std::vector<Segment> segs;
  LineSegments(line, &segs);
  // The global textMode is saved and restored so later drawing keeps its mode; mode 1 is used for
  // transparent panes.
  const int32_t savedMode = textMode;
  textMode = transparent ? 1 : 0;
  for (const Segment& seg : segs) {
    if (seg.length <= 0) continue;
    // Each segment takes its style's colour unless kIgnoreStyleColours forces the pane's text
    // colour.
    SetForeColorIndex(static_cast<uint8_t>((flags_ & kIgnoreStyleColours) ? textColour_ : seg.style->colour));
    if (!transparent) SetBackColorIndex(static_cast<uint8_t>(backColour_));
    if (seg.style->object) {
      seg.style->object->Draw();
      // After an object draws itself, the pen moves past its width.
      MovePenTo(GetPen().h + seg.style->object->GetSize().h, GetPen().v);
      continue;
    }
    int32_t n = seg.length;
    // Line breaks have no glyph; alignment 3 leaves trailing blanks out.
    if (seg.last) {
      if (alignment_ == kAlignLeftTrimmed) {
        while (n > 0 && TextEditIsTrailingBlank(text_[static_cast<size_t>(seg.start + n - 1)])) --n;
      }
      while (n > 0 && TextEditIsLineBreak(text_[static_cast<size_t>(seg.start + n - 1)])) --n;
    }
    if (password_) {
      // One '*' is drawn for each byte, so a double-byte character shows two.
      for (int32_t k = 0; k < n; ++k) DrawChar('*');
    } else {
      DrawText(reinterpret_cast<const char*>(text_.data()) + seg.start, n, 0, 0);
    }
  }
  textMode = savedMode;
}
