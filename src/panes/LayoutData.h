#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "panes/LayoutControl.h"

// The control table of one layout file, in file order. Records live on the
// heap and never move while in the table, so the layout manager may keep a
// pointer to its current control.
class LayoutData {
 public:
  using Iterator = size_t;

  LayoutData() = default;
  ~LayoutData() { Clear(); }
  LayoutData(const LayoutData&) = delete;
  LayoutData& operator=(const LayoutData&) = delete;

  // Null (and nothing changed) when a record of that name exists.
  LayoutControl* AddControl(const char* name, int32_t type);
  // Appends a copy of a record read from a file, whatever its name.
  LayoutControl* Append(const LayoutControl& record);
  // The first record of that name (exact bytes), or null.
  LayoutControl* FindControl(const char* name) const;
  bool RemoveControl(const char* name);
  // First returns the first record and Next each later one, null past the
  // last.
  LayoutControl* First(Iterator& it) const;
  LayoutControl* Next(Iterator& it) const;
  void Clear() { controls_.clear(); }
  size_t Count() const { return controls_.size(); }

 private:
  std::vector<std::unique_ptr<LayoutControl>> controls_;
};
