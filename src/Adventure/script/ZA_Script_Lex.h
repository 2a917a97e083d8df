#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "Adventure/script/za_script_parse.tab.hpp"

class ZA_token;
class ZA_Script_Parse_Context;

// The context whose predefined constants the lexer substitutes for
// identifiers; null outside a compilation, and then no identifier becomes a
// constant.
void SetCurrentParseContext(ZA_Script_Parse_Context* context);
ZA_Script_Parse_Context* GetCurrentParseContext();

// The scanner of the script language over one text. It keeps its own copy of
// the bytes, so the caller's text may go once it is made. Each scanner is
// independent of every other; the tokens it makes are parse-tree nodes and
// belong to the token registry.
class ZA_Script_Lexer {
 public:
  ZA_Script_Lexer(const char* bytes, size_t length);
  ~ZA_Script_Lexer();
  ZA_Script_Lexer(const ZA_Script_Lexer&) = delete;
  ZA_Script_Lexer& operator=(const ZA_Script_Lexer&) = delete;

  // The code of the next token, 0 at the end. Valued tokens (INTEGER,
  // STRING, FRAME, ID, VARIABLE, FUNCTION) set *value and *location; the
  // others leave both as they were. After an internal failure of the
  // scanner the result is ZA_SCRIPT_LEX_FAILED, which no grammar rule takes.
  int Next(ZA_token** value, ZA_SCRIPT_YYLTYPE* location);

  // The line on which the last matched text ended (lines count from 1).
  int32_t Line() const;
  // The line on which the last token returned began.
  int32_t TokenLine() const { return tokenLine_; }
  bool Failed() const { return failed_; }
  const std::string& FailureMessage() const { return failure_; }

  struct State {
    int32_t line = 1;
    const char* text = nullptr;  // the bytes being scanned
    size_t length = 0;
    size_t matchStart = 0;       // offset of the last match
    size_t offset = 0;           // offset just past it
    size_t noLiteralUntil = 0;   // no string literal can start before this offset
  };

 private:
  void* scanner_ = nullptr;
  std::string text_;  // unchanged while the scanner works on its own copy
  State state_;
  int32_t tokenLine_ = 1;
  bool failed_ = false;
  std::string failure_;
};

// The decoded text of a string literal: \t is a tab, \n a line feed, a
// continuation keeps only its line feeds, any other escaped byte stands for
// itself. A text that does not start with a double quote is returned as is.
std::string DecodeStringLiteral(const char* text);
