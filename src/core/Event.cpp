/*
 * Holds Event's out-of-line members: bounded text copying and the release of owned memory.
 */
#include "core/Event.h"

#include <cstring>

#include "core/memoryman.h"
#include "platform/CodePage.h"

Event::~Event() { kind = kEventNone; }

void Event::SetText(const char* src, size_t size) {
  size_t n = 0;
  if (src) {
    std::string_view view(src, size);
    while (n < size) {
      size_t step = plat::CharLength(view, n);
      // A character that would cross 127 bytes is dropped whole: a two-byte character at offset
      // 126 leaves 126 bytes.
      if (n + step > kMaxTextLength) break;
      n += step;
    }
    std::memcpy(text, src, n);
  }
  text[n] = '\0';
  length = static_cast<int32_t>(n);
}

void Event::ReleaseOwned() {
  if (kind == kLinkData && buffer) {
    if (bufferPool) bufferPool->GiveBack(buffer);
    buffer = nullptr;
  }
  if (kind == kCandidateList && candidates) {
    MemoryMan::Free(candidates);
    candidates = nullptr;
  }
}
