/*
 * Executes the script's command statements from one table. Each kCommands entry ties a keyword to
 * flags, up to three parameter checks, an action and a factory for its statement class, and
 * ZA_FindCommandSpec looks entries up by keyword. ZA_Script_CommandStatement::Execute does the
 * shared steps of resolving the object, evaluating checked parameters and testing for an
 * interface, then hands a ZA_Script_CommandRun to the action. Actions call the interface, start
 * executions, arm triggers or make the current execution wait for an event.
 * ZA_Script_SetCommandStatement instead switches on its code to act on one resolved subject.
 */
#include "Adventure/script/ZA_Script_Command.h"

#include <cstring>

#include "Adventure/script/ZA_Script_Context.h"
#include "Adventure/script/ZA_Script_Execute.h"
#include "Adventure/script/ZA_Script_Exp.h"

const ClassInfo ZA_Script_Element::classInfo{nullptr, &ZA_Script_object::classInfo};
const ClassInfo ZA_Script_Statement::classInfo{nullptr, &ZA_Script_Element::classInfo};
const ClassInfo ZA_Script_Block::classInfo{nullptr, &ZA_Script_Element::classInfo};
const ClassInfo ZA_Script_ExecutionBlock::classInfo{nullptr, &ZA_Script_Block::classInfo};
const ClassInfo ZA_Script_CommandStatement::classInfo{nullptr, &ZA_Script_Statement::classInfo};
const ClassInfo ZA_Script_SetCommandStatement::classInfo{nullptr, &ZA_Script_Statement::classInfo};
// Defines classInfo for each class ZA_SCRIPT_COMMAND_CLASSES lists, each deriving from
// ZA_Script_CommandStatement.
#define ZA_SCRIPT_DEFINE_COMMAND_CLASS(Name) \
  const ClassInfo Name::classInfo{nullptr, &ZA_Script_CommandStatement::classInfo};
ZA_SCRIPT_COMMAND_CLASSES(ZA_SCRIPT_DEFINE_COMMAND_CLASS)
#undef ZA_SCRIPT_DEFINE_COMMAND_CLASS

// What one run of a command has at hand once the common steps are done.
struct ZA_Script_CommandRun {
  // The interface is read once from the context when the run is made.
  ZA_Script_CommandRun(ZA_Script_CommandStatement& s, ZA_Script_Context* c, ZA_Script_Execute* e)
      : st(s), ctx(c), exec(e), iface(c->GetInterface()) {}

  ZA_Script_CommandStatement& st;
  ZA_Script_Context* ctx;
  ZA_Script_Execute* exec;
  ZA_Script_Interface* iface;
  uint32_t objectId = 0;
  ZA_SCRIPT_VALUE objectValue;
  ZA_SCRIPT_VALUE v[3];

  // Slots of parameters that were not evaluated stay default-constructed.
  int32_t I(int i) const { return v[i].GetInteger(); }
  // The text of a string parameter; null when it was not written.
  const char* S(int i) const {
    // A parameter written but evaluated to no string text gives an empty string.
    if (!st.params[i]) return nullptr;
    return v[i].GetString() ? v[i].GetString() : "";
  }
  ZA_Script_Scope* Scope() const { return exec->GetScope(); }
  // The list evaluated as texts, each checked to be a string.
  std::vector<const char*> Texts(const char* message) const {
    // Each list expression is checked as a string with message before the action sees any result.
    std::vector<const char*> out;
    out.reserve(st.list.size());
    for (ZA_Script_Exp* e : st.list) {
      const ZA_SCRIPT_VALUE t = ZA_EvaluateChecked(e, ctx, Scope(), ZA_SCRIPT_VALUE::kString, message);
      out.push_back(t.GetString() ? t.GetString() : "");
    }
    return out;
  }
  bool Resolve(ZA_Script_Exp* e, uint32_t& id) const {
    // False when the expression is absent or its value does not resolve to an object id.
    return e && ctx->ResolveObjectId(e->Evaluate(ctx, Scope()), id);
  }
};

