#pragma once
// The script interface's operations, in the interface's order: the one list
// that the recording double's operation numbers and names come from. Each
// entry must name an operation of the interface (checked below, when this
// header compiles). None is missing: the double overrides every operation and
// logs it by its entry here, and RecordingInterfaceTest calls each entry by
// name and finds it logged as itself.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <type_traits>

#include "Adventure/script/ZA_Script_Def.h"

#define QV_SCRIPT_OPERATIONS(X) \
  X(RunScript)                  \
  X(TileMovieStart)             \
  X(TileMovieEnd)               \
  X(CreateCreature)             \
  X(ImportUser)                 \
  X(RemoveObj)                  \
  X(Chat)                       \
  X(ZidedWindow)                \
  X(AskMenu)                    \
  X(Merchant)                   \
  X(ChangeDir)                  \
  X(MoveForward)                \
  X(Attack)                     \
  X(Cast)                       \
  X(CastOther)                  \
  X(UseSkill)                   \
  X(ActionEffectSelf)           \
  X(ActionEffectOther)          \
  X(ActionEffectWorld)          \
  X(ActionEffectPos)            \
  X(EffectSelf)                 \
  X(EffectOther)                \
  X(EffectWorld)                \
  X(EffectPos)                  \
  X(SetAttribute)               \
  X(ProcessMovePosition)        \
  X(SetLocation)                \
  X(ProcessUserInput)           \
  X(Movie)                      \
  X(SetBasicAttack)             \
  X(GetObjSpelledState)         \
  X(ReleaseSpell)               \
  X(DoAI)                       \
  X(GameOver)                   \
  X(PlayMusic)                  \
  X(PlaySoundEffect)            \
  X(ShowWorldMap)               \
  X(ChangeUIState)              \
  X(BlinkButton)                \
  X(HighlightGroup)             \
  X(ScreenFadeOut)              \
  X(ScreenFadeIn)               \
  X(AddItem)                    \
  X(AddSkill)                   \
  X(AddSpell)                   \
  X(AddEquip)                   \
  X(RemoveEquip)                \
  X(ShowEmoticon)               \
  X(SetGroup)                   \
  X(GetName)                    \
  X(GetLocX)                    \
  X(GetLocY)                    \
  X(GetUserObjectId)            \
  X(GetMonsterCount)            \
  X(CheckItemExist)             \
  X(CheckObjExist)              \
  X(GetHumanGender)             \
  X(GetItemName)                \
  X(GetJob)                     \
  X(PostScriptEvent)            \
  X(Save)

// An operation by its place in the interface.
enum class ScriptOp : int32_t {
#define QV_SCRIPT_OP_ENTRY(name) name,
  QV_SCRIPT_OPERATIONS(QV_SCRIPT_OP_ENTRY)
#undef QV_SCRIPT_OP_ENTRY
};

inline constexpr const char* kScriptOpNames[] = {
#define QV_SCRIPT_OP_NAME(name) #name,
    QV_SCRIPT_OPERATIONS(QV_SCRIPT_OP_NAME)
#undef QV_SCRIPT_OP_NAME
};

inline constexpr size_t kScriptOpCount = std::size(kScriptOpNames);

inline constexpr const char* ScriptOpName(ScriptOp op) { return kScriptOpNames[static_cast<size_t>(op)]; }

#define QV_SCRIPT_OP_IS_MEMBER(name)                                                     \
  static_assert(std::is_member_function_pointer_v<decltype(&ZA_Script_Interface::name)>, \
                #name " is no operation of the script interface");
QV_SCRIPT_OPERATIONS(QV_SCRIPT_OP_IS_MEMBER)
#undef QV_SCRIPT_OP_IS_MEMBER
