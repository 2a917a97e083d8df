#pragma once
// What the NPC item, spell and skill lists ask of the panels and the map
// view, which stand beside the dialogs: the floating description box, the
// side panel's text line, and the player's own inventory, spells and
// skills. The application
// installs the answers; until it does, nothing is shown and no slot is
// found.
#include <cstdint>
#include <functional>
#include <string>

class Pane;

namespace item_menu_door {

// One occupied slot of the player's inventory, spell book or skill page.
struct InventoryRow {
  uint16_t icon = 0;
  std::string name;
};

struct Hooks {
  // Shows the description box at the screen point (y, x), width pixels wide,
  // under the root pane, with owner as its owner.
  std::function<void(int32_t width, const char* text, int32_t y, int32_t x, Pane* owner)> showDescription;
  // The owner of the box shown; null while it is hidden.
  std::function<Pane*()> descriptionOwner;
  std::function<void()> hideDescription;
  // The side panel's description line.
  std::function<void(const char* text)> showPanelText;
  // Inventory slot 1 to 60; false when it is empty (or there is no player).
  std::function<bool(uint8_t slot, InventoryRow* out)> inventorySlot;
  // Spell slot 1 to 72 of the player; skill slot 1 to 72 of the side
  // panel's skill page. False when it is empty.
  std::function<bool(uint8_t slot, InventoryRow* out)> spellSlot;
  std::function<bool(uint8_t slot, InventoryRow* out)> skillSlot;
};
void Set(Hooks hooks);
void Reset();

void ShowDescription(int32_t width, const char* text, int32_t y, int32_t x, Pane* owner);
// Hides the box only when owner showed it: a box another pane shows stays.
void HideDescriptionOf(const Pane* owner);
bool DescriptionShownBy(const Pane* owner);
void ShowPanelText(const char* text);
// False for a slot outside 1 to 60 (never asked) and for an empty one.
bool FindInventorySlot(uint8_t slot, InventoryRow* out);
// False for a slot outside 1 to 72 (never asked) and for an empty one.
bool FindSpellSlot(uint8_t slot, InventoryRow* out);
bool FindSkillSlot(uint8_t slot, InventoryRow* out);

}  // namespace item_menu_door
