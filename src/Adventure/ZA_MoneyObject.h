#pragma once
#include <algorithm>
#include <climits>
#include <cstdint>

#include "Adventure/ZA_ItemObject.h"

// A pile of coins: its count is the money it holds. A new pile holds its
// definition's initial amount until its maker sets the count.
class ZA_MoneyObject : public ZA_BundleItemObject {
 public:
  ZA_MoneyObject(uint32_t id, const ZA_MoneyData* definition)
      : ZA_BundleItemObject(id, definition), money_(definition) {
    if (money_) SetCount(static_cast<int32_t>(std::min<uint32_t>(money_->coinValue, INT32_MAX)));
  }

  const ZA_MoneyData* GetMoneyDefinition() const { return money_; }

 private:
  const ZA_MoneyData* money_;
};
