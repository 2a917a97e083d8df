#pragma once
#include <cstdint>
#include <vector>

#include "Adventure/script/ZA_Script_Def.h"
#include "core/LObject.h"

class ZA_Script_Context;
class ZA_Script_ExecutionBlock;
class ZA_Script_Scope;
class ZA_Script_Statement;

// One statement block running as a timeline of script ticks inside a
// context. Each statement falls due at its frame, counted from the start of
// the execution or, for a wait-relative frame, from the end of the last
// satisfied wait; while the execution waits, wait-relative statements are
// held back. A trigger waits for its event before each run of its block.
class ZA_Script_Execute : public LObject {
  DECLARE_CLASSINFO()

 public:
  struct Record {
    int32_t repeatKey = -1;
    int32_t repeatDelay = 0;
    int32_t repeatsLeft = 0;
    bool hasRun = false;
    bool finished = false;
    int32_t dueFrame = 0;
    bool waitRelative = false;
    int32_t position = 0;
    ZA_Script_Statement* statement = nullptr;
    int32_t next = -1;
  };

  ZA_Script_Execute(uint32_t id, int32_t group, ZA_Script_ExecutionBlock* block, ZA_Script_Scope* parentScope);
  ~ZA_Script_Execute() override;
  ZA_Script_Execute(const ZA_Script_Execute&) = delete;
  ZA_Script_Execute& operator=(const ZA_Script_Execute&) = delete;

  void HandleEvent(ZA_Script_Context* context, const ZA_SCRIPT_EVENT& event);
  bool Matches(ZA_Script_Context* context, const ZA_SCRIPT_EVENT& event);
  void Run(ZA_Script_Context* context, bool waitUnsatisfied);

  // Called by a statement of this execution: wait for the pattern; the
  // wait-relative timeline restarts from the statement's frame when it ends.
  void WaitFor(const ZA_Script_Statement* statement, const ZA_SCRIPT_EVENT& pattern);
  void SetWait(const ZA_SCRIPT_EVENT& pattern);
  // Makes a new execution a trigger: it runs its block at each matching event.
  void ArmTrigger(const ZA_SCRIPT_EVENT& pattern);
  void WaitToStart(const ZA_SCRIPT_EVENT& pattern);
  void Rearm();
  void LoadBlock();
  void RelinkActive(bool all);

  ZA_Script_Scope* GetScope() const { return scope_; }
  int32_t GetGroup() const { return group_; }
  uint32_t GetId() const { return id_; }
  ZA_Script_ExecutionBlock* GetBlock() const { return block_; }
  bool IsFinished() const { return finished_; }
  void SetFinished(bool finished) { finished_ = finished; }
  int32_t GetRepeatKey() const { return repeatKey_; }
  void SetRepeatKey(int32_t key) { repeatKey_ = key; }
  bool IsWaiting() const { return waiting_; }
  void SetWaiting(bool waiting) { waiting_ = waiting; }
  bool IsRunning() const { return running_; }
  void SetRunning(bool running) { running_ = running; }
  void SetStartTick(int32_t tick) {
    startTick_ = tick;
    running_ = true;
  }
  int32_t GetStartTick() const { return startTick_; }
  void SetWaitBase(int32_t base) { waitBase_ = base; }
  int32_t GetWaitBase() const { return waitBase_; }
  int32_t ElapsedSinceStart(const ZA_Script_Context* context) const;
  int32_t ElapsedSinceWait(const ZA_Script_Context* context) const;
  bool IsTrigger() const { return trigger_; }
  const ZA_SCRIPT_EVENT& GetWaitPattern() const { return waitPattern_; }
  const ZA_SCRIPT_EVENT& GetTriggerPattern() const { return triggerPattern_; }
  const std::vector<Record>& Records() const { return records_; }

 private:
  std::vector<Record> records_;
  int32_t recordCount_ = 0;
  int32_t activeHead_ = -1;
  bool waiting_ = false;
  bool running_ = false;
  ZA_Script_ExecutionBlock* block_ = nullptr;
  int32_t startTick_ = 0;
  int32_t waitBase_ = 0;
  ZA_SCRIPT_EVENT waitPattern_;
  bool startPending_ = true;
  bool waitBasePending_ = true;
  int32_t waitingFrame_ = 0;
  ZA_Script_Scope* scope_ = nullptr;
  int32_t group_ = 0;
  uint32_t id_ = 0;
  bool finished_ = false;
  int32_t repeatKey_ = -1;
  bool trigger_ = false;
  ZA_SCRIPT_EVENT triggerPattern_;
};
