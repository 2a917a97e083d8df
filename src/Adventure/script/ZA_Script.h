#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "Adventure/script/ZA_Script_Def.h"
#include "core/LObject.h"

class ZA_Script_Context;
class ZA_Script_ExecutionBlock;
class ZA_Script_Parse_Context;
class ZA_Script_Scope;
class ZA_Script_StringAllocator;

// One started script: its context, made when it runs, and the compiled
// block it runs. It shares the compiled script with the manager, so that
// unloading compiled scripts never frees a block a running script uses.
class ZA_Script : public LObject {
  DECLARE_CLASSINFO()

 public:
  ZA_Script(uint32_t id, const char* name, ZA_Script_Scope* globalScope, ZA_Script_ExecutionBlock* block,
            std::shared_ptr<ZA_Script_Parse_Context> compiled, ZA_Script_Interface* iface);
  ~ZA_Script() override;
  ZA_Script(const ZA_Script&) = delete;
  ZA_Script& operator=(const ZA_Script&) = delete;

  bool Run(int32_t tick);
  bool Finish();
  void SetInDispatch(bool inDispatch);
  // Hands one event to the started script's context, in dispatch the while
  // (a Finish asked for meanwhile runs after it); finished tells whether the
  // context is left with no execution. False, with nothing done, for a
  // script not started or no event. A script failure is thrown on.
  bool HandleEvent(const ZA_SCRIPT_EVENT* event, bool* finished);
  bool IsInDispatch() const { return inDispatch_; }
  bool IsStarted() const { return started_; }
  void OnObjectRemoved(uint32_t objectId);
  uint32_t GetId() const { return id_; }
  ZA_Script_Interface* GetInterface() const { return interface_; }
  ZA_Script_Context* GetContext() const { return context_; }
  const char* GetName() const { return name_.c_str(); }

 private:
  ZA_Script_Interface* interface_ = nullptr;
  ZA_Script_ExecutionBlock* block_ = nullptr;
  std::shared_ptr<ZA_Script_Parse_Context> compiled_;
  ZA_Script_Context* context_ = nullptr;
  ZA_Script_Scope* globalScope_ = nullptr;
  bool started_ = false;
  uint32_t id_ = 0;
  bool inDispatch_ = false;
  bool stopPending_ = false;
  std::string name_;
};

// The story-script engine's entry point: compiles scripts by name, runs the
// started ones, hands every script event to them and owns the global scope,
// whose variables are the engine's saved state.
class ZA_Script_Manager : public LObject, public Singleton<ZA_Script_Manager> {
  DECLARE_CLASSINFO()

 public:
  struct Loaded {
    std::shared_ptr<ZA_Script_Parse_Context> context;
    ZA_Script_ExecutionBlock* block = nullptr;
  };
  struct Running {
    uint32_t id = 0;
    std::unique_ptr<ZA_Script> script;
    bool removed = false;
    std::string name;
    bool justStarted = true;
  };
  // Receives a script failure caught while events were handed out, with the
  // name of the script that failed.
  using FailureHandler = std::function<void(const ZA_SCRIPT_EXCEPTION& failure, const char* script)>;

  ZA_Script_Manager();
  ~ZA_Script_Manager() override;
  ZA_Script_Manager(const ZA_Script_Manager&) = delete;
  ZA_Script_Manager& operator=(const ZA_Script_Manager&) = delete;

  // What LoadScript makes of a text the parser does not take whole.
  enum class TextFaults {
    kKeepPrefix,  // the complete statements before a syntax error are the script
    kRefuse,      // thrown as a failure at the line where the parse stopped
  };
  // 1 when the name is loaded already or the text compiled, 0 when the text
  // holds no script. A translation failure is thrown on (as a pointer the
  // catcher deletes); nothing is kept then.
  int32_t LoadScript(const char* name, const char* text, int32_t length, TextFaults faults = TextFaults::kKeepPrefix);
  const Loaded* FindLoaded(const char* name) const;
  // The scripts this manager compiled itself.
  const std::map<std::string, Loaded>& GetLoaded() const { return loaded_; }
  // Takes a script another manager compiled from the same text, found by
  // name as if compiled here (a script compiled here comes first), and kept
  // through Reset: a compiled script holds nothing of the manager that made
  // it, and a run leaves it as it found it.
  void AddLoaded(const std::string& name, const Loaded& compiled);
  int32_t Start(const char* name, ZA_Script_Interface* iface);
  int32_t Stop(uint32_t id);
  void StopAll();
  void Reset();
  // A failure of one script's content is caught here and reported; that
  // script stays as the failure left it, and the others still get the event.
  void DispatchEvent(const ZA_SCRIPT_EVENT* event);
  void OnObjectRemoved(uint32_t objectId);
  // Every started script acting through iface, stopped ones still in their
  // hand-out included, is abandoned (ZA_Script_Context::Abandon): the game
  // behind iface has ended.
  void AbandonScriptsOf(const ZA_Script_Interface* iface);

  // The saved state: the global variables. With a null buffer, the size.
  int32_t GetStateBlob(uint8_t* buffer) const;
  // False, and nothing changed, for a blob that is cut short or lies about
  // its lengths.
  bool RestoreStateBlob(const uint8_t* blob, int32_t length);
  // Forgets every global variable a script defined (a new game starts with
  // none); the engine's own ones are defined again.
  void ClearGlobals();

  uint32_t NextSerial() { return nextSerial_++; }
  bool IsIdle() const { return running_.empty(); }
  bool IsDispatching() const { return dispatching_; }
  ZA_Script_StringAllocator* GetStringAllocator() const { return strings_; }
  void SetDispatching(bool dispatching);
  ZA_Script_Scope* GetGlobalScope() const { return globalScope_; }
  // The script tick counter of the game, which new contexts start from.
  void SetScriptTick(int32_t tick) { scriptTick_ = tick; }
  void SetFailureHandler(FailureHandler handler) { failureHandler_ = std::move(handler); }
  const std::map<uint32_t, Running>& GetRunning() const { return running_; }
  ZA_Script* FindRunning(uint32_t id) const;

 private:
  void DefineLastVariables();

  std::map<std::string, Loaded> loaded_;
  std::map<std::string, Loaded> added_;
  std::map<uint32_t, Running> running_;
  int32_t nextScriptId_ = 0;
  ZA_Script_Scope* globalScope_ = nullptr;
  bool dispatching_ = false;
  bool removalsPending_ = false;
  ZA_Script_StringAllocator* strings_ = nullptr;
  uint32_t nextSerial_ = 1;
  int32_t scriptTick_ = 0;
  FailureHandler failureHandler_;
};
