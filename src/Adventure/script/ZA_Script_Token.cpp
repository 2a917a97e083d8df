#include "Adventure/script/ZA_Script_Token.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <utility>

#include "Adventure/script/ZA_Script_Command.h"
#include "Adventure/script/ZA_Script_Exp.h"
#include "Adventure/script/ZA_Script_ID.h"
#include "Adventure/script/ZA_Script_Statement.h"

// ---- registry ------------------------------------------------------------------

namespace {
std::vector<ZA_token*>& Registry() {
  static std::vector<ZA_token*> registry;
  return registry;
}

const char* kNoText = "";
}  // namespace

void RegisterParseToken(ZA_token* token) {
  if (!token) return;
  std::vector<ZA_token*>& r = Registry();
  if (token->registryIndex_ < r.size() && r[token->registryIndex_] == token) return;
  token->registryIndex_ = r.size();
  r.push_back(token);
}

void DeleteAllParseTokens() {
  std::vector<ZA_token*>& r = Registry();
  const size_t n = r.size();
  for (size_t i = 0; i < n && i < r.size(); ++i) {
    ZA_token* t = r[i];
    r[i] = nullptr;
    delete t;
  }
  r.clear();
}

size_t ParseTokenCount() {
  size_t n = 0;
  for (ZA_token* t : Registry()) n += t != nullptr;
  return n;
}

// ---- class records ---------------------------------------------------------------

const ClassInfo ZA_token::classInfo{nullptr, &LObject::classInfo};
const ClassInfo ZA_token_Exp::classInfo{nullptr, &ZA_token::classInfo};
const ClassInfo ZA_token_BinOpExp::classInfo{nullptr, &ZA_token_Exp::classInfo};
const ClassInfo ZA_token_UnOpExp::classInfo{nullptr, &ZA_token_Exp::classInfo};
const ClassInfo ZA_token_ConstExp::classInfo{nullptr, &ZA_token_Exp::classInfo};
const ClassInfo ZA_token_VarExp::classInfo{nullptr, &ZA_token_Exp::classInfo};
const ClassInfo ZA_token_FuncExp::classInfo{nullptr, &ZA_token_Exp::classInfo};
const ClassInfo ZA_token_FuncName::classInfo{nullptr, &ZA_token::classInfo};
const ClassInfo ZA_token_ExpList::classInfo{nullptr, &ZA_token::classInfo};
const ClassInfo ZA_token_FrameW::classInfo{nullptr, &ZA_token::classInfo};
const ClassInfo ZA_token_ID::classInfo{nullptr, &ZA_token::classInfo};
const ClassInfo ZA_token_StatementList::classInfo{nullptr, &ZA_token::classInfo};
const ClassInfo ZA_token_StatementBlock::classInfo{nullptr, &ZA_token::classInfo};
const ClassInfo ZA_token_Param::classInfo{nullptr, &ZA_token::classInfo};
const ClassInfo ZA_token_ParamList::classInfo{nullptr, &ZA_token::classInfo};
const ClassInfo ZA_token_Statement::classInfo{nullptr, &ZA_token::classInfo};

// ---- nodes ---------------------------------------------------------------------

ZA_token::ZA_token() {
  registryIndex_ = SIZE_MAX;
  RegisterParseToken(this);
}

ZA_token::~ZA_token() {
  // A node deleted on its own (or whose constructor failed) leaves no
  // dangling entry for the registry to delete again.
  std::vector<ZA_token*>& r = Registry();
  if (registryIndex_ < r.size() && r[registryIndex_] == this) r[registryIndex_] = nullptr;
}

void ZA_token::Dump(std::ostream&) const {}


ZA_token_BinOpExp::ZA_token_BinOpExp(ZA_token* left, ZA_token* right, int32_t op)
    : op_(op), left_(dynamic_cast<ZA_token_Exp*>(left)), right_(dynamic_cast<ZA_token_Exp*>(right)) {
  depth_ = 1 + std::max(left_ ? left_->Depth() : 0, right_ ? right_->Depth() : 0);
}

bool ZA_token_BinOpExp::IsConstant() const {
  // Asked in turn, as written; a missing operand counts as constant.
  if (left_ && !left_->IsConstant()) return false;
  return !right_ || right_->IsConstant();
}

