// Humans: the record body of the save file.
//
// After the living object's lists: str8 name; u8 nation, gender, class; u16
// hair; u8 colour; u8 strength, dexterity, intelligence, constitution,
// wisdom; u32 base maximum HP, HP, base maximum MP, MP, experience; u8
// level; u16 level-up points; u32 money; u8 count of worn pieces, then per
// worn slot in order str8 the piece's name and its own record. No slot is
// stored: a loaded piece goes into the slot its kind names. Durability is
// not stored either, so a loaded piece starts whole.
#include <memory>
#include <vector>

#include "Adventure/ZA_EquipObject.h"
#include "Adventure/ZA_HumanObject.h"
#include "Adventure/ZA_ItemObjectMan.h"

namespace {

// An item body is its u32 count: what a worn entry that makes no piece
// carries after its name.
constexpr size_t kWornItemBodyBytes = 4;

struct RecordPieceDeleter {
  void operator()(ZA_EquipObject* piece) const { ZA_DeleteItem(piece); }
};
using RecordPiece = std::unique_ptr<ZA_EquipObject, RecordPieceDeleter>;

}  // namespace

void ZA_HumanObject::Store(ZA_ByteWriter& out) const {
  ZA_LivingObject::Store(out);
  out.PutString8(name_);
  out.PutByte(nation_);
  out.PutByte(gender_);
  out.PutByte(class_);
  out.PutWord(hair_);
  out.PutByte(color_);
  out.PutByte(strength_);
  out.PutByte(dexterity_);
  out.PutByte(intelligence_);
  out.PutByte(constitution_);
  out.PutByte(wisdom_);
  out.PutDword(static_cast<uint32_t>(baseMaxHP_));
  out.PutDword(static_cast<uint32_t>(GetHP()));
  out.PutDword(static_cast<uint32_t>(baseMaxMP_));
  out.PutDword(static_cast<uint32_t>(GetMP()));
  out.PutDword(GetExperience());
  out.PutByte(GetLevel());
  out.PutWord(levelUpPoints_);
  out.PutDword(money_);
  uint8_t worn = 0;
  for (int8_t slot = ZA_EquipmentSet::kFirstSlot; slot <= ZA_EquipmentSet::kLastSlot; ++slot)
    if (GetEquipment(slot)) ++worn;
  out.PutByte(worn);
  for (int8_t slot = ZA_EquipmentSet::kFirstSlot; slot <= ZA_EquipmentSet::kLastSlot && out.Ok(); ++slot) {
    const ZA_EquipObject* piece = GetEquipment(slot);
    if (!piece) continue;
    out.PutString8(piece->GetName());
    piece->Store(out);
  }
}

void ZA_HumanObject::Load(ZA_ByteReader& in) {
  ZA_LivingObject::Load(in);
  if (!in.Ok()) return;
  // Everything is read before anything changes, so a cut body leaves the
  // human's own fields as they were.
  const std::string name = in.GetString8();
  const uint8_t nation = in.GetByte();
  const uint8_t gender = in.GetByte();
  const uint8_t charClass = in.GetByte();
  const uint16_t hair = in.GetWord();
  const uint8_t color = in.GetByte();
  const uint8_t strength = in.GetByte();
  const uint8_t dexterity = in.GetByte();
  const uint8_t intelligence = in.GetByte();
  const uint8_t constitution = in.GetByte();
  const uint8_t wisdom = in.GetByte();
  const auto maxHP = static_cast<int32_t>(in.GetDword());
  const auto hp = static_cast<int32_t>(in.GetDword());
  const auto maxMP = static_cast<int32_t>(in.GetDword());
  const auto mp = static_cast<int32_t>(in.GetDword());
  const uint32_t experience = in.GetDword();
  const uint8_t level = in.GetByte();
  const uint16_t levelUpPoints = in.GetWord();
  const uint32_t money = in.GetDword();
  const uint8_t count = in.GetByte();
  std::vector<RecordPiece> pieces;
  ZA_ItemObjectMan* man = ZA_ItemObjectMan::GetInstance();
  for (uint8_t i = 0; i < count && in.Ok(); ++i) {
    const std::string pieceName = in.GetString8();
    if (!in.Ok()) break;
    ZA_ItemObject* item = man ? man->CreateItemByName(pieceName) : nullptr;
    auto* piece = dynamic_cast<ZA_EquipObject*>(item);
    if (!piece) {
      ZA_DeleteItem(item);
      in.Skip(kWornItemBodyBytes);
      continue;
    }
    pieces.emplace_back(piece);
    piece->Load(in);
  }
  if (!in.Ok()) return;  // the pieces made go with the vector

  SetName(name);
  SetNation(nation);
  SetGender(gender);
  SetClass(charClass);
  SetHair(hair);
  SetColor(color);
  SetStrength(strength);
  SetDexterity(dexterity);
  SetIntelligence(intelligence);
  SetConstitution(constitution);
  SetWisdom(wisdom);
  SetMaxHP(maxHP);
  SetMaxMP(maxMP);
  SetExperience(experience);
  SetLevel(level);
  SetLevelUpPoints(static_cast<int16_t>(levelUpPoints > kMaxLevelUpPoints ? kMaxLevelUpPoints : levelUpPoints));
  money_ = money;
  ReportValue(kValueNameOrMoney);
  for (int8_t slot = ZA_EquipmentSet::kFirstSlot; slot <= ZA_EquipmentSet::kLastSlot; ++slot)
    ZA_DeleteItem(TakeOffEquipment(slot));
  for (RecordPiece& piece : pieces) {
    // What cannot be worn now is not kept.
    if (PutOnEquipment(piece.get(), true)) (void)piece.release();
  }
  // After the pieces, so that the maxima hold their bonuses.
  SetHP(hp, true);
  SetMP(mp);
}
