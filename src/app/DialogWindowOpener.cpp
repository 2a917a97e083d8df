// The application's window opener for the dialogs.
#include "app/DialogWindowOpener.h"

#include <cstring>

#include "bulletin/BulletinSession.h"
#include "dialogs/EmployeeDialogPane.h"
#include "dialogs/ExchangeDialog.h"
#include "dialogs/FaceMenuDialog.h"
#include "dialogs/InventoryItemDoor.h"
#include "dialogs/ItemMenuCreators.h"
#include "dialogs/ItemMenuDoor.h"
#include "dialogs/ManufactureDialogPane.h"
#include "dialogs/MerchantDialogPane.h"
#include "dialogs/MerchantSession.h"
#include "dialogs/TextInputMenuCreators.h"
#include "dialogs/TextMenuCreators.h"
#include "packet/SManual.h"
#include "panels/DescPane.h"
#include "panels/GameButtonsPane.h"
#include "panels/InventoryPane.h"
#include "panels/ItemPane.h"
#include "panels/SidePanel.h"
#include "panels/SkillInvItemPane.h"
#include "panels/SkillSpellPage.h"
#include "panes/MessageDialogFactory.h"
#include "screens/VelkoclubDialog.h"
#include "world/HumanPane.h"
#include "world/MapPane.h"
#include "world/UserPane.h"

namespace {

DialogWindowOpener& TheDialogWindowOpener() {
  static DialogWindowOpener opener;
  return opener;
}

bool DialogOpenerFindHuman(uint32_t npcId, HumanAppearance* out) {
  MapPane* map = MapPane::GetInstance();
  if (!map) return false;
  auto* human = dynamic_cast<HumanPane*>(map->FindObject(npcId));
  if (!human) return false;
  *out = human->GetAppearance();
  return true;
}

bool DialogOpenerInventorySlot(uint8_t slot, item_menu_door::InventoryRow* out) {
  UserPane* user = UserPane::GetInstance();
  if (!user || slot < 1 || slot > kInventorySlotCount) return false;
  const InventorySlot& s = user->GetInventorySlot(slot);
  if (!s.used) return false;
  out->icon = s.icon;
  out->name.assign(s.name, strnlen(s.name, sizeof s.name));
  return true;
}

bool DialogOpenerSpellSlot(uint8_t slot, item_menu_door::InventoryRow* out) {
  UserPane* user = UserPane::GetInstance();
  if (!user || slot < 1 || slot > kSpellBookEntryCount) return false;
  const SpellBookEntry& e = user->GetSpellBookEntry(slot);
  if (!e.used) return false;
  out->icon = e.icon;
  out->name.assign(e.name, strnlen(e.name, sizeof e.name));
  return true;
}

// The skills the NPC asks about are the side panel's: a slot without its
// slot pane holds none.
bool DialogOpenerSkillSlot(uint8_t slot, item_menu_door::InventoryRow* out) {
  GameButtonsPane* panel = side_panel::Get();
  SkillInventoryPane* page = panel ? panel->SkillPage() : nullptr;
  const SkillInvItemPane* skill = page ? page->GetSlot(slot - 1) : nullptr;
  if (!skill) return false;
  out->icon = skill->GetIcon();
  out->name = skill->GetName();
  return true;
}

bool DialogOpenerOwnLook(face_menu_door::OwnLook* out) {
  UserPane* user = UserPane::GetInstance();
  if (!user) return false;
  const HumanAppearance& look = user->GetAppearance();
  out->gender = static_cast<int8_t>(look.sex);
  out->hair = static_cast<int16_t>(look.partH);
  out->colour = look.dyeH;
  return true;
}

// The item lists' description box floats over the whole screen (the root
// pane), and their hover line is the side panel's.
item_menu_door::Hooks DialogOpenerItemMenuHooks() {
  item_menu_door::Hooks hooks;
  hooks.showDescription = [](int32_t width, const char* text, int32_t y, int32_t x, Pane* owner) {
    DescPane::ShowText(width, text, y, x, nullptr, nullptr, owner);
  };
  hooks.descriptionOwner = [] { return DescPane::GetOwner(); };
  hooks.hideDescription = [] { DescPane::HideBox(); };
  hooks.showPanelText = [](const char* text) { side_panel::ShowDescription(text); };
  hooks.inventorySlot = &DialogOpenerInventorySlot;
  hooks.spellSlot = &DialogOpenerSpellSlot;
  hooks.skillSlot = &DialogOpenerSkillSlot;
  return hooks;
}

std::optional<inventory_door::Item> DialogOpenerItemOf(const InvItemPane* item) {
  if (!item) return std::nullopt;
  return inventory_door::Item{item->GetSlot(),   item->GetIcon(), item->GetCount(), item->IsStackable(),
                              item->GetName(),   const_cast<InvItemPane*>(item)};
}

// The shop and the manufacture window learn the inventory from the side
// panel's slot panes.
inventory_door::Hooks DialogOpenerInventoryDoor() {
  inventory_door::Hooks hooks;
  hooks.droppedItem = [](const void* source) -> std::optional<inventory_door::Item> {
    const auto* pane = static_cast<const Pane*>(source);
    // A drop record's source cannot be stale (see DropRecord).
    if (!LObject::IsAlive(static_cast<const InputHandler*>(pane))) return std::nullopt;
    return DialogOpenerItemOf(dynamic_cast<const InvItemPane*>(pane));
  };
  hooks.slotItem = [](uint8_t slot) -> std::optional<inventory_door::Item> {
    GameButtonsPane* panel = side_panel::Get();
    InventoryPane* inventory = panel ? panel->Inventory() : nullptr;
    return DialogOpenerItemOf(inventory ? inventory->GetItem(slot) : nullptr);
  };
  hooks.showInventoryPage = [] { side_panel::ShowPanel(0, 0, 1); };
  hooks.showPanelDescription = [](const char* text) { side_panel::ShowDescription(text); };
  return hooks;
}

// The player pane's 0x50 of type 0, while no manufacture window stands.
bool DialogOpenerOpenManufacture(const server_pck& packet) {
  if (ManufactureDialogPane::GetInstance()) return false;
  ManufactureDialogPane::Open(dynamic_cast<const SManual*>(&packet));
  return true;
}

}  // namespace

