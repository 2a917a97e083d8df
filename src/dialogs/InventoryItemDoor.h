#pragma once
// What the hired-merchant shop and the manufacture window ask of the panels,
// which stand beside the dialogs: the inventory item a drop comes from, the
// item in an inventory slot, the side panel's inventory page and its
// description line. The application installs the answers; until it does,
// no drop is an inventory item, every slot is empty and nothing is shown.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

class Canvas;

namespace inventory_door {

// One item of the player's inventory as its slot pane holds it.
struct Item {
  Item() = default;
  Item(uint8_t slot, uint16_t icon, int32_t count, bool stackable, std::string name = {}, Canvas* pane = nullptr)
      : slot(slot), icon(icon), count(count), stackable(stackable), name(std::move(name)), pane(pane) {}

  uint8_t slot = 0;
  uint16_t icon = 0;
  int32_t count = 0;
  bool stackable = false;
  std::string name;
  // The slot pane itself, whose picture the dialogs copy; asked for and
  // used at once, never kept.
  Canvas* pane = nullptr;
};

struct Hooks {
  // The inventory item whose slot pane a drop comes from; none for any other
  // source (or one gone since the drag began).
  std::function<std::optional<Item>(const void* source)> droppedItem;
  // The item in inventory slot 1 to 60; none when the slot is empty.
  std::function<std::optional<Item>(uint8_t slot)> slotItem;
  std::function<void()> showInventoryPage;
  std::function<void(const char* text)> showPanelDescription;
};
void Set(Hooks hooks);
void Reset();

std::optional<Item> DroppedItem(const void* source);
// None for a slot outside 1 to 60 (never asked).
std::optional<Item> SlotItem(uint8_t slot);
void ShowInventoryPage();
void ShowPanelDescription(const char* text);

}  // namespace inventory_door
