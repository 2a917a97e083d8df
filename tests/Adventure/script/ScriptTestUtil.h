#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "Adventure/script/ZA_Script_Lex.h"
#include "Adventure/script/ZA_Script_Token.h"

// The token stream of a text as "NAME" or "NAME:value@line" words joined by
// blanks; valued tokens carry their value and line.
inline const char* TokenName(int code) {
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
  ZA_token* value = nullptr;
  ZA_SCRIPT_YYLTYPE loc{};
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
  DeleteAllParseTokens();
  return out;
}

// A compact form of a parse tree: statements joined by "; ", a command as
// its name and parameters, expressions in prefix form.
inline std::string Sexp(const ZA_token* t) {
  if (!t) return "null";
  if (auto* c = dynamic_cast<const ZA_token_ConstExp*>(t))
    return c->GetType() == ZA_token_ConstExp::kInteger ? std::to_string(c->GetInteger())
                                                       : '"' + c->GetText() + '"';
  if (auto* v = dynamic_cast<const ZA_token_VarExp*>(t)) return '#' + v->GetName();
  if (auto* f = dynamic_cast<const ZA_token_FuncExp*>(t)) {
    std::string s = '_' + (f->GetFuncName() ? f->GetFuncName()->GetName() : std::string("?")) + '(';
    const auto& args = f->GetArgs()->Elements();
    for (size_t i = 0; i < args.size(); ++i) s += (i ? "," : "") + Sexp(args[i]);
    return s + ')';
  }
  if (auto* b = dynamic_cast<const ZA_token_BinOpExp*>(t))
    return std::string("(") + ZA_token_BinOpExp::OperatorText(b->GetOperator()) + ' ' + Sexp(b->GetLeft()) +
           ' ' + Sexp(b->GetRight()) + ')';
  if (auto* u = dynamic_cast<const ZA_token_UnOpExp*>(t)) return "(! " + Sexp(u->GetOperand()) + ')';
  if (auto* w = dynamic_cast<const ZA_token_FrameW*>(t)) return std::to_string(w->GetFrameCount()) + 'w';
  if (auto* i = dynamic_cast<const ZA_token_ID*>(t)) return i->GetText();
  if (auto* p = dynamic_cast<const ZA_token_Param*>(t)) {
    switch (p->GetKind()) {
      case ZA_token_Param::kFrame: return Sexp(p->GetFrame());
      case ZA_token_Param::kExpression: return Sexp(p->GetExpression());
      case ZA_token_Param::kBlock: return Sexp(p->GetBlock());
      case ZA_token_Param::kIdentifier: return Sexp(p->GetIdentifier());
    }
    return "?";
  }
  if (auto* b = dynamic_cast<const ZA_token_StatementBlock*>(t)) return '{' + Sexp(b->GetList()) + '}';
  if (auto* s = dynamic_cast<const ZA_token_Statement*>(t)) {
    if (s->GetKind() == ZA_token_Statement::kFrameAdjustment)
      return "@AF " + std::to_string(s->GetFrameAdjustment());
    std::string out;
    if (s->GetRepeatDelay())
      out += "@R(" + Sexp(s->GetRepeatDelay()) + ',' + Sexp(s->GetRepeatCount()) + ") ";
    out += Sexp(s->GetName());
    for (const ZA_token_Param* p : s->GetParams()->Elements()) out += ' ' + Sexp(p);
    return out;
  }
  if (auto* l = dynamic_cast<const ZA_token_StatementList*>(t)) {
    std::string out;
    for (size_t i = 0; i < l->Elements().size(); ++i) out += (i ? "; " : "") + Sexp(l->Elements()[i]);
    return out;
  }
  return "?";
}
