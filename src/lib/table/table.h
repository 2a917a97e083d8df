#pragma once
#include <cstddef>
#include <cstdint>

// The table-text library: reads attribute tables written as text (bracketed
// attribute sets that give attribute records to numbers and number ranges)
// into plain linked records. Every block a parse allocates is noted by the
// allocation tracker, so the caller frees the whole result with one call:
//   ResetTableAllocations(); sets = ParseTableText(...); copy what is needed;
//   FreeTableAllocations();   (also when the parse returned null)

struct TableRange {
  int32_t first;
  int32_t last;
  TableRange* next;
};

struct TableAttr {
  uint32_t kind;  // 1: ATTR_gnd_paint
  uint8_t values[4];
  int32_t value;
  TableAttr* next;
};

struct TableAttrSet {
  TableAttr* attributes;
  TableRange* targets;  // null when the set has no target list
  const char* name;     // "" when the set has no name
  TableAttrSet* next;
};

enum TableTokenType : int32_t {
  kTableTokenNone = 0,
  kTableTokenString = 1,
  kTableTokenInteger = 2,
  kTableTokenReal = 3,
  kTableTokenGroup = 4,
  kTableTokenAttrList = 5,
  kTableTokenRangeList = 6,
  kTableTokenSetList = 7,
};

// The value of every token and grammar symbol during a parse. Lists carry
// their tail as well, so that appending does not walk the list.
struct TableToken {
  int32_t type;
  union {
    const char* string;
    int32_t integer;
    double real;
    int32_t group[4];
    TableAttr* attrs;
    TableRange* ranges;
    TableAttrSet* sets;
  } value;
  void* tail;
};

enum class TableParseStatus {
  kOk,
  kSyntaxError,   // includes an empty text; sets completed before it are returned
  kLimit,         // text, string, number or block count beyond the library's bounds
  kNoMemory,
  kScannerError,  // internal failure of the scanner
};

// Bounds on untrusted texts.
constexpr int32_t kMaxTableAllocations = 65536;
constexpr size_t kTableUnescapeBufferSize = 1024;  // 1,023 bytes of text
constexpr int32_t kMaxTableTextSize = 4 * 1024 * 1024;
constexpr size_t kMaxTableLiteralSize = 4096;  // raw bytes of one string literal

void ResetTableAllocations();
void FreeTableAllocations();
int32_t TableAllocationCount();
// size bytes from the heap, noted by the tracker; null when the heap is
// exhausted, the size is negative or the tracker is full.
void* TableAlloc(int32_t size);

// Parses size bytes at data (not changed, no terminating zero needed) and
// returns the first attribute set, or null when not even one was completed.
// A failure stops the parse; the sets completed before it are still returned.
TableAttrSet* ParseTableText(const void* data, int32_t size);
TableAttrSet* ParseTableText(const void* data, int32_t size, TableParseStatus* status);

// A text that begins with a double quote is unescaped into a process-wide
// buffer, which is returned; any other text is returned unchanged. Null when
// the result would not fit the buffer.
const char* UnescapeTableString(const char* text);
