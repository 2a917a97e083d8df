// The player pane's records: the appearance, status, inventory and spell
// book packets, the input lock and time check, the copies the merchant's
// menus take and the group text.
#include <cstring>
#include <utility>

#include "core/Edition.h"
#include "core/EventMan.h"
#include "core/Seams.h"
#include "core/memoryman.h"
#include "link/Socket.h"
#include "packet/SAddInventory.h"
#include "packet/SAddSpell.h"
#include "packet/SBlockInput.h"
#include "packet/SCheckTime.h"
#include "packet/SManual.h"
#include "packet/SRemoveInventory.h"
#include "packet/SRemoveSpell.h"
#include "packet/SStatus.h"
#include "packet/SUserAppearance.h"
#include "panes/PopupMenuPane.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "world/MapPane.h"
#include "world/UserPane.h"

namespace {

// Callbacks installed from outside through the two setters. Either may be empty, and every caller
// here tests them before calling.
struct UserRecordHooks {
  std::function<void()> counterRedraw;
  std::function<bool(const server_pck&)> manufactureOpener;
};

// One set, created on first use and shared by every UserPane.
UserRecordHooks& UserRecordHookSet() {
  static UserRecordHooks hooks;
  return hooks;
}

// Copies a length-counted server text into a record field, cut to the
// field and always ending in 0.
void CopyRecordText(char* dst, size_t capacity, const uint8_t* src, uint32_t length) {
  // Takes at most capacity - 1 bytes so the terminating 0 fits. With capacity 20 and length 30, 19
  // bytes are copied and dst[19] is 0. capacity must be at least 1.
  const size_t n = length < capacity - 1 ? length : capacity - 1;
  std::memcpy(dst, src, n);
  dst[n] = 0;
}

// Writes v big-endian: 0x01020304 becomes the bytes 1, 2, 3, 4.
void PutRecordU32(uint8_t* at, uint32_t v) {
  at[0] = static_cast<uint8_t>(v >> 24);
  at[1] = static_cast<uint8_t>(v >> 16);
  at[2] = static_cast<uint8_t>(v >> 8);
  at[3] = static_cast<uint8_t>(v);
}

}  // namespace

void UserPane::SetCounterRedrawHook(std::function<void()> hook) { UserRecordHookSet().counterRedraw = std::move(hook); }

void UserPane::SetManufactureOpener(std::function<bool(const server_pck&)> opener) {
  UserRecordHookSet().manufactureOpener = std::move(opener);
}

// The opcode picks the handler, and the dynamic_cast confirms the packet really has that type. An
// opcode whose object is of another class yields false, as does any unknown opcode; otherwise the
// handler's answer is returned.
bool UserPane::HandleRecordPacket(const server_pck& packet) {
  switch (packet.GetOpcode()) {
    case SUserAppearance::kOpcode:
      if (const auto* p = dynamic_cast<const SUserAppearance*>(&packet)) return OnAppearance(*p);
      return false;
    case SStatus::kOpcode:
      if (const auto* p = dynamic_cast<const SStatus*>(&packet)) return OnStatus(*p);
      return false;
    case SAddInventory::kOpcode:
      if (const auto* p = dynamic_cast<const SAddInventory*>(&packet)) return OnAddInventory(*p);
      return false;
    case SRemoveInventory::kOpcode:
      if (const auto* p = dynamic_cast<const SRemoveInventory*>(&packet)) return OnRemoveInventory(*p);
      return false;
    case SAddSpell::kOpcode:
      if (const auto* p = dynamic_cast<const SAddSpell*>(&packet)) return OnAddSpell(*p);
      return false;
    case SRemoveSpell::kOpcode:
      if (const auto* p = dynamic_cast<const SRemoveSpell*>(&packet)) return OnRemoveSpellPacket(*p);
      return false;
    case SManual::kOpcode: {
      const auto* manual = dynamic_cast<const SManual*>(&packet);
      const auto& opener = UserRecordHookSet().manufactureOpener;
      // Only the opening page of a manual is handled, and only when an opener is installed; the
      // opener's answer becomes the result.
      return manual && manual->pageKind == SManual::kOpening && opener && opener(packet);
    }
    case SBlockInput::kOpcode:
      if (const auto* p = dynamic_cast<const SBlockInput*>(&packet)) return OnBlockInput(*p);
      return false;
    case SCheckTime::kOpcode:
      if (const auto* p = dynamic_cast<const SCheckTime*>(&packet)) return OnCheckTime(*p);
      return false;
    default:
      return false;
  }
}

bool UserPane::OnAppearance(const SUserAppearance& appearance) {
  // Besides the look bytes, this sets the object id that PlaceSelfFromRecords later matches
  // against.
  SetId(appearance.objectId);
  SetDirection(appearance.direction);
  appearanceBytes_[0] = appearance.look1;
  appearanceBytes_[1] = appearance.look2;
  // The link's transfer-server flag is cleared whenever an appearance arrives.
  if (Socket* link = Socket::GetLink()) link->SetIsTransferServer(false);
  return true;
}

