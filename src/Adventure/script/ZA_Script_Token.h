#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "core/LObject.h"

// The parse tree: made by the lexer (leaves) and the parser (inner nodes)
// while one script is compiled, read once by the translation, then deleted
// all at once through the token registry. No node owns another.

class ZA_Script_Parse_Context;
class ZA_Script_Exp;
class ZA_Script_ExecutionBlock;
class ZA_Script_Statement;

class ZA_token : public LObject {
  DECLARE_CLASSINFO()

 public:
  // Registers the node; the registry deletes it (DeleteAllParseTokens).
  ZA_token();
  ~ZA_token() override;
  ZA_token(const ZA_token&) = delete;
  ZA_token& operator=(const ZA_token&) = delete;

  int32_t SetLocation(int32_t line, int32_t column) {
    line_ = line;
    column_ = column;
    return line_;
  }
  int32_t GetLine() const { return line_; }
  int32_t GetColumn() const { return column_; }

  // A readable form of the subtree, for debugging.
  virtual void Dump(std::ostream& out) const;

 private:
  friend void RegisterParseToken(ZA_token* token);

  int32_t line_ = 0;
  int32_t column_ = 0;
  size_t registryIndex_ = 0;
};

class ZA_token_Exp : public ZA_token {
  DECLARE_CLASSINFO()

 public:
  // Deeper expressions are refused by the parser, so that every walk over an
  // expression (translation, evaluation, dumping) has bounded recursion.
  static constexpr int32_t kMaxDepth = 4096;

  virtual bool IsConstant() const { return true; }
  virtual ZA_Script_Exp* Translate(ZA_Script_Parse_Context* context);
  // Height of the expression tree: 1 for a leaf.
  int32_t Depth() const { return depth_; }

 protected:
  int32_t depth_ = 1;
};

class ZA_token_BinOpExp : public ZA_token_Exp {
  DECLARE_CLASSINFO()

 public:
  enum : int32_t {
    kAnd = 0, kOr = 1, kEq = 2, kGt = 3, kGe = 4, kLt = 5, kLe = 6,
    kAdd = 7, kSub = 8, kMul = 9, kDiv = 10, kBitAnd = 11, kBitOr = 12,
  };
  ZA_token_BinOpExp(ZA_token* left, ZA_token* right, int32_t op);

  bool IsConstant() const override;
  void Dump(std::ostream& out) const override;
  int32_t GetOperator() const { return op_; }
  ZA_token_Exp* GetLeft() const { return left_; }
  ZA_token_Exp* GetRight() const { return right_; }
  static const char* OperatorText(int32_t op);

 private:
  int32_t op_ = 0;
  ZA_token_Exp* left_ = nullptr;
  ZA_token_Exp* right_ = nullptr;
};

class ZA_token_UnOpExp : public ZA_token_Exp {
  DECLARE_CLASSINFO()

 public:
  enum : int32_t { kNot = 0 };
  ZA_token_UnOpExp(ZA_token* operand, int32_t op);

  bool IsConstant() const override;
  void Dump(std::ostream& out) const override;
  int32_t GetOperator() const { return op_; }
  ZA_token_Exp* GetOperand() const { return operand_; }

 private:
  int32_t op_ = 0;
  ZA_token_Exp* operand_ = nullptr;
};

class ZA_token_ConstExp : public ZA_token_Exp {
  DECLARE_CLASSINFO()

 public:
  enum : int32_t { kInteger = 0, kString = 1 };
  explicit ZA_token_ConstExp(int32_t value);
  // The text up to its first zero byte, without a leading double quote and
  // then without a trailing one.
  explicit ZA_token_ConstExp(const char* text);

  void Dump(std::ostream& out) const override;
  int32_t GetType() const { return type_; }
  int32_t GetInteger() const { return integer_; }
  const std::string& GetText() const { return text_; }

 private:
  std::string text_;
  int32_t integer_ = 0;
  int32_t type_ = kInteger;
};

class ZA_token_VarExp : public ZA_token_Exp {
  DECLARE_CLASSINFO()

 public:
  explicit ZA_token_VarExp(std::string_view name);

  bool IsConstant() const override { return false; }
  void Dump(std::ostream& out) const override;
  const std::string& GetName() const { return name_; }

 private:
  std::string name_;
};

class ZA_token_FuncName : public ZA_token {
  DECLARE_CLASSINFO()

 public:
  explicit ZA_token_FuncName(std::string_view name);
  const std::string& GetName() const { return name_; }

 private:
  std::string name_;
};

class ZA_token_ExpList : public ZA_token {
  DECLARE_CLASSINFO()

 public:
  ZA_token_ExpList() = default;
  static ZA_token_ExpList* Add(ZA_token* list, ZA_token* element);

  void Dump(std::ostream& out) const override;
  const std::vector<ZA_token_Exp*>& Elements() const { return elements_; }
  // Depth of the deepest element (0 when empty).
  int32_t MaxDepth() const { return maxDepth_; }

 private:
  std::vector<ZA_token_Exp*> elements_;
  int32_t maxDepth_ = 0;
};

class ZA_token_FuncExp : public ZA_token_Exp {
  DECLARE_CLASSINFO()

 public:
  ZA_token_FuncExp(ZA_token* name, ZA_token* args);

