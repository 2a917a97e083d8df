#pragma once
#include <cstddef>
#include <cstdint>

class ZA_Script_Parse_Context;
class ZA_token_StatementList;

// Results of parsing a script text.
enum : int32_t {
  kScriptParseAccepted = 0,     // the whole text is a script
  kScriptParseSyntaxError = 1,  // rejected; the root may hold a complete prefix
  kScriptParseTooDeep = 2,      // nesting beyond the parser's stacks; no root
  kScriptParseLexerFailed = 3,  // the scanner failed inside (out of memory); no root
};

// Scans and parses one script text with the parse context current (its
// constants replace identifiers). The root of the parse tree, or null, goes
// to *root: after a syntax error at the top level it is the tree of the
// complete statements before the error. Every node made, whatever the
// result, stays in the token registry until DeleteAllParseTokens. When
// errorLine is given it receives 0 for an accepted text, else the line of the
// token at which the parse stopped.
int32_t ParseScriptText(const char* text, size_t length, ZA_Script_Parse_Context* context,
                        ZA_token_StatementList** root, int32_t* errorLine = nullptr);
