/*
 * Keeps the executions of one script and hands each event to them, while variable and function
 * lookups walk a chain of scopes outward. While an event is handed out, dispatching_ is set, and
 * starts and ends are queued in pendingStarts_ and pendingEnds_ instead of changing executions_.
 * SetDispatching(false) then runs FlushPending, which applies the queues. An ended execution posts
 * an ExecutionEnded event through the interface, or into localEvents_ when there is none, and
 * HandleEvent drains those after the event itself.
 */
#include "Adventure/script/ZA_Script_Context.h"

#include "Adventure/script/ZA_Script.h"
#include "Adventure/script/ZA_Script_Execute.h"
#include "Adventure/script/ZA_Script_Statement.h"
#include "platform/CodePage.h"

const ClassInfo ZA_Script_Scope::classInfo{nullptr, &LObject::classInfo};
const ClassInfo ZA_Script_Context::classInfo{nullptr, &LObject::classInfo};

// ---- scopes ------------------------------------------------------------------------

bool ZA_Script_Scope::FindVariable(std::string_view name, ZA_SCRIPT_VALUE& out) const {
  // Walks from this scope outward through parent_ and stops at the first scope that knows the
  // name, so an inner definition hides an outer one of the same name.
  for (const ZA_Script_Scope* s = this; s; s = s->parent_)
    if (s->variables_.Get(name, out)) return true;
  return false;
}

// The value goes to the nearest scope whose table accepts the name; false when no scope up to the
// outermost does.
bool ZA_Script_Scope::SetVariable(std::string_view name, const ZA_SCRIPT_VALUE& value) {
  for (ZA_Script_Scope* s = this; s; s = s->parent_)
    if (s->variables_.Set(name, value)) return true;
  return false;
}

// A type of 0 stands for an unknown name, so the walk goes on past it and 0 comes back when no
// scope knows the name.
int32_t ZA_Script_Scope::GetVariableType(std::string_view name) const {
  for (const ZA_Script_Scope* s = this; s; s = s->parent_)
    if (const int32_t t = s->variables_.GetType(name)) return t;
  return 0;
}

ZA_Script_BuiltIn ZA_Script_Scope::FindFunction(std::string_view name) const {
  for (const ZA_Script_Scope* s = this; s; s = s->parent_)
    if (ZA_Script_BuiltIn f = s->functions_.GetFunction(name)) return f;
  return nullptr;
}

int32_t ZA_Script_Scope::GetFunctionType(std::string_view name) const {
  for (const ZA_Script_Scope* s = this; s; s = s->parent_)
    if (const int32_t t = s->functions_.GetType(name)) return t;
  return 0;
}

// ---- context -----------------------------------------------------------------------

namespace {
// At most 255 bytes, never cutting a double-byte character.
std::string CutName(const char* name) {
  // A null name gives an empty one. Example: 254 single bytes followed by a double-byte character
  // stop at end 254, since 254 + 2 exceeds 255. A character length of 0 also ends the walk, so it
  // cannot loop in place.
  std::string_view text = name ? name : "";
  size_t end = 0;
  while (end < text.size()) {
    const size_t n = plat::CharLength(text, end);
    if (n == 0 || end + n > 255) break;
    end += n;
  }
  return std::string(text.substr(0, end));
}
}  // namespace

// The context scope is chained under the global scope, and the local counter starts one past the
// context id.
ZA_Script_Context::ZA_Script_Context(uint32_t id, const char* name, ZA_Script_Scope* globalScope,
                                     ZA_Script_Interface* iface, ZA_Script_Manager* manager)
    : id_(id),
      interface_(iface),
      manager_(manager),
      localSerial_(id + 1),
      mapObjects_(new ZA_Script_MapObjectList),
      scope_(new ZA_Script_Scope(globalScope)),
      globalScope_(globalScope),
      strings_(new ZA_Script_StringAllocator),
      name_(CutName(name)) {}

