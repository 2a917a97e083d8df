#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Adventure/script/ZA_Script_Statement.h"

// The statement classes of the command words. Every command except
// SetCommand follows one pattern (resolve the object, mark it as the repeat
// key, evaluate and check the parameters in order, then act), so one class
// runs them all from a table of command descriptions; each command word
// keeps its own class name for the class record.

class ZA_Script_CommandStatement;
struct ZA_Script_CommandRun;

struct ZA_Script_CommandSpec {
  enum : int32_t { kAny = 0, kInt = 1, kStr = 2, kUnevaluated = -1 };
  struct Check {
    int32_t type = kAny;
    const char* message = nullptr;
  };

  const char* keyword;
  // How the translation fetches the parameters, one letter each:
  // O object, F frame, E expression, e expression when written, D direction
  // identifier, V variable, B block, * the remaining expressions as a list,
  // o object when written; the words that need more are translated apart.
  const char* layout;
  bool hasObject;       // the O parameter must resolve, else the statement ends silently
  bool setsKey;         // the resolved object becomes the repeat key
  bool needsInterface;  // nothing is done after the checks without an interface
  Check checks[3];      // for the expression parameters, in order
  void (*act)(ZA_Script_CommandRun& run);
  ZA_Script_CommandStatement* (*make)(const ZA_Script_CommandSpec* spec);
  const char* directionMessage;  // for D
};

// The command description of a keyword (byte for byte), or null.
const ZA_Script_CommandSpec* ZA_FindCommandSpec(const char* keyword);

class ZA_Script_CommandStatement : public ZA_Script_Statement {
  DECLARE_CLASSINFO()

 public:
  explicit ZA_Script_CommandStatement(const ZA_Script_CommandSpec* spec) : spec_(spec) {}
  void Execute(ZA_Script_Context* context, ZA_Script_Execute* execution) override;
  const ZA_Script_CommandSpec* GetSpec() const { return spec_; }

  void AddOption(ZA_Script_Exp* e) { list.push_back(e); }
  void AddItem(ZA_Script_Exp* e) { list.push_back(e); }
  void AddPoint(ZA_Script_Exp* e) { list.push_back(e); }
  void AddArgument(ZA_Script_Exp* e) { list.push_back(e); }
  void SetFirst(ZA_Script_Exp* e) { params[0] = e; }
  void SetSecond(ZA_Script_Exp* e) { params[1] = e; }

  // What the translation extracted from the command's parameters.
  ZA_Script_Exp* object = nullptr;   // the object parameter
  ZA_Script_Exp* object2 = nullptr;  // CHAT's target, SetGroup's leader
  ZA_Script_Exp* params[3] = {};     // the checked expressions, in order
  std::vector<ZA_Script_Exp*> list;  // options, items, points, arguments
  ZA_Script_ExecutionBlock* block = nullptr;
  ZA_Script_ExecutionBlock* elseBlock = nullptr;
  int32_t code = 0;  // direction or message type
  std::string name;  // variable name

 private:
  const ZA_Script_CommandSpec* spec_;
};

#define ZA_SCRIPT_COMMAND_CLASSES(X)                                                                     \
  X(ZA_Script_TILE_MOVIE_START_Statement) X(ZA_Script_TILE_MOVIE_END_Statement) X(ZA_Script_SaveStatement) \
  X(ZA_Script_ImportUserStatement) X(ZA_Script_CreateCreatureStatement) X(ZA_Script_RemoveObjStatement)    \
  X(ZA_Script_CreateGValStatement) X(ZA_Script_CreateLValStatement) X(ZA_Script_SetValStatement)           \
  X(ZA_Script_DoStatement) X(ZA_Script_CancelWaitGroupStatement) X(ZA_Script_MovieStatement)               \
  X(ZA_Script_ShowWorldMapStatement) X(ZA_Script_GameOverStatement) X(ZA_Script_PlayMusicStatement)        \
  X(ZA_Script_PlaySoundEffectStatement) X(ZA_Script_WaitClickedStatement) X(ZA_Script_WaitSpelledStatement) \
  X(ZA_Script_WaitDieStatement) X(ZA_Script_ChatStatement) X(ZA_Script_ZidedWindowStatement)               \
  X(ZA_Script_AskMenuStatement) X(ZA_Script_MerchantStatement) X(ZA_Script_WaitStatement)                  \
  X(ZA_Script_ProcessUserInputStatement) X(ZA_Script_ProcessMovePositionStatement)                         \
  X(ZA_Script_ReleaseSpellStatement) X(ZA_Script_DoAIStatement) X(ZA_Script_SetGroupStatement)             \
  X(ZA_Script_ChangeUIStateStatement) X(ZA_Script_BlinkButtonStatement) X(ZA_Script_HighlightGroupStatement) \
  X(ZA_Script_ScreenFadeOutStatement) X(ZA_Script_ScreenFadeInStatement) X(ZA_Script_AddItemStatement)     \
  X(ZA_Script_AddSkillStatement) X(ZA_Script_AddSpellStatement) X(ZA_Script_AddEquipStatement)             \
  X(ZA_Script_RemoveEquipStatement) X(ZA_Script_ShowEmoticonStatement) X(ZA_Script_SetLocationStatement)