bool DialogWindowOpener::OpenEmployeeShop(const uint8_t* payload, uint32_t length) {
  if (!EmployeeShopRecords::IsEmployeeShopPacket(payload, length)) return false;
  // The window lives under the map view and leaves through the bin; a body
  // that cannot be read opens none.
  EmployeeDialogPane::Open(payload, length);
  return true;
}

void DialogWindowOpener::OpenMerchant(const uint8_t* payload, uint32_t length) {
  // The session lives in the pane tree and leaves through the bin; one that
  // could show nothing has already closed itself.
  new MerchantSession(payload, length);
}

void DialogWindowOpener::OpenServerDialog(int8_t type, const uint8_t* payload, uint32_t length) {
  // The portal dialog (asked only on the network link) belongs to the start
  // screens; it refuses a packet it cannot read.
  if (type == VelkoclubDialog::kType) {
    VelkoclubDialog::Open(payload, length);
    return;
  }
  // The factory reads the type from the packet itself and refuses what it
  // cannot open; the dialog lives in the pane tree.
  OpenMessageDialog(payload, length);
}

int32_t DialogWindowOpener::InventorySlotOf(const void* source) {
  // Drop sources are panes; one thrown away since the drag began names
  // nothing. The record's source cannot be stale (see DropRecord).
  const auto* pane = static_cast<const Pane*>(source);
  if (!pane || !LObject::IsAlive(static_cast<const InputHandler*>(pane))) return -1;
  const auto* item = dynamic_cast<const InvItemPane*>(pane);
  return item ? item->GetSlot() : -1;
}

void DialogWindowOpener::OpenExchange(const uint8_t* payload, uint32_t length) {
  // The window lives in the pane tree and leaves through the bin.
  ExchangeDialog::Open(payload, length);
}

void DialogWindowOpener::OpenBulletinSession(const uint8_t* payload, uint32_t length) {
  // The session lives in the pane tree and leaves through the bin.
  if (!BulletinSession::GetInstance()) new BulletinSession(0, payload, length);
}

void DialogWindowOpener::Install() {
  ExchangeDialog::Hooks exchange;
  exchange.inventorySlotOf = &DialogWindowOpener::InventorySlotOf;
  exchange.showInventoryPage = [] { side_panel::ShowPanel(0, 0, 1); };
  ExchangeDialog::SetHooks(std::move(exchange));
  merchant_menus::RegisterTextMenuCreators();
  merchant_menus::RegisterItemMenuCreators();
  merchant_menus::RegisterTextInputMenuCreators();
  merchant_portrait::SetHumanLookup(&DialogOpenerFindHuman);
  face_menu_door::SetOwnLook(&DialogOpenerOwnLook);
  item_menu_door::Set(DialogOpenerItemMenuHooks());
  inventory_door::Set(DialogOpenerInventoryDoor());
  UserPane::SetManufactureOpener(&DialogOpenerOpenManufacture);
  WindowOpener::Install(&TheDialogWindowOpener());
}

void DialogWindowOpener::Uninstall() {
  WindowOpener::Uninstall(&TheDialogWindowOpener());
  merchant_portrait::SetHumanLookup({});
  face_menu_door::SetOwnLook({});
  item_menu_door::Reset();
  UserPane::SetManufactureOpener(nullptr);
  inventory_door::Reset();
  ExchangeDialog::ResetHooks();
}
