#pragma once
// The registry of archive caches: everything kept for the life of the
// program that points into the mapped archives (layouts' pictures, picture
// caches). Each cache is registered once, in its own file, with what forgets
// it and a probe that tells whether it still holds anything; closing the
// archives forgets every registered cache first, so that a next start never
// draws from freed archive memory through a cache nobody remembered.
//
// One line registers a cache, at namespace scope of a .cpp:
//   QV_ARCHIVE_CACHE("message layout", &ResetMessageLayout, [] { return GetMessageLayout().loaded; });
#include <vector>

namespace archive_caches {

using Forget = void (*)();
using Probe = bool (*)();

struct Cache {
  const char* name;
  Forget forget;
  Probe holds;
};

// Adds a cache; always true, so that a file-local constant can hold the call.
bool Register(const char* name, Forget forget, Probe holds);
// Every registered cache, in registration order.
const std::vector<Cache>& All();
// Forgets every registered cache (the archives are about to close).
void ForgetAll();

}  // namespace archive_caches

#define QV_ARCHIVE_CACHE_JOIN2(a, b) a##b
#define QV_ARCHIVE_CACHE_JOIN(a, b) QV_ARCHIVE_CACHE_JOIN2(a, b)
#define QV_ARCHIVE_CACHE(name, forget, ...)                                                         \
  [[maybe_unused]] static const bool QV_ARCHIVE_CACHE_JOIN(qvArchiveCacheRegistered, __COUNTER__) = \
      ::archive_caches::Register(name, forget, __VA_ARGS__)
