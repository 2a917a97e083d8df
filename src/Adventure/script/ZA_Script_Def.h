#pragma once
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/LObject.h"

// The definitions that the story-script engine shares with the game: the
// value type, the event record, the script failure and the interface through
// which scripts act on the game.

class ZA_Script_Exp;

// One script value: a signed integer or a text. The text is borrowed: a
// value never copies or frees it, so a value is only a view that lives while
// an expression is evaluated or a call is made. Tables that keep values past
// that hold their own copy of the text (see ZA_Script_Sym.h).
class ZA_SCRIPT_VALUE {
 public:
  static constexpr int32_t kInteger = 1;
  static constexpr int32_t kString = 2;

  ZA_SCRIPT_VALUE() : type_(kInteger), integer_(0) {}
  ZA_SCRIPT_VALUE(int32_t value) : type_(kInteger), integer_(value) {}
  ZA_SCRIPT_VALUE(const char* text) : type_(kString), string_(text) {}
  ZA_SCRIPT_VALUE(const ZA_SCRIPT_VALUE&) = default;
  ZA_SCRIPT_VALUE& operator=(const ZA_SCRIPT_VALUE&) = default;
  virtual ~ZA_SCRIPT_VALUE() = default;

  int32_t GetType() const { return type_; }
  int32_t GetInteger() const { return integer_; }
  const char* GetString() const { return string_; }
  void SetInteger(int32_t value) {
    type_ = kInteger;
    integer_ = value;
  }
  void SetString(const char* text) {
    type_ = kString;
    string_ = text;
  }

 private:
  int32_t type_;
  const char* string_ = nullptr;
  int32_t integer_ = 0;
};

// What happened in the game, or what a waiting execution waits for. Each kind
// uses its own fields; the others are never read for that kind. The spell
// name is held by value so that a posted copy outlives the poster's text.
struct ZA_SCRIPT_EVENT {
  enum Kind : int32_t {
    kNone = 0,
    kTick = 1,
    kCondition = 2,
    kTriple = 3,
    kClicked = 4,
    kHelperWindow = 5,
    kExecutionEnded = 6,
    kMenu = 7,
    kCancelWaitGroup = 8,
    kSpelled = 9,
    kDied = 10,
    kMovieEnded = 11,
    kWorldMap = 12,
    kFade = 13,
  };

  int32_t tick = 0;                             // kind 1
  const ZA_Script_Exp* condition = nullptr;     // kind 2
  int32_t triple[3] = {0, 0, 0};                // kind 3
  uint32_t clickedId = 0;                       // kind 4
  int32_t clickedHandle = 0;                    // kind 4
  uint32_t spellTargetId = 0;                   // kind 9
  int32_t spellTargetHandle = 0;                // kind 9
  std::string spellName;                        // kind 9
  int32_t windowId = 0;                         // kind 5
  int32_t windowWord = 0;                       // kind 5, not compared
  int32_t menuId = 0;                           // kind 7
  int32_t menuAnswer = 0;                       // kind 7
  int32_t menuWord = 0;                         // kind 7, not compared
  int32_t menuHandle = 0;                       // kind 7
  uint32_t endedContextId = 0;                  // kind 6
  uint32_t endedExecutionId = 0;                // kind 6
  uint32_t cancelContextId = 0;                 // kind 8
  int32_t cancelGroup = 0;                      // kind 8
  uint32_t diedId = 0;                          // kind 10
  uint32_t movieId = 0;                         // kind 11
  int32_t worldMapChoice = 0;                   // kind 12
  int32_t fadeCode = 0;                         // kind 13: 0 out, 1 in
  int32_t kind = kNone;

  ZA_SCRIPT_EVENT() = default;

  static ZA_SCRIPT_EVENT Tick(int32_t count);
  static ZA_SCRIPT_EVENT Condition(const ZA_Script_Exp* expression);
  static ZA_SCRIPT_EVENT Triple(int32_t a, int32_t b, int32_t c);
  static ZA_SCRIPT_EVENT ClickedPattern(uint32_t objectId, int32_t handle);
  static ZA_SCRIPT_EVENT Clicked(uint32_t objectId);
  static ZA_SCRIPT_EVENT SpelledPattern(uint32_t targetId, int32_t handle, const char* spell);
  static ZA_SCRIPT_EVENT Spelled(uint32_t targetId, const char* spell);
  static ZA_SCRIPT_EVENT HelperWindow(int32_t windowId, int32_t second);
  static ZA_SCRIPT_EVENT MenuPattern(int32_t menuId, int32_t further, int32_t handle);
  static ZA_SCRIPT_EVENT Menu(int32_t menuId, int32_t answer);
  static ZA_SCRIPT_EVENT ExecutionEnded(uint32_t contextId, uint32_t executionId);
  static ZA_SCRIPT_EVENT CancelWaitGroup(uint32_t contextId, int32_t group);
  static ZA_SCRIPT_EVENT Died(uint32_t objectId);
  static ZA_SCRIPT_EVENT MovieEnded(uint32_t movieId);
  static ZA_SCRIPT_EVENT WorldMap(int32_t choice);
  static ZA_SCRIPT_EVENT Fade(int32_t code);

  void SetKind(int32_t k) { kind = k; }
  int32_t GetKind() const { return kind; }
};

// A failure in a script's content (or an internal failure of the compiler),
// thrown as a pointer to a new object and caught by that pointer type.
class ZA_SCRIPT_EXCEPTION : public LObject {
  DECLARE_CLASSINFO()

 public:
  static constexpr size_t kMessageSize = 1024;

  ZA_SCRIPT_EXCEPTION(int32_t code, int32_t line, int32_t column, const char* format, ...)
      __attribute__((format(printf, 5, 6)));
  ZA_SCRIPT_EXCEPTION(int32_t code, const char* format, ...) __attribute__((format(printf, 3, 4)));

