#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "Adventure/ZA_Storable.h"

class ZA_ActionProc;

// The definition rows of skills and spells: shared, read-only data that
// every skill or spell made from a row points to. A row names its effect
// procedure (owned by the procedure registry, never by the row) and holds
// what the client is shown and what the procedure reads. The body layout is
// the one of the skill and spell tables; the text import reads the
// tab-separated authoring rows.
class ZA_ActionData : public ZA_IStorable {
 public:
  ZA_ActionData() = default;
  ZA_ActionData(ZA_ActionProc* proc, std::string_view key) : proc(proc), procKey(key) {}
  ZA_ActionData(const ZA_ActionData&) = delete;
  ZA_ActionData& operator=(const ZA_ActionData&) = delete;

  void Store(ZA_ByteWriter& out) const override;
  void Load(ZA_ByteReader& in) override;
  // Reads columns 2 to 21 of a text row (the text after the key) and
  // returns the rest of the row.
  virtual std::string_view ImportTextRow(std::string_view row);

  ZA_ActionProc* proc = nullptr;
  uint16_t icon = 0;
  // The key by which skills and spells are made and saved.
  std::string name;
  std::string procKey;
  // A skill's cool-down; a spell's cast lines.
  int32_t delay = 0;
  uint8_t motion = 0;
  uint16_t motionTime = 0;
  uint16_t sound = 0;
  int32_t extra1 = 0;
  int32_t extra2 = 0;
  uint8_t classValues[5] = {0, 0, 0, 0, 0};
  // The motion of a human of job 1 to 5, used instead of motion.
  uint8_t classMotions[5] = {0, 0, 0, 0, 0};
  int32_t targetEffect = 0;
  int32_t userEffect = 0;
  uint8_t effectExtra = 0;
  // The area type, read as a signed byte: 0 to 12 reach something.
  uint8_t area = 0;
  int32_t areaSize = 0;
  // The keyword of the text row; not part of the body.
  std::string targetKindText;
  // 0 none, 1 monsters, 4 humans, 7 every living object; the body keeps the
  // low byte.
  uint32_t targetKinds = 0;
};

class ZA_SkillData : public ZA_ActionData {
 public:
  ZA_SkillData() = default;
  ZA_SkillData(ZA_ActionProc* proc, std::string_view key) : ZA_ActionData(proc, key) {}
  ZA_SkillData(std::string_view row, ZA_ActionProc* proc, std::string_view key) : ZA_ActionData(proc, key) {
    ImportTextRow(row);
  }

  void Store(ZA_ByteWriter& out) const override;
  void Load(ZA_ByteReader& in) override;
  std::string_view ImportTextRow(std::string_view row) override;

  uint8_t skillExtra1 = 0;
  uint8_t skillExtra2 = 0;
  int32_t damagePercent = 0;
};

class ZA_SpellData : public ZA_ActionData {
 public:
  static constexpr int32_t kCurseClass = 0;
  static constexpr int32_t kHealClass = 1;
  static constexpr int32_t kOtherClass = 2;

  ZA_SpellData() = default;
  ZA_SpellData(ZA_ActionProc* proc, std::string_view key);
  ZA_SpellData(std::string_view row, ZA_ActionProc* proc, std::string_view key) : ZA_SpellData(proc, key) {
    ImportTextRow(row);
  }

  void Store(ZA_ByteWriter& out) const override;
  void Load(ZA_ByteReader& in) override;
  std::string_view ImportTextRow(std::string_view row) override;

  // Curse, heal or other, by the class of the procedure; never stored.
  int32_t spellClass = kOtherClass;
  int32_t manaCost = 0;
  int32_t duration = 0;
  // The kind of argument a cast takes (1 to 8; 2 a target, 5 none).
  uint8_t argKind = 5;
  int32_t power = 0;
  std::string extraText;
  // 1: a cast at a living object makes it the caster's attack target.
  uint8_t hostile = 0;
  // What the client shows when it asks for the spell's argument.
  std::string prompt;
};
