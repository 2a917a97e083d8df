/*
 * Runs one statement block as a timeline inside a context. LoadBlock turns the block's statements
 * into records, linked into an active list by index. Each event passed to HandleEvent first goes
 * through any pending wait via Matches, and then Run executes every record that has fallen due.
 * Statements call back into WaitFor, SetWait or SetRepeatKey while they execute, so these fields
 * can change in the middle of Run. Once no record remains active and no wait is pending, a trigger
 * rearms and any other execution asks the context to end it.
 */
#include "Adventure/script/ZA_Script_Execute.h"

#include "Adventure/script/ZA_Script_Context.h"
#include "Adventure/script/ZA_Script_Exp.h"
#include "Adventure/script/ZA_Script_Statement.h"

const ClassInfo ZA_Script_Execute::classInfo{nullptr, &LObject::classInfo};

// The execution owns a new scope chained to parentScope, which the destructor deletes; the
// destructor does not delete the block.
ZA_Script_Execute::ZA_Script_Execute(uint32_t id, int32_t group, ZA_Script_ExecutionBlock* block,
                                     ZA_Script_Scope* parentScope)
    : block_(block), scope_(new ZA_Script_Scope(parentScope)), group_(group), id_(id) {
  LoadBlock();
}

ZA_Script_Execute::~ZA_Script_Execute() { delete scope_; }

void ZA_Script_Execute::LoadBlock() {
  // Clearing first lets Rearm reload the block, so every record returns to unrun and unfinished
  // with its original due frame.
  records_.clear();
  if (block_) {
    int32_t cursor = 0;
    while (ZA_Script_Statement* s = block_->GetNext(cursor)) {
      Record r;
      r.dueFrame = s->GetFrame();
      r.waitRelative = s->IsFrameRelative();
      r.position = static_cast<int32_t>(records_.size());
      r.statement = s;
      records_.push_back(r);
    }
  }
  recordCount_ = static_cast<int32_t>(records_.size());
  RelinkActive(true);
}

// Links the records in order through their next indices, starting from activeHead_. When all is
// false, finished records are left out. If no record is linked, activeHead_ stays -1.
void ZA_Script_Execute::RelinkActive(bool all) {
  activeHead_ = -1;
  int32_t last = -1;
  for (int32_t i = 0; i < recordCount_; ++i) {
    Record& r = records_[static_cast<size_t>(i)];
    r.next = -1;
    if (!all && r.finished) continue;
    if (last < 0)
      activeHead_ = i;
    else
      records_[static_cast<size_t>(last)].next = i;
    last = i;
  }
}

int32_t ZA_Script_Execute::ElapsedSinceStart(const ZA_Script_Context* context) const {
  // Subtracting as unsigned keeps the difference right when the tick wraps: a start tick of
  // INT32_MAX and a current tick of INT32_MIN give 1.
  return static_cast<int32_t>(static_cast<uint32_t>(context->GetTick()) - static_cast<uint32_t>(startTick_));
}

int32_t ZA_Script_Execute::ElapsedSinceWait(const ZA_Script_Context* context) const {
  return static_cast<int32_t>(static_cast<uint32_t>(context->GetTick()) - static_cast<uint32_t>(waitBase_));
}

void ZA_Script_Execute::WaitFor(const ZA_Script_Statement* statement, const ZA_SCRIPT_EVENT& pattern) {
  // The pending base makes HandleEvent set waitBase_ to the tick minus this frame. For example, a
  // wait at frame 30 satisfied at tick 500 gives a base of 470, so a wait-relative statement at
  // frame 40 falls due at tick 510.
  waitPattern_ = pattern;
  waitingFrame_ = statement ? statement->GetFrame() : 0;
  waitBasePending_ = true;
  startPending_ = false;
  waiting_ = true;
}

void ZA_Script_Execute::SetWait(const ZA_SCRIPT_EVENT& pattern) {
  // Unlike WaitFor, this leaves the wait-relative timeline where it is when the wait ends.
  waitPattern_ = pattern;
  waitBasePending_ = false;
  startPending_ = false;
  waiting_ = true;
}

