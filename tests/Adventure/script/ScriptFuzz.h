#pragma once
#include <cstddef>
#include <cstdint>

#include "Adventure/script/ZA_Script_ID.h"
#include "Adventure/script/ZA_Script_Token.h"
#include "Adventure/script/za_script_parse.h"

// Compiles arbitrary bytes as a script as far as the compiler goes today and
// releases everything it made. Shared by the bounded test run and the
// libFuzzer target.
inline int32_t CompileScriptForFuzzing(const uint8_t* data, size_t size) {
  ZA_Script_Parse_Context context;
  ZA_token_StatementList* root = nullptr;
  const int32_t result = ParseScriptText(reinterpret_cast<const char*>(data), size, &context, &root);
  if (root) TranslateParseTree(root, &context);
  DeleteAllParseTokens();
  return result;
}