const char* ZA_token_BinOpExp::OperatorText(int32_t op) {
  static const char* const kTexts[] = {"&&", "||", "==", ">", ">=", "<", "<=",
                                       "+",  "-",  "*",  "/", "&",  "|"};
  return op >= 0 && op < 13 ? kTexts[op] : "?";
}

void ZA_token_BinOpExp::Dump(std::ostream& out) const {
  out << "[ ";
  if (left_) left_->Dump(out);
  out << ' ' << OperatorText(op_) << ' ';
  if (right_) right_->Dump(out);
  out << " ]";
}

ZA_token_UnOpExp::ZA_token_UnOpExp(ZA_token* operand, int32_t op)
    : op_(op), operand_(dynamic_cast<ZA_token_Exp*>(operand)) {
  depth_ = 1 + (operand_ ? operand_->Depth() : 0);
}

bool ZA_token_UnOpExp::IsConstant() const { return !operand_ || operand_->IsConstant(); }

void ZA_token_UnOpExp::Dump(std::ostream& out) const {
  out << "[ " << " ! ";
  if (operand_) operand_->Dump(out);
  out << " ]";
}

ZA_token_ConstExp::ZA_token_ConstExp(int32_t value) : integer_(value), type_(kInteger) {}

ZA_token_ConstExp::ZA_token_ConstExp(const char* text) : type_(kString) {
  if (!text) text = kNoText;
  if (*text == '"') ++text;
  text_ = text;  // up to the first zero byte
  if (!text_.empty() && text_.back() == '"') text_.pop_back();
}

void ZA_token_ConstExp::Dump(std::ostream& out) const {
  if (type_ == kInteger)
    out << "[Int:" << integer_ << ']';
  else
    out << "[Str:\"" << text_ << "\"]";
}

ZA_token_VarExp::ZA_token_VarExp(std::string_view name) : name_(name) {}

void ZA_token_VarExp::Dump(std::ostream& out) const { out << "[Var:" << name_ << ']'; }

ZA_token_FuncName::ZA_token_FuncName(std::string_view name) : name_(name) {}

ZA_token_ExpList* ZA_token_ExpList::Add(ZA_token* list, ZA_token* element) {
  auto* l = dynamic_cast<ZA_token_ExpList*>(list);
  if (!l) return nullptr;
  auto* e = dynamic_cast<ZA_token_Exp*>(element);
  l->elements_.push_back(e);
  if (e) l->maxDepth_ = std::max(l->maxDepth_, e->Depth());
  return l;
}

void ZA_token_ExpList::Dump(std::ostream& out) const {
  out << " { ";
  for (size_t i = 0; i < elements_.size(); ++i) {
    if (i) out << ", ";
    if (elements_[i]) elements_[i]->Dump(out);
  }
  out << " } ";
}

ZA_token_FuncExp::ZA_token_FuncExp(ZA_token* name, ZA_token* args)
    : args_(dynamic_cast<ZA_token_ExpList*>(args)), name_(dynamic_cast<ZA_token_FuncName*>(name)) {
  depth_ = 1 + (args_ ? args_->MaxDepth() : 0);
}

void ZA_token_FuncExp::Dump(std::ostream& out) const {
  out << "[FuncCall:" << (name_ ? name_->GetName().c_str() : kNoText) << "] ";
  if (args_) args_->Dump(out);
}

void ZA_token_FrameW::Dump(std::ostream& out) const { out << count_ << "[w]"; }

ZA_token_ID::ZA_token_ID(std::string_view text) : text_(text) {}

void ZA_token_ID::Dump(std::ostream& out) const { out << "[ID:" << text_ << ']'; }

ZA_token_StatementList* ZA_token_StatementList::Add(ZA_token* list, ZA_token* element) {
  auto* l = dynamic_cast<ZA_token_StatementList*>(list);
  if (!l) return nullptr;
  l->elements_.push_back(dynamic_cast<ZA_token_Statement*>(element));
  return l;
}

namespace {
void Index(std::ostream& out, size_t i) {
  char text[32];
  std::snprintf(text, sizeof text, "[%2d] ", static_cast<int>(i));
  out << text;
}
}  // namespace

