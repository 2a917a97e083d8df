// The item lists' door to the panels and the map view.
#include "dialogs/ItemMenuDoor.h"
#include "core/Seams.h"

namespace item_menu_door {
namespace {
// The slot ranges the lookups accept: 1 to 60 for the inventory, 1 to 72 for spells and skills.
constexpr uint8_t kItemMenuDoorSlots = 60;
constexpr uint8_t kItemMenuDoorBookSlots = 72;

Hooks& ItemMenuDoorHooks() {
  // A function-local static, so the hooks are constructed on first use from any caller.
  static Hooks hooks;
  return hooks;
}
}  // namespace

// Replaces all seven hooks at once. Any hook left empty in the argument becomes unanswered.
void Set(Hooks hooks) { ItemMenuDoorHooks() = std::move(hooks); }
// Back to empty hooks: nothing is shown and every lookup returns false.
void Reset() { ItemMenuDoorHooks() = Hooks{}; }

void ShowDescription(int32_t width, const char* text, int32_t y, int32_t x, Pane* owner) {
  // A null text is passed on as an empty string.
  if (const auto& show = ItemMenuDoorHooks().showDescription) show(width, text ? text : "", y, x, owner);
}

bool DescriptionShownBy(const Pane* owner) {
  const auto& ask = ItemMenuDoorHooks().descriptionOwner;
  // A null owner never matches, not even while the box is hidden and the owner hook answers null.
  return owner && ask && ask() == owner;
}

void HideDescriptionOf(const Pane* owner) {
  if (!DescriptionShownBy(owner)) return;
  // The hide hook runs only after the owner check, so one pane cannot hide another pane's box.
  if (const auto& hide = ItemMenuDoorHooks().hideDescription) hide();
}

void ShowPanelText(const char* text) {
  if (const auto& show = ItemMenuDoorHooks().showPanelText) show(text ? text : "");
}

bool FindInventorySlot(uint8_t slot, InventoryRow* out) {
  // Slot 0 or 61, or a null out, returns false without asking the hook.
  if (slot < 1 || slot > kItemMenuDoorSlots || !out) return false;
  const auto& find = ItemMenuDoorHooks().inventorySlot;
  return find && find(slot, out);
}

bool FindSpellSlot(uint8_t slot, InventoryRow* out) {
  if (slot < 1 || slot > kItemMenuDoorBookSlots || !out) return false;
  const auto& find = ItemMenuDoorHooks().spellSlot;
  return find && find(slot, out);
}

bool FindSkillSlot(uint8_t slot, InventoryRow* out) {
  if (slot < 1 || slot > kItemMenuDoorBookSlots || !out) return false;
  const auto& find = ItemMenuDoorHooks().skillSlot;
  return find && find(slot, out);
}

}  // namespace item_menu_door

// Each lambda reports only whether the named hook is currently installed.
QV_SEAM("item_menu_door.showDescription", [] { return bool(item_menu_door::ItemMenuDoorHooks().showDescription); });
QV_SEAM("item_menu_door.descriptionOwner", [] { return bool(item_menu_door::ItemMenuDoorHooks().descriptionOwner); });
QV_SEAM("item_menu_door.hideDescription", [] { return bool(item_menu_door::ItemMenuDoorHooks().hideDescription); });
QV_SEAM("item_menu_door.showPanelText", [] { return bool(item_menu_door::ItemMenuDoorHooks().showPanelText); });
QV_SEAM("item_menu_door.inventorySlot", [] { return bool(item_menu_door::ItemMenuDoorHooks().inventorySlot); });
QV_SEAM("item_menu_door.spellSlot", [] { return bool(item_menu_door::ItemMenuDoorHooks().spellSlot); });
QV_SEAM("item_menu_door.skillSlot", [] { return bool(item_menu_door::ItemMenuDoorHooks().skillSlot); });
