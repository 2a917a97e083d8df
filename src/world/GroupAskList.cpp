// The names of the open group invitation alerts.
#include "world/GroupAskList.h"

#include <algorithm>

const ClassInfo GroupAskList::classInfo(nullptr, &LObject::classInfo);

bool GroupAskList::Contains(const std::string& name) const {
  return std::find(names_.begin(), names_.end(), name) != names_.end();
}

void GroupAskList::Add(const std::string& name) {
  if (!Contains(name)) names_.push_back(name);
}

void GroupAskList::Remove(const std::string& name) {
  auto it = std::find(names_.begin(), names_.end(), name);
  if (it != names_.end()) names_.erase(it);
}
