#pragma once
#include <cstddef>

#include "core/LObject.h"

// The program's allocation front. It never returns null: a failed allocation
// throws a Win32Error (see Error.h), so callers need not test the result.
class MemoryMan : public Singleton<MemoryMan> {
 public:
  MemoryMan() = default;
  virtual ~MemoryMan() = default;

  static void* Alloc(size_t n);
  static void* AllocClear(size_t n);
  // Contents are kept up to the smaller size; a null block allocates.
  static void* Resize(void* block, size_t n);
  // As Resize, and the bytes added past oldSize are cleared.
  static void* ResizeClear(void* block, size_t oldSize, size_t n);
  static int Free(void* block);
  static void Move(void* dst, const void* src, size_t n);
};

// Copies n bytes when both pointers are set and n is not negative.
void CheckedCopy(void* dst, const void* src, long n);