// Clearing dispatching_ first lets FlushPending fold queued starts into the map and delete queued
// ends; the purge then deletes every remaining execution.
ZA_Script_Context::~ZA_Script_Context() {
  dispatching_ = false;
  FlushPending();
  PurgeExecutions(true);
  delete mapObjects_;
  delete scope_;
  delete strings_;
}

uint32_t ZA_Script_Context::NextSerial() { return manager_ ? manager_->NextSerial() : localSerial_++; }

// A start made during a hand-out waits in pendingStarts_, so FindExecution cannot see it and it
// misses the event under way, yet it already counts toward kMaxExecutions.
ZA_Script_Execute* ZA_Script_Context::StartExecution(ZA_Script_ExecutionBlock* block, int32_t group) {
  if (!block || ExecutionCount() >= kMaxExecutions) return nullptr;
  const uint32_t id = NextSerial();
  auto* execution = new ZA_Script_Execute(id, group, block, scope_);
  if (dispatching_)
    pendingStarts_.emplace_back(id, execution);
  else
    executions_.emplace(id, execution);
  return execution;
}

// Ids not in the map, queued starts included, are ignored. Outside a hand-out the execution is
// deleted at once and no ExecutionEnded event is posted.
void ZA_Script_Context::EndExecution(uint32_t id) {
  auto it = executions_.find(id);
  if (it == executions_.end()) return;
  ZA_Script_Execute* execution = it->second;
  if (dispatching_) {
    // Ended once already in this hand-out: its end is posted once.
    if (execution->IsFinished()) return;
    execution->SetFinished(true);
    const ZA_SCRIPT_EVENT ended = ZA_SCRIPT_EVENT::ExecutionEnded(id_, id);
    if (interface_)
      interface_->PostScriptEvent(&ended);
    else
      localEvents_.push_back(ended);
    // Deletion waits for FlushPending; meanwhile the finished flag makes the walk skip it.
    pendingEnds_.push_back(id);
    return;
  }
  executions_.erase(it);
  delete execution;
}

// Only safe to call with dispatching_ set: EndExecution then defers deletion, so the loop never
// erases entries of the map it walks.
void ZA_Script_Context::EndGroup(int32_t group) {
  for (auto& [id, execution] : executions_)
    if (execution->GetGroup() == group) EndExecution(id);
}

// Group 0 is never cancelled. The closing SetDispatching(false) flushes, so the group's executions
// are deleted before this returns.
void ZA_Script_Context::CancelWaitGroup(int32_t group) {
  if (group == 0) return;
  if (dispatching_) {
    EndGroup(group);
    return;
  }
  // Ending deletes at once outside a hand-out; never erase from the walked map.
  dispatching_ = true;
  EndGroup(group);
  SetDispatching(false);
}

void ZA_Script_Context::HandleEvent(const ZA_SCRIPT_EVENT& event) {
  // The count stops at UINT32_MAX instead of wrapping to 0.
  if (handOuts_ != UINT32_MAX) ++handOuts_;
  HandleOneEvent(event);
  // Without an interface, ended-execution notices reach this context's own
  // executions here, so that a Do still learns that its block has ended.
  for (int32_t n = 0; !localEvents_.empty() && n < kMaxLocalEvents; ++n) {
    const ZA_SCRIPT_EVENT next = localEvents_.front();
    localEvents_.pop_front();
    HandleOneEvent(next);
  }
  localEvents_.clear();
}

void ZA_Script_Context::HandleOneEvent(const ZA_SCRIPT_EVENT& event) {
  if (event.kind == ZA_SCRIPT_EVENT::kTick) tick_ = event.tick;
  // A cancel aimed at this context ends the group and flushes before the walk, so the cancelled
  // executions are gone when the event is handed out.
  if (event.kind == ZA_SCRIPT_EVENT::kCancelWaitGroup && event.cancelContextId == id_) {
    dispatching_ = true;
    EndGroup(event.cancelGroup);
    SetDispatching(false);
  }
  dispatching_ = true;
  try {
    // Finished executions are skipped, and a stop requested by any execution ends the walk at
    // once.
    for (auto& [id, execution] : executions_) {
      if (!execution->IsFinished()) execution->HandleEvent(this, event);
      if (stopRequested_) break;
    }
  } catch (...) {
    SetDispatching(false);
    throw;
  }
  SetDispatching(false);
  if (stopRequested_) PurgeExecutions(true);
}

