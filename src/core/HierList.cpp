/*
 * A tree stored as nested lists: each slot holds an Entry header followed by the padded payload,
 * and an entry's child pointer owns the list below it. Add finds the parent and sibling with a
 * depth-first FindEntry over the whole tree, picks the receiving list and index, builds the entry
 * in a scratch buffer and has the base List copy it in. When slots move, ElementsMoved re-points
 * the links; the destructor and RemoveItem delete child lists so a subtree goes with its entry.
 */
#include "core/HierList.h"

#include <cstring>
#include <vector>

namespace {
constexpr int32_t kTreeGrowth = 1024;

// Entries are padded so that every entry's links stay aligned.
int32_t EntrySize(int32_t payloadSize) {
  int32_t payload = payloadSize > 0 ? payloadSize : 0;
  int32_t align = alignof(HierList::Entry);
  // The payload is rounded up to Entry's alignment. With 8-byte pointers, a 5-byte payload takes 8
  // bytes, so each slot is 16 + 8 = 24 bytes.
  return static_cast<int32_t>(sizeof(HierList::Entry)) + (payload + align - 1) / align * align;
}
}  // namespace

HierList::HierList(int32_t payloadSize, Entry* ownerEntry)
    : List(EntrySize(payloadSize), kTreeGrowth), payloadSize_(payloadSize > 0 ? payloadSize : 0), owner_(ownerEntry) {}

HierList::~HierList() {
  for (int32_t i = 0; i < GetCount(); ++i) {
    Entry* e = EntryAt(i);
    delete e->child;
    e->child = nullptr;
  }
}

HierList::Entry* HierList::EntryAt(int32_t index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return reinterpret_cast<Entry*>(Slot(index));
}

void* HierList::ElementAt(int32_t index) const {
  Entry* e = EntryAt(index);
  return e ? e->Payload() : nullptr;
}

void HierList::ElementsMoved() {
  // Entries here point at this list's owner; each child list and its entries point at the entry's
  // new address. Grandchildren need nothing, as their parents live in child lists that did not
  // move.
  for (int32_t i = 0; i < GetCount(); ++i) {
    Entry* e = EntryAt(i);
    e->parent = owner_;
    if (!e->child) continue;
    e->child->owner_ = e;
    for (int32_t j = 0; j < e->child->GetCount(); ++j) e->child->EntryAt(j)->parent = e;
  }
}

bool HierList::Matches(const Entry* e, const void* key) const {
  return std::memcmp(e->Payload(), key, static_cast<size_t>(payloadSize_)) == 0;
}

HierList::Entry* HierList::FindEntry(const void* key, HierList** outList, int32_t* outIndex) const {
  if (!key) return nullptr;
  for (int32_t i = 0; i < GetCount(); ++i) {
    Entry* e = EntryAt(i);
    if (Matches(e, key)) {
      if (outList) *outList = const_cast<HierList*>(this);
      if (outIndex) *outIndex = i;
      return e;
    }
    if (e->child) {
      if (Entry* found = e->child->FindEntry(key, outList, outIndex)) return found;
    }
  }
  return nullptr;
}

bool HierList::Add(const void* parentKey, const void* siblingKey, const void* payload, Place inParent,
                   Place atTop) {
  if (!payload) return false;
  Entry* parent = nullptr;
  // A named parent may be anywhere in the tree; a null parent key means this list itself.
  if (parentKey && !(parent = FindEntry(parentKey))) return false;

  HierList* siblingList = nullptr;
  int32_t siblingIndex = 0;
  if (siblingKey && !FindEntry(siblingKey, &siblingList, &siblingIndex)) return false;

  HierList* receiver = this;
  if (parent) {
    if (siblingKey && siblingList != parent->child) return false;
    if (!parent->child) parent->child = new HierList(payloadSize_, parent);
    receiver = parent->child;
  } else if (siblingKey && siblingList != this) {
    return false;
  }

  // Example: InsertItem under a parent with no sibling uses kBeforeSibling, which gives the count,
  // so the entry goes last; at the top, kAfterSibling with no sibling gives 0, so it goes first.
  Place place = parent ? inParent : atTop;
  int32_t index = 0;
  if (place == Place::kLast)
    index = receiver->GetCount();
  else if (siblingKey)
    index = place == Place::kBeforeSibling ? siblingIndex : siblingIndex + 1;
  else
    index = place == Place::kBeforeSibling ? receiver->GetCount() : 0;

  // The scratch entry is zero-filled so the padding after the payload is set before ElementSize
  // bytes are copied in.
  std::vector<uint8_t> entry(static_cast<size_t>(ElementSize()), 0);
  Entry* temp = reinterpret_cast<Entry*>(entry.data());
  temp->parent = parent ? parent : owner_;
  temp->child = nullptr;
  std::memcpy(temp->Payload(), payload, static_cast<size_t>(payloadSize_));
  return receiver->Insert(index, 1, entry.data()) == 0;
}

bool HierList::InsertItem(const void* parentKey, const void* siblingKey, const void* payload) {
  return Add(parentKey, siblingKey, payload, Place::kBeforeSibling, Place::kAfterSibling);
}

bool HierList::InsertItemAfter(const void* parentKey, const void* siblingKey, const void* payload) {
  return Add(parentKey, siblingKey, payload, Place::kAfterSibling, Place::kAfterSibling);
}

bool HierList::AppendItem(const void* parentKey, const void* payload) {
  return Add(parentKey, nullptr, payload, Place::kLast, Place::kLast);
}

bool HierList::RemoveItem(const void* key) {
  HierList* list = nullptr;
  int32_t index = 0;
  Entry* e = FindEntry(key, &list, &index);
  if (!e) return false;
  // The child list is deleted first because the slot holds the only pointer to it.
  delete e->child;
  e->child = nullptr;
  return list->Remove(index, 1) == 0;
}

void HierList::SetChildLinks(int32_t first, int32_t last, bool clear) {
  if (first < 0) first = 0;
  // The range is clamped to valid indices; an empty list gives last -1 and the loop does not run.
  if (last >= GetCount()) last = GetCount() - 1;
  for (int32_t i = first; i <= last; ++i) {
    Entry* e = EntryAt(i);
    if (!e->child) continue;
    Entry* link = clear ? nullptr : e;
    e->child->owner_ = link;
    for (int32_t j = 0; j < e->child->GetCount(); ++j) e->child->EntryAt(j)->parent = link;
  }
}