  bool IsConstant() const override { return false; }
  void Dump(std::ostream& out) const override;
  ZA_token_ExpList* GetArgs() const { return args_; }
  ZA_token_FuncName* GetFuncName() const { return name_; }

 private:
  ZA_token_ExpList* args_ = nullptr;
  ZA_token_FuncName* name_ = nullptr;
};

class ZA_token_FrameW : public ZA_token {
  DECLARE_CLASSINFO()

 public:
  explicit ZA_token_FrameW(int32_t count) : count_(count) {}
  void Dump(std::ostream& out) const override;
  int32_t GetFrameCount() const { return count_; }

 private:
  int32_t count_ = 0;
};

class ZA_token_ID : public ZA_token {
  DECLARE_CLASSINFO()

 public:
  explicit ZA_token_ID(std::string_view text);
  void Dump(std::ostream& out) const override;
  const std::string& GetText() const { return text_; }

 private:
  std::string text_;
};

class ZA_token_Statement;

class ZA_token_StatementList : public ZA_token {
  DECLARE_CLASSINFO()

 public:
  ZA_token_StatementList() = default;
  static ZA_token_StatementList* Add(ZA_token* list, ZA_token* element);

  void Dump(std::ostream& out) const override;
  virtual ZA_Script_ExecutionBlock* Translate(ZA_Script_Parse_Context* context);
  const std::vector<ZA_token_Statement*>& Elements() const { return elements_; }

 private:
  std::vector<ZA_token_Statement*> elements_;
};

class ZA_token_StatementBlock : public ZA_token {
  DECLARE_CLASSINFO()

 public:
  explicit ZA_token_StatementBlock(ZA_token* list);

  void Dump(std::ostream& out) const override;
  virtual ZA_Script_ExecutionBlock* Translate(ZA_Script_Parse_Context* context);
  ZA_token_StatementList* GetList() const { return list_; }

 private:
  ZA_token_StatementList* list_ = nullptr;
};

class ZA_token_Param : public ZA_token {
  DECLARE_CLASSINFO()

 public:
  enum : int32_t { kFrame = 0, kExpression = 1, kBlock = 2, kIdentifier = 3 };
  // Of the kind that the token's class gives; a token of any other class
  // makes a parameter with no pointer set and kind -1.
  explicit ZA_token_Param(ZA_token* token);

  void Dump(std::ostream& out) const override;
  int32_t GetKind() const { return kind_; }
  ZA_token_FrameW* GetFrame() const { return frame_; }
  ZA_token_Exp* GetExpression() const { return expression_; }
  ZA_token_StatementBlock* GetBlock() const { return block_; }
  ZA_token_ID* GetIdentifier() const { return identifier_; }

 private:
  ZA_token_FrameW* frame_ = nullptr;
  ZA_token_Exp* expression_ = nullptr;
  ZA_token_StatementBlock* block_ = nullptr;
  ZA_token_ID* identifier_ = nullptr;
  int32_t kind_ = -1;
};

class ZA_token_ParamList : public ZA_token {
  DECLARE_CLASSINFO()

 public:
  ZA_token_ParamList() = default;
  static ZA_token_ParamList* Add(ZA_token* list, ZA_token* element);

  void Dump(std::ostream& out) const override;
  const std::vector<ZA_token_Param*>& Elements() const { return elements_; }

 private:
  std::vector<ZA_token_Param*> elements_;
};

class ZA_token_Statement : public ZA_token {
  DECLARE_CLASSINFO()

 public:
  enum : int32_t { kCommand = 0, kFrameAdjustment = 1 };
  // A command; a null list becomes a new empty one.
  ZA_token_Statement(ZA_token* name, ZA_token* params);
  static ZA_token_Statement* MakeFrameAdjustment(ZA_token* constant);
  static ZA_token_Statement* SetRepeat(ZA_token* statement, ZA_token* delay, ZA_token* count);

  void Dump(std::ostream& out) const override;
  virtual ZA_Script_Statement* Translate(ZA_Script_Parse_Context* context);

  ZA_token_ID* GetName() const { return name_; }
  ZA_token_ParamList* GetParams() const { return params_; }
  ZA_token_Exp* GetRepeatDelay() const { return repeatDelay_; }
  ZA_token_Exp* GetRepeatCount() const { return repeatCount_; }
  int32_t GetKind() const { return kind_; }
  int32_t GetFrameAdjustment() const { return frameAdjustment_; }

 private:
  ZA_token_Statement() = default;

  ZA_token_ID* name_ = nullptr;
  ZA_token_ParamList* params_ = nullptr;
  ZA_token_Exp* repeatDelay_ = nullptr;
  ZA_token_Exp* repeatCount_ = nullptr;
  int32_t kind_ = kCommand;
  int32_t frameAdjustment_ = 0;
};

// The registry of every node made since the last DeleteAllParseTokens. Nodes
// register themselves when made; registering one again changes nothing.
void RegisterParseToken(ZA_token* token);
void DeleteAllParseTokens();
size_t ParseTokenCount();

// Translates a statement list or block; null for any other root.
ZA_Script_ExecutionBlock* TranslateParseTree(ZA_token* root, ZA_Script_Parse_Context* context);
