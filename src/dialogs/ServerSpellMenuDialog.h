#pragma once
// The NPC menus of spells and skills: those an NPC offers (types 6 and 7,
// rows from the packet, answered with the chosen row's name) and the
// player's own (type 8 from the spell book, type 9 from the side panel's
// skill page, answered with the slot number). They are built like the item
// menus and differ only in their body, where the rows come from, and the
// list's mode and columns.
#include <cstdint>
#include <vector>

#include "dialogs/ItemListMenuDialog.h"

namespace spell_menu {
// More rows would overflow the list's 16-bit content height.
constexpr uint32_t kMaxRows = 1000;
// A count from here on is a negative one: no rows.
constexpr uint16_t kNegativeCount = 0x8000;
// Spell books and skill pages hold slots 1 to 72; a count of 0 names them
// all.
constexpr uint8_t kBookSlots = 72;
// The offer's rows at the body r stands at: at most kMaxRows, an entry cut
// short by the packet's end not among them. False when the count is
// missing.
bool ReadOfferRows(MerchantMenuReader& r, std::vector<ItemListRecord>* rows);
// The slot numbers of a type 8 or 9 body, in order (1 to 72 for a count of
// 0), as far as the packet holds them. False when the count is missing.
bool ReadSlotNumbers(MerchantMenuReader& r, std::vector<uint8_t>* slots);
}  // namespace spell_menu

class SpellSkillMenuDialog : public ItemListMenuDialog {
 public:
  DECLARE_CLASSINFO()

 protected:
  explicit SpellSkillMenuDialog(int32_t frameStyle) : ItemListMenuDialog(frameStyle) {}
  ~SpellSkillMenuDialog() override;
  // Types 6 and 7: two columns of the packet's rows, answered by name.
  void BuildOffer(const Rect& rect, const uint8_t* payload, uint32_t length);
  // Types 8 and 9: the occupied slots among those named, answered by slot.
  void BuildOwn(const Rect& rect, const uint8_t* payload, uint32_t length, bool skills);
};

class ServerSpellMenuDialog : public SpellSkillMenuDialog {
 public:
  DECLARE_CLASSINFO()
  ServerSpellMenuDialog(const Rect& rect, const uint8_t* payload, uint32_t length, int32_t frameStyle);
  ~ServerSpellMenuDialog() override;
};

class ServerSkillMenuDialog : public SpellSkillMenuDialog {
 public:
  DECLARE_CLASSINFO()
  ServerSkillMenuDialog(const Rect& rect, const uint8_t* payload, uint32_t length, int32_t frameStyle);
  ~ServerSkillMenuDialog() override;
};

class ClientSpellMenuDialog : public SpellSkillMenuDialog {
 public:
  DECLARE_CLASSINFO()
  ClientSpellMenuDialog(const Rect& rect, const uint8_t* payload, uint32_t length, int32_t frameStyle);
  ~ClientSpellMenuDialog() override;
};

class ClientSkillMenuDialog : public SpellSkillMenuDialog {
 public:
  DECLARE_CLASSINFO()
  ClientSkillMenuDialog(const Rect& rect, const uint8_t* payload, uint32_t length, int32_t frameStyle);
  ~ClientSkillMenuDialog() override;
};
