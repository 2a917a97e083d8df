// Skill and spell definition rows: their record bodies and text rows.
#include "Adventure/ZA_ActionData.h"

#include <limits>

#include "Adventure/ZA_ActionProc.h"
#include "Adventure/ZA_SpellProcs.h"
#include "Adventure/ZA_TimedSpellProcs.h"
#include "Adventure/ZA_TextColumns.h"

using namespace za_columns;

namespace {

// A text of the body ends at a zero byte inside it.
std::string ActionDataText(ZA_ByteReader& in) {
  // Everything from the first zero byte on is dropped, so name and key comparisons see only the
  // text before any padding the stored length covers.
  std::string text = in.GetString8();
  size_t zero = text.find('\0');
  if (zero != std::string::npos) text.resize(zero);
  return text;
}

// Keyword matching ignores case. The result is a mask: 7 holds the bits of both 1 (monsters) and 4
// (humans). A keyword not listed returns current unchanged, so a row keeps its earlier kinds,
// which is 0 for a new row.
uint32_t ActionTargetKindsOf(std::string_view keyword, uint32_t current) {
  if (ZA_EqualsNoCase(keyword, "No")) return 0;
  if (ZA_EqualsNoCase(keyword, "Creature")) return 7;
  if (ZA_EqualsNoCase(keyword, "User")) return 4;
  if (ZA_EqualsNoCase(keyword, "Intelly") || ZA_EqualsNoCase(keyword, "Monster")) return 1;
  return current;
}

// The area size of a text row: a distance of the near area types is kept
// squared; the square is taken wide and held within the field.
int32_t ActionAreaSize(int8_t area, int32_t size) {
  // Area types 21 and above keep the size as written. Smaller types, which include every raw byte
  // from 128 to 255 because the caller passes the type as a signed byte, keep the size squared.
  // For example, 5 becomes 25 and -3 becomes 9, while 50000 squares to 2500000000 and is held at
  // 2147483647.
  if (area >= 21) return size;
  int64_t square = static_cast<int64_t>(size) * size;
  return square > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                      : static_cast<int32_t>(square);
}

}  // namespace

// The body carries no field tags, so this order must match Load field for field. Signed fields go
// out as their bit patterns, and targetKinds is cut to its low byte.
void ZA_ActionData::Store(ZA_ByteWriter& out) const {
  out.PutWord(icon);
  out.PutString8(name);
  out.PutString8(procKey);
  out.PutDword(static_cast<uint32_t>(delay));
  out.PutByte(motion);
  out.PutWord(motionTime);
  out.PutWord(sound);
  out.PutDword(static_cast<uint32_t>(extra1));
  out.PutDword(static_cast<uint32_t>(extra2));
  for (uint8_t v : classValues) out.PutByte(v);
  for (uint8_t v : classMotions) out.PutByte(v);
  out.PutDword(static_cast<uint32_t>(targetEffect));
  out.PutDword(static_cast<uint32_t>(userEffect));
  out.PutByte(effectExtra);
  out.PutByte(area);
  out.PutDword(static_cast<uint32_t>(areaSize));
  out.PutByte(static_cast<uint8_t>(targetKinds));
}

// Reads in exactly the Store order. targetKinds comes back only as a byte, so a value above 255
// does not survive a save and reload.
void ZA_ActionData::Load(ZA_ByteReader& in) {
  icon = in.GetWord();
  name = ActionDataText(in);
  procKey = ActionDataText(in);
  delay = in.GetInt32();
  motion = in.GetByte();
  motionTime = in.GetWord();
  sound = in.GetWord();
  extra1 = in.GetInt32();
  extra2 = in.GetInt32();
  for (uint8_t& v : classValues) v = in.GetByte();
  for (uint8_t& v : classMotions) v = in.GetByte();
  targetEffect = in.GetInt32();
  userEffect = in.GetInt32();
  effectExtra = in.GetByte();
  area = in.GetByte();
  areaSize = in.GetInt32();
  targetKinds = in.GetByte();
}

