// The effect procedure case runner: builds a case's world, runs its use and
// reports the packets, messages, vitals, effects and script events.
#include "support/ProcCaseRunner.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "Adventure/ZA_HumanData.h"
#include "Adventure/ZA_HumanObject.h"
#include "Adventure/ZA_MonsterObject.h"
#include "Adventure/ZA_SpellProcs.h"
#include "Adventure/ZA_Spelled_Standard.h"
#include "Adventure/script/ZA_Script_Def.h"
#include "support/FakeSpelled.h"
#include "support/formats/MapFileWriter.h"

namespace {

// The static tile of a case's wall cells.
constexpr uint16_t kProcCaseWallTile = 1;
// Objects of Kind::kLiving get this value plus their index plus one as their id, so one at index 2
// gets base + 3.
constexpr uint32_t kProcCaseLivingBase = 0x21000000;
// The inert effects that fill a case object's free slots.
constexpr int32_t kProcCaseFillerCode = 999;

// Clamps a 64-bit product into the int32 range, so scaling a large value stops at INT32_MAX
// instead of wrapping.
int32_t ProcCaseSaturate(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// A standard effect of a code with the case's value, no picture.
ZA_Spelled* ProcCaseMakeEffect(const ProcCaseEffect& e) {
  using Make = ZA_TimedEffectSpellRow::Make;
  // Maps each standard effect code to its factory. An unlisted code fails the test and yields
  // nullptr, which MakeObject skips.
  struct Entry {
    int32_t code;
    Make make;
  };
  static const Entry kEntries[] = {
      {ZA_PoisonSpelled::kCode, &ZA_MakeTimedEffect<ZA_PoisonSpelled>},
      {ZA_CurseSpelled::kCode, &ZA_MakeTimedEffect<ZA_CurseSpelled>},
      {ZA_BlessSpelled::kCode, &ZA_MakeTimedEffect<ZA_BlessSpelled>},
      {ZA_BlindSpelled::kCode, &ZA_MakeTimedEffect<ZA_BlindSpelled>},
      {ZA_SleepSpelled::kCode, &ZA_MakeTimedEffect<ZA_SleepSpelled>},
      {ZA_FreezeSpelled::kCode, &ZA_MakeTimedEffect<ZA_FreezeSpelled>},
      {ZA_StunSpelled::kCode, &ZA_MakeTimedEffect<ZA_StunSpelled>},
      {ZA_TransSpelled::kCode, &ZA_MakeTimedEffect<ZA_TransSpelled>},
      {ZA_ImmortalSpelled::kCode, &ZA_MakeTimedEffect<ZA_ImmortalSpelled>},
      {ZA_PhysicalImmortalSpelled::kCode, &ZA_MakeTimedEffect<ZA_PhysicalImmortalSpelled>},
      {ZA_ReflectDamageSpelled::kCode, &ZA_MakeTimedEffect<ZA_ReflectDamageSpelled>},
      {ZA_ReflectSpelled::kCode, &ZA_MakeTimedEffect<ZA_ReflectSpelled>},
      {ZA_ShieldSpelled::kCode, &ZA_MakeTimedEffect<ZA_ShieldSpelled>},
  };
  // Every effect is named "e" followed by its code. Only the duration and value come from the
  // case; the other arguments are fixed.
  for (const Entry& entry : kEntries)
    if (entry.code == e.code) return entry.make("e" + std::to_string(e.code), 1, e.duration, 1, e.value, 0, 0);
  ADD_FAILURE() << "no standard effect has the code " << e.code;
  return nullptr;
}

// Copies the fields that spell and skill data share; the constructor then sets the fields specific
// to each kind.
void ProcCaseFill(ZA_ActionData& d, const ProcCaseAction& a) {
  d.name = a.name;
  d.icon = a.icon;
  d.targetKinds = a.targetKinds;
  d.area = a.area;
  d.areaSize = a.areaSize;
  d.motion = a.motion;
  d.motionTime = a.motionTime;
  d.sound = a.sound;
  d.targetEffect = a.targetEffect;
  d.userEffect = a.userEffect;
  d.delay = a.delay;
  // Humans of every job play the definition's motion.
  std::fill(std::begin(d.classMotions), std::end(d.classMotions), a.motion);
}

// Takes the vector by value so that callers can pass brace lists such as {op}.
std::string ProcCaseHex(std::vector<uint8_t> bytes) { return PacketCapture::ToHex(bytes); }

}  // namespace

// A test living object whose attack power and statistics a case sets.
class ProcCaseRunner::Living : public TestLiving {
 public:
  // o_ is a copy of the case object, so the overrides keep reading the values the case gave.
  Living(uint32_t id, const ProcCaseObject& o) : TestLiving(id, o.name), o_(o) {}
  int32_t GetAttackPower() const override { return o_.attackPower; }
  // Multiplies by intelligence and divides by 10: intelligence 25 turns 100 into 250, and
  // intelligence 0 turns anything into 0.
  int32_t ScaleByIntelligence(int32_t value) const override {
    return ProcCaseSaturate(int64_t{value} * o_.intelligence / 10);
  }
  // Uses wisdom / 10 with integer division and a floor of 1, so any wisdom below 20 leaves the
  // value unchanged and wisdom 35 triples it.
  int32_t ScaleByWisdom(int32_t value) const override {
    return ProcCaseSaturate(int64_t{value} * std::max<int64_t>(o_.wisdom / 10, 1));
  }

