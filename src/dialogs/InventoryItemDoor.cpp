// The shop's and the manufacture window's door to the panels.
#include "dialogs/InventoryItemDoor.h"
#include "core/Seams.h"

#include <utility>

namespace inventory_door {
namespace {
// Slots are numbered from 1 to 60. Slot 0 and anything above 60 never reach the hook.
constexpr uint8_t kInventoryDoorLastSlot = 60;

// All four hooks live in one function-local static, shared by every caller for the whole run.
Hooks& InventoryDoorHooks() {
  static Hooks hooks;
  return hooks;
}
}  // namespace

// The whole set is replaced, so any hook left empty in the new set is uninstalled.
void Set(Hooks hooks) { InventoryDoorHooks() = std::move(hooks); }
void Reset() { InventoryDoorHooks() = Hooks{}; }

std::optional<Item> DroppedItem(const void* source) {
  const auto& ask = InventoryDoorHooks().droppedItem;
  // A null source is answered without asking the hook, and so is a missing hook.
  if (!source || !ask) return std::nullopt;
  return ask(source);
}

std::optional<Item> SlotItem(uint8_t slot) {
  const auto& ask = InventoryDoorHooks().slotItem;
  if (slot < 1 || slot > kInventoryDoorLastSlot || !ask) return std::nullopt;
  return ask(slot);
}

void ShowInventoryPage() {
  if (const auto& show = InventoryDoorHooks().showInventoryPage) show();
}

void ShowPanelDescription(const char* text) {
  // A null text reaches the hook as an empty string.
  if (const auto& show = InventoryDoorHooks().showPanelDescription) show(text ? text : "");
}

}  // namespace inventory_door

// Each seam reports only whether its hook is currently installed; none of them calls the hook.
QV_SEAM("inventory_door.droppedItem", [] { return bool(inventory_door::InventoryDoorHooks().droppedItem); });
QV_SEAM("inventory_door.slotItem", [] { return bool(inventory_door::InventoryDoorHooks().slotItem); });
QV_SEAM("inventory_door.showInventoryPage",
        [] { return bool(inventory_door::InventoryDoorHooks().showInventoryPage); });
QV_SEAM("inventory_door.showPanelDescription",
        [] { return bool(inventory_door::InventoryDoorHooks().showPanelDescription); });
