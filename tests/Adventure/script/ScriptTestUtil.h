/*
 * Turns lexer output and parse trees into short, comparable text for the script tests. LexAll
 * drives the lexer until it returns code 0. It names each token with TokenName and adds the
 * token's value through ValueText when the lexer hands out a new value token. It then frees every
 * parse token, so its result holds only copied text. Sexp walks a tree by trying each node type
 * with dynamic_cast and recursing into children.
 */
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "Adventure/script/ZA_Script_Lex.h"
#include "Adventure/script/ZA_Script_Token.h"

// The token stream of a text as "NAME" or "NAME:value@line" words joined by
// blanks; valued tokens carry their value and line.
inline const char* TokenName(int code) {
  // The names must follow the token codes one for one, from OTHER_CHAR through ADJUST_FRAME,
  // because the table is indexed by the code minus OTHER_CHAR.
  static const char* const kNames[] = {
      "OTHER_CHAR", "INTEGER", "STRING", "NEWLINE", "FRAME", "PLUS", "MINUS", "STAR", "SLASH",
      "AMP", "PIPE", "CARET", "TILDE", "AMP_AMP", "PIPE_PIPE", "CARET_CARET", "BANG", "PERCENT",
      "EQ_EQ", "EQ", "GT", "GT_EQ", "LT", "LT_EQ", "COMMA", "LPAREN", "RPAREN", "COLON",
      "SEMICOLON", "LBRACKET", "RBRACKET", "LBRACE", "RBRACE", "ID", "VARIABLE", "FUNCTION",
      "REPEAT", "ADJUST_FRAME"};
  if (code >= OTHER_CHAR && code <= ADJUST_FRAME) return kNames[code - OTHER_CHAR];
  return "?";
}

inline std::string ValueText(const ZA_token* t) {
  if (auto* c = dynamic_cast<const ZA_token_ConstExp*>(t))
    return c->GetType() == ZA_token_ConstExp::kInteger ? std::to_string(c->GetInteger()) : c->GetText();
  if (auto* f = dynamic_cast<const ZA_token_FrameW*>(t)) return std::to_string(f->GetFrameCount());
  if (auto* i = dynamic_cast<const ZA_token_ID*>(t)) return i->GetText();
  if (auto* v = dynamic_cast<const ZA_token_VarExp*>(t)) return v->GetName();
  if (auto* n = dynamic_cast<const ZA_token_FuncName*>(t)) return n->GetName();
  return "?";
}

inline std::string LexAll(std::string_view text, bool withLines = false) {
  ZA_Script_Lexer lexer(text.data(), text.size());
  std::string out;
  // The value pointer carries over between calls. A token without a value leaves it unchanged, so
  // comparing it with the previous pointer shows whether this token brought a value.
  ZA_token* value = nullptr;
  ZA_SCRIPT_YYLTYPE loc{};
  // The guard caps the walk at 100000 tokens, so a lexer that never returns 0 cannot hang a test.
  for (int guard = 0; guard < 100000; ++guard) {
    ZA_token* before = value;
    const int code = lexer.Next(&value, &loc);
    if (code == 0) break;
    if (!out.empty()) out += ' ';
    out += TokenName(code);
    if (value != before) {
      out += ':' + ValueText(value);
      if (withLines) out += '@' + std::to_string(loc.first_line);
    }
  }
  // This frees every token that Next handed out. The output already holds copies of their texts.
  DeleteAllParseTokens();
  return out;
}

// A compact form of a parse tree: statements joined by "; ", a command as
// its name and parameters, expressions in prefix form.
inline std::string Sexp(const ZA_token* t) {
  // A missing child prints as "null", for example the absent count of a repeat.
  if (!t) return "null";
  std::string out;
  if (auto* c = dynamic_cast<const ZA_token_ConstExp*>(t)) {
    if (c->GetType() == ZA_token_ConstExp::kInteger) return std::to_string(c->GetInteger());
    out += '"';
    out += c->GetText();
    out += '"';
  } else if (auto* v = dynamic_cast<const ZA_token_VarExp*>(t)) {
    out += '#';
    out += v->GetName();
  } else if (auto* f = dynamic_cast<const ZA_token_FuncExp*>(t)) {
    // A call prints as "_name(args)", with "?" when it has no function name.
    out += '_';
    out += f->GetFuncName() ? f->GetFuncName()->GetName() : std::string("?");
    out += '(';
    const auto& args = f->GetArgs()->Elements();
    for (size_t i = 0; i < args.size(); ++i) {
      if (i) out += ',';
      out += Sexp(args[i]);
    }
    out += ')';
  } else if (auto* b = dynamic_cast<const ZA_token_BinOpExp*>(t)) {
    out += '(';
    // A binary node prints as "(op left right)".
    out += ZA_token_BinOpExp::OperatorText(b->GetOperator());
    out += ' ';
    out += Sexp(b->GetLeft());
    out += ' ';
    out += Sexp(b->GetRight());
    out += ')';
  } else if (auto* u = dynamic_cast<const ZA_token_UnOpExp*>(t)) {
    // Every unary node prints as "!", whatever its operator, because no operator is read here.
    out += "(! ";
    out += Sexp(u->GetOperand());
    out += ')';
  } else if (auto* w = dynamic_cast<const ZA_token_FrameW*>(t)) {
    out += std::to_string(w->GetFrameCount());
    out += 'w';
  } else if (auto* i = dynamic_cast<const ZA_token_ID*>(t)) {
    out += i->GetText();
  } else if (auto* p = dynamic_cast<const ZA_token_Param*>(t)) {
    // A parameter adds no wrapper of its own and prints as its frame, expression, block or
    // identifier.
    switch (p->GetKind()) {
      case ZA_token_Param::kFrame: return Sexp(p->GetFrame());
      case ZA_token_Param::kExpression: return Sexp(p->GetExpression());
      case ZA_token_Param::kBlock: return Sexp(p->GetBlock());
      case ZA_token_Param::kIdentifier: return Sexp(p->GetIdentifier());
    }
    return "?";
  } else if (auto* bl = dynamic_cast<const ZA_token_StatementBlock*>(t)) {
    out += '{';
    out += Sexp(bl->GetList());
    out += '}';
  } else if (auto* st = dynamic_cast<const ZA_token_Statement*>(t)) {
    // A frame adjustment prints only as "@AF n", with no name or parameters.
    if (st->GetKind() == ZA_token_Statement::kFrameAdjustment) {
      out += "@AF ";
      out += std::to_string(st->GetFrameAdjustment());
      return out;
    }
    // A repeat prefix prints as "@R(delay,count) " ahead of the command.
    if (st->GetRepeatDelay()) {
      out += "@R(";
      out += Sexp(st->GetRepeatDelay());
      out += ',';
      out += Sexp(st->GetRepeatCount());
      out += ") ";
    }
    out += Sexp(st->GetName());
    for (const ZA_token_Param* param : st->GetParams()->Elements()) {
      out += ' ';
      out += Sexp(param);
    }
  } else if (auto* l = dynamic_cast<const ZA_token_StatementList*>(t)) {
    for (size_t i = 0; i < l->Elements().size(); ++i) {
      if (i) out += "; ";
      out += Sexp(l->Elements()[i]);
    }
  } else {
    // Any node type not listed above prints as "?".
    out = "?";
  }
  return out;
}
