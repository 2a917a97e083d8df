#pragma once
#include <cstdint>

#include "core/List.h"

// A list of i32 values growing by 16.
class intList : public List {
 public:
  intList() : List(sizeof(int32_t), 16) {}
  int32_t Add(int32_t value) { return Append(1, &value); }
  // GetData as i32 values.
  int32_t* Values() const { return static_cast<int32_t*>(GetData()); }
  int32_t At(int32_t index) const {
    auto* p = static_cast<const int32_t*>(ElementAt(index));
    return p && index < GetCount() ? *p : 0;
  }
};
