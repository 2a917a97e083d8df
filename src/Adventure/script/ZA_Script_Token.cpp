/*
 * Keeps every parse-tree node in a registry vector so a whole tree can be freed at once, and
 * implements the node classes. Each node registers itself in ZA_token's constructor and clears its
 * own slot in its destructor, while DeleteAllParseTokens deletes every node still registered.
 * Constructors narrow their ZA_token arguments to the expected subclass with dynamic_cast, so a
 * null argument or one of the wrong class becomes a null field. Expression nodes record their tree
 * height for the parser's depth limit, and Dump prints a readable form. The translation entry
 * points return null.
 */
#include "Adventure/script/ZA_Script_Token.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ostream>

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
  // A node counts as registered only when the slot at its index still holds it. Because the
  // constructor sets the index to SIZE_MAX first, a new node always fails this test and is
  // appended.
  if (token->registryIndex_ < r.size() && r[token->registryIndex_] == token) return;
  token->registryIndex_ = r.size();
  r.push_back(token);
}

void DeleteAllParseTokens() {
  std::vector<ZA_token*>& r = Registry();
  const size_t n = r.size();
  // Only the n entries present at the start are visited. Each slot is nulled before the delete, so
  // the destructor's own slot check finds no match.
  for (size_t i = 0; i < n && i < r.size(); ++i) {
    ZA_token* t = r[i];
    r[i] = nullptr;
    delete t;
  }
  // Clearing makes indices start again from 0.
  r.clear();
}

size_t ParseTokenCount() {
  size_t n = 0;
  // Nodes deleted on their own leave null slots, which are not counted.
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
  // After a clear, the old index is past the end or the slot holds another node, so nothing is
  // touched.
  if (registryIndex_ < r.size() && r[registryIndex_] == this) r[registryIndex_] = nullptr;
}

void ZA_token::Dump(std::ostream&) const {}

ZA_Script_Exp* ZA_token_Exp::Translate(ZA_Script_Parse_Context*) { return nullptr; }

ZA_token_BinOpExp::ZA_token_BinOpExp(ZA_token* left, ZA_token* right, int32_t op)
    : op_(op), left_(dynamic_cast<ZA_token_Exp*>(left)), right_(dynamic_cast<ZA_token_Exp*>(right)) {
  // Leaves have depth 1, so a + b is 2 and (a + b) * c is 3. A null operand or one that is not an
  // expression counts as 0.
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
  // The 13 texts follow the enum order 0 to 12; any other op prints "?".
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
  // Only "!" is printed because kNot is the only unary operator.
  out << "[ " << " ! ";
  if (operand_) operand_->Dump(out);
  out << " ]";
}

ZA_token_ConstExp::ZA_token_ConstExp(int32_t value) : integer_(value), type_(kInteger) {}

// Example: the text "\"\"" loses its leading quote, leaving "\"", then its trailing quote, giving
// an empty text. The text abc" becomes abc even without a leading quote.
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
  // Returns null if list is not an expression list. An element of another class is stored as null
  // and leaves maxDepth_ unchanged.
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
  // A call is one deeper than its deepest argument; with no arguments its depth is 1.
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
  // Pads the index to two places, so index 3 prints as "[ 3] ".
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
  // The four classes are tested in this order and at most one pointer is set; for any other class
  // the kind stays -1.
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
  // Every command therefore has a parameter list, and the new list registers itself like any other
  // node.
  if (!params_) params_ = new ZA_token_ParamList;
}

ZA_token_Statement* ZA_token_Statement::MakeFrameAdjustment(ZA_token* constant) {
  auto* s = new ZA_token_Statement;
  s->kind_ = kFrameAdjustment;
  // A constant that is not a ConstExp leaves the adjustment at 0, and so does a string constant,
  // whose integer stays 0.
  if (auto* c = dynamic_cast<ZA_token_ConstExp*>(constant)) s->frameAdjustment_ = c->GetInteger();
  return s;
}

// Changes the given statement in place. A delay or count that is not an expression replaces any
// earlier one with null.
ZA_token_Statement* ZA_token_Statement::SetRepeat(ZA_token* statement, ZA_token* delay, ZA_token* count) {
  auto* s = dynamic_cast<ZA_token_Statement*>(statement);
  if (!s) return nullptr;
  s->repeatDelay_ = dynamic_cast<ZA_token_Exp*>(delay);
  s->repeatCount_ = dynamic_cast<ZA_token_Exp*>(count);
  return s;
}

void ZA_token_Statement::Dump(std::ostream& out) const {
  if (kind_ == kFrameAdjustment) {
    // A frame adjustment has no name, so it prints its own line; a command prints the line of its
    // name, or 0 when the name is null.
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

ZA_Script_ExecutionBlock* ZA_token_StatementList::Translate(ZA_Script_Parse_Context*) { return nullptr; }
ZA_Script_ExecutionBlock* ZA_token_StatementBlock::Translate(ZA_Script_Parse_Context*) { return nullptr; }
ZA_Script_Statement* ZA_token_Statement::Translate(ZA_Script_Parse_Context*) { return nullptr; }

// Any other kind of root, or null, gives null without translating anything.
ZA_Script_ExecutionBlock* TranslateParseTree(ZA_token* root, ZA_Script_Parse_Context* context) {
  if (auto* list = dynamic_cast<ZA_token_StatementList*>(root)) return list->Translate(context);
  if (auto* block = dynamic_cast<ZA_token_StatementBlock*>(root)) return block->Translate(context);
  return nullptr;
}
