// The registry of archive caches, filled during static initialisation.
#include "core/ArchiveCaches.h"

namespace archive_caches {
namespace {
std::vector<Cache>& ArchiveCacheList() {
  static std::vector<Cache> list;
  return list;
}
}  // namespace

bool Register(const char* name, Forget forget, Probe holds) {
  ArchiveCacheList().push_back({name, forget, holds});
  return true;
}

const std::vector<Cache>& All() { return ArchiveCacheList(); }

void ForgetAll() {
  for (const Cache& cache : ArchiveCacheList()) cache.forget();
}

}  // namespace archive_caches
