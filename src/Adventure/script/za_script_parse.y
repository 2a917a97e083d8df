/* The grammar of the story-script language. A script is a list of
   statements, one per line; a statement is a command name with
   blank-separated parameters. The parser is LALR(1) with default reductions,
   so an error at the top level leaves the tree of the complete statements
   before it in the root. */

%require "3.8"
%define api.pure full
%define api.prefix {za_script_yy}
%define api.value.type {ZA_token*}
%locations
%param {ZA_Script_Lexer* lexer}
%parse-param {ZA_token_StatementList** root}

%code requires {
class ZA_token;
class ZA_token_StatementList;
class ZA_Script_Lexer;
}

%code {
#include "Adventure/script/ZA_Script_Lex.h"
#include "Adventure/script/ZA_Script_Token.h"
#include "Adventure/script/za_script_parse.h"

namespace {
int za_script_yylex(ZA_SCRIPT_YYSTYPE* value, ZA_SCRIPT_YYLTYPE* location, ZA_Script_Lexer* lexer) {
  return lexer->Next(value, location);
}

// Syntax errors are reported by the result and the root alone.
void za_script_yyerror(ZA_SCRIPT_YYLTYPE*, ZA_Script_Lexer*, ZA_token_StatementList**, const char*) {}

ZA_token* Located(ZA_token* token, const ZA_SCRIPT_YYLTYPE& at) {
  token->SetLocation(at.first_line, at.first_column);
  return token;
}
}  // namespace

// An expression deeper than every walk over it may safely recurse is
// refused like a nesting too deep for the stacks.
#define CHECK_DEPTH(exp) \
  do { if (static_cast<ZA_token_Exp*>(exp)->Depth() > ZA_token_Exp::kMaxDepth) YYNOMEM; } while (0)
}

%initial-action {
  @$.first_line = @$.first_column = @$.last_line = @$.last_column = 0;
  $$ = nullptr;
}

%token OTHER_CHAR 258 INTEGER 259 STRING 260 NEWLINE 261 FRAME 262
%token PLUS 263 MINUS 264 STAR 265 SLASH 266 AMP 267 PIPE 268 CARET 269 TILDE 270
%token AMP_AMP 271 PIPE_PIPE 272 CARET_CARET 273 BANG 274 PERCENT 275
%token EQ_EQ 276 EQ 277 GT 278 GT_EQ 279 LT 280 LT_EQ 281
%token COMMA 282 LPAREN 283 RPAREN 284 COLON 285 SEMICOLON 286
%token LBRACKET 287 RBRACKET 288 LBRACE 289 RBRACE 290
%token ID 291 VARIABLE 292 FUNCTION 293 REPEAT 294 ADJUST_FRAME 295
%token ZA_SCRIPT_LEX_FAILED 296

%start script

%%

script
  : statement_list                  { *root = static_cast<ZA_token_StatementList*>($1); $$ = $1; }
  | statement_list newlines         { *root = static_cast<ZA_token_StatementList*>($1); $$ = $1; }
  ;

statement_list
  : statement                       { $$ = Located(ZA_token_StatementList::Add(new ZA_token_StatementList, $1), @1); }
  | statement_list newlines statement
                                    { $$ = Located(ZA_token_StatementList::Add($1, $3), @1); }
  ;

newlines
  : NEWLINE
  | newlines NEWLINE
  ;

statement
  : command
  | REPEAT expression expression command
                                    { $$ = Located(ZA_token_Statement::SetRepeat($4, $2, $3), @4); }
  | ADJUST_FRAME INTEGER            { $$ = ZA_token_Statement::MakeFrameAdjustment($2); }
  ;

command
  : ID                              { $$ = Located(new ZA_token_Statement($1, nullptr), @1); }
  | ID param_list                   { $$ = Located(new ZA_token_Statement($1, $2), @1); }
  ;

param_list
  : param                           { $$ = Located(ZA_token_ParamList::Add(new ZA_token_ParamList, $1), @1); }
  | param_list param                { $$ = Located(ZA_token_ParamList::Add($1, $2), @1); }
  ;

param
  : expression                      { $$ = Located(new ZA_token_Param($1), @1); }
  | FRAME                           { $$ = Located(new ZA_token_Param($1), @1); }
  | block                           { $$ = Located(new ZA_token_Param($1), @1); }
  | ID                              { $$ = Located(new ZA_token_Param($1), @1); }
  ;

block
  : LBRACE newlines statement_list newlines RBRACE
                                    { $$ = Located(new ZA_token_StatementBlock($3), @3); }
  ;

