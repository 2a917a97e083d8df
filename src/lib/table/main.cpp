// The allocation tracker of the table-text library: every block made during
// a parse is noted, so the caller frees a whole result with one call.
#include <cstdlib>

#include "lib/table/table.h"

namespace {
void* g_blocks[kMaxTableAllocations];
int32_t g_count = 0;
}  // namespace

void ResetTableAllocations() { g_count = 0; }

int32_t TableAllocationCount() { return g_count; }

void* TableAlloc(int32_t size) {
  // A full tracker refuses rather than make a block nobody could free.
  if (size < 0 || g_count >= kMaxTableAllocations) return nullptr;
  void* block = std::malloc(size > 0 ? static_cast<size_t>(size) : 1);
  if (!block) return nullptr;
  g_blocks[g_count++] = block;
  return block;
}

void FreeTableAllocations() {
  for (int32_t i = g_count - 1; i >= 0; --i) {
    std::free(g_blocks[i]);
    g_blocks[i] = nullptr;
  }
  g_count = 0;
}
