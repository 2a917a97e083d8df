#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Adventure/ZA_Action.h"
#include "Adventure/ZA_ActionCreator.h"
#include "Adventure/ZA_AdventureRules.h"
#include "Adventure/ZA_HumanObjectMan.h"
#include "Adventure/ZA_ItemDataTable.h"
#include "Adventure/ZA_ItemObjectMan.h"
#include "Adventure/ZA_Map.h"
#include "Adventure/ZA_MapList.h"
#include "Adventure/ZA_MonsterData.h"
#include "Adventure/ZA_MonsterObjectMan.h"
#include "Adventure/ZA_ObjectGroup.h"
#include "Adventure/ZA_User.h"
#include "support/FakeObserver.h"
#include "support/FakeServerServices.h"
#include "support/PacketCapture.h"
#include "support/ScriptedRandom.h"
#include "support/TestLiving.h"
#include "support/WorldTime.h"

// Runs one use of a skill or spell with its real effect procedure on a
// map (20 x 20 unless the case says otherwise) and reports what came of it, so that the procedures can be
// pinned by tables of cases: a row gives the definition, the user and the
// other objects, how the action is used, its argument and the random draws;
// the result holds the packets, each object's messages, HP and MP, timed
// effects and the script events posted.

// A definition row of a case; skills and spells share the fields they have.
struct ProcCaseAction {
  const char* key = "";  // the procedure key
  bool spell = true;
  std::string name = "act";
  uint16_t icon = 0;
  uint32_t targetKinds = 7;
  uint8_t area = 0;
  int32_t areaSize = 0;
  uint8_t motion = 0;
  uint16_t motionTime = 0;
  uint16_t sound = 0;
  int32_t targetEffect = 0;
  int32_t userEffect = 0;
  int32_t delay = 0;            // a skill's cool-down
  int32_t damagePercent = 100;  // skills
  int32_t manaCost = 0;         // spells from here on
  int32_t duration = 0;
  int32_t power = 0;
  uint8_t argKind = 2;
};

// A timed effect an object carries from the start: the standard effect of
// the code with that value.
struct ProcCaseEffect {
  int32_t code = 0;
  int32_t value = 0;
  int32_t duration = 100;
};

// An object of a case. Living objects are test objects with the attack power
// and statistics given here; monsters are real monsters of a definition made
// from these fields (every damage step is the attack power); the player is a
// real human with its ZA_User (at most one per case), whose messages go out
// as packets.
struct ProcCaseObject {
  enum class Kind : uint8_t { kLiving, kMonster, kPlayer };

  std::string name = "";
  Kind kind = Kind::kLiving;
  uint16_t x = 10;
  uint16_t y = 10;
  uint8_t direction = 2;
  int32_t hp = 100;
  int32_t maxHP = 100;
  int32_t mp = 0;
  int32_t maxMP = 0;
  int8_t armour = 0;
  uint8_t attackNature = 0;
  uint8_t defenceNature = 0;
  int32_t attackPower = 0;
  // Statistics: a living object scales by value x intelligence / 10 and by
  // value x the larger of 1 and wisdom / 10, as a human does.
  int32_t intelligence = 10;
  int32_t wisdom = 10;
  int32_t dexterity = 10;
  std::vector<ProcCaseEffect> effects = {};
  // Every free effect slot taken by an inert effect.
  bool fullSlots = false;
  bool canBeTargeted = true;
  bool invincible = false;
  bool onMap = true;
  // Dead from the start (its death follows 1000 ms later).
  bool dead = false;
  // Objects of the same group number above 0 form one group.
  int group = 0;
  // 0 keeps the kind's own target class.
  uint32_t targetClass = 0;
  // The level byte (read as signed by the reports); 0 keeps the kind's own.
  int8_t level = 0;
};

struct ProcCase {
  enum class How : uint8_t {
    kUse,          // the action used by object 0 with its argument
    kBasicAttack,  // object 0's basic attack (the action becomes its basic-attack skill)
    kTransient,    // a spell of the action's key cast as a transient spell by object 0 on the aimed object
    kExhaust,      // object 0 hit by its full HP, as a blow that takes its last HP
  };
  static constexpr int kAimNone = -1;
  static constexpr int kAimCell = -2;    // a target argument naming the cell aimX, aimY
  static constexpr int kAimAbsent = -3;  // a target argument naming an id nobody has

