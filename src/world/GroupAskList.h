#pragma once
// The players whose group invitation is being asked about: one alert per
// inviting name at a time. The map view creates the list and deletes it.
#include <string>
#include <vector>

#include "core/LObject.h"

class GroupAskList : public LObject, public Singleton<GroupAskList> {
  DECLARE_CLASSINFO()

 public:
  GroupAskList() = default;
  ~GroupAskList() override = default;

  // Names compare byte for byte.
  bool Contains(const std::string& name) const;
  // Appends the name unless it is listed.
  void Add(const std::string& name);
  void Remove(const std::string& name);
  size_t Count() const { return names_.size(); }

 private:
  std::vector<std::string> names_;
};
