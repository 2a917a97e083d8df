// What typing and laying out cost in the text editor:
//  - one character typed at the end of a 300-line wrapped text, then taken
//    back with Backspace: the reflow starts a line or two before the change
//    and stops at the end, so the cost does not grow with the text;
//  - a full layout of a 30,000-byte text (ReplaceText breaks every line).
//
// Goals: a keystroke under 0.2 ms; the full layout is reported.

#include <benchmark/benchmark.h>

#include <string>

#include "BenchReporter.h"
#include "panes/BlackHole.h"
#include "panes/TextEditPane.h"

namespace {

std::string BenchTextEditParagraphs(size_t bytes) {
  std::string text;
  const char* words[] = {"alpha ", "beta ", "gamma ", "delta ", "epsilon ", "zeta ", "eta ", "theta "};
  for (size_t i = 0; text.size() < bytes; ++i) {
    text += words[i % 8];
    if (i % 15 == 14) text += "\r";
  }
  text.resize(bytes);
  return text;
}

void BM_TypeAtEndOf300Lines(benchmark::State& state) {
  auto* e = new TextEditPane(300, 200, 288, 200, 0x1F, 0, 0, 1, TextEditPane::kWordWrap);
  e->SetFrame(Rect{0, 0, 200, 300});
  std::string text;
  while (e->GetLastLineIndex() < 300) {
    text += BenchTextEditParagraphs(400);
    e->ReplaceText(text.c_str());
  }
  const int16_t end = e->GetTextLength();
  e->SetSelection(end, end);
  for (auto _ : state) {
    e->InsertKeyChar('q', 0);
    e->DeleteBackward();
  }
  state.counters["lines"] = e->GetLastLineIndex();
  state.counters["per_keystroke"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 2, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  BlackHole::DestroyPaneNow(e);
}
BENCHMARK(BM_TypeAtEndOf300Lines)->Unit(benchmark::kMicrosecond);

void BM_FullLayoutOf30000Bytes(benchmark::State& state) {
  auto* e = new TextEditPane(300, 200, 288, 200, 0x1F, 0, 0, 1, TextEditPane::kWordWrap);
  e->SetFrame(Rect{0, 0, 200, 300});
  const std::string text = BenchTextEditParagraphs(30000);
  for (auto _ : state) e->ReplaceText(text.c_str());
  state.counters["lines"] = e->GetLastLineIndex();
  BlackHole::DestroyPaneNow(e);
}
BENCHMARK(BM_FullLayoutOf30000Bytes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  BenchReporter reporter;
  return RunBenchmarks(argc, argv, reporter);
}
