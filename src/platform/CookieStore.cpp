// The in-memory cookie store.
#include "platform/CookieStore.h"

#include <cstdio>

namespace plat {

CookieStore& CookieStore::Current() {
  static CookieStore store;
  return store;
}

// The notice goes to stderr on the first Set only; Clear does not reset told_, so it never repeats
// in a run.
void CookieStore::Set(const std::string& address, const std::string& name, const std::string& value) {
  if (!told_) {
    told_ = true;
    std::fprintf(stderr, "web cookies stay inside the game; an outside browser does not receive them\n");
  }
  cookies_[{address, name}] = value;
}

bool CookieStore::Get(const std::string& address, const std::string& name, std::string* value) const {
  const auto it = cookies_.find({address, name});
  if (it == cookies_.end()) return false;
  // A null value just tests whether the cookie exists.
  if (value) *value = it->second;
  return true;
}

}  // namespace plat
