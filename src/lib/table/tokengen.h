#pragma once
// Shared by the generated scanner and parser of the table-text library: the
// state of one parse and the constructors of tokens and records.
#include <cstddef>
#include <cstdint>

#include "lib/table/table.h"

struct TableParseContext {
  const uint8_t* data = nullptr;  // the caller's text, for look-ahead of literals and comments
  size_t size = 0;
  size_t pos = 0;  // bytes the scanner has consumed
  TableToken result{};
  TableParseStatus status = TableParseStatus::kOk;
};

// Thrown by the scanner's fatal-error hook; the entry point catches it.
struct TableScannerFailure {
  const char* message;
};
[[noreturn]] void TableScannerFatal(const char* message);

// Failures record their status in the context and return false.
void TableFail(TableParseContext* ctx, TableParseStatus status);
// A record could not be allocated: the tracker is full or the heap exhausted.
void TableAllocFailed(TableParseContext* ctx);
bool TableMakeInteger(TableParseContext* ctx, TableToken* out, const char* text, size_t length);
void TableMakeReal(TableToken* out, const char* text, size_t length);
// Length of the string literal that starts at data[start] (a double quote),
// or 0 when none closes there. A literal longer than the bound fails.
size_t TableScanLiteral(TableParseContext* ctx, size_t start, bool* tooLong);
bool TableMakeString(TableParseContext* ctx, TableToken* out, size_t start, size_t length);
// Where the comment opened at data[start] ends (one past "*/"), or 0 when
// it is never closed.
size_t TableCommentEnd(TableParseContext* ctx, size_t start);

void TableMakeGroup(TableToken* out, int32_t a, int32_t b, int32_t c, int32_t d);
bool TableMakeAttr(TableToken* out, const TableToken& group, const TableToken& value);
bool TableMakeRange(TableToken* out, int32_t first, int32_t last);
bool TableMakeSet(TableToken* out, const TableToken* name, const TableToken& attrs, const TableToken* targets);
// Appends the one-element list item at the tail of list (same type).
void TableAppend(TableToken* list, const TableToken& item);

// Unescapes the literal text[0, length) into the shared buffer; null when it
// does not fit. text[0] is the opening quote.
const char* TableUnescape(const char* text, size_t length);
