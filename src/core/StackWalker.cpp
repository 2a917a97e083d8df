/*
 * Turns a captured list of return addresses into one text line per frame. Capture takes the frames
 * from the platform, and StackWalker keeps a copy and a cursor. FirstFrame rewinds the cursor, and
 * NextFrame formats the frame under it from the option bits, asking the platform for module and
 * symbol names.
 */
#include "core/StackWalker.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/StackTrace.h"

StackContext StackContext::Capture(int32_t skip) {
  StackContext c;
  void* frames[kMaxFrames];
  // skip + 1 also drops Capture's own frame; count is what the platform filled.
  c.count = plat::CaptureStack(frames, kMaxFrames, skip + 1);
  for (int32_t i = 0; i < c.count; ++i) c.frames[i] = frames[i];
  return c;
}

// Skip 1 leaves out this constructor's own frame.
StackWalker::StackWalker(uint32_t options) : context_(StackContext::Capture(1)), options_(options) {}

StackWalker::StackWalker(const StackContext& context, uint32_t options) : context_(context), options_(options) {
  // Clamps the given count into 0 to kMaxFrames, so NextFrame never reads past frames.
  if (context_.count < 0) context_.count = 0;
  if (context_.count > StackContext::kMaxFrames) context_.count = StackContext::kMaxFrames;
}

bool StackWalker::FirstFrame(char* out, size_t size) {
  next_ = 0;
  return NextFrame(out, size);
}

namespace {
void StackWalkerAppend(char* out, size_t size, const char* text) {
  size_t len = std::strlen(out);
  // Appends only while room is left beyond the terminator; snprintf cuts the text to fit.
  if (len + 1 < size) std::snprintf(out + len, size - len, "%s", text);
}
}  // namespace

bool StackWalker::NextFrame(char* out, size_t size) {
  if (!out || size == 0) return false;
  out[0] = 0;
  // A null frame ends the walk just as the end of the list does.
  if (next_ >= context_.count || !context_.frames[next_]) return false;
  const void* pc = context_.frames[next_++];
  char part[640];
  if (options_ & kAddress) {
    // The flat address space has no code segment; 64-bit addresses take
    // more than eight digits.
    std::snprintf(part, sizeof part, "%04X:%08" PRIXPTR, 0u, reinterpret_cast<uintptr_t>(pc));
    StackWalkerAppend(out, size, part);
  }
  if (options_ & kModule) {
    char name[512];
    StackWalkerAppend(out, size, " ");
    StackWalkerAppend(out, size, ModuleName(pc, name, sizeof name) ? name : "<UNKNOWN>");
  }
  if (options_ & kSymbol) {
    ptrdiff_t displacement = 0;
    std::string symbol = plat::SymbolFor(pc, &displacement);
    if (!symbol.empty()) {
      // Capping the name at 512 bytes keeps the whole symbol line, suffix included, within the
      // 640-byte part.
      if (symbol.size() > 512) symbol.resize(512);
      if (displacement)
        std::snprintf(part, sizeof part, " %s()+%td byte(s)", symbol.c_str(), displacement);
      else
        std::snprintf(part, sizeof part, " %s", symbol.c_str());
      StackWalkerAppend(out, size, part);
    }
  }
  return true;
}

size_t StackWalker::ModuleName(const void* address, char* out, size_t size) {
  if (!out || size == 0) return 0;
  out[0] = 0;
  std::string name = plat::ModuleNameFor(address);
  if (name.empty()) return 0;
  // A name longer than out is cut, and the returned length is that of the cut text.
  std::snprintf(out, size, "%s", name.c_str());
  return std::strlen(out);
}
