// The names of the open group invitation alerts.
#include "world/GroupAskList.h"

#include <algorithm>

const ClassInfo GroupAskList::classInfo(nullptr, &LObject::classInfo);

namespace {
// Cuts a name to its first 63 bytes; Contains, Add and Remove all compare by this key, so two
// names that agree in those bytes count as one entry.
std::string GroupAskKey(const std::string& name) { return name.substr(0, GroupAskList::kMaxNameBytes); }
}  // namespace

bool GroupAskList::Contains(const std::string& name) const {
  return std::find(names_.begin(), names_.end(), GroupAskKey(name)) != names_.end();
}

void GroupAskList::Add(const std::string& name) {
  // The Contains check keeps each key at most once, so Remove's single erase takes it out
  // completely.
  if (!Contains(name) && !IsFull()) names_.push_back(GroupAskKey(name));
}

void GroupAskList::Remove(const std::string& name) {
  auto it = std::find(names_.begin(), names_.end(), GroupAskKey(name));
  if (it != names_.end()) names_.erase(it);
}
