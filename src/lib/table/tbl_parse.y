/* Parser of the table-text library: attribute sets, each a list of
   attribute records and an optional list of target numbers and ranges.
   No error rules: the first syntax error ends the parse, and the sets
   completed before it stay in the context's result. */

%require "3.6"
%define api.pure full
%define api.prefix {tbl_}
%define api.value.type {TableToken}
%param {yyscan_t scanner}

%code requires {
#include "lib/table/tokengen.h"
#ifndef YY_TYPEDEF_YY_SCANNER_T
#define YY_TYPEDEF_YY_SCANNER_T
typedef void* yyscan_t;
#endif
}

%code provides {
int tbl_lex(TBL_STYPE* value, yyscan_t scanner);
TableParseContext* tbl_get_extra(yyscan_t scanner);
}

%code {
namespace {
void tbl_error(yyscan_t, const char*) {}  // syntax errors are reported by status, not text
}  // namespace

#define CTX tbl_get_extra(scanner)
#define BUILD(call)                \
  do {                             \
    if (!(call)) {                 \
      TableAllocFailed(CTX);       \
      YYABORT;                     \
    }                              \
  } while (0)
}

%token KW_SET_ATTR KW_APPLY_TO KW_ATTR_GND_PAINT
%token INTEGER REAL STRING OPERATOR OTHER

%%

file
  : attribute_set           { $$ = $1; CTX->result = $$; }
  | file attribute_set      { $$ = $1; TableAppend(&$$, $2); CTX->result = $$; }
  ;

attribute_set
  : '[' KW_SET_ATTR STRING ':' attribute_list ']'
      { BUILD(TableMakeSet(&$$, &$3, $5, nullptr)); }
  | '[' KW_SET_ATTR STRING ':' attribute_list KW_APPLY_TO ':' target_list ']'
      { BUILD(TableMakeSet(&$$, &$3, $5, &$8)); }
  | '[' KW_SET_ATTR ':' attribute_list ']'
      { BUILD(TableMakeSet(&$$, nullptr, $4, nullptr)); }
  | '[' KW_SET_ATTR ':' attribute_list KW_APPLY_TO ':' target_list ']'
      { BUILD(TableMakeSet(&$$, nullptr, $4, &$7)); }
  ;

attribute_list
  : attribute                   { $$ = $1; }
  | attribute_list attribute    { $$ = $1; TableAppend(&$$, $2); }
  ;

attribute
  : '[' KW_ATTR_GND_PAINT ':' group ',' INTEGER ']'
      { BUILD(TableMakeAttr(&$$, $4, $6)); }
  ;

group
  : '(' INTEGER ',' INTEGER ',' INTEGER ',' INTEGER ')'
      { TableMakeGroup(&$$, $2.value.integer, $4.value.integer, $6.value.integer, $8.value.integer); }
  ;

target_list
  : target                  { $$ = $1; }
  | target_list target      { $$ = $1; TableAppend(&$$, $2); }
  ;

target
  : INTEGER                         { BUILD(TableMakeRange(&$$, $1.value.integer, $1.value.integer)); }
  | '(' INTEGER ',' INTEGER ')'     { BUILD(TableMakeRange(&$$, $2.value.integer, $4.value.integer)); }
  ;

%%