call
  : FUNCTION LPAREN arg_list RPAREN { $$ = Located(new ZA_token_FuncExp($1, $3), @1); CHECK_DEPTH($$); }
  | FUNCTION LPAREN RPAREN          { $$ = Located(new ZA_token_FuncExp($1, new ZA_token_ExpList), @1); }
  ;

arg_list
  : expression                      { $$ = Located(ZA_token_ExpList::Add(new ZA_token_ExpList, $1), @1); }
  | arg_list COMMA expression       { $$ = Located(ZA_token_ExpList::Add($1, $3), @1); }
  ;

expression
  : or_expression
  ;

or_expression
  : and_expression
  | or_expression PIPE_PIPE and_expression
                                    { $$ = Located(new ZA_token_BinOpExp($1, $3, 1), @1); CHECK_DEPTH($$); }
  ;

and_expression
  : additive_expression
  | and_expression AMP_AMP additive_expression
                                    { $$ = Located(new ZA_token_BinOpExp($1, $3, 0), @1); CHECK_DEPTH($$); }
  ;

additive_expression
  : bitwise_expression
  | additive_expression PLUS bitwise_expression
                                    { $$ = Located(new ZA_token_BinOpExp($1, $3, 7), @1); CHECK_DEPTH($$); }
  | additive_expression MINUS bitwise_expression
                                    { $$ = Located(new ZA_token_BinOpExp($1, $3, 8), @1); CHECK_DEPTH($$); }
  | additive_expression STAR bitwise_expression
                                    { $$ = Located(new ZA_token_BinOpExp($1, $3, 9), @1); CHECK_DEPTH($$); }
  | additive_expression SLASH bitwise_expression
                                    { $$ = Located(new ZA_token_BinOpExp($1, $3, 10), @1); CHECK_DEPTH($$); }
  ;

bitwise_expression
  : comparison
  | bitwise_expression AMP comparison
                                    { $$ = Located(new ZA_token_BinOpExp($1, $3, 11), @1); CHECK_DEPTH($$); }
  | bitwise_expression PIPE comparison
                                    { $$ = Located(new ZA_token_BinOpExp($1, $3, 12), @1); CHECK_DEPTH($$); }
  ;

comparison
  : unary_expression
  | comparison EQ_EQ unary_expression
                                    { $$ = Located(new ZA_token_BinOpExp($1, $3, 2), @1); CHECK_DEPTH($$); }
  | comparison GT unary_expression  { $$ = Located(new ZA_token_BinOpExp($1, $3, 3), @1); CHECK_DEPTH($$); }
  | comparison GT_EQ unary_expression
                                    { $$ = Located(new ZA_token_BinOpExp($1, $3, 4), @1); CHECK_DEPTH($$); }
  | comparison LT unary_expression  { $$ = Located(new ZA_token_BinOpExp($1, $3, 5), @1); CHECK_DEPTH($$); }
  | comparison LT_EQ unary_expression
                                    { $$ = Located(new ZA_token_BinOpExp($1, $3, 6), @1); CHECK_DEPTH($$); }
  ;

unary_expression
  : primary
  | BANG primary                    { $$ = Located(new ZA_token_UnOpExp($2, 0), @2); CHECK_DEPTH($$); }
  ;

primary
  : INTEGER                         { $$ = Located($1, @1); }
  | STRING                          { $$ = Located($1, @1); }
  | VARIABLE                        { $$ = Located($1, @1); }
  | call                            { $$ = Located($1, @1); }
  | LPAREN expression RPAREN        { $$ = Located($2, @2); }
  ;

%%

namespace {
// Makes a parse context current for one parse and restores the one before.
class CurrentContextScope {
 public:
  explicit CurrentContextScope(ZA_Script_Parse_Context* context) : saved_(GetCurrentParseContext()) {
    SetCurrentParseContext(context);
  }
  ~CurrentContextScope() { SetCurrentParseContext(saved_); }
  CurrentContextScope(const CurrentContextScope&) = delete;
  CurrentContextScope& operator=(const CurrentContextScope&) = delete;

 private:
  ZA_Script_Parse_Context* saved_;
};
}  // namespace

int32_t ParseScriptText(const char* text, size_t length, ZA_Script_Parse_Context* context,
                        ZA_token_StatementList** root, int32_t* errorLine) {
  ZA_token_StatementList* tree = nullptr;
  int32_t result;
  {
    ZA_Script_Lexer lexer(text, length);
    CurrentContextScope current(context);
    result = za_script_yyparse(&lexer, &tree);
    if (lexer.Failed()) {
      result = kScriptParseLexerFailed;
      tree = nullptr;
    }
    if (errorLine) *errorLine = result == kScriptParseAccepted ? 0 : lexer.TokenLine();
  }
  if (root) *root = tree;
  return result;
}
