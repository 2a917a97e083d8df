/*
 * A test double of ZA_Script_Interface that records each call as a text stamped with the current
 * tick and answers from per-operation queues instead of running any game logic. A test sets tick,
 * queues answers with QueueAnswer or QueueText and defaults with SetDefault, runs the code under
 * test, then reads calls, CallTexts, CallsOf and posted. Integer answers come from the queue
 * first, then the default, then each operation's own fallback. Text answers come from the queue
 * only. Clear empties the record and the posted events but keeps queued answers and defaults.
 */
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Adventure/script/ZA_Script_Def.h"
#include "support/ScriptOperations.h"

// A script interface that records every call with the current script tick,
// answers from a script of answers (or as the local server would by
// default), and queues posted events instead of dispatching them.
class RecordingScriptInterface : public ZA_Script_Interface {
 public:
  // One recorded call. The op is kept beside the text so CallsOf can filter without parsing the
  // text.
  struct Call {
    int32_t tick;
    ScriptOp op;
    std::string text;  // "Name(arg,arg,...)"; texts as given, lists joined by '|'
  };

  RecordingScriptInterface() = default;
  virtual ~RecordingScriptInterface() = default;

  // The tick that following calls are stamped with.
  int32_t tick = 0;
  // Every call in the order made, queries and posted events included.
  std::vector<Call> calls;
  // Copies of the posted events in posting order. Nothing in this class consumes them, so they
  // pile up until Clear.
  std::deque<ZA_SCRIPT_EVENT> posted;

  // The next answers of an operation, used in order before its default.
  void QueueAnswer(ScriptOp op, int64_t value) { answers_[op].push_back(value); }
  // A std::nullopt queues a null answer, so a test can place a null reply between real texts.
  void QueueText(ScriptOp op, std::optional<std::string> text) { texts_[op].push_back(std::move(text)); }
  // The answer of an operation whenever none is queued.
  void SetDefault(ScriptOp op, int64_t value) { defaults_[op] = value; }

  // Calls as their texts, for comparing with a list.
  std::vector<std::string> CallTexts() const;
  // Calls of one operation.
  std::vector<Call> CallsOf(ScriptOp op) const;
  // Queued answers, defaults, tick and the creature counter are left as they are, so answers
  // queued before a Clear still apply afterwards.
  void Clear() {
    calls.clear();
    posted.clear();
  }

  int32_t RunScript(const char* name) override;
  void TileMovieStart(int32_t map) override;
  void TileMovieEnd() override;
  uint32_t CreateCreature(int32_t x, int32_t y, int32_t dir, const char* name) override;
  uint32_t ImportUser(int32_t x, int32_t y, int32_t dir, const char* name) override;
  void RemoveObj(uint32_t id) override;
  void Chat(uint32_t speaker, int32_t type, const char* message, uint32_t target) override;
  int32_t ZidedWindow(uint32_t id, int32_t type, int32_t tile, const char* message) override;
  int32_t AskMenu(uint32_t id, const char* question, int32_t count, const char* const* options) override;
  void Merchant(uint32_t id, int32_t count, const char* const* items) override;
  void ChangeDir(uint32_t id, int32_t dir) override;
  void MoveForward(uint32_t id) override;
  int32_t Attack(uint32_t id) override;
  void Cast(uint32_t id, const char* spell) override;
  void CastOther(uint32_t id, uint32_t target, const char* spell) override;
  void UseSkill(uint32_t id, const char* skill) override;
  void ActionEffectSelf(uint32_t id, const char* name) override;
  void ActionEffectOther(uint32_t id, uint32_t target, const char* name) override;
  void ActionEffectWorld(uint32_t id, const char* name) override;
  void ActionEffectPos(uint32_t id, int32_t x, int32_t y, const char* name) override;
  void EffectSelf(uint32_t id, int32_t effect) override;
  void EffectOther(uint32_t id, uint32_t target, int32_t effect) override;
  void EffectWorld(uint32_t id, int32_t effect) override;
  void EffectPos(uint32_t id, int32_t x, int32_t y, int32_t effect) override;
  void SetAttribute(uint32_t id, int32_t code, const ZA_SCRIPT_VALUE* value) override;
  int32_t ProcessMovePosition(uint32_t id, int32_t x, int32_t y) override;
  int32_t SetLocation(uint32_t id, int32_t x, int32_t y) override;
  void ProcessUserInput(uint32_t id, int32_t allow) override;
  uint32_t Movie(const char* name) override;
  void SetBasicAttack(uint32_t id, int32_t enable) override;
  int32_t GetObjSpelledState(uint32_t id) override;
  void ReleaseSpell(uint32_t id, int32_t type) override;
  void DoAI(uint32_t id, const char* pattern) override;
  void GameOver() override;
  void PlayMusic(int32_t index) override;
  void PlaySoundEffect(int32_t index) override;
  void ShowWorldMap(const char* const* points, int32_t count, int32_t first, int32_t second) override;
  void ChangeUIState(int32_t code, const ZA_SCRIPT_VALUE* args, int32_t count) override;
  void BlinkButton(int32_t button) override;
  void HighlightGroup() override;
  void ScreenFadeOut() override;
  void ScreenFadeIn() override;
  void AddItem(uint32_t id, const char* item, int32_t count) override;
  void AddSkill(uint32_t id, const char* skill) override;
  void AddSpell(uint32_t id, const char* spell) override;
  void AddEquip(uint32_t id, const char* item) override;
  void RemoveEquip(uint32_t id, int32_t part) override;
  void ShowEmoticon(uint32_t id, int32_t emoticon) override;
  void SetGroup(uint32_t id, uint32_t leader) override;
  const char* GetName(uint32_t id) override;
  int32_t GetLocX(uint32_t id) override;
  int32_t GetLocY(uint32_t id) override;
  uint32_t GetUserObjectId() override;
  int32_t GetMonsterCount() override;
  int32_t CheckItemExist(uint32_t id, int32_t part) override;
  int32_t CheckObjExist(uint32_t id) override;
  int32_t GetHumanGender(uint32_t id) override;
  const char* GetItemName(uint32_t id, int32_t part) override;
  int32_t GetJob(uint32_t id) override;
  void PostScriptEvent(const ZA_SCRIPT_EVENT* event) override;
  int32_t Save() override;

 private:
  // Defined in the .cpp, so it is instantiated only by the overrides there.
  template <class... Args>
  void Log(ScriptOp op, const Args&... args);
  int64_t Answer(ScriptOp op, int64_t fallback);
  const char* TextAnswer(ScriptOp op);

  // Per-operation FIFO of integer answers. An operation's entry stays in the map once created,
  // even after its queue runs empty.
  std::map<ScriptOp, std::deque<int64_t>> answers_;
  std::map<ScriptOp, int64_t> defaults_;
  std::map<ScriptOp, std::deque<std::optional<std::string>>> texts_;
  std::string lastText_;  // keeps a text answer valid after the call
  // The id CreateCreature gives when no answer is queued. It increases on every CreateCreature
  // call, whether or not a queued answer is used.
  uint32_t nextCreature_ = 0x20000001;
};
