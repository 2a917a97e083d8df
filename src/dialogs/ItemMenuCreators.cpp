// The item menus' creators.
#include "dialogs/ItemMenuCreators.h"

#include <cstdio>

#include "core/Edition.h"
#include "core/LObject.h"
#include "dialogs/ItemMenuDialog.h"
#include "dialogs/MerchantMenuRegistry.h"
#include "panes/BlackHole.h"

namespace merchant_menus {
namespace {

// The frame style passed to every item menu dialog these creators build.
constexpr int32_t kItemMenuListStyle = 0;
constexpr uint8_t kItemMenuServerSlot = 4;
constexpr uint8_t kItemMenuClientSlot = 5;

// True only for a payload of at least two bytes whose second byte, mapped through SlotOf, gives
// the asked slot. A null or one-byte payload is refused before payload[1] is read.
bool ItemMenuTypeIs(const uint8_t* payload, uint32_t length, uint8_t slot) {
  return payload && length >= 2 && SlotOf(payload[1]) == slot;
}

// A dialog that could not be built completely is never shown.
MerchantDialogPane* ItemMenuChecked(ItemListMenuDialog* d) {
  if (!d) return nullptr;
  // The dialog is returned only when it reports itself built and no fatal error stands. Otherwise
  // it is handed to the BlackHole, if one exists, and the caller gets null.
  if (d->IsBuilt() && !GetFatalError()) return d;
  if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(d);
  return nullptr;
}

}  // namespace

MerchantDialogPane* OpenServerItemMenu(const uint8_t* payload, uint32_t length) {
  if (!ItemMenuTypeIs(payload, length, kItemMenuServerSlot)) return nullptr;
  const Rect r = GetNpcMenuDialogRect();
  // A count of kMaxEntries, 5 × 15 = 75, still gets the paged dialog, while 76 goods log the line
  // and fall through to the scrolling list. When PeekCount fails, the paged dialog is built
  // anyway.
  if (IsKoreanEdition()) {
    uint32_t count = 0;
    if (server_item_menu::PeekCount(payload, length, &count) && count > ServerItemMenuDialog2::kMaxEntries) {
      // The paged dialog has no button for the entries past its last page.
      std::fprintf(stderr, "npc menu: %u goods are more than %d pages hold; shown as one list\n", count,
                   ServerItemMenuDialog2::kMaxPages);
    } else {
      return ItemMenuChecked(new ServerItemMenuDialog2(r, payload, length, kItemMenuListStyle));
    }
  }
  return ItemMenuChecked(new ServerItemMenuDialog(r, payload, length, kItemMenuListStyle));
}

MerchantDialogPane* OpenClientItemMenu(const uint8_t* payload, uint32_t length) {
  if (!ItemMenuTypeIs(payload, length, kItemMenuClientSlot)) return nullptr;
  return ItemMenuChecked(new ClientItemMenuDialog(GetNpcMenuDialogRect(), payload, length, kItemMenuListStyle));
}

void RegisterItemMenuCreators() {
  // Each creator goes into the same slot its own ItemMenuTypeIs check expects.
  Register(kItemMenuServerSlot, &OpenServerItemMenu);
  Register(kItemMenuClientSlot, &OpenClientItemMenu);
}

}  // namespace merchant_menus
