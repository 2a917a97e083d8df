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

  // At most this many names of at most this many bytes are kept; a longer
  // name counts by its first bytes.
  static constexpr size_t kMaxNames = 64;
  static constexpr size_t kMaxNameBytes = 63;

  // Names compare byte for byte.
  bool Contains(const std::string& name) const;
  // Appends the name unless it is listed or the list is full.
  void Add(const std::string& name);
  bool IsFull() const { return names_.size() >= kMaxNames; }
  void Remove(const std::string& name);
  size_t Count() const { return names_.size(); }

 private:
  std::vector<std::string> names_;
};