// An object that does not resolve ends the command before any parameter is evaluated. Parameters
// are type-checked before the interface test, so a type error surfaces even without an interface.
// A kUnevaluated parameter is left to the action, as Wait keeps its condition expression.
void ZA_Script_CommandStatement::Execute(ZA_Script_Context* context, ZA_Script_Execute* execution) {
  ZA_Script_CommandRun run(*this, context, execution);
  ZA_Script_Scope* scope = execution->GetScope();
  if (spec_->hasObject) {
    run.objectValue = object->Evaluate(context, scope);
    if (!context->ResolveObjectId(run.objectValue, run.objectId)) return;
    if (spec_->setsKey) execution->SetRepeatKey(static_cast<int32_t>(run.objectId));
  }
  for (int i = 0; i < 3; ++i) {
    const ZA_Script_CommandSpec::Check& c = spec_->checks[i];
    if (!params[i] || c.type == ZA_Script_CommandSpec::kUnevaluated) continue;
    run.v[i] = ZA_EvaluateChecked(params[i], context, scope, c.type, c.message);
  }
  if (spec_->needsInterface && !run.iface) return;
  spec_->act(run);
}

namespace {

using Spec = ZA_Script_CommandSpec;
using Run = ZA_Script_CommandRun;
using Event = ZA_SCRIPT_EVENT;
constexpr int32_t kAny = Spec::kAny, kInt = Spec::kInt, kStr = Spec::kStr;

template <class T>
ZA_Script_CommandStatement* Make(const Spec* spec) {
  return new T(spec);
}

// Nothing happens without a global scope; the set after the define writes the value whether or not
// the variable existed.
void DefineGlobal(Run& r) {
  ZA_Script_Scope* g = r.ctx->GetGlobalScope();
  if (!g) return;
  g->DefineVariable(r.st.name, r.v[0]);
  g->SetVariable(r.st.name, r.v[0]);
}

void StartTrigger(Run& r, const Event& pattern) {
  // A handler statement that runs again does not install a second copy of
  // the same handler.
  if (r.ctx->HasTrigger(r.st.block, r.I(0), pattern)) return;
  // The block starts as a new execution under parameter 0, the group, and the trigger is armed on
  // it.
  ZA_Script_Execute* e = r.ctx->StartExecution(r.st.block, r.I(0));
  if (e) e->ArmTrigger(pattern);
}

// The context's handle for the evaluated object, used beside the id in event patterns.
int32_t Handle(Run& r) { return r.ctx->ResolveObject(r.objectValue); }

// Condition 3 starts block, condition 0 starts elseBlock; 0 with no elseBlock ends the statement
// at once. Otherwise the current execution waits on the ExecutionEnded event naming this context
// and the new execution.
void Do(Run& r) {
  ZA_Script_ExecutionBlock* chosen = r.I(0) != 0 ? r.st.block : r.st.elseBlock;
  if (!chosen) return;
  ZA_Script_Execute* e = r.ctx->StartExecution(chosen, 0);
  if (e) r.exec->WaitFor(&r.st, Event::ExecutionEnded(r.ctx->GetId(), e->GetId()));
}

void Chat(Run& r) {
  // Code 1 keys the repeat on the user object; code 6 needs a second object that resolves, other
  // codes pass target 0.
  if (r.st.code == 1 && r.iface) r.exec->SetRepeatKey(static_cast<int32_t>(r.iface->GetUserObjectId()));
  uint32_t target = 0;
  if (r.st.code == 6 && !r.Resolve(r.st.object2, target)) return;
  if (r.iface) r.iface->Chat(r.objectId, r.st.code, r.S(0), target);
}

void AskMenu(Run& r) {
  if (r.st.list.empty()) return;
  // Options are checked before the interface test; the returned menu id, object id and handle form
  // the pattern waited for.
  const std::vector<const char*> options = r.Texts("AskMenu의 메세지는 String type 이어야 합니다.");
  if (!r.iface) return;
  const int32_t menu =
      r.iface->AskMenu(r.objectId, r.S(0), static_cast<int32_t>(options.size()), options.data());
  r.exec->WaitFor(&r.st, Event::MenuPattern(menu, static_cast<int32_t>(r.objectId), Handle(r)));
}

void Merchant(Run& r) {
  if (r.st.list.empty()) return;
  const std::vector<const char*> items = r.Texts("Merchant의 아이템은 String type 이어야 합니다.");
  if (r.iface) r.iface->Merchant(r.objectId, static_cast<int32_t>(items.size()), items.data());
}

void ShowWorldMap(Run& r) {
  if (r.st.list.empty()) return;
  const std::vector<const char*> points = r.Texts("ShowWorldMap의 point는 String type 이어야 합니다.");
  if (!r.iface) return;
  // Parameter 1 goes both to the interface and into the WorldMap event waited for.
  r.iface->ShowWorldMap(points.data(), static_cast<int32_t>(points.size()), r.I(0), r.I(1));
  r.exec->WaitFor(&r.st, Event::WorldMap(r.I(1)));
}

void ChangeUIState(Run& r) {
  std::vector<ZA_SCRIPT_VALUE> args;
  // List values are passed unchecked; an empty list passes a null array and count 0.
  for (ZA_Script_Exp* e : r.st.list) args.push_back(e->Evaluate(r.ctx, r.Scope()));
  if (r.iface) r.iface->ChangeUIState(r.I(0), args.empty() ? nullptr : args.data(), static_cast<int32_t>(args.size()));
}

void RemoveObj(Run& r) {
  const int32_t handle = r.ctx->ResolveObject(r.v[0]);
  // A handle of 0 means the value named no map object.
  if (handle == 0) return;
  ZA_Script_MapObject* o = r.ctx->GetMapObject(handle);
  // The id is read before RemoveMapObject, and is 0 when the handle has no map object.
  const uint32_t id = o ? o->GetObjectId() : 0;
  r.ctx->RemoveMapObject(handle);
  if (r.iface) r.iface->RemoveObj(id);
}

void TileMovieEnd(Run& r) {
  if (r.iface) {
    r.iface->TileMovieEnd();
    r.iface->RunScript(r.S(0));
  }
  // The context is asked to stop even without an interface.
  r.ctx->RequestStop();
}

// Each is shared by both coordinate checks of one command, so x and y fail with the same message.
const char kImportXY[] = "ImportUser의 x, y는 Integer가 되어야 합니다.";
const char kCreateXY[] = "CreateCreature의 x, y는 Integer가 되어야 합니다.";
const char kMoveXY[] = "ProcessMovePosition의 x, y 값이 Integer가 아닙니다.";
const char kLocXY[] = "SetLocation의 x, y 값이 Integer가 아닙니다.";
// Shared by the group checks of WaitClicked, WaitSpelled and WaitDie.
const char kGroup[] = "group must be INTEGER";
const char kMapInt[] = "ShowWorldMap의 point는 Integer type 이어야 합니다.";

// The commands in the order the translation compares them.
const Spec kCommands[] = {
    {"TILE_MOVIE_START", "E", false, false, true, {{kInt, "TILE_MOVIE_START뒤에는 맵번호가 와야 합니다."}},
     [](Run& r) { r.iface->TileMovieStart(r.I(0)); }, Make<ZA_Script_TILE_MOVIE_START_Statement>, nullptr},
    {"TILE_MOVIE_END", "Fe", false, false, false, {{kStr, "TILE_MOVIE_END뒤에는 스크립트 이름이 와야 합니다."}},
     TileMovieEnd, Make<ZA_Script_TILE_MOVIE_END_Statement>, nullptr},
    {"Save", "F", false, false, true, {}, [](Run& r) { r.iface->Save(); }, Make<ZA_Script_SaveStatement>, nullptr},
    {"ImportUser", "FEEDe", false, false, true,
     {{kInt, kImportXY}, {kInt, kImportXY}, {kStr, "ImportUser의 userName은 String이 되어야 합니다."}},
     [](Run& r) { r.ctx->AddMapObject("User", r.iface->ImportUser(r.I(0), r.I(1), r.st.code, r.S(2))); },
     Make<ZA_Script_ImportUserStatement>, "ImportUser 의 파라미터는 N,S,E,W 중 하나가 되어야 합니다."},
    {"CreateCreature", "FEEDE", false, false, true,
     {{kInt, kCreateXY}, {kInt, kCreateXY}, {kStr, "CreateCreature의 name은 String이 되어야 합니다."}},
     [](Run& r) { r.ctx->AddMapObject(r.S(2), r.iface->CreateCreature(r.I(0), r.I(1), r.st.code, r.S(2))); },
     Make<ZA_Script_CreateCreatureStatement>, "CreateCreature 의 파라미터는 N,S,E,W 중 하나가 되어야 합니다."},
    {"RemoveObj", "EF", false, false, false, {{kAny, nullptr}}, RemoveObj, Make<ZA_Script_RemoveObjStatement>,
     nullptr},
    {"CreateGVal", "FVE", false, false, false, {{kAny, nullptr}}, DefineGlobal, Make<ZA_Script_CreateGValStatement>,
     nullptr},
    {"CreateLVal", "FVE", false, false, false, {{kAny, nullptr}},
     [](Run& r) { r.ctx->GetScope()->DefineVariable(r.st.name, r.v[0]); }, Make<ZA_Script_CreateLValStatement>,
     nullptr},
    {"SetVal", "FVE", false, false, false, {{kAny, nullptr}},
     [](Run& r) { r.Scope()->SetVariable(r.st.name, r.v[0]); }, Make<ZA_Script_SetValStatement>, nullptr},
    {"Do", "", false, false, false, {{kInt, "condition must be INTEGER"}}, Do, Make<ZA_Script_DoStatement>,
     nullptr},
    {"CancelWaitGroup", "FE", false, false, true, {{kInt, "GROUP ID는 INTEGER입니다."}},
     [](Run& r) { r.ctx->CancelWaitGroup(r.I(0)); }, Make<ZA_Script_CancelWaitGroupStatement>, nullptr},
    {"ShowMovie", "FE", false, false, true, {{kStr, "Movie의 이름이 String이 아닙니다."}},
     [](Run& r) {
       // A movie id of 0 leaves the execution running without a wait.
       const uint32_t movie = r.iface->Movie(r.S(0));
       if (movie != 0) r.exec->WaitFor(&r.st, Event::MovieEnded(movie));
     },
     Make<ZA_Script_MovieStatement>, nullptr},
    {"ShowWorldMap", "", false, false, false, {{kInt, kMapInt}, {kInt, kMapInt}}, ShowWorldMap,
     Make<ZA_Script_ShowWorldMapStatement>, nullptr},
    {"GameOver", "F", false, false, true, {}, [](Run& r) { r.iface->GameOver(); }, Make<ZA_Script_GameOverStatement>,
     nullptr},
    {"PlayMusic", "FE", false, false, true, {{kInt, "music index must be INTEGER"}},
     [](Run& r) { r.iface->PlayMusic(r.I(0)); }, Make<ZA_Script_PlayMusicStatement>, nullptr},
    {"PlaySoundEffect", "FE", false, false, true, {{kInt, "SoundEffect index must be INTEGER"}},
     [](Run& r) { r.iface->PlaySoundEffect(r.I(0)); }, Make<ZA_Script_PlaySoundEffectStatement>, nullptr},
    {"WaitClicked", "OFEB", true, true, false, {{kInt, kGroup}},
     [](Run& r) { StartTrigger(r, Event::ClickedPattern(r.objectId, Handle(r))); },
     Make<ZA_Script_WaitClickedStatement>, nullptr},
    {"WaitSpelled", "OFEEB", true, true, false, {{kInt, kGroup}, {kStr, "spell name must be STRING"}},
     [](Run& r) { StartTrigger(r, Event::SpelledPattern(r.objectId, Handle(r), r.S(1))); },
     Make<ZA_Script_WaitSpelledStatement>, nullptr},
    {"WaitDie", "OFEB", true, true, false, {{kInt, kGroup}},
     [](Run& r) { StartTrigger(r, Event::Died(r.objectId)); }, Make<ZA_Script_WaitDieStatement>, nullptr},
    {"CHAT", "", true, true, false, {{kStr, "CHAT message must be STRING"}}, Chat, Make<ZA_Script_ChatStatement>,
     nullptr},
    {"ZidedWindow", "OFEEE", true, true, true,
     {{kInt, "type must be INTEGER"}, {kInt, "tile must be INTEGER"}, {kStr, "ZidedWindow message must be STRING"}},
     [](Run& r) {
       // The execution waits on the HelperWindow event for the returned window, with 0 as second
       // value.
       const int32_t window = r.iface->ZidedWindow(r.objectId, r.I(0), r.I(1), r.S(2));
       r.exec->WaitFor(&r.st, Event::HelperWindow(window, 0));
     },
     Make<ZA_Script_ZidedWindowStatement>, nullptr},
    {"AskMenu", "OFE*", true, true, false, {{kStr, "AskMenu의 메세지는 String type 이어야 합니다."}}, AskMenu,
     Make<ZA_Script_AskMenuStatement>, nullptr},
    {"Merchant", "OF*", true, true, false, {}, Merchant, Make<ZA_Script_MerchantStatement>, nullptr},
    {"Wait", "", false, false, false, {{Spec::kUnevaluated, nullptr}},
     [](Run& r) { r.exec->WaitFor(&r.st, Event::Condition(r.st.params[0])); }, Make<ZA_Script_WaitStatement>,
     nullptr},
    {"ProcessUserInput", "OFE", true, true, true, {{kInt, "ProcessUserInput의 condition은 INTEGER가 되어야 함."}},
     [](Run& r) { r.iface->ProcessUserInput(r.objectId, r.I(0) != 0 ? 1 : 0); },
     Make<ZA_Script_ProcessUserInputStatement>, nullptr},
    {"ProcessMovePosition", "OFEE", true, true, true, {{kInt, kMoveXY}, {kInt, kMoveXY}},
     [](Run& r) { r.iface->ProcessMovePosition(r.objectId, r.I(0), r.I(1)); },
     Make<ZA_Script_ProcessMovePositionStatement>, nullptr},
    {"ReleaseSpell", "OFE", true, false, true, {{kInt, "spell type이 INTEGER가 아닙니다."}},
     [](Run& r) { r.iface->ReleaseSpell(r.objectId, r.I(0)); }, Make<ZA_Script_ReleaseSpellStatement>, nullptr},
    {"DoAI", "OFE", true, true, true, {{kStr, "Pattern name이 STRING이 아닙니다."}},
     [](Run& r) { r.iface->DoAI(r.objectId, r.S(0)); }, Make<ZA_Script_DoAIStatement>, nullptr},
    {"SetGroup", "OFo", true, true, true, {},
     [](Run& r) {
       // Without a second object the leader is 0; one that does not resolve skips the call.
       uint32_t leader = 0;
       if (r.st.object2 && !r.Resolve(r.st.object2, leader)) return;
       r.iface->SetGroup(r.objectId, leader);
     },
     Make<ZA_Script_SetGroupStatement>, nullptr},
    {"ChangeUIState", "FE*", false, false, false, {{kInt, "ChangeUIState의 code 값이 Integer가 아닙니다."}},
     ChangeUIState, Make<ZA_Script_ChangeUIStateStatement>, nullptr},
    {"BlinkButton", "FE", false, false, true, {{kInt, "BlinkButton의 index 값이 Integer가 아닙니다."}},
     [](Run& r) { r.iface->BlinkButton(r.I(0)); }, Make<ZA_Script_BlinkButtonStatement>, nullptr},
    {"HighlightGroup", "F", false, false, true, {}, [](Run& r) { r.iface->HighlightGroup(); },
     Make<ZA_Script_HighlightGroupStatement>, nullptr},
    {"ScreenFadeOut", "F", false, false, true, {},
     [](Run& r) {
       r.iface->ScreenFadeOut();
       // Fade out waits on Fade(0), fade in on Fade(1).
       r.exec->WaitFor(&r.st, Event::Fade(0));
     },
     Make<ZA_Script_ScreenFadeOutStatement>, nullptr},
    {"ScreenFadeIn", "F", false, false, true, {},
     [](Run& r) {
       r.iface->ScreenFadeIn();
       r.exec->WaitFor(&r.st, Event::Fade(1));
     },
     Make<ZA_Script_ScreenFadeInStatement>, nullptr},
    {"AddItem", "OFEe", true, true, true,
     {{kStr, "AddItem의 name이 String이 아닙니다."}, {kInt, "AddItem의 count값이 Integer가 아닙니다."}},
     [](Run& r) { r.iface->AddItem(r.objectId, r.S(0), r.st.params[1] ? r.I(1) : 1); },
     Make<ZA_Script_AddItemStatement>, nullptr},
    {"AddSkill", "OFE", true, true, true, {{kStr, "AddSkill의 name이 String이 아닙니다."}},
     [](Run& r) { r.iface->AddSkill(r.objectId, r.S(0)); }, Make<ZA_Script_AddSkillStatement>, nullptr},
    {"AddSpell", "OFE", true, true, true, {{kStr, "AddSpell의 name이 String이 아닙니다."}},
     [](Run& r) { r.iface->AddSpell(r.objectId, r.S(0)); }, Make<ZA_Script_AddSpellStatement>, nullptr},
    {"AddEquip", "OFE", true, true, true, {{kStr, "AddEquip의 name이 String이 아닙니다."}},
     [](Run& r) { r.iface->AddEquip(r.objectId, r.S(0)); }, Make<ZA_Script_AddEquipStatement>, nullptr},
    {"RemoveEquip", "OFE", true, true, true, {{kInt, "RemoveEquip의 part가 INTEGER가 아닙니다."}},
     [](Run& r) { r.iface->RemoveEquip(r.objectId, r.I(0)); }, Make<ZA_Script_RemoveEquipStatement>, nullptr},
    {"ShowEmoticon", "OFE", true, true, true, {{kInt, "ShowEmoticon의 index가 INTEGER가 아닙니다."}},
     [](Run& r) { r.iface->ShowEmoticon(r.objectId, r.I(0)); }, Make<ZA_Script_ShowEmoticonStatement>, nullptr},
    {"SetLocation", "OFEE", true, true, true, {{kInt, kLocXY}, {kInt, kLocXY}},
     [](Run& r) { r.iface->SetLocation(r.objectId, r.I(0), r.I(1)); }, Make<ZA_Script_SetLocationStatement>,
     nullptr},
};

}  // namespace

