// The NPC spell and skill menus.
#include "dialogs/ServerSpellMenuDialog.h"

#include "dialogs/ItemMenuDoor.h"

// The four concrete menus share SpellSkillMenuDialog, which is built on ItemListMenuDialog. They
// differ only in which body reader their constructor calls.
const ClassInfo SpellSkillMenuDialog::classInfo(nullptr, &ItemListMenuDialog::classInfo);
const ClassInfo ServerSpellMenuDialog::classInfo(nullptr, &SpellSkillMenuDialog::classInfo);
const ClassInfo ServerSkillMenuDialog::classInfo(nullptr, &SpellSkillMenuDialog::classInfo);
const ClassInfo ClientSpellMenuDialog::classInfo(nullptr, &SpellSkillMenuDialog::classInfo);
const ClassInfo ClientSkillMenuDialog::classInfo(nullptr, &SpellSkillMenuDialog::classInfo);

namespace spell_menu {

// The count is a big-endian 16-bit value. Each row holds a picture-kind byte, a 16-bit picture,
// one skipped byte, a length byte and that many name bytes, of which at most kTextBytes - 1 are
// kept. With n above kMaxRows, the loop stops at 1000 rows and leaves the reader inside the body.
bool ReadOfferRows(MerchantMenuReader& r, std::vector<ItemListRecord>* rows) {
  rows->clear();
  const uint16_t n = r.U16();
  if (r.Failed()) return false;
  // A count of 0x8000 or more still succeeds, with an empty row list.
  if (n >= kNegativeCount) return true;
  for (uint32_t i = 0; i < n && i < kMaxRows; ++i) {
    ItemListRecord row;
    row.pictureKind = r.U8();
    row.picture = r.U16();
    r.Skip(1);
    const uint8_t l = r.U8();
    row.SetName(r.Text(l, ItemListRecord::kTextBytes - 1).c_str());
    row.count = 1;
    // The reader's failure sticks, so a row whose fields ran past the end is dropped along with
    // every later one. The rows read before it are kept and true is returned.
    if (r.Failed()) break;
    rows->push_back(row);
  }
  return true;
}

// One count byte is followed by that many slot bytes, up to 255. Slot numbers are not
// range-checked here, so values outside 1 to 72 pass through to the lookup step.
bool ReadSlotNumbers(MerchantMenuReader& r, std::vector<uint8_t>* slots) {
  slots->clear();
  const uint8_t n = r.U8();
  if (r.Failed()) return false;
  // A count of 0 reads nothing more and stands for every slot, 1 to 72 in order.
  if (n == 0) {
    for (uint8_t s = 1; s <= kBookSlots; ++s) slots->push_back(s);
    return true;
  }
  for (uint32_t i = 0; i < n; ++i) {
    const uint8_t s = r.U8();
    if (r.Failed()) break;
    slots->push_back(s);
  }
  return true;
}

}  // namespace spell_menu

SpellSkillMenuDialog::~SpellSkillMenuDialog() = default;

void SpellSkillMenuDialog::BuildOffer(const Rect& rect, const uint8_t* payload, uint32_t length) {
  MerchantMenuReader r(payload, length);
  std::vector<ItemListRecord> rows;
  // When the header or the count cannot be read, the method returns before any list is made.
  if (!ReadHead(r, false) || !spell_menu::ReadOfferRows(r, &rows)) return;
  // The list is sized to the rows actually read, which may be fewer than the packet's count.
  ItemListPane* list = MakeList(rect, static_cast<int32_t>(rows.size()), kItemListByName, 2, 1);
  if (!list) return;
  for (const ItemListRecord& row : rows) list->AppendRecord(row);
  FinishList(rect, list);
}

void SpellSkillMenuDialog::BuildOwn(const Rect& rect, const uint8_t* payload, uint32_t length, bool skills) {
  MerchantMenuReader r(payload, length);
  std::vector<uint8_t> slots;
  if (!ReadHead(r, false) || !spell_menu::ReadSlotNumbers(r, &slots)) return;
  std::vector<ItemListRecord> rows;
  for (uint8_t slot : slots) {
    // A slot outside 1 to 72 names nothing and is never looked up; an
    // empty one gives no row.
    item_menu_door::InventoryRow found;
    const bool occupied =
        skills ? item_menu_door::FindSkillSlot(slot, &found) : item_menu_door::FindSpellSlot(slot, &found);
    // A slot the lookup reports empty adds no row. row.slot keeps the number that is sent back
    // when the row is chosen.
    if (!occupied) continue;
    ItemListRecord row;
    row.pictureKind = skills ? kRowPictureSkill : kRowPictureSpell;
    row.slot = slot;
    row.picture = found.icon;
    row.count = 1;
    row.SetName(found.name.c_str());
    rows.push_back(row);
  }
  // The list is sized by the number of slots named, not by the occupied rows, so it may be sized
  // above its row count. The fourth argument is 2 for skills and 1 for spells.
  ItemListPane* list = MakeList(rect, static_cast<int32_t>(slots.size()), kItemListBySlot, skills ? 2 : 1, 1);
  if (!list) return;
  for (const ItemListRecord& row : rows) list->AppendRecord(row);
  FinishList(rect, list);
}

// Types 6 and 7 both read their rows from the packet through BuildOffer. ServerSpellMenuDialog and
// ServerSkillMenuDialog differ only by class.
ServerSpellMenuDialog::ServerSpellMenuDialog(const Rect& rect, const uint8_t* payload, uint32_t length,
                                             int32_t frameStyle)
    : SpellSkillMenuDialog(frameStyle) {
  BuildOffer(rect, payload, length);
}
ServerSpellMenuDialog::~ServerSpellMenuDialog() = default;

ServerSkillMenuDialog::ServerSkillMenuDialog(const Rect& rect, const uint8_t* payload, uint32_t length,
                                             int32_t frameStyle)
    : SpellSkillMenuDialog(frameStyle) {
  BuildOffer(rect, payload, length);
}
ServerSkillMenuDialog::~ServerSkillMenuDialog() = default;

// Type 8 looks its slots up with FindSpellSlot. Type 9, below, passes skills = true and uses
// FindSkillSlot.
ClientSpellMenuDialog::ClientSpellMenuDialog(const Rect& rect, const uint8_t* payload, uint32_t length,
                                             int32_t frameStyle)
    : SpellSkillMenuDialog(frameStyle) {
  BuildOwn(rect, payload, length, false);
}
ClientSpellMenuDialog::~ClientSpellMenuDialog() = default;

ClientSkillMenuDialog::ClientSkillMenuDialog(const Rect& rect, const uint8_t* payload, uint32_t length,
                                             int32_t frameStyle)
    : SpellSkillMenuDialog(frameStyle) {
  BuildOwn(rect, payload, length, true);
}
ClientSkillMenuDialog::~ClientSkillMenuDialog() = default;
