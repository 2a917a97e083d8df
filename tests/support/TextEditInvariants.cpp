// The text editor's invariant checker, shared by the editor's tests and its
// fuzz entry.
#include "support/TextEditInvariants.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "panes/TextEditPane.h"
#include "platform/CodePage.h"

// Checks in a fixed order (length, then runs and style counts, then the line table, then the
// selection) and returns the first failure only.
std::string CheckTextEditInvariants(TextEditPane& e) {
  const int32_t len = e.GetTextLength();
  if (len < 0 || len > TextEditPane::kMaxTextBytes) return "length out of range";
  const auto& runs = e.Runs();
  const auto& styles = e.Styles();
  const auto& lines = e.Lines();
  if (runs.size() < 2 || runs.front().start != 0) return "runs do not start at 0";
  // The runs end in a sentinel run that starts one past the text and has style -1; a 10-byte text
  // must end with a run starting at 11.
  if (runs.back().start != len + 1 || runs.back().style != -1) return "bad sentinel run";
  std::vector<int32_t> uses(styles.size(), 0);
  for (size_t i = 0; i + 1 < runs.size(); ++i) {
    if (runs[i].style < 0 || static_cast<size_t>(runs[i].style) >= styles.size()) return "run style out of range";
    if (runs[i + 1].start <= runs[i].start) return "empty or unordered run " + std::to_string(i);
    // Equal neighbouring styles count as a failure, so the editor must keep touching runs of one
    // style merged.
    if (i > 0 && runs[i].style == runs[i - 1].style) return "adjacent runs share a style";
    ++uses[static_cast<size_t>(runs[i].style)];
    // The last run also stands for the end of the text; only bytes count.
    if (styles[static_cast<size_t>(runs[i].style)].object && std::min(runs[i + 1].start, len) - runs[i].start != 1)
      return "an object run does not cover exactly one byte";
  }
  for (size_t s = 0; s < styles.size(); ++s)
    if (styles[s].count != uses[s]) return "style " + std::to_string(s) + " count mismatch";

  // While layout is suspended the line table may be stale, so it is not compared.
  if ((e.GetFlags() & TextEditPane::kLayoutSuspended) == 0) {
    if (lines.size() < 2) return "fewer than two line records";
    std::vector<int32_t> starts{0};
    int32_t pos = 0;
    do {
      int32_t n = e.MeasureLine(pos);
      // A measure below 1 before the end would stall the walk, so it steps one character's bytes
      // instead.
      if (n < 1 && pos < len) {
        const std::string_view v(reinterpret_cast<const char*>(e.GetTextPointer()), static_cast<size_t>(len));
        n = static_cast<int32_t>(plat::CharLength(v, static_cast<size_t>(pos)));
      }
      // The step is clamped so the last start is exactly len: pos 8, n 5, len 10 records 10.
      pos += std::min(n, len - pos);
      starts.push_back(pos);
    } while (pos < len);
    if (starts.size() != lines.size()) {
      return "line count " + std::to_string(lines.size()) + " != fresh " + std::to_string(starts.size());
    }
    const int32_t lh = lines.size() > 1 ? lines[1].top - lines[0].top : 12;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].start != starts[i]) return "line " + std::to_string(i) + " start differs from a fresh layout";
      if (lines[i].top != static_cast<int32_t>(i) * lh) return "line " + std::to_string(i) + " top";
    }
  }

  int16_t a = 0, b = 0;
  e.GetSelection(&a, &b);
  if (a < 0 || a > b || b > len) return "selection outside the text";
  const std::string_view v(reinterpret_cast<const char*>(e.GetTextPointer()), static_cast<size_t>(len));
  // The flags mark the byte offsets where characters start, plus len; the max with 1 keeps the
  // walk moving on a zero length.
  std::vector<bool> boundary(static_cast<size_t>(len) + 1, false);
  for (size_t p = 0; p <= static_cast<size_t>(len);) {
    boundary[p] = true;
    if (p == static_cast<size_t>(len)) break;
    p += std::max<size_t>(plat::CharLength(v, p), 1);
  }
  if (!boundary[static_cast<size_t>(a)] || !boundary[static_cast<size_t>(b)]) return "selection inside a character";
  return "";
}