void ZA_token_StatementList::Dump(std::ostream& out) const {
  out << "BEGIN_STATEMENT_LIST\n";
  for (size_t i = 0; i < elements_.size(); ++i) {
    Index(out, i);
    if (elements_[i]) elements_[i]->Dump(out);
  }
  out << "END_STATEMENT_LIST\n";
}

ZA_token_StatementBlock::ZA_token_StatementBlock(ZA_token* list)
    : list_(dynamic_cast<ZA_token_StatementList*>(list)) {}

void ZA_token_StatementBlock::Dump(std::ostream& out) const {
  out << "STATEMENT_BLOCK_STARTS\n";
  if (list_) list_->Dump(out);
}

ZA_token_Param::ZA_token_Param(ZA_token* token) {
  if (auto* f = dynamic_cast<ZA_token_FrameW*>(token)) {
    frame_ = f;
    kind_ = kFrame;
  } else if (auto* e = dynamic_cast<ZA_token_Exp*>(token)) {
    expression_ = e;
    kind_ = kExpression;
  } else if (auto* b = dynamic_cast<ZA_token_StatementBlock*>(token)) {
    block_ = b;
    kind_ = kBlock;
  } else if (auto* id = dynamic_cast<ZA_token_ID*>(token)) {
    identifier_ = id;
    kind_ = kIdentifier;
  }
}

void ZA_token_Param::Dump(std::ostream& out) const {
  if (frame_) frame_->Dump(out);
  if (expression_) expression_->Dump(out);
  if (block_) block_->Dump(out);
  if (identifier_) identifier_->Dump(out);
}

ZA_token_ParamList* ZA_token_ParamList::Add(ZA_token* list, ZA_token* element) {
  auto* l = dynamic_cast<ZA_token_ParamList*>(list);
  if (!l) return nullptr;
  l->elements_.push_back(dynamic_cast<ZA_token_Param*>(element));
  return l;
}

void ZA_token_ParamList::Dump(std::ostream& out) const {
  out << "BEGIN_PARAM_LIST\n";
  for (size_t i = 0; i < elements_.size(); ++i) {
    Index(out, i);
    if (elements_[i]) elements_[i]->Dump(out);
    out << '\n';
  }
  out << "END_PARAM_LIST\n";
}

ZA_token_Statement::ZA_token_Statement(ZA_token* name, ZA_token* params)
    : name_(dynamic_cast<ZA_token_ID*>(name)), params_(dynamic_cast<ZA_token_ParamList*>(params)) {
  if (!params_) params_ = new ZA_token_ParamList;
}

ZA_token_Statement* ZA_token_Statement::MakeFrameAdjustment(ZA_token* constant) {
  auto* s = new ZA_token_Statement;
  s->kind_ = kFrameAdjustment;
  if (auto* c = dynamic_cast<ZA_token_ConstExp*>(constant)) s->frameAdjustment_ = c->GetInteger();
  return s;
}

ZA_token_Statement* ZA_token_Statement::SetRepeat(ZA_token* statement, ZA_token* delay, ZA_token* count) {
  auto* s = dynamic_cast<ZA_token_Statement*>(statement);
  if (!s) return nullptr;
  s->repeatDelay_ = dynamic_cast<ZA_token_Exp*>(delay);
  s->repeatCount_ = dynamic_cast<ZA_token_Exp*>(count);
  return s;
}

void ZA_token_Statement::Dump(std::ostream& out) const {
  if (kind_ == kFrameAdjustment) {
    out << "[lineNo : " << GetLine() << "] @ADJUST_FRAME " << frameAdjustment_ << "\n\n";
    return;
  }
  out << "[lineNo : " << (name_ ? name_->GetLine() : 0) << "] ";
  if (name_) name_->Dump(out);
  out << " ( " << (params_ ? params_->Elements().size() : 0) << " params : )\n";
  if (params_) params_->Dump(out);
  out << '\n';
}

// ---- translation entry points ----------------------------------------------------
// The statement tree is built from these; until a node class has its
// translation, it yields nothing.


ZA_Script_ExecutionBlock* TranslateParseTree(ZA_token* root, ZA_Script_Parse_Context* context) {
  if (auto* list = dynamic_cast<ZA_token_StatementList*>(root)) return list->Translate(context);
  if (auto* block = dynamic_cast<ZA_token_StatementBlock*>(root)) return block->Translate(context);
  return nullptr;
}

// ---- translation into statements ---------------------------------------------------


