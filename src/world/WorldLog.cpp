// The map view's log: one sink, replaceable by tests.
#include "world/WorldLog.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

namespace {

void DefaultSink(WorldLogLevel level, const std::string& text) {
  // A trace is a debugger message: nobody watches it in a normal run.
  if (level == WorldLogLevel::Warning) std::fprintf(stderr, "world: %s", text.c_str());
}

WorldLogSink& Sink() {
  static WorldLogSink sink = DefaultSink;
  return sink;
}

}  // namespace

void WorldLog(WorldLogLevel level, const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  Sink()(level, text);
}

WorldLogSink SetWorldLogSink(WorldLogSink sink) {
  WorldLogSink previous = std::move(Sink());
  Sink() = sink ? std::move(sink) : WorldLogSink(DefaultSink);
  return previous;
}
