/*
 * Builds a stack dump into a caller's buffer at construction. A StackWalker, made with options
 * chosen from the mode, yields frame lines one by one, and Dump joins them with the separator for
 * as long as each whole line fits.
 */
#include "core/ContextDumper.h"

#include <cstring>

uint32_t ContextDumper::OptionsForMode(int32_t mode) {
  switch (mode) {
    case 1: return StackWalker::kSymbol | StackWalker::kLines;
    case 2: return 31;
    // Any mode other than 1 or 2 gives address-only lines.
    default: return StackWalker::kAddress;
  }
}

ContextDumper::ContextDumper(char* out, size_t size, const char* separator, int32_t mode)
    : walker_(new StackWalker(StackContext::Capture(1), OptionsForMode(mode))) {
  Dump(out, size, separator);
}

ContextDumper::ContextDumper(char* out, size_t size, const char* separator, int32_t mode, const StackContext& context)
    : walker_(new StackWalker(context, OptionsForMode(mode))) {
  Dump(out, size, separator);
}

ContextDumper::~ContextDumper() { delete walker_; }

void ContextDumper::Dump(char* out, size_t size, const char* separator) {
  if (!out || size == 0) return;
  // Terminating first means that no frames, or a first line too long, leave the empty text.
  out[0] = 0;
  if (!separator) separator = "";
  char line[1200];
  size_t len = 0;
  size_t sepLen = std::strlen(separator);
  for (bool ok = walker_->FirstFrame(line, sizeof line); ok; ok = walker_->NextFrame(line, sizeof line)) {
    size_t lineLen = std::strlen(line);
    size_t need = (len ? sepLen : 0) + lineLen;
    // Room is needed for the separator (none before the first line), the line and the NUL: with
    // size 10, len 4, a 2-byte separator and a 4-byte line, 4+6+1 > 10 stops the dump.
    if (len + need + 1 > size) break;
    if (len) {
      std::memcpy(out + len, separator, sepLen);
      len += sepLen;
    }
    std::memcpy(out + len, line, lineLen);
    len += lineLen;
    out[len] = 0;
  }
}
