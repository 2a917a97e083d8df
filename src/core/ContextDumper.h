#pragma once
#include <cstddef>
#include <cstdint>

#include "core/StackWalker.h"

// Writes a stack dump into out at construction: one line per frame, joined
// by the separator. Mode 0 gives the address only, 1 the symbol, 2
// everything. A line that does not fit whole ends the dump.
class ContextDumper {
 public:
  // The calling thread's stack.
  ContextDumper(char* out, size_t size, const char* separator, int32_t mode);
  ContextDumper(char* out, size_t size, const char* separator, int32_t mode, const StackContext& context);
  virtual ~ContextDumper();
  ContextDumper(const ContextDumper&) = delete;
  ContextDumper& operator=(const ContextDumper&) = delete;

  static uint32_t OptionsForMode(int32_t mode);

 private:
  void Dump(char* out, size_t size, const char* separator);

  StackWalker* walker_;
};