// Linear, case-sensitive strcmp search in table order; a null or unknown keyword gives null.
const ZA_Script_CommandSpec* ZA_FindCommandSpec(const char* keyword) {
  if (!keyword) return nullptr;
  for (const Spec& s : kCommands)
    if (std::strcmp(s.keyword, keyword) == 0) return &s;
  return nullptr;
}

// ---- SetCommand ------------------------------------------------------------------

void ZA_Script_SetCommandStatement::Execute(ZA_Script_Context* context, ZA_Script_Execute* execution) {
  // Unlike table commands, nothing is evaluated without an interface, and an unresolved subject
  // ends the statement before the repeat key is set.
  ZA_Script_Interface* iface = context->GetInterface();
  if (!iface) return;
  ZA_Script_Scope* scope = execution->GetScope();
  uint32_t id = 0;
  if (!context->ResolveObjectId(subject_->Evaluate(context, scope), id)) return;
  execution->SetRepeatKey(static_cast<int32_t>(id));
  // A value with no string gives empty text.
  auto text = [](const ZA_SCRIPT_VALUE& v) { return v.GetString() ? v.GetString() : ""; };
  auto str = [&](ZA_Script_Exp* e, const char* message) {
    return ZA_EvaluateChecked(e, context, scope, ZA_SCRIPT_VALUE::kString, message);
  };
  auto target = [&](ZA_Script_Exp* e, uint32_t& out) {
    return e && context->ResolveObjectId(e->Evaluate(context, scope), out);
  };
  uint32_t other = 0;
  switch (code_) {
    case kChangeDir: iface->ChangeDir(id, direction_); break;
    case kMoveForward: iface->MoveForward(id); break;
    case kAttack: iface->Attack(id); break;
    case kCast: iface->Cast(id, text(str(spell_, "spell name must be STRING"))); break;
    case kCastSelf: iface->Cast(id, text(str(spell_, "spell name must be STRING"))); break;
    // The spell is checked before the target is resolved, so its check runs even when the target
    // fails.
    case kCastOther: {
      const ZA_SCRIPT_VALUE spell = str(spell_, "spell name must be STRING");
      if (target(castTarget_, other)) iface->CastOther(id, other, text(spell));
      break;
    }
    case kSkill: iface->UseSkill(id, text(str(skill_, "skill name must be STRING"))); break;
    case kEffectSelf:
    case kEffectWorld: {
      // An integer effect goes to the Effect call, a string to the ActionEffect call; other types
      // do nothing.
      const ZA_SCRIPT_VALUE e = effect_->Evaluate(context, scope);
      const bool self = code_ == kEffectSelf;
      if (e.GetType() == ZA_SCRIPT_VALUE::kInteger)
        self ? iface->EffectSelf(id, e.GetInteger()) : iface->EffectWorld(id, e.GetInteger());
      else if (e.GetType() == ZA_SCRIPT_VALUE::kString)
        self ? iface->ActionEffectSelf(id, text(e)) : iface->ActionEffectWorld(id, text(e));
      break;
    }
    case kEffectOther: {
      // Here the target comes first, and the effect is not evaluated when it fails.
      if (!target(effectTarget_, other)) break;
      const ZA_SCRIPT_VALUE e = effect_->Evaluate(context, scope);
      if (e.GetType() == ZA_SCRIPT_VALUE::kInteger)
        iface->EffectOther(id, other, e.GetInteger());
      else if (e.GetType() == ZA_SCRIPT_VALUE::kString)
        iface->ActionEffectOther(id, other, text(e));
      break;
    }
    case kEffectPos: {
      static const char kPos[] = "effect position must be INTEGER";
      // Both coordinates are checked as integers before the effect is evaluated.
      const int32_t x = ZA_EvaluateChecked(x_, context, scope, ZA_SCRIPT_VALUE::kInteger, kPos).GetInteger();
      const int32_t y = ZA_EvaluateChecked(y_, context, scope, ZA_SCRIPT_VALUE::kInteger, kPos).GetInteger();
      const ZA_SCRIPT_VALUE e = effect_->Evaluate(context, scope);
      if (e.GetType() == ZA_SCRIPT_VALUE::kInteger)
        iface->EffectPos(id, x, y, e.GetInteger());
      else if (e.GetType() == ZA_SCRIPT_VALUE::kString)
        iface->ActionEffectPos(id, x, y, text(e));
      break;
    }
    // Any nonzero value is passed as 1.
    case kBasicAttack: iface->SetBasicAttack(id, basicAttack_ != 0 ? 1 : 0); break;
    case kDoAI:
      // Without a pattern expression the interface gets a null name.
      iface->DoAI(id, pattern_ ? text(str(pattern_, "effect name must be STRING")) : nullptr);
      break;
    case kSetAttribute:
      for (const auto& [specifier, value] : attributes_) {
        // Pairs run in attributes_ order; each specifier must be an integer, while the value may
        // be any type and is passed as the address of a local that lives only for the call.
        const ZA_SCRIPT_VALUE s =
            ZA_EvaluateChecked(specifier, context, scope, ZA_SCRIPT_VALUE::kInteger, "Invalid specifier of SET_ATTRIBUTE");
        const ZA_SCRIPT_VALUE v = value->Evaluate(context, scope);
        iface->SetAttribute(id, s.GetInteger(), &v);
      }
      break;
    // NOTHING only marks the object; SKILL_OTHER too, since no operation of
    // the game takes a skill and a target.
    default: break;
  }
}
