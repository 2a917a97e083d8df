// Entry point of the table-text library and its string unescaper.
#include "lib/table/table.h"

#include <cstring>
#include <new>

#include "lib/table/tokengen.h"
#include "platform/CodePage.h"
#include "tbl_parse.tab.h"
#define YYSTYPE TBL_STYPE
#define YY_NO_UNISTD_H 1  // the scanner needs no system header
#include "lex_out.h"

namespace {
char g_unescaped[kTableUnescapeBufferSize];
}  // namespace

const char* TableUnescape(const char* text, size_t length) {
  size_t out = 0;
  auto put = [&out](char c) {
    if (out + 1 >= kTableUnescapeBufferSize) return false;
    g_unescaped[out++] = c;
    return true;
  };
  // The characters between the first (the opening quote) and the last.
  const size_t end = length > 1 ? length - 1 : 1;
  size_t i = 1;
  while (i < end) {
    char c = text[i];
    if (plat::IsLeadByte(c) && i + 1 < end) {
      // A double-byte character stays whole: its trail byte never escapes.
      if (!put(c) || !put(text[i + 1])) return nullptr;
      i += 2;
      continue;
    }
    if (c != '\\') {
      if (!put(c)) return nullptr;
      ++i;
      continue;
    }
    if (i + 1 >= end) {  // a backslash just before the closing quote
      ++i;
      continue;
    }
    char n = text[i + 1];
    if (n == ' ' || n == '\t' || n == '\n') {
      // A gap up to and including the next backslash keeps only line feeds.
      size_t j = i + 1;
      for (; j < end && text[j] != '\\'; ++j)
        if (text[j] == '\n' && !put('\n')) return nullptr;
      i = j + 1;
      continue;
    }
    if (plat::IsLeadByte(n) && i + 2 < end) {
      if (!put(n) || !put(text[i + 2])) return nullptr;
      i += 3;
      continue;
    }
    if (!put(n == 't' ? '\t' : n == 'n' ? '\n' : n)) return nullptr;
    i += 2;
  }
  g_unescaped[out] = '\0';
  return g_unescaped;
}

const char* UnescapeTableString(const char* text) {
  if (!text || text[0] != '"') return text;
  return TableUnescape(text, std::strlen(text));
}

TableAttrSet* ParseTableText(const void* data, int32_t size) { return ParseTableText(data, size, nullptr); }

TableAttrSet* ParseTableText(const void* data, int32_t size, TableParseStatus* status) {
  TableParseContext ctx;
  ctx.result.type = kTableTokenNone;
  if (size < 0 || (!data && size > 0)) {
    ctx.status = TableParseStatus::kSyntaxError;
  } else if (size > kMaxTableTextSize) {
    ctx.status = TableParseStatus::kLimit;
  } else {
    ctx.data = static_cast<const uint8_t*>(data ? data : "");
    ctx.size = static_cast<size_t>(size);
    yyscan_t scanner = nullptr;
    try {
      if (tbl_lex_init_extra(&ctx, &scanner) != 0) {
        scanner = nullptr;
        TableFail(&ctx, TableParseStatus::kNoMemory);
      } else {
        // The scanner reads its own copy of the text, ended by two zero bytes.
        tbl__scan_bytes(reinterpret_cast<const char*>(ctx.data), size, scanner);
        int rc = tbl_parse(scanner);
        if (rc == 1) TableFail(&ctx, TableParseStatus::kSyntaxError);
        if (rc == 2) TableFail(&ctx, TableParseStatus::kNoMemory);
      }
    } catch (const TableScannerFailure&) {
      TableFail(&ctx, TableParseStatus::kScannerError);
    } catch (const std::bad_alloc&) {
      TableFail(&ctx, TableParseStatus::kNoMemory);
    }
    if (scanner) tbl_lex_destroy(scanner);
  }
  if (status) *status = ctx.status;
  return ctx.result.type == kTableTokenSetList ? ctx.result.value.sets : nullptr;
}
