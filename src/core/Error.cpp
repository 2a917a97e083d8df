#include "core/Error.h"

#include <cstdio>
#include <cstring>

#include "platform/Process.h"

namespace {
constexpr int kMaxContext = 256;
const char* g_context[kMaxContext];
int g_depth = 0;

// Appends src to out (capacity size, NUL-terminated), cutting at the end.
void Append(char* out, size_t size, const char* src) {
  size_t len = std::strlen(out);
  if (len + 1 >= size) return;
  std::snprintf(out + len, size - len, "%s", src);
}

void CopyBounded(char* dst, size_t size, const char* src) {
  std::snprintf(dst, size, "%s", src ? src : "");
}

void FormatWithCode(const Error& e, char* out, size_t size, const char* kind, uint32_t code, bool systemText) {
  e.Format(out, size);
  std::string text = systemText && code ? plat::SystemErrorText(code) : std::string();
  char tail[640];
  if (!text.empty())
    std::snprintf(tail, sizeof tail, "%s: %s", kind, text.c_str());
  else
    std::snprintf(tail, sizeof tail, "%s: 0x%x", kind, code);
  Append(out, size, tail);
}
}  // namespace

void PushErrorContext(const char* name) {
  if (g_depth < kMaxContext) g_context[g_depth] = name;
  // Pushes past the top are counted so that pops stay balanced, but their
  // names are not kept.
  ++g_depth;
}

void PopErrorContext() {
  if (g_depth > 0) --g_depth;
}

int ErrorContextDepth() { return g_depth < kMaxContext ? g_depth : kMaxContext; }

Error::Error() {
  int depth = ErrorContextDepth();
  for (int i = 0; i < depth; ++i) {
    Append(context_, sizeof context_, "<");
    Append(context_, sizeof context_, g_context[i] ? g_context[i] : "");
    Append(context_, sizeof context_, ">\n");
  }
}

void Error::SetMessage(const char* message) { CopyBounded(message_, sizeof message_, message); }

// The two colons and the line break are written whatever the context and
// the message hold: the shown text always has this shape, so a reader finds
// the message after the first "::" and the detail on the next line.
void Error::Format(char* out, size_t size) const {
  if (!out || size == 0) return;
  std::snprintf(out, size, "%s::%s\n", context_, message_);
}

std::string Error::Text() const {
  char buf[1024] = {};
  FormatCode(buf, sizeof buf);
  return buf;
}

Win32Error::Win32Error(const char* message) : code(plat::LastSystemError()) { SetMessage(message); }
Win32Error::Win32Error(const char* message, uint32_t code) : code(code) { SetMessage(message); }
void Win32Error::FormatCode(char* out, size_t size) const {
  FormatWithCode(*this, out, size, "Win32Error", code, true);
}

DDError::DDError(const char* message, uint32_t code) : code(code) { SetMessage(message); }
// Display and sound result codes are not system error numbers: the system has
// no text for them.
void DDError::FormatCode(char* out, size_t size) const {
  FormatWithCode(*this, out, size, "DirectDrawError", code, false);
}

DSError::DSError(const char* message, uint32_t code) : code(code) { SetMessage(message); }
void DSError::FormatCode(char* out, size_t size) const {
  FormatWithCode(*this, out, size, "DirectSoundError", code, false);
}

GeneralError::GeneralError(const char* text) { CopyBounded(text_, sizeof text_, text); }
void GeneralError::FormatCode(char* out, size_t size) const {
  Format(out, size);
  Append(out, size, text_);
}
