#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Adventure/ZA_ActionProc.h"

// Maps procedure keys ("StunSpell", ...) to their shared procedures, making
// each on first use. The registry alone owns and deletes them, so it must
// outlive every definition table that points into it.
class ZA_ActionProcRegistry {
 public:
  ZA_ActionProcRegistry();
  ~ZA_ActionProcRegistry();
  ZA_ActionProcRegistry(const ZA_ActionProcRegistry&) = delete;
  ZA_ActionProcRegistry& operator=(const ZA_ActionProcRegistry&) = delete;

  // The procedure of a key (exact bytes), made now when it is a known key
  // that has none yet; null for an unknown key.
  ZA_ActionProc* Get(std::string_view key);
  // The procedure already made for a key, or null; makes nothing.
  ZA_ActionProc* Find(std::string_view key) const;
  // Makes the procedure of a known key and keeps it; null, keeping nothing,
  // for an unknown key.
  ZA_ActionProc* Create(std::string_view key);
  // Keeps a procedure made elsewhere under a key that has none yet and
  // returns it; null (the procedure deleted) when the key already has one.
  ZA_ActionProc* Register(std::string_view key, std::unique_ptr<ZA_ActionProc> proc);

  int32_t Count() const { return static_cast<int32_t>(keys_.size()); }

  // The keys a procedure class exists for, in their fixed order; the index
  // of a key (exact bytes) or -1.
  static constexpr int32_t kKnownKeyCount = 48;
  static const char* KnownKey(int32_t index);
  static int32_t KnownKeyIndex(std::string_view key);

 private:
  // The procedure class of a known key, or null.
  static std::unique_ptr<ZA_ActionProc> MakeKnown(std::string_view key);

  // Parallel: entry i of procs_ belongs to keys_[i].
  std::vector<std::string> keys_;
  std::vector<std::unique_ptr<ZA_ActionProc>> procs_;
};