namespace {

constexpr size_t kMaxNameLength = 255;

[[noreturn]] void FailAt(const ZA_token* at, const char* format, int32_t number) {
  throw new ZA_SCRIPT_EXCEPTION(0, at ? at->GetLine() : 0, at ? at->GetColumn() : 0, format, number);
}

template <class T>
T* Keep(ZA_Script_Parse_Context* context, T* object, const ZA_token* at) {
  if (!object) return nullptr;
  context->RegisterObject(object);
  if (at) object->SetPosition(at->GetLine(), at->GetColumn());
  return object;
}

const std::string& CheckedName(const std::string& name, const ZA_token* at) {
  if (name.size() > kMaxNameLength)
    throw new ZA_SCRIPT_EXCEPTION(0, at->GetLine(), at->GetColumn(), "name longer than %d bytes",
                                  static_cast<int>(kMaxNameLength));
  return name;
}

// Parameters of one command line; indexes count from 0, messages from 1.
class Params {
 public:
  Params(ZA_token_ParamList* list, ZA_Script_Parse_Context* context) : list_(list), context_(context) {}

  int32_t Count() const { return list_ ? static_cast<int32_t>(list_->Elements().size()) : 0; }

  ZA_token_Param* Get(int32_t index) const {
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(Count()) || !list_->Elements()[index])
      FailAt(list_, "parameter %d is needed, but not found", index + 1);
    return list_->Elements()[static_cast<size_t>(index)];
  }
  ZA_Script_Exp* Expression(int32_t index) const {
    ZA_token_Param* p = Get(index);
    if (p->GetKind() != ZA_token_Param::kExpression || !p->GetExpression())
      FailAt(p, "parameter %d must be an expression", index + 1);
    ZA_Script_Exp* e = p->GetExpression()->Translate(context_);
    if (!e) FailAt(p, "parameter %d could not be translated", index + 1);
    return e;
  }
  // The frame and whether it counts from the end of the last wait.
  std::pair<int32_t, bool> Frame(int32_t index) const {
    ZA_token_Param* p = Get(index);
    if (p->GetKind() == ZA_token_Param::kFrame && p->GetFrame()) return {p->GetFrame()->GetFrameCount(), true};
    if (p->GetKind() == ZA_token_Param::kExpression) {
      auto* c = dynamic_cast<ZA_token_ConstExp*>(p->GetExpression());
      if (c && c->GetType() == ZA_token_ConstExp::kInteger) return {c->GetInteger(), false};
    }
    FailAt(p, "parameter %d must be a frame", index + 1);
  }
  const std::string& Identifier(int32_t index) const {
    ZA_token_Param* p = Get(index);
    if (p->GetKind() != ZA_token_Param::kIdentifier || !p->GetIdentifier())
      FailAt(p, "parameter %d must be an ID", index + 1);
    return p->GetIdentifier()->GetText();
  }
  const std::string& Variable(int32_t index) const {
    ZA_token_Param* p = Get(index);
    auto* v = p->GetKind() == ZA_token_Param::kExpression ? dynamic_cast<ZA_token_VarExp*>(p->GetExpression())
                                                          : nullptr;
    if (!v) FailAt(p, "parameter %d must be a variable", index + 1);
    return CheckedName(v->GetName(), p);
  }
  ZA_Script_ExecutionBlock* Block(int32_t index) const {
    ZA_token_Param* p = Get(index);
    if (p->GetKind() != ZA_token_Param::kBlock || !p->GetBlock())
      FailAt(p, "parameter %d must be a statement block", index + 1);
    return p->GetBlock()->Translate(context_);
  }
  const ZA_token* At(int32_t index) const { return Get(index); }

 private:
  ZA_token_ParamList* list_;
  ZA_Script_Parse_Context* context_;
};

// "N" 0, "E" 1, "S" 2, "W" 3; -1 for any other text.
int32_t Direction(const std::string& text) {
  if (text == "N") return 0;
  if (text == "S") return 2;
  if (text == "E") return 1;
  if (text == "W") return 3;
  return -1;
}

int32_t ChatType(const std::string& text) {
  static const char* const kTypes[] = {"NORMAL_MSG", "SECRET_MSG_S", "SECRET_MSG_R", "YELLING_MSG",
                                       "SYSTEM_MSG", "BELOW_MSG_ID", "BELOW_MSG"};
  for (int32_t i = 0; i < 7; ++i)
    if (text == kTypes[i]) return i;
  return -1;
}