// Each part of the status packet is taken only when its flag is set. A packet with only hasHealth
// leaves level, abilities and money as they were.
bool UserPane::OnStatus(const SStatus& status) {
  statusKind_ = status.kind;
  // The status kind is the privilege the server grants the player.
  privilegeLevel_ = static_cast<int32_t>(status.kind);
  if (MapPane* map = LiveMap()) map->SetPlayerStatusKind(status.kind);
  UserStatusValues& v = statusValues_;
  if (status.hasBase) {
    v.characterClass = status.nation;
    v.classBytes[0] = status.base1;
    v.classBytes[1] = status.base2;
    v.level = status.byte4;
    v.fifthByte = status.byte5;
    v.maxHitPoints = status.maxHealth;
    v.maxMana = status.maxMana;
    v.strength = status.abilities[0];
    v.intelligence = status.abilities[1];
    v.wisdom = status.abilities[2];
    v.constitution = status.abilities[3];
    v.dexterity = status.abilities[4];
    // The level-up flag is the high byte and the points the low byte: flag 1 with 5 points gives
    // 0x0105, that is 261.
    v.levelUpPoints = static_cast<uint16_t>((status.levelUpFlag << 8) | status.levelUpPoints);
    v.furtherValues[0] = status.baseValues[0];
    v.furtherValues[1] = status.baseValues[1];
    // The redraw hook runs before baseValue is stored, so it still sees the baseValue of the
    // previous packet.
    if (UserRecordHookSet().counterRedraw) UserRecordHookSet().counterRedraw();
    v.baseValue = status.baseValues[2];
  }
  if (status.hasHealth) {
    v.hitPoints = status.health;
    v.mana = status.mana;
  }
  if (status.hasCounters) {
    v.experience = status.counters[0];
    v.money = status.Money();
  }
  if (status.hasExtra) std::memcpy(v.fourthBlock, status.extra, sizeof v.fourthBlock);
  return false;
}

bool UserPane::OnAddInventory(const SAddInventory& item) {
  // Slots are numbered from 1, so slot 1 lives in inventory_[0]. Slot 0 or a number past the end
  // is dropped.
  if (item.slot < 1 || item.slot > kInventorySlotCount) return false;
  InventorySlot& slot = inventory_[item.slot - 1];
  slot.used = 1;
  slot.icon = item.picture;
  CopyRecordText(slot.name, sizeof slot.name, item.name, item.nameLength);
  return false;
}

// Empties a 1-based slot; out-of-range numbers do nothing.
void UserPane::ClearInventorySlot(uint8_t slot) {
  if (slot < 1 || slot > kInventorySlotCount) return;
  InventorySlot& s = inventory_[slot - 1];
  s.used = 0;
  s.icon = 0;
  s.name[0] = 0;
}

bool UserPane::OnRemoveInventory(const SRemoveInventory& item) {
  ClearInventorySlot(item.slot);
  return false;
}

bool UserPane::OnAddSpell(const SAddSpell& spell) {
  if (spell.slot < 1 || spell.slot > kSpellBookEntryCount) return false;
  // Only target types 1 to 8 are accepted; any other type leaves the entry untouched.
  if (spell.spellType < 1 || spell.spellType > 8) return false;
  SpellBookEntry& e = spells_[spell.slot - 1];
  e.used = 1;
  e.icon = spell.icon;
  e.targetType = spell.spellType;
  CopyRecordText(e.name, sizeof e.name, spell.name, spell.nameLength);
  CopyRecordText(e.prompt, sizeof e.prompt, spell.prompt, spell.promptLength);
  return false;
}

bool UserPane::OnRemoveSpellPacket(const SRemoveSpell& spell) {
  if (spell.slot < 1 || spell.slot > kSpellBookEntryCount) return false;
  SpellBookEntry& e = spells_[spell.slot - 1];
  e.used = 0;
  // The icon is left as it was; only used, the target type and the texts are cleared.
  e.targetType = 0;
  e.name[0] = 0;
  e.prompt[0] = 0;
  return false;
}

bool UserPane::OnBlockInput(const SBlockInput& block) {
  EventMan* events = EventMan::GetInstance();
  // Modes other than lock and release change nothing. holdsInputLock_ follows the mode even when
  // there is no event manager.
  if (block.mode == SBlockInput::kLock) {
    if (events) events->LockInput();
    holdsInputLock_ = true;
  } else if (block.mode == SBlockInput::kRelease) {
    if (events) events->UnlockInput();
    holdsInputLock_ = false;
  }
  // The windows of the panels and the open alerts close on the same lock.
  return false;
}