  const char* pins = "";  // the edge case the row pins
  ProcCaseAction action = {};
  // Further definitions that transient spells and action names find.
  std::vector<ProcCaseAction> others = {};
  std::vector<ProcCaseObject> objects = {};  // object 0 is the user
  How how = How::kUse;
  int aim = kAimNone;
  uint16_t aimX = 0;
  uint16_t aimY = 0;
  std::vector<int32_t> draws = {};
  // The clock moved this far after the use (deaths come 1000 ms later).
  uint32_t pumpMs = 0;
  // The text of a text argument (kind 1), as the player typed it.
  std::string text = "";
  // The map's size (the view centred on it) and its wall cells, whose
  // static tile blocks.
  uint16_t mapWidth = 20;
  uint16_t mapHeight = 20;
  std::vector<std::pair<uint16_t, uint16_t>> walls = {};
};

struct ProcCaseResult {
  // Packets in order: full hex for 0x29, 0x13, 0x0A and 0x3F with each
  // object id written as {name}; the opcode alone for the others.
  std::vector<std::string> packets = {};
  // Each object's messages and action delays as its FakeObserver keeps
  // them ("OnMessage(1,text)"); the player's messages as its user hands
  // them to the server ("SendMessage(1,text)"), which sends them as 0x0A.
  std::map<std::string, std::vector<std::string>> messages = {};
  // "name hp/maxHP mp/maxMP", with " dead" for a dead object and "name gone"
  // for a monster deleted after its death.
  std::vector<std::string> vitals = {};
  // "name code@slot v=value d=duration p=period pic=object/number" for each
  // timed effect, regeneration and the fillers left out.
  std::vector<std::string> effects = {};
  // "spelled name spell", "died name".
  std::vector<std::string> events = {};
  size_t drawsLeft = 0;
};

class ProcCaseRunner : public ZA_ActionCreator {
 public:
  explicit ProcCaseRunner(const ProcCase& c);
  ~ProcCaseRunner() override;
  ProcCaseRunner(const ProcCaseRunner&) = delete;
  ProcCaseRunner& operator=(const ProcCaseRunner&) = delete;

  // The use the case asks for, then its pump; the result collected.
  ProcCaseResult Run();
  // The result as it stands now.
  ProcCaseResult Collect() const;

  // Object i while it exists, or null.
  ZA_LivingObject* Object(size_t i) const;
  const ZA_Action* Action() const { return action_.get(); }
  // The used action, which a test may prepare before Run (its slot).
  ZA_Action* Action() { return action_.get(); }
  const ZA_ActionData* Data(size_t i) const { return data_[i].get(); }
  WorldTime& Time() { return time_; }
  FakeServerServices& Server() { return server_; }
  PacketCapture& Packets() { return packets_; }
  // The player's observer, whose client packet handlers a test may call.
  ZA_User& User() { return user_; }

  ZA_Skill* CreateSkill(std::string_view name) override;
  ZA_Spell* CreateSpell(std::string_view name) override;
  ZA_Spell* CreateSpellByProcName(std::string_view key) override;

 private:
  class Living;
  void MakeObject(const ProcCaseObject& o);
  std::string NameOf(uint32_t id) const;

  ProcCase case_;
  ZA_ActionCreator* previousCreator_;
  WorldTime time_;
  FakeServerServices server_;
  ScriptedRandom random_;
  ZA_AdventureRules rules_;
  std::vector<std::unique_ptr<ZA_ActionData>> data_;
  FakeObserver observers_[8];
  ZA_ItemDataTable itemTable_;
  ZA_ItemObjectMan items_;
  ZA_ObjectGroup groups_;
  // Before the managers: the monsters point to their definitions.
  std::vector<std::unique_ptr<ZA_MonsterData>> monsterData_;
  ZA_HumanObjectMan humans_;
  ZA_MonsterObjectMan monsters_;
  ZA_MapList maps_;
  ZA_User user_;
  std::vector<std::unique_ptr<TestLiving>> living_;
  std::unique_ptr<ZA_Map> map_;
  std::vector<ZA_LivingObject*> objects_;
  std::vector<uint32_t> ids_;
  std::unique_ptr<ZA_Action> action_;
  PacketCapture packets_;
};

// Runs the case and expects every part of its result as want gives it (the
// draws all used).
void ExpectProcCase(const ProcCase& c, const ProcCaseResult& want);