// The layout letters of a command description, fetched in order.
void FetchByLayout(ZA_Script_CommandStatement* st, const ZA_Script_CommandSpec* spec, const Params& p,
                   std::pair<int32_t, bool>& frame) {
  int32_t expression = 0;
  int32_t index = 0;
  int32_t directionAt = -1;
  std::string direction;
  for (const char* l = spec->layout; *l; ++l, ++index) {
    switch (*l) {
      case 'O': st->object = p.Expression(index); break;
      case 'F': frame = p.Frame(index); break;
      case 'E': st->params[expression++] = p.Expression(index); break;
      case 'e':
        st->params[expression++] = p.Count() > index ? p.Expression(index) : nullptr;
        break;
      case 'o': st->object2 = p.Count() > index ? p.Expression(index) : nullptr; break;
      case 'D':
        direction = p.Identifier(index);
        directionAt = index;
        break;
      case 'V': st->name = p.Variable(index); break;
      case 'B': st->block = p.Block(index); break;
      case '*':
        for (int32_t i = index; i < p.Count(); ++i) st->list.push_back(p.Expression(i));
        break;
      default: break;
    }
  }
  if (directionAt >= 0) {
    st->code = Direction(direction);
    const ZA_token* at = p.At(directionAt);
    if (st->code < 0) throw new ZA_SCRIPT_EXCEPTION(0, at->GetLine(), at->GetColumn(), "%s", spec->directionMessage);
  }
}

ZA_Script_Statement* TranslateSetCommand(const Params& p, ZA_Script_Parse_Context* context,
                                         std::pair<int32_t, bool>& frame) {
  ZA_Script_Exp* subject = p.Expression(0);
  frame = p.Frame(1);
  auto* st = Keep(context, new ZA_Script_SetCommandStatement(subject), nullptr);
  const std::string& sub = p.Identifier(2);
  if (sub == "NOTHING") {
    st->SetNothing();
  } else if (sub == "CHANGE_DIR") {
    const int32_t d = Direction(p.Identifier(3));
    if (d < 0)
      throw new ZA_SCRIPT_EXCEPTION(0, p.At(3)->GetLine(), p.At(3)->GetColumn(), "%s",
                                    "SetCommand - CHANGE_DIR 의 파라미터는 N,S,E,W 중 하나가 되어야 합니다.");
    st->SetChangeDir(d);
  } else if (sub == "MOVE_FORWARD") {
    st->SetMoveForward();
  } else if (sub == "ATTACK") {
    st->SetAttack();
  } else if (sub == "CAST") {
    st->SetCast(p.Expression(3));
  } else if (sub == "CAST_SELF") {
    st->SetCastSelf(p.Expression(3));
  } else if (sub == "CAST_OTHER") {
    ZA_Script_Exp* spell = p.Expression(3);
    st->SetCastOther(p.Expression(4), spell);
  } else if (sub == "SKILL") {
    st->SetSkill(p.Expression(3));
  } else if (sub == "SKILL_OTHER") {
    ZA_Script_Exp* skill = p.Expression(3);
    st->SetSkillOther(p.Expression(4), skill);
  } else if (sub == "EFFECT_SELF") {
    st->SetEffectSelf(p.Expression(3));
  } else if (sub == "EFFECT_OTHER") {
    ZA_Script_Exp* effect = p.Expression(3);
    st->SetEffectOther(p.Expression(4), effect);
  } else if (sub == "EFFECT_WORLD") {
    st->SetEffectWorld(p.Expression(3));
  } else if (sub == "EFFECT_POS") {
    ZA_Script_Exp* effect = p.Expression(3);
    ZA_Script_Exp* x = p.Expression(4);
    st->SetEffectPos(effect, x, p.Expression(5));
  } else if (sub == "DISABLE_BASIC_ATTACK") {
    st->SetBasicAttackFlag(0);
  } else if (sub == "ENABLE_BASIC_ATTACK") {
    st->SetBasicAttackFlag(1);
  } else if (sub == "DoAI") {
    st->SetDoAI(p.Count() >= 4 ? p.Expression(3) : nullptr);
  } else if (sub == "SET_ATTRIBUTE") {
    st->SetSetAttribute();
    for (int32_t i = 3; i + 1 < p.Count(); i += 2) {
      ZA_Script_Exp* specifier = p.Expression(i);
      st->AddAttribute(specifier, p.Expression(i + 1));
    }
  } else {
    throw new ZA_SCRIPT_EXCEPTION(0, p.At(2)->GetLine(), p.At(2)->GetColumn(), "%s",
                                  "SetCommand에서 사용할 수 없는 Command입니다.");
  }
  return st;
}

}  // namespace