#define ZA_SCRIPT_DECLARE_COMMAND_CLASS(Name)                                         \
  class Name final : public ZA_Script_CommandStatement {                              \
    DECLARE_CLASSINFO()                                                               \
   public:                                                                            \
    explicit Name(const ZA_Script_CommandSpec* spec) : ZA_Script_CommandStatement(spec) {} \
  };
ZA_SCRIPT_COMMAND_CLASSES(ZA_SCRIPT_DECLARE_COMMAND_CLASS)
#undef ZA_SCRIPT_DECLARE_COMMAND_CLASS

// SetCommand: makes one game object do one thing.
class ZA_Script_SetCommandStatement : public ZA_Script_Statement {
  DECLARE_CLASSINFO()

 public:
  enum : int32_t {
    kNothing = 0, kChangeDir = 1, kMoveForward = 2, kAttack = 3, kCast = 4, kCastSelf = 5, kCastOther = 6,
    kSkill = 7, kSkillOther = 8, kEffectSelf = 9, kEffectOther = 10, kEffectWorld = 11, kEffectPos = 12,
    kBasicAttack = 13, kDoAI = 14, kSetAttribute = 15,
  };
  explicit ZA_Script_SetCommandStatement(ZA_Script_Exp* subject) : subject_(subject) {}
  void Execute(ZA_Script_Context* context, ZA_Script_Execute* execution) override;

  void SetNothing() { code_ = kNothing; }
  void SetChangeDir(int32_t direction) {
    code_ = kChangeDir;
    direction_ = direction;
  }
  void SetMoveForward() { code_ = kMoveForward; }
  void SetAttack() { code_ = kAttack; }
  void SetCast(ZA_Script_Exp* spell) { Set(kCast, spell_, spell); }
  void SetCastSelf(ZA_Script_Exp* spell) { Set(kCastSelf, spell_, spell); }
  void SetCastOther(ZA_Script_Exp* target, ZA_Script_Exp* spell) {
    Set(kCastOther, spell_, spell);
    castTarget_ = target;
  }
  void SetSkill(ZA_Script_Exp* skill) { Set(kSkill, skill_, skill); }
  void SetSkillOther(ZA_Script_Exp* target, ZA_Script_Exp* skill) {
    Set(kSkillOther, skill_, skill);
    skillTarget_ = target;
  }
  void SetEffectSelf(ZA_Script_Exp* effect) { Set(kEffectSelf, effect_, effect); }
  void SetEffectOther(ZA_Script_Exp* target, ZA_Script_Exp* effect) {
    Set(kEffectOther, effect_, effect);
    effectTarget_ = target;
  }
  void SetEffectWorld(ZA_Script_Exp* effect) { Set(kEffectWorld, effect_, effect); }
  void SetEffectPos(ZA_Script_Exp* effect, ZA_Script_Exp* x, ZA_Script_Exp* y) {
    Set(kEffectPos, effect_, effect);
    x_ = x;
    y_ = y;
  }
  void SetBasicAttackFlag(int32_t flag) {
    code_ = kBasicAttack;
    basicAttack_ = flag;
  }
  void SetDoAI(ZA_Script_Exp* pattern) { Set(kDoAI, pattern_, pattern); }
  void SetSetAttribute() { code_ = kSetAttribute; }
  void AddAttribute(ZA_Script_Exp* specifier, ZA_Script_Exp* value) { attributes_.emplace_back(specifier, value); }
  void SetKind(int32_t code) { code_ = code; }
  int32_t GetKind() const { return code_; }

 private:
  void Set(int32_t code, ZA_Script_Exp*& field, ZA_Script_Exp* value) {
    code_ = code;
    field = value;
  }

  int32_t direction_ = 0;
  ZA_Script_Exp* spell_ = nullptr;
  ZA_Script_Exp* castTarget_ = nullptr;
  ZA_Script_Exp* skill_ = nullptr;
  ZA_Script_Exp* skillTarget_ = nullptr;
  ZA_Script_Exp* effect_ = nullptr;
  ZA_Script_Exp* effectTarget_ = nullptr;
  ZA_Script_Exp* x_ = nullptr;
  ZA_Script_Exp* y_ = nullptr;
  int32_t basicAttack_ = 0;
  ZA_Script_Exp* pattern_ = nullptr;
  std::vector<std::pair<ZA_Script_Exp*, ZA_Script_Exp*>> attributes_;
  int32_t code_ = kNothing;
  ZA_Script_Exp* subject_ = nullptr;
};
