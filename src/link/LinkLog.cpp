// The link's log: one sink under a lock, replaceable by tests.
#include "link/LinkLog.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <utility>

namespace {

void LinkLogDefaultSink(const std::string& text) { std::fprintf(stderr, "link: %s\n", text.c_str()); }

std::mutex& LinkLogLock() {
  static std::mutex lock;
  return lock;
}

LinkLogSink& LinkLogCurrentSink() {
  static LinkLogSink sink = LinkLogDefaultSink;
  return sink;
}

}  // namespace

// Texts longer than 511 bytes are cut, since vsnprintf keeps room for the terminating zero.
// Formatting happens before the lock is taken, so only the sink call is serialized.
void LinkLog(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  std::lock_guard<std::mutex> hold(LinkLogLock());
  LinkLogCurrentSink()(text);
}

// The swap happens under the same lock as LinkLog, so a message in flight sees either the old sink
// or the new one, never a half-replaced one.
LinkLogSink SetLinkLogSink(LinkLogSink sink) {
  std::lock_guard<std::mutex> hold(LinkLogLock());
  LinkLogSink previous = std::move(LinkLogCurrentSink());
  LinkLogCurrentSink() = sink ? std::move(sink) : LinkLogSink(LinkLogDefaultSink);
  return previous;
}