ZA_Script_Exp* ZA_token_Exp::Translate(ZA_Script_Parse_Context* context) {
  if (auto* c = dynamic_cast<ZA_token_ConstExp*>(this)) {
    if (c->GetType() == ZA_token_ConstExp::kInteger)
      return Keep(context, ZA_Script_ConstExp::CreateInteger(c->GetInteger()), this);
    return Keep(context, ZA_Script_ConstExp::CreateString(context->GetStringAllocator(), c->GetText().c_str()), this);
  }
  if (auto* v = dynamic_cast<ZA_token_VarExp*>(this))
    return Keep(context, ZA_Script_VarExp::Create(CheckedName(v->GetName(), this).c_str()), this);
  if (auto* b = dynamic_cast<ZA_token_BinOpExp*>(this)) {
    if (!b->GetLeft() || !b->GetRight()) return nullptr;
    ZA_Script_Exp* left = b->GetLeft()->Translate(context);
    ZA_Script_Exp* right = b->GetRight()->Translate(context);
    static const int32_t kCodes[] = {
        ZA_Script_BinaryOpExp::kAnd,      ZA_Script_BinaryOpExp::kOr,        ZA_Script_BinaryOpExp::kEqual,
        ZA_Script_BinaryOpExp::kGreater,  ZA_Script_BinaryOpExp::kGreaterEqual, ZA_Script_BinaryOpExp::kLess,
        ZA_Script_BinaryOpExp::kLessEqual, ZA_Script_BinaryOpExp::kAdd,     ZA_Script_BinaryOpExp::kSubtract,
        ZA_Script_BinaryOpExp::kMultiply, ZA_Script_BinaryOpExp::kDivide,   ZA_Script_BinaryOpExp::kBitAnd,
        ZA_Script_BinaryOpExp::kBitOr};
    const int32_t op = b->GetOperator();
    if (op < 0 || op > 12) return nullptr;
    return Keep(context, ZA_Script_BinaryOpExp::Create(kCodes[op], left, right), this);
  }
  if (auto* u = dynamic_cast<ZA_token_UnOpExp*>(this)) {
    if (!u->GetOperand()) return nullptr;
    ZA_Script_Exp* operand = u->GetOperand()->Translate(context);
    if (u->GetOperator() != ZA_token_UnOpExp::kNot) return nullptr;
    return Keep(context, ZA_Script_UnaryOpExp::CreateNot(operand), this);
  }
  if (auto* f = dynamic_cast<ZA_token_FuncExp*>(this)) {
    const std::string name = f->GetFuncName() ? f->GetFuncName()->GetName() : std::string();
    ZA_token_ExpList* argsToken = f->GetArgs();
    const size_t n = argsToken ? argsToken->Elements().size() : 0;
    if (n > static_cast<size_t>(ZA_Script_ExpList::kMaxCount))
      throw new ZA_SCRIPT_EXCEPTION(0, GetLine(), GetColumn(), "function call '%s' : 파라미터 개수는 %d개를 넘을 수 없습니다.",
                                    name.c_str(), static_cast<int>(ZA_Script_ExpList::kMaxCount));
    CheckedName(name, this);
    ZA_Script_ExpList* args = ZA_Script_ExpList::Create(static_cast<int32_t>(n));
    if (!args) return nullptr;
    context->RegisterObject(args);
    if (n > 0 && argsToken) args->SetPosition(argsToken->GetLine(), argsToken->GetColumn());
    for (size_t i = 0; i < n; ++i) {
      ZA_token_Exp* e = argsToken->Elements()[i];
      args->SetExp(static_cast<int32_t>(i), e ? e->Translate(context) : nullptr);
    }
    return Keep(context, ZA_Script_FuncExp::Create(name.c_str(), args), this);
  }
  return nullptr;
}