 private:
  ProcCaseObject o_;
};

// Installs the runner as the action creator and keeps the previous creator for the destructor. The
// case's own action is built first, so data_[0] is its data, which action_ and Run rely on.
ProcCaseRunner::ProcCaseRunner(const ProcCase& c) : case_(c), previousCreator_(ZA_ActionCreator::Set(this)) {
  // The scripted random draws are queued in case order. Collect reports any that Run did not use.
  for (int32_t d : case_.draws) random_.Push(d);
  std::vector<ProcCaseAction> rows{case_.action};
  rows.insert(rows.end(), case_.others.begin(), case_.others.end());
  for (const ProcCaseAction& a : rows) {
    ZA_ActionProc* proc = rules_.Procedures().Get(a.key);
    if (a.spell) {
      auto d = std::make_unique<ZA_SpellData>(proc, a.key);
      ProcCaseFill(*d, a);
      d->manaCost = a.manaCost;
      d->duration = a.duration;
      d->power = a.power;
      d->argKind = a.argKind;
      data_.push_back(std::move(d));
    } else {
      auto d = std::make_unique<ZA_SkillData>(proc, a.key);
      ProcCaseFill(*d, a);
      d->damagePercent = a.damagePercent;
      data_.push_back(std::move(d));
    }
  }
  if (case_.action.spell)
    action_ = std::make_unique<ZA_Spell>(static_cast<const ZA_SpellData*>(data_[0].get()));
  else
    action_ = std::make_unique<ZA_Skill>(static_cast<const ZA_SkillData*>(data_[0].get()));

  // Cells are stored row by row at y * width + x, so on a map 5 wide the wall (2,3) lands at 17.
  // Walls outside the map are ignored.
  std::vector<ZA_Map::Cell> cells(size_t{case_.mapWidth} * case_.mapHeight);
  for (const auto& [x, y] : case_.walls)
    if (x < case_.mapWidth && y < case_.mapHeight) cells[size_t{y} * case_.mapWidth + x].static1 = kProcCaseWallTile;
  // The tile flags are loaded before the map is built from the cells.
  maps_.LoadStaticTileFlags(qvfmt::StaticTileFlagBytes({{kProcCaseWallTile, 0x01}}));
  map_ = std::make_unique<ZA_Map>(1, case_.mapWidth, case_.mapHeight, std::move(cells));
  map_->SetCurrent();
  map_->SetViewCentre(case_.mapWidth / 2, case_.mapHeight / 2);
  // observers_ is a fixed array indexed like the case objects; more objects than it holds fails
  // this expectation with the case's pins.
  EXPECT_LE(case_.objects.size(), std::size(observers_)) << case_.pins;
  for (const ProcCaseObject& o : case_.objects) MakeObject(o);
  // Each object joins the first earlier object that has the same positive group, and group 0 joins
  // nothing. With groups {1,0,1,1}, objects 2 and 3 both join object 0.
  for (size_t i = 0; i < case_.objects.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (case_.objects[i].group > 0 && case_.objects[i].group == case_.objects[j].group) {
        groups_.Join(ids_[i], ids_[j]);
        break;
      }
  // Object 0 is the user. Its owner is only set when at least one object was made.
  if (!objects_.empty()) action_->SetOwner(objects_[0]);
  // Drops the packets sent while the world was built, so only Run's packets are reported.
  packets_.Clear();
}

// index is the object's position before it is appended. It chooses the living id and the observer
// slot.
void ProcCaseRunner::MakeObject(const ProcCaseObject& o) {
  const size_t index = objects_.size();
  ZA_LivingObject* object = nullptr;
  switch (o.kind) {
    case ProcCaseObject::Kind::kLiving: {
      living_.push_back(std::make_unique<Living>(kProcCaseLivingBase + static_cast<uint32_t>(index) + 1, o));
      object = living_.back().get();
      groups_.Register(object->GetId());
      object->SetMaxHP(o.maxHP);
      object->SetMaxMP(o.maxMP);
      break;
    }
    case ProcCaseObject::Kind::kMonster: {
      auto d = std::make_unique<ZA_MonsterData>();
      d->name = d->displayName = o.name;
      // Minimum and maximum damage both take the attack power before the damage steps are
      // recomputed. The data is kept in monsterData_ because the monster is handed only a raw
      // pointer to it.
      d->maxHP = static_cast<uint32_t>(o.maxHP);
      d->maxMP = static_cast<uint32_t>(o.maxMP);
      d->armour = o.armour;
      d->attackNature = static_cast<int8_t>(o.attackNature);
      d->defenceNature = static_cast<int8_t>(o.defenceNature);
      d->minDamage = d->maxDamage = o.attackPower;
      d->RecalcDamageSteps();
      object = monsters_.CreateMonster(d.get());
      monsterData_.push_back(std::move(d));
      break;
    }
    case ProcCaseObject::Kind::kPlayer: {
      // The player's class, level, strength and constitution are fixed. Dexterity, intelligence,
      // wisdom and the maxima in hit[1] and mana[1] come from the case.
      ZA_HumanData r;
      r.name = o.name;
      r.charClass = 1;
      r.level = 10;
      r.strength = r.constitution = 10;
      r.dexterity = static_cast<uint8_t>(o.dexterity);
      r.intelligence = static_cast<uint8_t>(o.intelligence);
      r.wisdom = static_cast<uint8_t>(o.wisdom);
      r.hit[1] = o.maxHP;
      r.mana[1] = o.maxMP;
      ZA_HumanObject* human = humans_.CreateHuman(r);
      // When creation fails, object stays null and the check below reports the failure. When it
      // succeeds, the fake server's user, human and player all point at this human.
      if (human) {
        user_.SetHuman(human);
        human->SetUser(&user_);
        server_.user = &user_;
        server_.human = human;
        server_.player = human;
      }
      object = human;
      break;
    }
  }
  if (!object) {
    ADD_FAILURE() << case_.pins << ": object " << o.name << " not made";
    return;
  }
  objects_.push_back(object);
  ids_.push_back(object->GetId());
  server_.living[object->GetId()] = object;
  server_.objects[object->GetId()] = object;
  // Players get no observer; their messages are taken from server_.calls in Collect.
  if (o.kind != ProcCaseObject::Kind::kPlayer) object->SetObserver(&observers_[index]);
  object->SetHP(o.hp, false);
  object->SetMP(o.mp);
  object->SetAttackNature(o.attackNature);
  object->SetDefenceNature(o.defenceNature);
  object->SetDirection(o.direction);
  if (o.level != 0) object->SetLevel(static_cast<uint8_t>(o.level));
  // An effect that AddSpelled refuses with a negative result is deleted here.
  for (const ProcCaseEffect& e : o.effects)
    if (ZA_Spelled* effect = ProcCaseMakeEffect(e))
      if (object->AddSpelled(effect) < 0) delete effect;
  // fullSlots fills every empty slot with inert fillers. Collect leaves those out, so a case can
  // test behaviour when no slot is free.
  if (o.fullSlots)
    for (int32_t slot = 0; slot < ZA_LivingObject::kSpelledSlots; ++slot)
      if (!object->GetSpelled(slot)) object->AddSpelled(new FakeSpelled(1, kProcCaseFillerCode, slot));
  // After the effects, whose rebuild may recompute the armour.
  object->SetArmorClass(o.armour);
  object->SetCanBeTargeted(o.canBeTargeted);
  object->SetInvincible(o.invincible);
  if (o.targetClass != 0) object->SetTargetClass(o.targetClass);
  if (o.onMap) map_->AddObject(object, o.x, o.y);
  if (o.dead) object->SetDead();
  // Clears the logs and observer calls from setup, so the results show only what Run caused.
  if (auto* living = dynamic_cast<TestLiving*>(object)) living->log.clear();
  observers_[index].calls.clear();
}

// Detaches the objects from the map and their observers first. It then unlinks the user and human,
// frees the action and map, deletes the monsters and humans, and restores the previous creator
// last. Object skips monsters that have already deleted themselves.
ProcCaseRunner::~ProcCaseRunner() {
  for (size_t i = 0; i < objects_.size(); ++i)
    if (ZA_LivingObject* o = Object(i)) {
      if (o->GetMap()) map_->RemoveObject(o);
      o->SetObserver(nullptr);
    }
  if (ZA_HumanObject* human = user_.GetHuman()) {
    human->SetUser(nullptr);
    user_.SetHuman(nullptr);
  }
  action_.reset();
  map_.reset();
  monsters_.DeleteAll();
  humans_.DeleteAll();
  ZA_ActionCreator::Set(previousCreator_);
}

// A dead monster is detected by looking its id up in monsters_ and comparing the pointer found
// with the one stored. Other kinds are returned as stored.
ZA_LivingObject* ProcCaseRunner::Object(size_t i) const {
  if (i >= objects_.size()) return nullptr;
  // A monster deletes itself when it dies.
  if (case_.objects[i].kind == ProcCaseObject::Kind::kMonster && monsters_.FindById(ids_[i]) != objects_[i])
    return nullptr;
  return objects_[i];
}

// With no user object it only collects. Otherwise the case's how chooses the call, and the fake
// clock then runs for pumpMs so timed effects can tick before collecting.
ProcCaseResult ProcCaseRunner::Run() {
  ZA_LivingObject* user = Object(0);
  if (!user) return Collect();
  const ZA_ActionData* data = data_[0].get();
  switch (case_.how) {
    case ProcCase::How::kUse: {
      std::unique_ptr<ZA_ActionArg> arg = action_->CreateArg();
      if (!arg) arg = std::make_unique<ZA_NoActionArg>();
      if (arg->GetKind() == ZA_ActionArg::kText) arg->SetText(case_.text);
      // An aim index that names a living object targets that object's current cell. kAimCell
      // targets a bare cell with id 0, and kAimAbsent targets the cell under an id held by no case
      // object. A nonnegative aim at a gone object sets no target.
      if (arg->GetKind() == ZA_ActionArg::kTarget) {
        auto* target = static_cast<ZA_TargetActionArg*>(arg.get());
        if (case_.aim >= 0 && Object(static_cast<size_t>(case_.aim))) {
          const ZA_LivingObject* t = Object(static_cast<size_t>(case_.aim));
          target->SetTarget(t->GetId(), t->GetX(), t->GetY());
        } else if (case_.aim == ProcCase::kAimCell) {
          target->SetTarget(0, case_.aimX, case_.aimY);
        } else if (case_.aim == ProcCase::kAimAbsent) {
          target->SetTarget(0x2FFFFFF0, case_.aimX, case_.aimY);
        }
      }
      action_->Use(*arg);
      break;
    }
    case ProcCase::How::kBasicAttack:
      // When the user has no basic attack skill and the case action is a skill, one built from
      // data_[0] is added and deleted if AddSkill refuses it. The packets are then cleared, so
      // adding the skill is not reported.
      if (!user->GetBasicAttackSkill() && !case_.action.spell) {
        auto* skill = new ZA_Skill(static_cast<const ZA_SkillData*>(data));
        if (!user->AddSkill(skill)) delete skill;
      }
      packets_.Clear();
      user->BasicAttack();
      break;
    case ProcCase::How::kTransient:
      // Casts the action by its key from the user onto the aimed object. Nothing happens when that
      // object is absent.
      if (case_.aim >= 0 && Object(static_cast<size_t>(case_.aim)))
        ZA_CastTransientSpell(case_.action.key, *user, *Object(static_cast<size_t>(case_.aim)));
      break;
    case ProcCase::How::kExhaust:
      // Deals damage equal to the user's full current HP to the user itself.
      user->TakeDamage(nullptr, user->GetHP(), 0, true);
      break;
  }
  time_.Pump(case_.pumpMs);
  return Collect();
}

// Turns an id into the name of the case object that has it, or into the id in decimal when none
// does.
std::string ProcCaseRunner::NameOf(uint32_t id) const {
  for (size_t i = 0; i < ids_.size(); ++i)
    if (ids_[i] == id) return case_.objects[i].name;
  return std::to_string(id);
}

// Packets with opcodes other than 0x29, 0x13, 0x0A and 0x3F are reported by opcode alone. For
// those four, every big-endian four-byte id of a case object in the hex is replaced by "{name}".
ProcCaseResult ProcCaseRunner::Collect() const {
  ProcCaseResult r;
  for (const std::vector<uint8_t>& p : packets_.packets) {
    if (p.empty()) continue;
    const uint8_t op = p[0];
    if (op != 0x29 && op != 0x13 && op != 0x0A && op != 0x3F) {
      r.packets.push_back(ProcCaseHex({op}));
      continue;
    }
    std::string hex = ProcCaseHex(p);
    for (size_t i = 0; i < ids_.size(); ++i) {
      const uint32_t id = ids_[i];
      const std::string idHex = ProcCaseHex({static_cast<uint8_t>(id >> 24), static_cast<uint8_t>(id >> 16),
                                             static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(id)});
      for (size_t at = hex.find(idHex); at != std::string::npos; at = hex.find(idHex, at))
        hex.replace(at, idHex.size(), "{" + case_.objects[i].name + "}");
    }
    r.packets.push_back(hex);
  }
  // An object's messages are its observer calls that start with OnMessage or OnActionDelay, plus
  // the server's SendMessage calls for a player.
  for (size_t i = 0; i < objects_.size(); ++i) {
    const std::string& name = case_.objects[i].name;
    for (const std::string& call : observers_[i].calls)
      if (call.rfind("OnMessage", 0) == 0 || call.rfind("OnActionDelay", 0) == 0) r.messages[name].push_back(call);
    if (case_.objects[i].kind == ProcCaseObject::Kind::kPlayer)
      for (const std::string& call : server_.calls)
        if (call.rfind("SendMessage", 0) == 0) r.messages[name].push_back(call);
    const ZA_LivingObject* o = Object(i);
    if (!o) {
      r.vitals.push_back(name + " gone");
      continue;
    }
    // Reads as "name hp/max mp/max", followed by " dead" when the object is dead, e.g. "bat 0/10
    // 0/0 dead".
    r.vitals.push_back(name + " " + std::to_string(o->GetHP()) + "/" + std::to_string(o->GetMaxHP()) + " " +
                       std::to_string(o->GetMP()) + "/" + std::to_string(o->GetMaxMP()) + (o->IsDead() ? " dead" : ""));
    for (int32_t slot = 0; slot < ZA_LivingObject::kSpelledSlots; ++slot) {
      const ZA_Spelled* e = o->GetSpelled(slot);
      // Regeneration effects and fillers are skipped. Each other slot is written as "name
      // code@slot v=value"; timed effects add d and p, and effects with a picture add pic=<name or
      // 0>/<number>.
      if (!e || e->GetCode() == ZA_FDRegenerationSpelled::kCode || e->GetCode() == kProcCaseFillerCode) continue;
      std::string line = name + " " + std::to_string(e->GetCode()) + "@" + std::to_string(slot) +
                         " v=" + std::to_string(e->GetValue());
      if (const auto* timed = dynamic_cast<const ZA_Spelled_Duration_And_Arg*>(e))
        line += " d=" + std::to_string(timed->GetDuration()) + " p=" + std::to_string(timed->GetPeriod());
      if (const auto* shown = dynamic_cast<const ZA_Spelled_Duration_And_Arg_And_Effect*>(e))
        line += " pic=" + (shown->GetEffectObjectId() ? NameOf(shown->GetEffectObjectId()) : std::string("0")) + "/" +
                std::to_string(shown->GetEffectNumber());
      r.effects.push_back(line);
    }
  }
  // Script events are listed in posting order: spelled ones with target and spell name, deaths
  // with the name, any other kind by its number.
  for (const ZA_SCRIPT_EVENT& e : server_.script.posted) {
    if (e.kind == ZA_SCRIPT_EVENT::kSpelled)
      r.events.push_back("spelled " + NameOf(e.spellTargetId) + " " + e.spellName);
    else if (e.kind == ZA_SCRIPT_EVENT::kDied)
      r.events.push_back("died " + NameOf(e.diedId));
    else
      r.events.push_back("event " + std::to_string(e.kind));
  }
  r.drawsLeft = random_.Remaining();
  return r;
}

// These creator hooks look the data up among data_ by name, or by procedure key for
// CreateSpellByProcName, and return a new action. They return nullptr when nothing matches.
ZA_Skill* ProcCaseRunner::CreateSkill(std::string_view name) {
  for (const auto& d : data_)
    if (auto* skill = dynamic_cast<const ZA_SkillData*>(d.get()); skill && skill->name == name)
      return new ZA_Skill(skill);
  return nullptr;
}

ZA_Spell* ProcCaseRunner::CreateSpell(std::string_view name) {
  for (const auto& d : data_)
    if (auto* spell = dynamic_cast<const ZA_SpellData*>(d.get()); spell && spell->name == name)
      return new ZA_Spell(spell);
  return nullptr;
}

ZA_Spell* ProcCaseRunner::CreateSpellByProcName(std::string_view key) {
  for (const auto& d : data_)
    if (auto* spell = dynamic_cast<const ZA_SpellData*>(d.get()); spell && spell->procKey == key)
      return new ZA_Spell(spell);
  return nullptr;
}

// Each part is compared on its own, so a failure names the part. The trace tags it with the case's
// pins, and every scripted draw must have been used.
void ExpectProcCase(const ProcCase& c, const ProcCaseResult& want) {
  SCOPED_TRACE(c.pins);
  ProcCaseRunner runner(c);
  const ProcCaseResult got = runner.Run();
  EXPECT_EQ(got.packets, want.packets);
  EXPECT_EQ(got.messages, want.messages);
  EXPECT_EQ(got.vitals, want.vitals);
  EXPECT_EQ(got.effects, want.effects);
  EXPECT_EQ(got.events, want.events);
  EXPECT_EQ(got.drawsLeft, 0u) << "every scripted draw is used";
}
