#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Adventure/script/ZA_Script_Def.h"
#include "Adventure/script/ZA_Script_Misc.h"
#include "Adventure/script/ZA_Script_Sym.h"
#include "core/LObject.h"

class ZA_Script_Execute;
class ZA_Script_ExecutionBlock;
class ZA_Script_Manager;

// One link of a chain of variable scopes: an execution's, its context's and
// the manager's global scope. Lookups walk outwards and stop at the first
// scope that knows the name.
class ZA_Script_Scope : public LObject {
  DECLARE_CLASSINFO()

 public:
  explicit ZA_Script_Scope(ZA_Script_Scope* parent) : parent_(parent) {}
  ~ZA_Script_Scope() override = default;
  ZA_Script_Scope(const ZA_Script_Scope&) = delete;
  ZA_Script_Scope& operator=(const ZA_Script_Scope&) = delete;

  bool DefineVariable(std::string_view name, const ZA_SCRIPT_VALUE& value) { return variables_.Add(name, value); }
  bool FindVariable(std::string_view name, ZA_SCRIPT_VALUE& out) const;
  bool SetVariable(std::string_view name, const ZA_SCRIPT_VALUE& value);
  int32_t GetVariableType(std::string_view name) const;
  bool DefineFunction(std::string_view name, int32_t type, ZA_Script_BuiltIn function) {
    return functions_.Add(name, type, function);
  }
  ZA_Script_BuiltIn FindFunction(std::string_view name) const;
  int32_t GetFunctionType(std::string_view name) const;

  ZA_Script_VARs& GetVariables() { return variables_; }
  ZA_Script_FUNCs& GetFunctions() { return functions_; }
  ZA_Script_Scope* GetParent() const { return parent_; }

 private:
  ZA_Script_Scope* parent_ = nullptr;
  ZA_Script_VARs variables_;
  ZA_Script_FUNCs functions_;
};

// One running script: its executions, its own scope, its string pool and
// the names and handles of the game objects it made. Changes to the set of
// executions made while an event is handed out are queued until the
// hand-out ends, so the map is never changed while it is walked.
class ZA_Script_Context : public LObject {
  DECLARE_CLASSINFO()

 public:
  // Bounds the executions of one script: a handler statement that runs again
  // and again cannot grow them without end.
  static constexpr size_t kMaxExecutions = 1024;
  // Bounds the ended-execution notices handed out within one event when
  // there is no interface to post them through.
  static constexpr int32_t kMaxLocalEvents = 4096;

  // Executions draw their ids from the manager; without one, from the
  // context's own counter, which continues after its id.
  ZA_Script_Context(uint32_t id, const char* name, ZA_Script_Scope* globalScope, ZA_Script_Interface* iface,
                    ZA_Script_Manager* manager = nullptr);
  ~ZA_Script_Context() override;
  ZA_Script_Context(const ZA_Script_Context&) = delete;
  ZA_Script_Context& operator=(const ZA_Script_Context&) = delete;

  // Null when the script already runs kMaxExecutions executions.
  ZA_Script_Execute* StartExecution(ZA_Script_ExecutionBlock* block, int32_t group);
  void EndExecution(uint32_t id);
  void HandleEvent(const ZA_SCRIPT_EVENT& event);
  void CancelWaitGroup(int32_t group);
  void FlushPending();
  void PurgeExecutions(bool all);
  ZA_Script_Execute* FindExecution(uint32_t id) const;
  void MarkExecutionFinished(uint32_t id);
  bool HasNoExecutions() const { return executions_.empty(); }
  size_t ExecutionCount() const { return executions_.size() + pendingStarts_.size(); }
  // A live trigger of this block, group and pattern, queued starts included.
  bool HasTrigger(const ZA_Script_ExecutionBlock* block, int32_t group, const ZA_SCRIPT_EVENT& pattern) const;
  void RequestStop() { stopRequested_ = true; }
  bool IsStopRequested() const { return stopRequested_; }
  void SetDispatching(bool dispatching);
  bool IsDispatching() const { return dispatching_; }

  uint32_t GetId() const { return id_; }
  ZA_Script_Interface* GetInterface() const { return interface_; }
  // The game this script acts on has ended under it: nothing more of it
  // runs, not even the rest of the statements due in the hand-out under
  // way, and it reaches the game no more.
  void Abandon() {
    interface_ = nullptr;
    stopRequested_ = true;
    abandoned_ = true;
  }
  bool IsAbandoned() const { return abandoned_; }
  // The events handed to this context so far, the one under way included:
  // 1 while it runs what it does before it waits for anything.
  uint32_t HandOutCount() const { return handOuts_; }
  const char* GetName() const { return name_.c_str(); }
  int32_t GetTick() const { return tick_; }
  void SetTick(int32_t tick) { tick_ = tick; }
  ZA_Script_Scope* GetScope() const { return scope_; }
  ZA_Script_Scope* GetGlobalScope() const { return globalScope_; }
  char* Allocate(int32_t n) { return strings_->Allocate(n); }
  char* AllocString(const char* text) { return strings_->AllocString(text); }

  int32_t AddMapObject(const char* name, uint32_t objectId);
  int32_t FindMapObjectByName(const char* name) const { return mapObjects_->FindByName(name); }
  ZA_Script_MapObject* GetMapObject(int32_t handle) const { return mapObjects_->Find(handle); }
  int32_t ResolveObject(const ZA_SCRIPT_VALUE& value) const { return mapObjects_->Resolve(value); }
  bool ResolveObjectId(const ZA_SCRIPT_VALUE& value, uint32_t& id) const {
    return mapObjects_->ResolveObjectId(value, id);
  }
  void RemoveMapObject(int32_t handle) { mapObjects_->Remove(handle); }
  void ForgetObject(uint32_t objectId) { mapObjects_->RemoveByObjectId(objectId); }

 private:
  uint32_t NextSerial();
  void HandleOneEvent(const ZA_SCRIPT_EVENT& event);
  void EndGroup(int32_t group);

  uint32_t id_ = 0;
  ZA_Script_Interface* interface_ = nullptr;
  ZA_Script_Manager* manager_ = nullptr;
  uint32_t localSerial_ = 0;
  int32_t tick_ = 0;
  ZA_Script_MapObjectList* mapObjects_ = nullptr;
  ZA_Script_Scope* scope_ = nullptr;
  ZA_Script_Scope* globalScope_ = nullptr;
  std::map<uint32_t, ZA_Script_Execute*> executions_;
  ZA_Script_StringAllocator* strings_ = nullptr;
  bool dispatching_ = false;
  std::vector<std::pair<uint32_t, ZA_Script_Execute*>> pendingStarts_;
  std::vector<uint32_t> pendingEnds_;
  // Ended-execution notices kept for this context's own executions when it
  // has no interface to post them through.
  std::deque<ZA_SCRIPT_EVENT> localEvents_;
  std::string name_;
  bool stopRequested_ = false;
  bool abandoned_ = false;
  uint32_t handOuts_ = 0;
};
