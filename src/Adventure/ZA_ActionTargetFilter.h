#pragma once
#include <cstdint>

class ZA_LivingObject;
class ZA_MapObjectIterator;

// Walks an action's map query and keeps the objects the action may hit:
// those of its target kinds, and for the group rules 5 (the user's group
// only) and 7, 8 (outside it) by their group. It does not drop the user.
class ZA_ActionTargetFilter {
 public:
  ZA_ActionTargetFilter(ZA_MapObjectIterator* query, uint32_t targetKinds, uint8_t groupRule, uint32_t ownerId)
      : query_(query), targetKinds_(targetKinds), groupRule_(groupRule), ownerId_(ownerId) {}

  // The next kept object, or null at the end.
  ZA_LivingObject* Next();

 private:
  ZA_MapObjectIterator* query_;  // not owned
  uint32_t targetKinds_;
  uint8_t groupRule_;
  uint32_t ownerId_;
};
