#pragma once
#include <cstdint>
#include <map>

#include "core/LObject.h"

// The one table of which group every human and monster belongs to. A group
// is a chain of members in joining order under its leader (the chain's
// first member); an object in no other group is a group of one. Objects
// are kept by id: a member that is unregistered leaves its group first, and
// an id with no entry takes part in nothing.
class ZA_ObjectGroup : public Singleton<ZA_ObjectGroup> {
 public:
  struct Entry {
    uint32_t next = 0;  // the next member of the chain; 0 = last
    uint32_t leader = 0;
    uint32_t member = 0;
  };

  ZA_ObjectGroup() = default;
  ~ZA_ObjectGroup() = default;

  // A new entry is alone and leads itself; an existing entry stays.
  void Register(uint32_t id);
  // Leaves the group, then removes the entry.
  void Unregister(uint32_t id);
  Entry* Find(uint32_t id);
  const Entry* Find(uint32_t id) const;
  // a's whole group follows b's group, which keeps its leader and order.
  void Join(uint32_t a, uint32_t b);
  // a leaves its group and is alone; a leader hands the lead to the next.
  void Leave(uint32_t a);
  // Up to n members, the leader first, into out (when not null); returns how
  // many were counted.
  int32_t GetMembers(uint32_t id, uint32_t* out, int32_t n) const;
  bool IsSameGroup(uint32_t a, uint32_t b) const;
  // Writes leader into the entry of id and of every member after it.
  void SetLeaderFrom(uint32_t id, uint32_t leader);
  void Clear() { entries_.clear(); }
  size_t Count() const { return entries_.size(); }

 private:
  std::map<uint32_t, Entry> entries_;
};