std::string_view ZA_ActionData::ImportTextRow(std::string_view row) {
  ZA_TextColumns columns(row, "\t");
  std::string_view column;
  icon = static_cast<uint16_t>(ReadNumber(columns));
  columns.NextTokenRef(column);
  // Only the part of the column before the first '^' becomes the name.
  name = FirstPart(column, "^");
  delay = ReadNumber(columns);
  motion = static_cast<uint8_t>(ReadNumber(columns));
  motionTime = static_cast<uint16_t>(ReadNumber(columns));
  sound = static_cast<uint16_t>(ReadNumber(columns));
  Pair p = ReadPair(columns);
  extra1 = p.first;
  extra2 = p.second;
  for (uint8_t& v : classValues) v = static_cast<uint8_t>(ReadNumber(columns));
  for (uint8_t& v : classMotions) v = static_cast<uint8_t>(ReadNumber(columns));
  column = {};
  columns.NextTokenRef(column);
  // The effects column holds target effect, user effect and extra, split at '/'.
  ZA_TextColumns effects(column, "/");
  targetEffect = ZA_TextToInt(effects.NextToken(kShortText));
  userEffect = ZA_TextToInt(effects.NextToken(kShortText));
  effectExtra = static_cast<uint8_t>(ZA_TextToInt(effects.NextToken(kShortText)));
  p = ReadPair(columns);
  area = static_cast<uint8_t>(p.first);
  // The area column is a pair. Without a second value the size is 0; otherwise it is squared or
  // kept by ActionAreaSize. The type is cast to a signed byte first, so a type of 200 counts as
  // -56 and its size is squared.
  areaSize = p.hasSecond ? ActionAreaSize(static_cast<int8_t>(area), p.second) : 0;
  targetKindText = ReadShortText(columns);
  // The previous targetKinds is passed in, so an unrecognised keyword leaves it as it was.
  targetKinds = ActionTargetKindsOf(targetKindText, targetKinds);
  // The columns not read here are handed back so a derived row can continue from them.
  return columns.Rest();
}

// The skill body is the shared body followed by its three fields, in the order Load reads them.
void ZA_SkillData::Store(ZA_ByteWriter& out) const {
  ZA_ActionData::Store(out);
  out.PutByte(skillExtra1);
  out.PutByte(skillExtra2);
  out.PutDword(static_cast<uint32_t>(damagePercent));
}

void ZA_SkillData::Load(ZA_ByteReader& in) {
  ZA_ActionData::Load(in);
  skillExtra1 = in.GetByte();
  skillExtra2 = in.GetByte();
  damagePercent = in.GetInt32();
}

std::string_view ZA_SkillData::ImportTextRow(std::string_view row) {
  // Starts from the columns the shared import left unread.
  ZA_TextColumns columns(ZA_ActionData::ImportTextRow(row), "\t");
  skillExtra1 = static_cast<uint8_t>(ReadNumber(columns));
  skillExtra2 = static_cast<uint8_t>(ReadNumber(columns));
  damagePercent = ReadNumber(columns);
  // A percentage of 0 is stored as 100, so such a row applies the skill's damage in full.
  if (damagePercent == 0) damagePercent = 100;
  return columns.Rest();
}

// The class is fixed once, here. A null proc makes both casts fail and gives kOtherClass.
ZA_SpellData::ZA_SpellData(ZA_ActionProc* proc, std::string_view key) : ZA_ActionData(proc, key) {
  // Curse and heal procedures are told apart by their classes (a class
  // derived from one counts as one).
  if (dynamic_cast<const ZA_CurseSpellProc*>(proc))
    spellClass = kCurseClass;
  else if (dynamic_cast<const ZA_HealSpellProc*>(proc))
    spellClass = kHealClass;
  else
    spellClass = kOtherClass;
}

// spellClass is not written. After Load it stays whatever the constructor set.
void ZA_SpellData::Store(ZA_ByteWriter& out) const {
  ZA_ActionData::Store(out);
  out.PutDword(static_cast<uint32_t>(manaCost));
  out.PutDword(static_cast<uint32_t>(duration));
  out.PutByte(argKind);
  out.PutDword(static_cast<uint32_t>(power));
  out.PutString8(extraText);
  out.PutByte(hostile);
  out.PutString8(prompt);
}

// Fields come back in the Store order, where duration precedes argKind.
void ZA_SpellData::Load(ZA_ByteReader& in) {
  ZA_ActionData::Load(in);
  manaCost = in.GetInt32();
  duration = in.GetInt32();
  argKind = in.GetByte();
  power = in.GetInt32();
  extraText = ActionDataText(in);
  hostile = in.GetByte();
  prompt = ActionDataText(in);
}

// The text columns give argKind before duration, which is the reverse of the body order. Power and
// extraText share one column, split at '/'.
std::string_view ZA_SpellData::ImportTextRow(std::string_view row) {
  ZA_TextColumns columns(ZA_ActionData::ImportTextRow(row), "\t");
  manaCost = ReadNumber(columns);
  argKind = static_cast<uint8_t>(ReadNumber(columns));
  duration = ReadNumber(columns);
  hostile = static_cast<uint8_t>(ReadNumber(columns));
  std::string_view column;
  columns.NextTokenRef(column);
  ZA_TextColumns parts(column, "/");
  power = ZA_TextToInt(parts.NextToken(kShortText));
  extraText = parts.NextToken(kShortText);
  prompt = ReadWholeText(columns);
  return columns.Rest();
}
