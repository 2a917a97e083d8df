/*
 * Compiles story scripts by name, runs started copies of them and hands each script event to every
 * running one. LoadScript turns a text into an execution block kept with its shared parse context.
 * Start wraps that block in a ZA_Script, whose Run makes the ZA_Script_Context that executes it,
 * and records the script in running_. During DispatchEvent the manager's dispatching_ flag and
 * each script's inDispatch_ flag are set, so a Stop or Finish asked for meanwhile only marks its
 * target, and the deletion waits until the flag is cleared. The shared global scope holds the
 * variables saved and loaded as the state blob.
 */
#include "Adventure/script/ZA_Script.h"

#include <cstdio>

#include "Adventure/script/ZA_Script_Context.h"
#include "Adventure/script/ZA_Script_Func.h"
#include "Adventure/script/ZA_Script_ID.h"
#include "Adventure/script/ZA_Script_Statement.h"
#include "Adventure/script/ZA_Script_Token.h"
#include "Adventure/script/za_script_parse.h"

const ClassInfo ZA_Script::classInfo{nullptr, &LObject::classInfo};
const ClassInfo ZA_Script_Manager::classInfo{nullptr, &LObject::classInfo};

namespace {
// Defined as 0 in the global scope at construction, after ClearGlobals and after each successful
// RestoreStateBlob.
const char* const kLastVariables[] = {"LAST_CLICKED_OBJECT", "LAST_SPELLED_OBJECT", "LAST_ASK_MENU_ANSWER",
                                      "LAST_ASKED_OBJ"};
}  // namespace

// ---- one started script -----------------------------------------------------------

ZA_Script::ZA_Script(uint32_t id, const char* name, ZA_Script_Scope* globalScope, ZA_Script_ExecutionBlock* block,
                     std::shared_ptr<ZA_Script_Parse_Context> compiled, ZA_Script_Interface* iface)
    : interface_(iface),
      block_(block),
      compiled_(std::move(compiled)),
      globalScope_(globalScope),
      id_(id),
      name_(std::string(name ? name : "").substr(0, 255)) {}

// inDispatch_ is cleared first so that Finish deletes the context now, instead of marking a stop
// that nothing would later carry out.
ZA_Script::~ZA_Script() {
  inDispatch_ = false;
  Finish();
}

// False for a script already started. When the context cannot start the block, it is deleted and
// the script stays unstarted, so Run may be tried again.
bool ZA_Script::Run(int32_t tick) {
  if (started_) return false;
  ZA_Script_Manager* manager = ZA_Script_Manager::GetInstance();
  const uint32_t serial = manager ? manager->NextSerial() : 1;
  context_ = new ZA_Script_Context(serial, name_.c_str(), globalScope_, interface_, manager);
  if (!context_->StartExecution(block_, 0)) {
    delete context_;
    context_ = nullptr;
    return false;
  }
  context_->SetTick(tick);
  started_ = true;
  return true;
}

// False for a script never started. While in dispatch, the context is still handling an event, so
// only stopPending_ is set (reporting true) and SetInDispatch(false) deletes it.
bool ZA_Script::Finish() {
  if (!started_) return false;
  if (inDispatch_) {
    stopPending_ = true;
    return true;
  }
  delete context_;
  context_ = nullptr;
  started_ = false;
  stopPending_ = false;
  return true;
}

void ZA_Script::SetInDispatch(bool inDispatch) {
  inDispatch_ = inDispatch;
  if (!inDispatch && stopPending_) Finish();
}

bool ZA_Script::HandleEvent(const ZA_SCRIPT_EVENT* event, bool* finished) {
  if (finished) *finished = false;
  if (!event || !started_ || !context_) return false;
  SetInDispatch(true);
  try {
    context_->HandleEvent(*event);
  } catch (...) {
    SetInDispatch(false);
    throw;
  }
  SetInDispatch(false);
  // context_ is null here when a Finish asked for during the event ran at SetInDispatch(false);
  // finished then stays false.
  if (finished) *finished = context_ && context_->HasNoExecutions();
  return true;
}

void ZA_Script::OnObjectRemoved(uint32_t objectId) {
  if (context_) context_->ForgetObject(objectId);
}

// ---- the manager --------------------------------------------------------------------

