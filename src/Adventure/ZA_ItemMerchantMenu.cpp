// The goods menu: the goods in either layout, and selling one purchase of
// the chosen entry to the player.
#include "Adventure/ZA_ItemMerchantMenu.h"

#include <algorithm>

#include "Adventure/ZA_HumanObject.h"
#include "Adventure/ZA_ItemData.h"
#include "Adventure/ZA_ItemObject.h"
#include "Adventure/ZA_ItemObjectMan.h"
#include "Adventure/ZA_MerchantMenus.h"
#include "Adventure/ZA_ServerServices.h"
#include "Adventure/ZA_TextMerchantMenu.h"
#include "core/ByteCursor.h"
#include "core/KoreanParticle.h"
#include "packet/pck_writer.h"
#include "platform/CodePage.h"

namespace {

// Cut to kMaxNameBytes so that the one-byte length always matches the bytes that follow it.
void ItemMerchantPutText(pck_writer& out, std::string_view text) {
  text = plat::CutText(text, ZA_ItemMerchantMenu::kMaxNameBytes);
  out.PutU8(static_cast<uint8_t>(text.size()));
  out.PutBytes(text.data(), text.size());
}

// The format with its one "%s" replaced by the name.
std::string ItemMerchantFormat(std::string_view format, std::string_view name) {
  // Only the first "%s" is replaced, and a format without one comes back unchanged. For example,
  // "Buy %s now" with "Axe" gives "Buy Axe now".
  const size_t at = format.find("%s");
  if (at == std::string_view::npos) return std::string(format);
  std::string text;
  text.reserve(format.size() + name.size());
  text.append(format.substr(0, at)).append(name).append(format.substr(at + 2));
  return text;
}

}  // namespace

ZA_ItemMerchantMenu::ZA_ItemMerchantMenu(uint16_t layout, const ZA_Object* speaker, const char* title)
    : ZA_MerchantMenu(kGoodsMenu, speaker, title), layout_(layout) {}

// A null definition is ignored, so every entry can be dereferenced when writing and selling.
void ZA_ItemMerchantMenu::AddItem(const ZA_ItemData* definition) {
  if (definition) goods_.push_back(definition);
}

const ZA_ItemData* ZA_ItemMerchantMenu::GetItem(int32_t index) const {
  if (index < 0 || index >= GetItemCount()) return nullptr;
  return goods_[static_cast<size_t>(index)];
}

int32_t ZA_ItemMerchantMenu::FindItemIndex(const char* name) const {
  return name ? FindItemIndex(std::string_view(name)) : kUnknownNameEntry;
}

// With no goods at all this still returns 0. GetItem then gives null, and the reply sells nothing.
int32_t ZA_ItemMerchantMenu::FindItemIndex(std::string_view name) const {
  for (size_t i = 0; i < goods_.size(); ++i)
    if (goods_[i]->GetName() == name) return static_cast<int32_t>(i);
  return kUnknownNameEntry;
}

// The body is a u16 layout, then a u16 count, then that many records. The count is capped at
// 0xFFFF so that it matches the records actually written. The return value is the number of bytes
// this call appended.
uint32_t ZA_ItemMerchantMenu::WriteBody(pck_writer& out) const {
  const size_t start = out.Size();
  const size_t count = std::min<size_t>(goods_.size(), 0xFFFF);
  out.PutU16(layout_);
  out.PutU16(static_cast<uint16_t>(count));
  for (size_t i = 0; i < count; ++i) {
    const ZA_ItemData& d = *goods_[i];
    if (layout_ == kIndexedLayout) {
      WriteIndexedItem(out, static_cast<uint32_t>(i), d);
      continue;
    }
    // A list record is the sprite number as item objects show it, then a u32 price, the name and
    // the free text. The indexed layout sends the raw sprite instead.
    out.PutU16(static_cast<uint16_t>(d.sprite + ZA_ItemObject::kItemSpriteBase));
    out.PutU32(d.price);
    ItemMerchantPutText(out, d.GetName());
    ItemMerchantPutText(out, d.freeText);
  }
  return static_cast<uint32_t>(out.Size() - start);
}

void ZA_ItemMerchantMenu::WriteIndexedItem(pck_writer& out, uint32_t index, const ZA_ItemData& definition) {
  out.PutU32(index);
  out.PutU16(definition.sprite);
  out.PutU32(definition.price);
  // A stack larger than one byte shows as the largest the byte holds.
  out.PutU8(static_cast<uint8_t>(std::clamp(definition.GetMaxCount(), 0, 0xFF)));
  ItemMerchantPutText(out, definition.GetName());
}

