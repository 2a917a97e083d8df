#pragma once
#include <cstdint>

#include "core/List.h"

// A tree kept in lists: every entry of a list may own a child list. An entry
// holds its parent link (the entry owning its list, null at the top), its
// child list and a fixed-size payload that is also its key (entries match
// when all payload bytes are equal). Entries live inside their list's
// storage; whenever they change places the links of the entries that moved,
// and of their children, are re-pointed, so walking up from any entry always
// reaches its current parent.
class HierList : public List {
 public:
  struct Entry {
    Entry* parent;
    HierList* child;
    uint8_t* Payload() { return reinterpret_cast<uint8_t*>(this + 1); }
    const uint8_t* Payload() const { return reinterpret_cast<const uint8_t*>(this + 1); }
  };

  // A top list (owner null) or the child list of ownerEntry. Every list of a
  // tree grows by 1024 entries.
  explicit HierList(int32_t payloadSize, Entry* ownerEntry = nullptr);
  ~HierList() override;

  // The payload of entry index; null when out of range.
  void* ElementAt(int32_t index) const override;
  Entry* EntryAt(int32_t index) const;
  Entry* OwnerEntry() const { return owner_; }
  int32_t PayloadSize() const { return payloadSize_; }

  // Depth-first, pre-order search of this list and every list below it.
  // Stores the list holding the match and its index (either out may be null).
  Entry* FindEntry(const void* key, HierList** outList = nullptr, int32_t* outIndex = nullptr) const;

  // Adds an entry. Without a parent key it goes into this list, just after
  // the sibling or first; with one it becomes a child of that entry, just
  // before the sibling or last. False, and nothing added, when a named parent
  // or sibling is not found or the sibling is not in the receiving list.
  bool InsertItem(const void* parentKey, const void* siblingKey, const void* payload);
  // As InsertItem, but inside a parent the new child goes just after the
  // sibling, or first.
  bool InsertItemAfter(const void* parentKey, const void* siblingKey, const void* payload);
  // Adds an entry after the parent's last child, or last in this list.
  bool AppendItem(const void* parentKey, const void* payload);
  // Removes the entry and its whole subtree; false when no entry matches.
  bool RemoveItem(const void* key);

  // For entries first..last that own a child list, points that list and its
  // entries at the entry (or at null when clear).
  void SetChildLinks(int32_t first, int32_t last, bool clear);

 protected:
  void ElementsMoved() override;

 private:
  enum class Place { kBeforeSibling, kAfterSibling, kLast };
  bool Add(const void* parentKey, const void* siblingKey, const void* payload, Place inParent, Place atTop);
  bool Matches(const Entry* e, const void* key) const;

  int32_t payloadSize_;
  Entry* owner_;
};