ZA_Script_ExecutionBlock* ZA_token_StatementList::Translate(ZA_Script_Parse_Context* context) {
  auto* block = Keep(context, new ZA_Script_ExecutionBlock, nullptr);
  int32_t offset = 0;
  for (ZA_token_Statement* s : elements_) {
    if (!s) continue;
    if (s->GetKind() == ZA_token_Statement::kFrameAdjustment) {
      offset = static_cast<int32_t>(static_cast<uint32_t>(offset) + static_cast<uint32_t>(s->GetFrameAdjustment()));
      continue;
    }
    ZA_Script_Statement* st = s->Translate(context);
    if (!st) continue;
    st->SetFrame(static_cast<int32_t>(static_cast<uint32_t>(st->GetFrame()) + static_cast<uint32_t>(offset)),
                 st->IsFrameRelative());
    block->Add(st);
  }
  return block;
}

ZA_Script_ExecutionBlock* ZA_token_StatementBlock::Translate(ZA_Script_Parse_Context* context) {
  if (!list_) return Keep(context, new ZA_Script_ExecutionBlock, nullptr);
  return list_->Translate(context);
}

ZA_Script_Statement* ZA_token_Statement::Translate(ZA_Script_Parse_Context* context) {
  const std::string keyword = name_ ? name_->GetText() : std::string();
  const Params p(params_, context);
  std::pair<int32_t, bool> frame{0, false};
  ZA_Script_Statement* result = nullptr;

  if (keyword == "SetCommand") {
    result = TranslateSetCommand(p, context, frame);
  } else {
    const ZA_Script_CommandSpec* spec = ZA_FindCommandSpec(keyword.c_str());
    if (!spec) throw new ZA_SCRIPT_EXCEPTION(0, GetLine(), GetColumn(), "%s", "syntax error?");
    ZA_Script_CommandStatement* st = Keep(context, spec->make(spec), nullptr);
    result = st;
    if (keyword == "Do") {
      frame = p.Frame(0);
      st->params[0] = p.Expression(1);
      st->block = p.Block(2);
      if (p.Count() >= 4) {
        const std::string& word = p.Identifier(3);
        st->elseBlock = p.Block(4);
        if (word != "else")
          throw new ZA_SCRIPT_EXCEPTION(0, p.At(3)->GetLine(), p.At(3)->GetColumn(), "%s", "else가 와야합니다.");
      }
    } else if (keyword == "Wait") {
      frame = p.Frame(0);
      const std::string& word = p.Identifier(1);
      st->params[0] = p.Expression(2);
      if (word != "until")
        throw new ZA_SCRIPT_EXCEPTION(0, p.At(1)->GetLine(), p.At(1)->GetColumn(),
                                      "'%s'는 Wait 의 조건에 쓸 수 없습니다.", word.c_str());
    } else if (keyword == "CHAT") {
      st->object = p.Expression(0);
      frame = p.Frame(1);
      const std::string& type = p.Identifier(2);
      st->code = ChatType(type);
      if (st->code < 0)
        throw new ZA_SCRIPT_EXCEPTION(0, p.At(2)->GetLine(), p.At(2)->GetColumn(),
                                      "%s 는 CHAT command에서 지원되지 않는 type입니다.", type.c_str());
      if (st->code == 6) {
        st->object2 = p.Expression(3);
        st->params[0] = p.Expression(4);
      } else {
        st->params[0] = p.Expression(3);
      }
    } else if (keyword == "ShowWorldMap") {
      frame = p.Frame(0);
      const int32_t k = p.Count();
      for (int32_t i = 1; i <= k - 3; ++i) st->AddPoint(p.Expression(i));
      st->SetFirst(p.Expression(k - 2));
      st->SetSecond(p.Expression(k - 1));
    } else {
      std::pair<int32_t, bool> f{0, false};
      FetchByLayout(st, spec, p, f);
      frame = f;
    }
  }
  result->SetFrame(frame.first, frame.second);
  result->SetPosition(GetLine(), GetColumn());
  if (repeatDelay_ && repeatCount_) {
    ZA_Script_Exp* delay = repeatDelay_->Translate(context);
    ZA_Script_Exp* count = repeatCount_->Translate(context);
    result->SetRepeat(delay, count);
  }
  return result;
}