void ZA_Script_Context::SetDispatching(bool dispatching) {
  dispatching_ = dispatching;
  if (!dispatching) FlushPending();
}

void ZA_Script_Context::FlushPending() {
  // Taking both queues by swap empties them first, so anything queued during the work waits for
  // the next flush. Starts go in before ends are applied, and an end whose id is already gone is
  // skipped.
  std::vector<std::pair<uint32_t, ZA_Script_Execute*>> starts;
  starts.swap(pendingStarts_);
  for (auto& [id, execution] : starts) executions_.emplace(id, execution);
  std::vector<uint32_t> ends;
  ends.swap(pendingEnds_);
  for (uint32_t id : ends) {
    auto it = executions_.find(id);
    if (it == executions_.end()) continue;
    delete it->second;
    executions_.erase(it);
  }
}

// With all false only finished executions are deleted; with all true every execution and queued
// start is deleted, and queued ends are dropped since their executions went with the map.
void ZA_Script_Context::PurgeExecutions(bool all) {
  for (auto it = executions_.begin(); it != executions_.end();) {
    if (all || it->second->IsFinished()) {
      delete it->second;
      it = executions_.erase(it);
    } else {
      ++it;
    }
  }
  if (all) {
    for (auto& [id, execution] : pendingStarts_) delete execution;
    pendingStarts_.clear();
    pendingEnds_.clear();
  }
}

ZA_Script_Execute* ZA_Script_Context::FindExecution(uint32_t id) const {
  auto it = executions_.find(id);
  return it == executions_.end() ? nullptr : it->second;
}

// Only sets the flag: nothing is posted, and the execution stays in the map, skipped by the walk,
// until PurgeExecutions removes it.
void ZA_Script_Context::MarkExecutionFinished(uint32_t id) {
  if (ZA_Script_Execute* e = FindExecution(id)) e->SetFinished(true);
}

namespace {
// Only an unfinished trigger of the same block and group with the same event kind can match:
// clicks compare object id and handle, spells also the spell name, deaths only the object id, and
// any other kind never matches.
bool SameTrigger(const ZA_Script_Execute* e, const ZA_Script_ExecutionBlock* block, int32_t group,
                 const ZA_SCRIPT_EVENT& p) {
  if (e->IsFinished() || !e->IsTrigger() || e->GetBlock() != block || e->GetGroup() != group) return false;
  const ZA_SCRIPT_EVENT& q = e->GetTriggerPattern();
  if (q.kind != p.kind) return false;
  switch (p.kind) {
    case ZA_SCRIPT_EVENT::kClicked: return q.clickedId == p.clickedId && q.clickedHandle == p.clickedHandle;
    case ZA_SCRIPT_EVENT::kSpelled:
      return q.spellTargetId == p.spellTargetId && q.spellTargetHandle == p.spellTargetHandle &&
             q.spellName == p.spellName;
    case ZA_SCRIPT_EVENT::kDied: return q.diedId == p.diedId;
    default: return false;
  }
}
}  // namespace

// Queued starts are searched too, so a trigger started earlier in the same hand-out is found
// before it joins the map.
bool ZA_Script_Context::HasTrigger(const ZA_Script_ExecutionBlock* block, int32_t group,
                                   const ZA_SCRIPT_EVENT& pattern) const {
  for (const auto& [id, e] : executions_)
    if (SameTrigger(e, block, group, pattern)) return true;
  for (const auto& [id, e] : pendingStarts_)
    if (SameTrigger(e, block, group, pattern)) return true;
  return false;
}

int32_t ZA_Script_Context::AddMapObject(const char* name, uint32_t objectId) {
  return mapObjects_->Add(name, objectId);
}
