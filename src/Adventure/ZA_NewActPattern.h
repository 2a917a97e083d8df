#pragma once
#include <cstdint>
#include <memory>

#include "Adventure/ZA_ActPattern.h"
#include "Adventure/ZA_MovePath.h"

class ZA_Action;
class ZA_ActPatternData;

// A monster's errand to a group member in coma: who it goes to and the way
// there, made on first use.
class ZA_DecomaJob {
 public:
  explicit ZA_DecomaJob(ZA_LivingObject* mover) : mover_(mover) {}

  // The path, when it exists, follows the new mover.
  void SetMover(ZA_LivingObject* mover);
  void SetTarget(uint32_t id) { targetId_ = id; }

  // The member is gone, or no longer in coma, or the job never had one.
  bool IsDone() const;
  // One step toward the member or, next to it, the cure: true when the
  // mover acted.
  bool Step();

  ZA_LivingObject* GetMover() const { return mover_; }
  uint32_t GetTarget() const { return targetId_; }
  ZA_MovePath* GetPath() const { return path_.get(); }

 private:
  ZA_LivingObject* mover_;
  uint32_t targetId_ = 0;
  std::unique_ptr<ZA_MovePath> path_;
};

// The data-driven pattern: a monster that follows a record of the pattern
// table. The record is shared by every pattern made from it and belongs to
// the table, which outlives every pattern. The pattern's paths, home, init
// target and coma job survive a stop.
//
// Beside the turn timer it runs the danger message: once the turn finds
// the monster's hit points at or below the record's threshold the flag
// rises and timer 0x2000000 shouts the message every 4000 ms while the flag
// holds; the first firing after it fell says nothing and ends the chain.
class ZA_NewActPattern : public ZA_ActPattern {
 public:
  static constexpr uint32_t kDangerTimer = 0x2000000;
  static constexpr uint32_t kDangerDelay = 4000;
  // The mode of ZA_LivingObject::Say that prefixes "%s! ".
  static constexpr int8_t kShoutMode = 1;

  // Interval = the record's SPEED; home (0, 0) until SetHome.
  explicit ZA_NewActPattern(const ZA_ActPatternData* record);
  ~ZA_NewActPattern() override;

  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;
  // One turn: at most one main action, decided from the record.
  void Act() override;
  // The drops of a dead monster, on its cell.
  void OnDeath() override;

  // The steps of a turn; each returns true when it acted.
  bool Despell();
  bool HelpComaMember();
  bool HealGroup();
  ZA_LivingObject* ChooseTarget();
  ZA_LivingObject* FindInitTarget();
  bool IsValidEnemy(const ZA_LivingObject* object) const;
  // A skill or spell from one of the record's attack lists, or null.
  ZA_Action* ChooseAttackAction() const;
  // The action with the monster as owner, on the target by its argument
  // kind; kinds other than none and target do nothing.
  void UseAction(ZA_Action& action, const ZA_LivingObject& target) const;
  // One step toward the target; false when the monster did not move.
  bool Chase(const ZA_LivingObject& target);
  void Wander();

  // The home cell; the home path, when it exists, heads there.
  void SetHome(uint32_t x, uint32_t y);
  // The turn's danger test: false lowers the flag; true raises it and, when
  // it was down, arms the danger message after 4000 ms.
  void SetDanger(bool inDanger);

  const ZA_ActPatternData* GetRecord() const { return record_; }
  uint32_t GetInitTargetId() const { return initTargetId_; }
  void SetInitTargetId(uint32_t id) { initTargetId_ = id; }
  uint32_t GetHomeX() const { return homeX_; }
  uint32_t GetHomeY() const { return homeY_; }
  bool IsInDanger() const { return dangerFlag_ != 0; }
  ZA_MovePath* GetHomePath() const { return homePath_.get(); }
  ZA_MovePath* GetLeaderPath() const { return leaderPath_.get(); }
  ZA_MovePath* GetChasePath() const { return chasePath_.get(); }
  ZA_DecomaJob* GetComaJob() const { return comaJob_.get(); }

 private:
  void UpdateDanger(const ZA_LivingObject& monster);
  void UseDangerItem(ZA_LivingObject& monster) const;
  void AttackTarget(ZA_LivingObject& monster, ZA_LivingObject& target);
  // The leader of the monster's group on its map, or null.
  ZA_LivingObject* FindLeader() const;

  const ZA_ActPatternData* record_;
  uint32_t initTargetId_ = 0;
  uint32_t homeY_ = 0;
  uint32_t homeX_ = 0;
  std::unique_ptr<ZA_MovePath> homePath_;
  std::unique_ptr<ZA_MovePath> leaderPath_;
  uint8_t dangerFlag_ = 0;
  std::unique_ptr<ZA_MovePath> chasePath_;
  std::unique_ptr<ZA_DecomaJob> comaJob_;
};
