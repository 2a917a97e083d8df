// The control table of one layout file.
#include "panes/LayoutData.h"

#include <string_view>

LayoutControl* LayoutData::AddControl(const char* name, int32_t type) {
  // Looking up before allocating keeps names unique through this path; a null name is compared as
  // the empty one.
  if (FindControl(name)) return nullptr;
  auto record = std::make_unique<LayoutControl>();
  record->SetName(name);
  record->SetType(type);
  controls_.push_back(std::move(record));
  return controls_.back().get();
}

LayoutControl* LayoutData::Append(const LayoutControl& record) {
  // No duplicate check here, so FindControl and RemoveControl reach only the earliest of equal
  // names.
  controls_.push_back(std::make_unique<LayoutControl>(record));
  return controls_.back().get();
}

LayoutControl* LayoutData::FindControl(const char* name) const {
  std::string_view want = name ? name : "";
  for (const auto& c : controls_)
    if (c->Name() == want) return c.get();
  return nullptr;
}

bool LayoutData::RemoveControl(const char* name) {
  std::string_view want = name ? name : "";
  for (auto it = controls_.begin(); it != controls_.end(); ++it)
    if ((*it)->Name() == want) {
      // Erasing destroys the record; the others keep their addresses.
      controls_.erase(it);
      return true;
    }
  return false;
}

LayoutControl* LayoutData::First(Iterator& it) const {
  it = 0;
  return Next(it);
}

LayoutControl* LayoutData::Next(Iterator& it) const {
  if (it >= controls_.size()) return nullptr;
  // The iterator is an index, so a removal during a walk skips the record after the removed one.
  return controls_[it++].get();
}