void ZA_Script_Execute::ArmTrigger(const ZA_SCRIPT_EVENT& pattern) {
  trigger_ = true;
  triggerPattern_ = pattern;
  WaitToStart(pattern);
}

void ZA_Script_Execute::WaitToStart(const ZA_SCRIPT_EVENT& pattern) {
  // With startPending_ set, the satisfying event also sets the start tick and starts running. With
  // frame 0, the wait base becomes that same tick.
  waitPattern_ = pattern;
  waitBasePending_ = true;
  waitingFrame_ = 0;
  startPending_ = true;
  waiting_ = true;
}

void ZA_Script_Execute::Rearm() {
  if (!trigger_) return;
  LoadBlock();
  // Cleared so that nothing runs until the trigger pattern matches again.
  running_ = false;
  WaitToStart(triggerPattern_);
}

bool ZA_Script_Execute::Matches(ZA_Script_Context* context, const ZA_SCRIPT_EVENT& event) {
  const ZA_SCRIPT_EVENT& p = waitPattern_;
  auto setGlobal = [context](const char* name, int32_t value) {
    if (ZA_Script_Scope* g = context->GetGlobalScope()) g->SetVariable(name, ZA_SCRIPT_VALUE(value));
  };
  switch (p.kind) {
    case ZA_SCRIPT_EVENT::kNone: return true;
    // Counts from the execution's start tick; the event passed in is not read, so any event can
    // satisfy a time or condition pattern.
    case ZA_SCRIPT_EVENT::kTick: return ElapsedSinceStart(context) >= p.tick;
    case ZA_SCRIPT_EVENT::kCondition: {
      if (!p.condition) return false;
      const ZA_SCRIPT_VALUE v = p.condition->Evaluate(context, scope_);
      // A text result counts as false.
      return v.GetType() == ZA_SCRIPT_VALUE::kInteger && v.GetInteger() != 0;
    }
    case ZA_SCRIPT_EVENT::kTriple:
      return event.kind == p.kind && event.triple[0] == p.triple[0] && event.triple[1] == p.triple[1] &&
             event.triple[2] == p.triple[2];
    case ZA_SCRIPT_EVENT::kClicked:
      if (event.kind != p.kind || event.clickedId != p.clickedId) return false;
      // The handle is published only if it names a map object; the match holds either way.
      if (context->GetMapObject(p.clickedHandle)) setGlobal("LAST_CLICKED_OBJECT", p.clickedHandle);
      return true;
    case ZA_SCRIPT_EVENT::kHelperWindow: return event.kind == p.kind && event.windowId == p.windowId;
    case ZA_SCRIPT_EVENT::kExecutionEnded:
      return event.kind == p.kind && event.endedContextId == p.endedContextId &&
             event.endedExecutionId == p.endedExecutionId;
    case ZA_SCRIPT_EVENT::kMenu:
      if (event.kind != p.kind || event.menuId != p.menuId) return false;
      // Unlike clicks and spells, the menu globals are written without checking the handle.
      setGlobal("LAST_ASKED_OBJ", p.menuHandle);
      setGlobal("LAST_ASK_MENU_ANSWER", event.menuAnswer);
      return true;
    case ZA_SCRIPT_EVENT::kSpelled:
      if (event.kind != p.kind || event.spellTargetId != p.spellTargetId || event.spellName != p.spellName)
        return false;
      if (context->GetMapObject(p.spellTargetHandle)) setGlobal("LAST_SPELLED_OBJECT", p.spellTargetHandle);
      return true;
    case ZA_SCRIPT_EVENT::kDied: return event.kind == p.kind && event.diedId == p.diedId;
    case ZA_SCRIPT_EVENT::kMovieEnded: return event.kind == p.kind && event.movieId == p.movieId;
    case ZA_SCRIPT_EVENT::kWorldMap: return event.kind == p.kind;
    case ZA_SCRIPT_EVENT::kFade: return event.kind == p.kind && event.fadeCode == p.fadeCode;
    default: return false;
  }
}