// The return value is the number of reply bytes consumed. An indexed reply reads a skipped byte, a
// u32 index and another skipped byte. A list reply reads a u8 length followed by that many bytes
// of item name.
uint32_t ZA_ItemMerchantMenu::HandleReply(const uint8_t* reply, uint32_t length, int16_t) {
  ByteReader<ByteOrder::kBig> in(reply, length);
  int32_t index = -1;
  if (layout_ == kIndexedLayout) {
    in.Skip(1);
    const uint32_t wanted = in.ReadU32();
    in.Skip(1);
    // An index outside the goods leaves index at -1, which GetItem turns into null.
    if (wanted < goods_.size()) index = static_cast<int32_t>(wanted);
  } else {
    const uint8_t n = in.ReadU8();
    const uint8_t* name = in.Take(n);
    if (name) index = FindItemIndex(std::string_view(reinterpret_cast<const char*>(name), n));
  }
  // Taken before any check, so that even a refused reply reports how far it was read.
  const uint32_t read = static_cast<uint32_t>(in.Position());
  // A reply cut short chooses nothing.
  const ZA_ItemData* definition = in.Failed() ? nullptr : GetItem(index);
  if (!definition) return read;
  // The speaker may have been deleted since the menu was sent.
  if (GetSpeakerId() != 0 && !FindSpeaker()) return read;
  ZA_ServerServices* services = ZA_ServerServices::Get();
  // Sell dereferences all three without checking, so each must be present before it runs.
  if (!services || !ZA_ItemObjectMan::GetInstance() || !services->GetUserHuman()) return read;
  const std::string message = Sell(*definition);
  if (!message.empty()) TellOutcome(message);
  return read;
}

// The item is made first, and the count it starts with decides the price. For a bundle that count
// is 1, so a stackable definition with price 30 costs 30.
std::string ZA_ItemMerchantMenu::Sell(const ZA_ItemData& definition) {
  ZA_HumanObject* buyer = ZA_ServerServices::Get()->GetUserHuman();
  ZA_ItemObject* item = ZA_ItemObjectMan::GetInstance()->CreateItem(&definition);
  if (!item) return {};
  const uint64_t price = definition.price;
  const bool stackable = item->GetMaxCount() > 1;
  const int32_t offered = std::max(item->GetCount(), 0);
  // In 64 bits: a total beyond what the money field holds is never covered.
  const uint64_t cost = stackable ? price * static_cast<uint64_t>(offered) : price;
  const uint32_t money = buyer->GetMoney();
  if (cost > money) {
    ZA_DeleteItem(item);
    return kNotEnoughMoneyText;
  }
  // Copied into a string before AddItem, so the message no longer depends on the item once it is
  // handed to the buyer.
  const std::string name = item->GetDisplayName() ? item->GetDisplayName() : "";
  if (buyer->AddItem(item)) {
    buyer->SetMoney(static_cast<uint32_t>(money - cost));
    // The particle after the name is fitted to the name first, and then "%s" is replaced with it.
    return ItemMerchantFormat(korean::FitParticleAfter(kBoughtFormat, 0, name), name);
  }
  // A stack that went in only in part: the part that went in is paid for.
  if (stackable) {
    // The count still left in the item is the part that stayed out. For example, 10 offered with 4
    // left means 6 were taken, and 6 × price is charged.
    const int64_t taken = int64_t{offered} - std::max(item->GetCount(), 0);
    if (taken > 0) buyer->SetMoney(static_cast<uint32_t>(money - price * static_cast<uint64_t>(taken)));
  }
  // Deletes whatever did not go in, unregistering it from the item manager.
  ZA_DeleteItem(item);
  return kNoRoomText;
}

// Without the global merchant menus, the message is dropped.
void ZA_ItemMerchantMenu::TellOutcome(const std::string& message) const {
  ZA_MerchantMenus* menus = ZA_GetMerchantMenus();
  if (!menus) return;
  ZA_TextMerchantMenu& text = menus->Text();
  text.ClearOptions();
  text.CopySpeaker(*this);
  text.SetTitle(message);
  menus->SetCurrent(&text);
  text.Send();
}
