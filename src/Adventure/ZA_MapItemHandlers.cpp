// The player's requests about a map's items: draw an unknown object again,
// pick up money or an item, drop an item or money. Requests come from
// outside: every field is read through the bounded reader, and a refused
// request changes nothing.
#include <algorithm>
#include <climits>

#include "Adventure/ZA_HumanObject.h"
#include "Adventure/ZA_ItemObjectMan.h"
#include "Adventure/ZA_Map.h"
#include "Adventure/ZA_MapObjectIterator.h"
#include "Adventure/ZA_MoneyObject.h"
#include "packet/Packet.h"

namespace {

// Within two cells of the human on both axes.
bool MapItemInReach(const ZA_HumanObject& human, uint16_t x, uint16_t y) {
  const int32_t dx = int32_t{x} - human.GetX();
  const int32_t dy = int32_t{y} - human.GetY();
  return dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2;
}

// A 1-based inventory slot as 0-based; false for 0 or one past the list.
bool MapItemSlot(const ZA_HumanObject& human, uint8_t wireSlot, uint8_t& slot) {
  const ZA_SlotList<ZA_ItemObject>* list = human.GetInventory();
  if (!list || wireSlot == 0 || wireSlot > list->GetCapacity()) return false;
  slot = static_cast<uint8_t>(wireSlot - 1);
  return true;
}

// An item that neither its slot nor the inventory takes back is deleted
// rather than lost track of.
void ReturnDroppedItem(ZA_HumanObject& human, ZA_ItemObject* item, uint8_t slot) {
  if (!human.PutItem(slot, item) && !human.AddItem(item)) ZA_DeleteItem(item);
}

}  // namespace

bool ZA_Map::HandleRequestDraw(const uint8_t* bytes, uint32_t length) {
  pck_reader in(bytes, length);
  in.Skip(1);  // the opcode
  const uint32_t id = in.ReadU32();
  if (in.Overrun()) return false;
  if (const ZA_Object* object = objects_->FindById(id)) object->SendDraw();
  return true;
}

bool ZA_Map::HandlePickUp(const uint8_t* bytes, uint32_t length, ZA_HumanObject* human) {
  if (!human) return false;
  pck_reader in(bytes, length);
  in.Skip(1);
  const uint8_t wireSlot = in.ReadU8();
  const uint16_t x = in.ReadU16();
  const uint16_t y = in.ReadU16();
  if (in.Overrun() || !MapItemInReach(*human, x, y)) return false;

  // Living objects on the cell are passed over.
  ZA_ItemObject* item = nullptr;
  ZA_PointMapObjectIterator query(this, x, y);
  while (ZA_Object* object = query.Next()) {
    if ((item = dynamic_cast<ZA_ItemObject*>(object))) break;
  }
  if (!item) return false;

  if (auto* pile = dynamic_cast<ZA_MoneyObject*>(item)) {
    const uint32_t money = human->GetMoney();
    const uint32_t room = UINT32_MAX - money;
    const auto count = static_cast<uint32_t>(std::max(pile->GetCount(), 0));
    ZA_MoneyObject* excess = nullptr;
    if (count > room) {
      // What does not fit stays on the cell as a pile of its own; when no
      // pile can hold it, the pick-up is refused and the pile left alone.
      ZA_ItemObjectMan* man = ZA_ItemObjectMan::GetInstance();
      excess = man ? man->CreateMoneyPile(count - room) : nullptr;
      if (excess && static_cast<uint32_t>(excess->SetCount(static_cast<int32_t>(count - room))) != count - room) {
        ZA_DeleteItem(excess);
        excess = nullptr;
      }
      if (!excess) return false;
    }
    RemoveObject(pile);
    if (excess) {
      if (!AddObject(excess, x, y)) {
        ZA_DeleteItem(excess);
        AddObject(pile, x, y);
        return false;
      }
      pile->SetCount(static_cast<int32_t>(count - static_cast<uint32_t>(excess->GetCount())));
    }
    human->SetMoney(money + static_cast<uint32_t>(std::max(pile->GetCount(), 0)));
    ZA_DeleteItem(pile);
    return true;
  }

  uint8_t slot = 0;
  if (!MapItemSlot(*human, wireSlot, slot)) return false;
  RemoveObject(item);
  // A slot that does not take it leaves it where it lay.
  if (!human->PutItem(slot, item) && !AddObject(item, x, y)) ZA_DeleteItem(item);
  return true;
}

bool ZA_Map::HandleDropItem(const uint8_t* bytes, uint32_t length, ZA_HumanObject* human) {
  if (!human) return false;
  pck_reader in(bytes, length);
  in.Skip(1);
  const uint8_t wireSlot = in.ReadU8();
  const uint16_t x = in.ReadU16();
  const uint16_t y = in.ReadU16();
  const uint32_t count = in.ReadU32();
  uint8_t slot = 0;
  if (in.Overrun() || !MapItemSlot(*human, wireSlot, slot) || !MapItemInReach(*human, x, y)) return false;
  // The whole item goes, whatever the count says beyond being 1 or more.
  if (!human->GetItem(slot) || count < 1) return false;
  ZA_ItemObject* item = human->RemoveItem(slot);
  if (!AddObject(item, x, y)) ReturnDroppedItem(*human, item, slot);
  return true;
}

bool ZA_Map::HandleDropMoney(const uint8_t* bytes, uint32_t length, ZA_HumanObject* human) {
  if (!human) return false;
  pck_reader in(bytes, length);
  in.Skip(1);
  const uint32_t amount = in.ReadU32();
  const uint16_t x = in.ReadU16();
  const uint16_t y = in.ReadU16();
  if (in.Overrun() || amount > human->GetMoney() || !MapItemInReach(*human, x, y)) return false;
  ZA_ItemObjectMan* man = ZA_ItemObjectMan::GetInstance();
  ZA_MoneyObject* pile = man ? man->CreateMoneyPile(amount) : nullptr;
  if (!pile) return false;
  // A pile holds at most its definition's maximum.
  pile->SetCount(static_cast<int32_t>(std::min<uint32_t>(amount, INT32_MAX)));
  if (AddObject(pile, x, y))
    human->SetMoney(human->GetMoney() - static_cast<uint32_t>(std::max(pile->GetCount(), 0)));
  else
    ZA_DeleteItem(pile);
  return true;
}