ZA_Script_Manager::ZA_Script_Manager()
    : globalScope_(new ZA_Script_Scope(nullptr)), strings_(new ZA_Script_StringAllocator) {
  ZA_RegisterBuiltInFunctions(globalScope_);
  DefineLastVariables();
  // The default report goes to stderr; SetFailureHandler replaces it.
  failureHandler_ = [](const ZA_SCRIPT_EXCEPTION& failure, const char* script) {
    std::fprintf(stderr, "script %s, line %d: %s\n", script, failure.GetLine(), failure.GetMessage());
  };
}

// dispatching_ is cleared so that each Stop from StopAll erases its entry at once, before the
// scope and allocator the scripts use are deleted.
ZA_Script_Manager::~ZA_Script_Manager() {
  dispatching_ = false;
  StopAll();
  Reset();
  delete globalScope_;
  delete strings_;
}

void ZA_Script_Manager::DefineLastVariables() {
  for (const char* name : kLastVariables) globalScope_->DefineVariable(name, ZA_SCRIPT_VALUE(0));
}

// Returns 0 for a null name, and 1 without reading the text when the name is already known. A null
// text or a length of 0 or less is not parsed and yields 0. With kKeepPrefix a failed parse still
// translates whatever tree was built; with kRefuse it throws a new exception carrying the line
// where parsing stopped. The tokens are deleted on every path.
int32_t ZA_Script_Manager::LoadScript(const char* name, const char* text, int32_t length, TextFaults faults) {
  if (!name) return 0;
  if (FindLoaded(name)) return 1;
  auto context = std::make_shared<ZA_Script_Parse_Context>();
  ZA_token_StatementList* root = nullptr;
  ZA_Script_ExecutionBlock* block = nullptr;
  try {
    if (text && length > 0) {
      int32_t line = 0;
      const int32_t parsed = ParseScriptText(text, static_cast<size_t>(length), context.get(), &root, &line);
      if (parsed != kScriptParseAccepted && faults == TextFaults::kRefuse)
        throw new ZA_SCRIPT_EXCEPTION(0, line, -1, "%s",
                                      parsed == kScriptParseTooDeep ? "parser stack overflow" : "parse error");
    }
    if (root) block = TranslateParseTree(root, context.get());
  } catch (...) {
    // The parse tree goes whatever the translation did.
    DeleteAllParseTokens();
    throw;
  }
  DeleteAllParseTokens();
  if (!block) return 0;
  loaded_.emplace(name, Loaded{std::move(context), block});
  return 1;
}

// loaded_ is searched first, so a script compiled here hides one of the same name from AddLoaded.
const ZA_Script_Manager::Loaded* ZA_Script_Manager::FindLoaded(const char* name) const {
  if (!name) return nullptr;
  if (auto it = loaded_.find(name); it != loaded_.end()) return &it->second;
  auto it = added_.find(name);
  return it == added_.end() ? nullptr : &it->second;
}

// Incomplete entries are ignored, and emplace keeps an entry already under that name, so the first
// one added stays.
void ZA_Script_Manager::AddLoaded(const std::string& name, const Loaded& compiled) {
  if (compiled.context && compiled.block) added_.emplace(name, compiled);
}

ZA_Script* ZA_Script_Manager::FindRunning(uint32_t id) const {
  auto it = running_.find(id);
  return it == running_.end() || it->second.removed ? nullptr : it->second.script.get();
}

// Ids count up from 0; -1 when the name is unknown, the counter is negative or Run fails, a failed
// Run still using up its id. The first dispatch reaching the entry only clears justStarted, so
// events arrive from the next dispatch on.
int32_t ZA_Script_Manager::Start(const char* name, ZA_Script_Interface* iface) {
  const Loaded* loaded = FindLoaded(name);
  if (!loaded || nextScriptId_ < 0) return -1;
  const uint32_t id = static_cast<uint32_t>(nextScriptId_++);
  auto script = std::make_unique<ZA_Script>(id, name, globalScope_, loaded->block, loaded->context, iface);
  if (!script->Run(scriptTick_)) return -1;
  Running entry;
  entry.id = id;
  entry.script = std::move(script);
  entry.name = name;
  entry.justStarted = true;
  running_.emplace(id, std::move(entry));
  return static_cast<int32_t>(id);
}

