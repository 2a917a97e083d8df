// Living objects: the stored record of the inventory, skill and spell lists.
//
// Each list is a section: an i8 count, then per entry an i8 name length, the
// key name, the u8 slot and the thing's own record. Load reads all three
// sections into new things before it touches the lists, so a record that is
// refused (cut short, a negative length, an unknown name) changes nothing.
#include <algorithm>
#include <vector>

#include "Adventure/ZA_ItemObjectMan.h"
#include "Adventure/ZA_LivingObject.h"

namespace {

// Slots are bytes in the record and in the operations that take them.
constexpr int32_t kSlotEnd = 256;

template <class T>
int32_t SlotEnd(const ZA_SlotList<T>* list) {
  return list ? std::min<int32_t>(list->GetCapacity(), kSlotEnd) : 0;
}

// The number of things, or -1 when one sits where no slot byte reaches.
template <class T>
int32_t CountEntries(const ZA_SlotList<T>* list) {
  int32_t count = 0;
  if (!list) return 0;
  for (int32_t i = 0; i < list->GetCapacity(); ++i) {
    if (!list->Get(i)) continue;
    if (i >= kSlotEnd) return -1;
    ++count;
  }
  return count;
}

template <class T>
void StoreSection(const ZA_SlotList<T>* list, ZA_ByteWriter& out) {
  const int32_t count = CountEntries(list);
  // Counts and name lengths are signed bytes in the record.
  if (count < 0 || count > 127) {
    out.Fail();
    return;
  }
  out.PutByte(static_cast<uint8_t>(count));
  if (!list) return;
  for (int32_t i = 0; i < SlotEnd(list) && out.Ok(); ++i) {
    const T* thing = list->Get(i);
    if (!thing) continue;
    const std::string_view name = thing->GetName();
    if (name.size() > ZA_LivingObject::kMaxRecordName) {
      out.Fail();
      return;
    }
    out.PutByte(static_cast<uint8_t>(name.size()));
    out.PutBytes(name.data(), name.size());
    out.PutByte(static_cast<uint8_t>(i));
    thing->Store(out);
  }
}

template <class T>
struct Entry {
  uint8_t slot = 0;
  std::unique_ptr<T> thing;
};

// Reads one section; false (and the reader failed) when it is refused.
template <class T, class Create>
bool LoadSection(ZA_ByteReader& in, std::vector<Entry<T>>& entries, Create create) {
  const int8_t count = static_cast<int8_t>(in.GetByte());
  if (!in.Ok() || count < 0) return false;
  for (int32_t n = 0; n < count; ++n) {
    const int8_t length = static_cast<int8_t>(in.GetByte());
    if (!in.Ok() || length < 0) return false;
    const std::string_view name = in.GetBytes(static_cast<size_t>(length));
    const uint8_t slot = in.GetByte();
    if (!in.Ok()) return false;
    std::unique_ptr<T> thing(create(name));
    // The length of an unknown thing's record is unknown: nothing after it
    // can be read.
    if (!thing) return false;
    thing->Load(in);
    if (!in.Ok()) return false;
    entries.push_back({slot, std::move(thing)});
  }
  return true;
}

}  // namespace

void ZA_LivingObject::Store(ZA_ByteWriter& out) const {
  ZA_Object::Store(out);
  StoreSection(inventory_.get(), out);
  if (out.Ok()) StoreSection(skills_.get(), out);
  if (out.Ok()) StoreSection(spells_.get(), out);
}

void ZA_LivingObject::Load(ZA_ByteReader& in) {
  ZA_Object::Load(in);
  std::vector<Entry<ZA_ItemObject>> items;
  std::vector<Entry<ZA_Skill>> skills;
  std::vector<Entry<ZA_Spell>> spells;
  const bool ok =
      in.Ok() &&
      LoadSection(in, items,
                  [](std::string_view name) -> ZA_ItemObject* {
                    ZA_ItemObjectMan* man = ZA_ItemObjectMan::GetInstance();
                    return man ? man->CreateItemByName(name) : nullptr;
                  }) &&
      LoadSection(in, skills, [](std::string_view name) { return ZA_Skill::CreateByName(name); }) &&
      LoadSection(in, spells, [](std::string_view name) { return ZA_Spell::CreateByName(name); });
  if (!ok) {
    in.Fail();
    return;  // the new things go with their entries
  }

  for (int32_t i = 0; i < SlotEnd(inventory_.get()); ++i) delete RemoveItem(static_cast<uint8_t>(i));
  for (int32_t i = 0; i < SlotEnd(skills_.get()); ++i) delete RemoveSkill(static_cast<uint8_t>(i));
  for (int32_t i = 0; i < SlotEnd(spells_.get()); ++i) delete RemoveSpell(static_cast<uint8_t>(i));

  // A thing that cannot be put (a slot beyond the list or taken, a second
  // skill of a name) is deleted. Items go back to their own slots as they
  // were stored: merging the stacks of one kind would drop what a full
  // stack cannot take.
  for (auto& e : items) {
    ZA_ItemObject* item = e.thing.release();
    if (!PlaceItem(e.slot, item)) delete item;
  }
  for (auto& e : skills) {
    ZA_Skill* skill = e.thing.release();
    if (!PutSkill(e.slot, skill)) delete skill;
  }
  for (auto& e : spells) {
    ZA_Spell* spell = e.thing.release();
    if (!PutSpell(e.slot, spell)) delete spell;
  }
}
