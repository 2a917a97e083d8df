// The NPC menu creators' table.
#include "dialogs/MerchantMenuRegistry.h"

namespace merchant_menus {
namespace {
Creator g_merchantCreators[kSlotCount] = {};
}  // namespace

// Types 0 to 9 use their own slot, type 10 uses slot 4 and type 11 uses slot 5, so each of those
// pairs shares one creator.
int32_t SlotOf(uint8_t type) {
  if (type > kLastType) return -1;
  if (type == 10) return 4;
  if (type == 11) return 5;
  return type;
}

// A slot of 10 or more is ignored without any sign.
void Register(uint8_t slot, Creator creator) {
  if (slot < kSlotCount) g_merchantCreators[slot] = creator;
}

Creator Find(uint8_t type) {
  const int32_t slot = SlotOf(type);
  return slot < 0 ? nullptr : g_merchantCreators[slot];
}

void ClearAll() {
  for (Creator& c : g_merchantCreators) c = nullptr;
}

}  // namespace merchant_menus