// 0 for an unknown id or one already marked. During a dispatch the loop may stand on this entry,
// so it is only marked and SetDispatching(false) erases it.
int32_t ZA_Script_Manager::Stop(uint32_t id) {
  auto it = running_.find(id);
  if (it == running_.end() || it->second.removed) return 0;
  it->second.script->Finish();
  if (dispatching_) {
    it->second.removed = true;
    removalsPending_ = true;
    return 1;
  }
  running_.erase(it);
  return 1;
}

void ZA_Script_Manager::StopAll() {
  // Through Stop, so that a script in the middle of its dispatch is only
  // marked and deleted after it.
  std::vector<uint32_t> ids;
  for (const auto& [id, entry] : running_) ids.push_back(id);
  for (uint32_t id : ids) Stop(id);
}

void ZA_Script_Manager::Reset() {
  // Running scripts keep their compiled script alive through their share;
  // the scripts handed in by AddLoaded stay.
  loaded_.clear();
}

void ZA_Script_Manager::SetDispatching(bool dispatching) {
  dispatching_ = dispatching;
  if (dispatching || !removalsPending_) return;
  for (auto it = running_.begin(); it != running_.end();) {
    if (it->second.removed)
      it = running_.erase(it);
    else
      ++it;
  }
  removalsPending_ = false;
}

// Scripts get the event in id order, skipping removed, unstarted and just-started ones. A
// ZA_SCRIPT_EXCEPTION pointer is reported and deleted here; any other exception clears both flags,
// erasing marked entries, and is thrown on.
void ZA_Script_Manager::DispatchEvent(const ZA_SCRIPT_EVENT* event) {
  if (!event || dispatching_) return;  // never inside the dispatch that posted it
  SetDispatching(true);
  for (auto it = running_.begin(); it != running_.end(); ++it) {
    Running& entry = it->second;
    if (entry.removed) continue;
    if (entry.justStarted) {
      entry.justStarted = false;
      continue;
    }
    ZA_Script* script = entry.script.get();
    if (!script->IsStarted()) continue;
    script->SetInDispatch(true);
    try {
      script->GetContext()->HandleEvent(*event);
    } catch (ZA_SCRIPT_EXCEPTION* failure) {
      script->SetInDispatch(false);
      if (failureHandler_) failureHandler_(*failure, entry.name.c_str());
      delete failure;
      // The scripts after it are not at fault: they still get the event.
      continue;
    } catch (...) {
      script->SetInDispatch(false);
      SetDispatching(false);
      throw;
    }
    script->SetInDispatch(false);
    ZA_Script_Context* context = script->GetContext();
    // Stop only marks the entry here, so the loop's iterator stays valid.
    if (context && context->HasNoExecutions()) Stop(entry.id);
  }
  SetDispatching(false);
}

void ZA_Script_Manager::OnObjectRemoved(uint32_t objectId) {
  for (auto& [id, entry] : running_)
    if (!entry.removed && !entry.justStarted) entry.script->OnObjectRemoved(objectId);
}

void ZA_Script_Manager::AbandonScriptsOf(const ZA_Script_Interface* iface) {
  for (auto& [id, entry] : running_)
    if (ZA_Script_Context* context = entry.script->GetContext(); context && context->GetInterface() == iface)
      context->Abandon();
}

// The null-buffer Save only measures; above INT32_MAX the result is 0 and nothing is written,
// otherwise buffer must hold that many bytes.
int32_t ZA_Script_Manager::GetStateBlob(uint8_t* buffer) const {
  if (!globalScope_) return 0;
  const size_t size = globalScope_->GetVariables().Save(nullptr);
  if (size > static_cast<size_t>(INT32_MAX)) return 0;
  if (buffer) globalScope_->GetVariables().Save(buffer);
  return static_cast<int32_t>(size);
}

void ZA_Script_Manager::ClearGlobals() {
  if (!globalScope_) return;
  globalScope_->GetVariables().Clear();
  DefineLastVariables();
}

bool ZA_Script_Manager::RestoreStateBlob(const uint8_t* blob, int32_t length) {
  if (!globalScope_ || !blob || length <= 0) return false;
  if (!globalScope_->GetVariables().Load(blob, static_cast<size_t>(length), strings_)) return false;
  // Waits set these whatever the save held.
  DefineLastVariables();
  return true;
}
