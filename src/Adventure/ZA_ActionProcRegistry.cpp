// The procedure registry: lookup by exact key, making on first use.
#include "Adventure/ZA_ActionProcRegistry.h"

ZA_ActionProcRegistry::ZA_ActionProcRegistry() {
  keys_.reserve(32);
  procs_.reserve(32);
}

ZA_ActionProcRegistry::~ZA_ActionProcRegistry() = default;

ZA_ActionProc* ZA_ActionProcRegistry::Get(std::string_view key) {
  for (size_t i = 0; i < keys_.size(); ++i)
    if (keys_[i] == key) {
      if (procs_[i]) return procs_[i].get();
      break;
    }
  return Create(key);
}

ZA_ActionProc* ZA_ActionProcRegistry::Find(std::string_view key) const {
  for (size_t i = 0; i < keys_.size(); ++i)
    if (keys_[i] == key) return procs_[i].get();
  return nullptr;
}

ZA_ActionProc* ZA_ActionProcRegistry::Create(std::string_view key) {
  std::unique_ptr<ZA_ActionProc> proc = MakeKnown(key);
  if (!proc) return nullptr;
  keys_.emplace_back(key);
  procs_.push_back(std::move(proc));
  return procs_.back().get();
}

ZA_ActionProc* ZA_ActionProcRegistry::Register(std::string_view key, std::unique_ptr<ZA_ActionProc> proc) {
  if (!proc || Find(key)) return nullptr;
  keys_.emplace_back(key);
  procs_.push_back(std::move(proc));
  return procs_.back().get();
}

std::unique_ptr<ZA_ActionProc> ZA_ActionProcRegistry::MakeKnown(std::string_view key) {
  // No procedure class is built yet: every key is unknown until the effect
  // procedures are added here.
  (void)key;
  return nullptr;
}
