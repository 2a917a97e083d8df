/*
 * Wraps the C allocator so that a zero size is requested as one byte. A null result becomes a
 * thrown Win32Error, with errno set to ENOMEM.
 */
#include "core/memoryman.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/Error.h"

namespace {
[[noreturn]] void Fail(const char* message) {
  errno = ENOMEM;
  // The error is thrown by pointer, so whoever catches it owns it and must delete it, as
  // RingBuffer's constructor does.
  throw new Win32Error(message);
}
}  // namespace

void* MemoryMan::Alloc(size_t n) {
  void* p = std::malloc(n ? n : 1);
  if (!p) Fail("alloc ptr ");
  return p;
}

void* MemoryMan::AllocClear(size_t n) {
  void* p = std::calloc(n ? n : 1, 1);
  if (!p) Fail("alloc ptr and clear");
  return p;
}

void* MemoryMan::Resize(void* block, size_t n) {
  // If realloc fails, the old block stays allocated and the caller still holds it when the error
  // is thrown.
  void* p = std::realloc(block, n ? n : 1);
  if (!p) Fail("set ptr size ");
  return p;
}

void* MemoryMan::ResizeClear(void* block, size_t oldSize, size_t n) {
  void* p = std::realloc(block, n ? n : 1);
  if (!p) Fail("set ptr size and clear");
  // Example: growing from 8 bytes to 20 clears bytes 8 through 19, while shrinking clears nothing.
  if (n > oldSize) std::memset(static_cast<char*>(p) + oldSize, 0, n - oldSize);
  return p;
}

int MemoryMan::Free(void* block) {
  std::free(block);
  return 0;
}

void MemoryMan::Move(void* dst, const void* src, size_t n) {
  if (dst && src && n) std::memmove(dst, src, n);
}

void CheckedCopy(void* dst, const void* src, long n) {
  // A zero or negative n copies nothing.
  if (dst && src && n > 0) std::memcpy(dst, src, static_cast<size_t>(n));
}