  int32_t GetCode() const { return code_; }
  int32_t GetLine() const { return line_; }
  int32_t GetColumn() const { return column_; }
  const char* GetMessage() const { return message_; }

 private:
  int32_t code_ = 0;
  int32_t line_ = -1;
  int32_t column_ = -1;
  char message_[kMessageSize] = {};
};

// A text formatted from a format and its arguments into one buffer shared by
// the whole process, ZA_SCRIPT_EXCEPTION::kMessageSize bytes with the end,
// cut at a whole character; it holds until the next call.
const char* FormatScriptMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
const char* FormatScriptMessage(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

// The operations through which a running script acts on the game and asks it
// questions. Texts passed in are valid during the call only; an
// implementation that keeps one copies it. Object ids are the game's ids.
class ZA_Script_Interface {
 public:
  virtual int32_t RunScript(const char* name) = 0;
  virtual void TileMovieStart(int32_t map) = 0;
  virtual void TileMovieEnd() = 0;
  virtual uint32_t CreateCreature(int32_t x, int32_t y, int32_t dir, const char* name) = 0;
  virtual uint32_t ImportUser(int32_t x, int32_t y, int32_t dir, const char* name) = 0;
  virtual void RemoveObj(uint32_t id) = 0;
  virtual void Chat(uint32_t speaker, int32_t type, const char* message, uint32_t target) = 0;
  virtual int32_t ZidedWindow(uint32_t id, int32_t type, int32_t tile, const char* message) = 0;
  virtual int32_t AskMenu(uint32_t id, const char* question, int32_t count, const char* const* options) = 0;
  virtual void Merchant(uint32_t id, int32_t count, const char* const* items) = 0;
  virtual void ChangeDir(uint32_t id, int32_t dir) = 0;
  virtual void MoveForward(uint32_t id) = 0;
  virtual int32_t Attack(uint32_t id) = 0;
  virtual void Cast(uint32_t id, const char* spell) = 0;
  virtual void CastOther(uint32_t id, uint32_t target, const char* spell) = 0;
  virtual void UseSkill(uint32_t id, const char* skill) = 0;
  virtual void ActionEffectSelf(uint32_t id, const char* name) = 0;
  virtual void ActionEffectOther(uint32_t id, uint32_t target, const char* name) = 0;
  virtual void ActionEffectWorld(uint32_t id, const char* name) = 0;
  virtual void ActionEffectPos(uint32_t id, int32_t x, int32_t y, const char* name) = 0;
  virtual void EffectSelf(uint32_t id, int32_t effect) = 0;
  virtual void EffectOther(uint32_t id, uint32_t target, int32_t effect) = 0;
  virtual void EffectWorld(uint32_t id, int32_t effect) = 0;
  virtual void EffectPos(uint32_t id, int32_t x, int32_t y, int32_t effect) = 0;
  virtual void SetAttribute(uint32_t id, int32_t code, const ZA_SCRIPT_VALUE* value) = 0;
  virtual int32_t ProcessMovePosition(uint32_t id, int32_t x, int32_t y) = 0;
  virtual int32_t SetLocation(uint32_t id, int32_t x, int32_t y) = 0;
  virtual void ProcessUserInput(uint32_t id, int32_t allow) = 0;
  virtual uint32_t Movie(const char* name) = 0;
  virtual void SetBasicAttack(uint32_t id, int32_t enable) = 0;
  virtual int32_t GetObjSpelledState(uint32_t id) = 0;
  virtual void ReleaseSpell(uint32_t id, int32_t type) = 0;
  virtual void DoAI(uint32_t id, const char* pattern) = 0;
  virtual void GameOver() = 0;
  virtual void PlayMusic(int32_t index) = 0;
  virtual void PlaySoundEffect(int32_t index) = 0;
  virtual void ShowWorldMap(const char* const* points, int32_t count, int32_t first, int32_t second) = 0;
  virtual void ChangeUIState(int32_t code, const ZA_SCRIPT_VALUE* args, int32_t count) = 0;
  virtual void BlinkButton(int32_t button) = 0;
  virtual void HighlightGroup() = 0;
  virtual void ScreenFadeOut() = 0;
  virtual void ScreenFadeIn() = 0;
  virtual void AddItem(uint32_t id, const char* item, int32_t count) = 0;
  virtual void AddSkill(uint32_t id, const char* skill) = 0;
  virtual void AddSpell(uint32_t id, const char* spell) = 0;
  virtual void AddEquip(uint32_t id, const char* item) = 0;
  virtual void RemoveEquip(uint32_t id, int32_t part) = 0;
  virtual void ShowEmoticon(uint32_t id, int32_t emoticon) = 0;
  virtual void SetGroup(uint32_t id, uint32_t leader) = 0;
  virtual const char* GetName(uint32_t id) = 0;
  virtual int32_t GetLocX(uint32_t id) = 0;
  virtual int32_t GetLocY(uint32_t id) = 0;
  virtual uint32_t GetUserObjectId() = 0;
  virtual int32_t GetMonsterCount() = 0;
  virtual int32_t CheckItemExist(uint32_t id, int32_t part) = 0;
  virtual int32_t CheckObjExist(uint32_t id) = 0;
  virtual int32_t GetHumanGender(uint32_t id) = 0;
  virtual const char* GetItemName(uint32_t id, int32_t part) = 0;
  virtual int32_t GetJob(uint32_t id) = 0;
  virtual void PostScriptEvent(const ZA_SCRIPT_EVENT* event) = 0;
  virtual int32_t Save() = 0;

 protected:
  // Never deleted through this interface: the game owns its implementation.
  ~ZA_Script_Interface() = default;
};
