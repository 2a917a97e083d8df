// Object groups: chains of members under a leader, kept by id.
#include "Adventure/ZA_ObjectGroup.h"

// Every walk is bounded by the number of entries, so a chain can never make
// a walk run on, even if it were broken.

void ZA_ObjectGroup::Register(uint32_t id) { entries_.emplace(id, Entry{0, id, id}); }

// An id with no entry returns here, so Leave and erase only ever run on a registered member.
void ZA_ObjectGroup::Unregister(uint32_t id) {
  if (!Find(id)) return;
  // Leaving first keeps the chain of the others whole.
  Leave(id);
  entries_.erase(id);
}

ZA_ObjectGroup::Entry* ZA_ObjectGroup::Find(uint32_t id) {
  auto it = entries_.find(id);
  return it == entries_.end() ? nullptr : &it->second;
}

const ZA_ObjectGroup::Entry* ZA_ObjectGroup::Find(uint32_t id) const {
  auto it = entries_.find(id);
  return it == entries_.end() ? nullptr : &it->second;
}

// Example: b's group is B1→B2 and a's group is A1→A2. Afterwards the chain is B1→B2→A1→A2, and
// every entry has B1 as its leader.
void ZA_ObjectGroup::Join(uint32_t a, uint32_t b) {
  Entry* ea = Find(a);
  Entry* eb = Find(b);
  if (!ea || !eb) return;
  const uint32_t leader = eb->leader;
  const uint32_t aLeader = ea->leader;
  // a and b already share a group, so appending a's leader after b's tail would turn the chain
  // into a loop.
  if (aLeader == leader) return;
  Entry* head = Find(aLeader);
  if (!head) return;
  Entry* last = eb;
  // The walk starts at b itself, not at b's leader. Everything after b is still b's own chain, so
  // it reaches the same tail.
  for (size_t steps = entries_.size(); last->next != 0 && steps > 0; --steps) {
    Entry* next = Find(last->next);
    if (!next) break;
    last = next;
  }
  last->next = aLeader;
  // The walk goes from b's leader through the whole chain, so it also reaches a's old members that
  // were just appended.
  SetLeaderFrom(leader, leader);
}

void ZA_ObjectGroup::Leave(uint32_t a) {
  Entry* ea = Find(a);
  if (!ea) return;
  // The old leader's next is not cleared here. The reset below both unlinks it and makes it alone.
  if (ea->leader == a) {
    if (ea->next == 0) return;
    SetLeaderFrom(ea->next, ea->next);
  } else {
    Entry* p = Find(ea->leader);
    for (size_t steps = entries_.size(); p && p->next != a && steps > 0; --steps) p = p->next ? Find(p->next) : nullptr;
    // When no entry links to a within the bound, a keeps its entry and group unchanged.
    if (!p || p->next != a) return;
    p->next = ea->next;
  }
  *ea = Entry{0, a, a};
}

// Any member's id lists the whole group from its leader. n ≤ 0 gives 0, and a null out only counts
// the members.
int32_t ZA_ObjectGroup::GetMembers(uint32_t id, uint32_t* out, int32_t n) const {
  const Entry* e = Find(id);
  if (!e) return 0;
  int32_t count = 0;
  const Entry* m = Find(e->leader);
  for (size_t steps = entries_.size(); m && count < n && steps > 0; --steps) {
    if (out) out[count] = m->member;
    ++count;
    m = m->next ? Find(m->next) : nullptr;
  }
  return count;
}

bool ZA_ObjectGroup::IsSameGroup(uint32_t a, uint32_t b) const {
  const Entry* ea = Find(a);
  const Entry* eb = Find(b);
  return ea && eb && ea->leader == eb->leader;
}

// Called with id == leader, it relabels a whole chain starting from its head.
void ZA_ObjectGroup::SetLeaderFrom(uint32_t id, uint32_t leader) {
  Entry* e = Find(id);
  for (size_t steps = entries_.size(); e && steps > 0; --steps) {
    e->leader = leader;
    e = e->next ? Find(e->next) : nullptr;
  }
}