bool UserPane::OnCheckTime(const SCheckTime& check) {
  // Only the double-byte edition answers; elsewhere the packet is left unhandled.
  if (!IsDoubleByteEdition()) return false;
  // Nine bytes: the answer opcode, the server's value echoed big-endian, then the local tick count
  // big-endian.
  uint8_t answer[9] = {kCheckTimeAnswerOpcode};
  PutRecordU32(answer + 1, check.value);
  PutRecordU32(answer + 5, plat::TickCount());
  Send(answer, 9);
  return true;
}

// Returns the first unused slot as a 1-based number, scanning every slot but the last. Returns 0
// when all of those are used.
int32_t UserPane::FindFreeInventorySlot() const {
  // Slot 60 is the gold line, never a place for an item picked up.
  for (int32_t i = 0; i < kInventorySlotCount - 1; ++i)
    if (!inventory_[i].used) return i + 1;
  return 0;
}

InventorySlot* UserPane::CopyInventory() {
  // The copy is a fresh zeroed MemoryMan block holding the whole array, handed to the caller. An
  // allocation failure marks the pane failed and returns null.
  void* block = nullptr;
  try {
    block = MemoryMan::AllocClear(sizeof inventory_);
  } catch (...) {
    SetFailed();
    return nullptr;
  }
  std::memcpy(block, inventory_, sizeof inventory_);
  return static_cast<InventorySlot*>(block);
}

void UserPane::SetInventory(const InventorySlot* slots) {
  // A null pointer leaves the inventory unchanged; otherwise the whole array is overwritten.
  if (slots) std::memcpy(inventory_, slots, sizeof inventory_);
}

// Same as CopyInventory, for the spell book array.
SpellBookEntry* UserPane::CopySpellSkillBooks() {
  void* block = nullptr;
  try {
    block = MemoryMan::AllocClear(sizeof spells_);
  } catch (...) {
    SetFailed();
    return nullptr;
  }
  std::memcpy(block, spells_, sizeof spells_);
  return static_cast<SpellBookEntry*>(block);
}

void UserPane::SetSpellSkillBooks(const SpellBookEntry* entries) {
  if (entries) std::memcpy(spells_, entries, sizeof spells_);
}

// Splits text at control bytes (below 32) into tokens. A token made of a marker byte, a space and
// a name adds a member, with '*' marking the leader and a space an ordinary member. For "* Ann\n
// Bo" the list becomes Ann as leader, then Bo. Other tokens, and any beyond kGroupMemberCount, are
// skipped.
void UserPane::SetGroupMembers(const char* text) {
  // The old list is dropped first, so null text leaves an empty group and skips the menu refresh.
  groupCount_ = 0;
  if (!text) return;
  const auto isControl = [](uint8_t b) { return b < 32; };
  size_t i = 0;
  size_t tokenStart = 0;
  bool inToken = false;
  for (;;) {
    const auto b = static_cast<uint8_t>(text[i]);
    if (!inToken && (plat::IsLeadByte(static_cast<char>(b)) || !isControl(b))) {
      inToken = true;
      tokenStart = i;
    } else if (inToken && isControl(b)) {
      inToken = false;
      const char* token = text + tokenStart;
      const size_t length = i - tokenStart;
      // length > 2 demands at least one name byte after the marker and the space.
      if (length > 2 && token[1] == ' ' && (token[0] == '*' || token[0] == ' ') && groupCount_ < kGroupMemberCount) {
        GroupMember& member = group_[groupCount_];
        size_t n = 0;
        // Names longer than the field are cut, never written past it.
        while (2 + n < length && token[2 + n] != ' ' && !isControl(static_cast<uint8_t>(token[2 + n])) &&
               n < sizeof member.name - 1) {
          // A name ends at the first space or control byte inside the token.
          member.name[n] = token[2 + n];
          ++n;
        }
        member.name[n] = 0;
        member.leader = token[0] == '*' ? 1 : 0;
        ++groupCount_;
      }
    }
    // The terminating 0 is itself a control byte, so the last token has already been closed above
    // when the loop stops.
    if (b == 0) break;
    // The second byte of a double-byte character is never a token border.
    if (plat::IsLeadByte(static_cast<char>(b)) && text[i + 1] != 0) ++i;
    ++i;
  }
  // An open character menu shows the group item that fits the new list.
  PopupMenuPane* menu = PopupMenuPane::GetInstance();
  // The menu is refreshed only when it is open on a target.
  if (menu && menu->IsOpen() && menu->Target()) {
    PopupMenuPane::UpdateGroupItems();
    menu->Invalidate(nullptr);
  }
}

// Each seam reports whether its hook is installed.
QV_SEAM("UserPane.counterRedraw", [] { return bool(UserRecordHookSet().counterRedraw); });
QV_SEAM("UserPane.manufactureOpener", [] { return bool(UserRecordHookSet().manufactureOpener); });