void ZA_Script_Execute::HandleEvent(ZA_Script_Context* context, const ZA_SCRIPT_EVENT& event) {
  bool satisfied = true;
  // An execution that is not waiting counts as satisfied.
  if (waiting_ && !Matches(context, event)) satisfied = false;
  if (satisfied) {
    waiting_ = false;
    if (startPending_) {
      startTick_ = context->GetTick();
      running_ = true;
      startPending_ = false;
    }
    if (waitBasePending_) {
      waitBase_ = static_cast<int32_t>(static_cast<uint32_t>(context->GetTick()) - static_cast<uint32_t>(waitingFrame_));
      waitBasePending_ = false;
    }
  }
  // An unsatisfied wait still lets frame-counted statements run; Run holds back only the
  // wait-relative ones.
  if (running_) Run(context, !satisfied);
}

void ZA_Script_Execute::Run(ZA_Script_Context* context, bool waitUnsatisfied) {
  // Both clocks are read once, so every statement in this pass sees the same elapsed times.
  const int32_t sinceStart = ElapsedSinceStart(context);
  const int32_t sinceWait = ElapsedSinceWait(context);
  for (int32_t i = activeHead_; i >= 0; i = records_[static_cast<size_t>(i)].next) {
    Record& r = records_[static_cast<size_t>(i)];
    if (r.finished) continue;
    if (waitUnsatisfied && r.waitRelative) continue;
    if (r.dueFrame > (r.waitRelative ? sinceWait : sinceStart)) continue;

    ZA_Script_Statement* s = r.statement;
    // Reset so that a statement that never sets a key counts as not repeating and is finished
    // below.
    repeatKey_ = -1;
    s->Execute(context, this);
    // Once the context is abandoned, nothing more is touched, not even the active list.
    if (context->IsAbandoned()) return;
    r.repeatKey = repeatKey_;

    ZA_Script_Exp* delay = s->GetRepeatDelay();
    ZA_Script_Exp* count = s->GetRepeatCount();
    if (!delay || !count || r.repeatKey == -1) {
      r.finished = true;
    } else {
      // Delay and count are evaluated only at the first run, in this execution's scope.
      if (!r.hasRun) {
        const ZA_SCRIPT_VALUE d = delay->Evaluate(context, scope_);
        const ZA_SCRIPT_VALUE c = count->Evaluate(context, scope_);
        if (d.GetType() != ZA_SCRIPT_VALUE::kInteger || c.GetType() != ZA_SCRIPT_VALUE::kInteger)
          throw new ZA_SCRIPT_EXCEPTION(0, s->GetLine(), s->GetColumn(), "repeat delay is not INTEGER!!");
        r.repeatsLeft = c.GetInteger();
        r.repeatDelay = d.GetInteger();
      }
      const int32_t n = r.repeatsLeft;
      // A count of 3 runs three times: 2 left, then 1, then finished. A negative count runs once.
      // A count of 0 is never decremented, so it keeps repeating until a later statement with the
      // same key ends it.
      if (n == 1 || n < 0) {
        r.finished = true;
      } else {
        // The next run is due the delay after now on the start clock, even for a statement that
        // was wait-relative: a delay of 10 at frame 50 gives 60. Even a delay of 0 waits for a
        // later pass, since the loop has moved on.
        r.dueFrame = static_cast<int32_t>(static_cast<uint32_t>(ElapsedSinceStart(context)) +
                                          static_cast<uint32_t>(r.repeatDelay));
        r.waitRelative = false;
        if (n > 1) r.repeatsLeft = n - 1;
      }
    }
    r.hasRun = true;
    // A statement acting on an object ends every earlier repetition on it.
    for (int32_t j = activeHead_; j >= 0; j = records_[static_cast<size_t>(j)].next) {
      Record& o = records_[static_cast<size_t>(j)];
      if (j != i && !o.finished && o.hasRun && o.repeatKey == r.repeatKey) o.finished = true;
    }
  }
  // Finished records leave the list only here, after the pass, which is why the loop above skips
  // them by flag.
  RelinkActive(false);
  if (activeHead_ < 0 && !waiting_) {
    if (trigger_)
      Rearm();
    else
      context->EndExecution(id_);
  }
}
