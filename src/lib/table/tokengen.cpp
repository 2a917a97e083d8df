// Constructors of the tokens and records of the table-text library, and the
// look-ahead the scanner needs for string literals and block comments.
#include "lib/table/tokengen.h"

#include <charconv>
#include <cstring>

#include "platform/CodePage.h"

// Never returns: the exception unwinds through the generated scanner and parser to the entry
// point, which reports kScannerError.
void TableScannerFatal(const char* message) { throw TableScannerFailure{message}; }

// Only the first failure of a parse is kept, so a later syntax error does not replace an earlier
// kLimit.
void TableFail(TableParseContext* ctx, TableParseStatus status) {
  if (ctx->status == TableParseStatus::kOk) ctx->status = status;
}

void TableAllocFailed(TableParseContext* ctx) {
  // TableAlloc returns null both when the tracker is full and when the heap is exhausted, so the
  // tracker's count tells the two apart.
  TableFail(ctx, TableAllocationCount() >= kMaxTableAllocations ? TableParseStatus::kLimit
                                                                : TableParseStatus::kNoMemory);
}

// Expects only decimal digits in text. The 64-bit total is checked after every digit, so it cannot
// overflow: "2147483648" fails with kLimit on its last digit, and "2147483647" gives INT32_MAX.
bool TableMakeInteger(TableParseContext* ctx, TableToken* out, const char* text, size_t length) {
  int64_t value = 0;
  for (size_t i = 0; i < length; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > INT32_MAX) {
      TableFail(ctx, TableParseStatus::kLimit);
      return false;
    }
  }
  out->type = kTableTokenInteger;
  out->value.integer = static_cast<int32_t>(value);
  return true;
}

void TableMakeReal(TableToken* out, const char* text, size_t length) {
  double value = 0.0;
  // On malformed or out-of-range text, from_chars leaves value unchanged, so the token holds 0.0
  // and no status is recorded.
  std::from_chars(text, text + length, value, std::chars_format::fixed);
  out->type = kTableTokenReal;
  out->value.real = value;
}

namespace {
// States of the literal recogniser; several may be live at once, since "("
// and ")" after a backslash both escape and begin a continuation.
enum : unsigned {
  kBody = 1,       // between items
  kBackslash = 2,  // after a backslash
  kGapBefore = 4,  // continuation: spaces and tabs before the line break
  kGapAfter = 8,   // continuation: spaces and tabs after it
  kTrail = 16,     // after the lead byte of a double-byte character
};

bool IsBlank(uint8_t c) { return c == ' ' || c == '\t'; }
bool IsBreak(uint8_t c) { return c == '\n' || c == '\r' || c == '(' || c == ')'; }
}  // namespace

// Runs every live state at once over the bytes after the opening quote and keeps the length up to
// the last closing quote seen, so the longest reading wins. For the six bytes "a\"b", the quote
// after the backslash only returns to kBody, and the final quote gives 6. The scan stops when no
// state is live or the text ends.
size_t TableScanLiteral(TableParseContext* ctx, size_t start, bool* tooLong) {
  *tooLong = false;
  const uint8_t* p = ctx->data;
  size_t longest = 0;
  unsigned states = kBody;
  for (size_t i = start + 1; i < ctx->size && states; ++i) {
    // This check comes before each byte, so a literal spans at most kMaxTableLiteralSize bytes,
    // both quotes included. A state still live at that offset fails the scan even if a shorter
    // literal already closed.
    if (i - start >= kMaxTableLiteralSize) {
      *tooLong = true;
      return 0;
    }
    uint8_t c = p[i];
    unsigned next = 0;
    if (states & kBody) {
      if (c == '"') {
        longest = i + 1 - start;
      } else if (c == '\\') {
        next |= kBackslash;
      } else if (plat::IsLeadByte(static_cast<char>(c))) {
        next |= kTrail;
      } else if (c != '\t' && c != '\r' && c != '\n') {
        next |= kBody;
      }
    }
    if (states & kTrail) {
      // A trail byte never escapes or closes; a quote after a lead byte does
      // close (the lead byte stood alone).
      if (c == '"')
        longest = i + 1 - start;
      else if (c != '\t' && c != '\r' && c != '\n')
        next |= kBody;
    }
    if (states & kBackslash) {
      // An escaped double-byte character is escaped whole.
      if (plat::IsLeadByte(static_cast<char>(c)))
        next |= kTrail;
      else if (!IsBlank(c) && c != '\r' && c != '\n')
        next |= kBody;
      // A blank or a break after a backslash may open a continuation, which stays live until
      // another backslash returns it to kBody.
      if (IsBlank(c)) next |= kGapBefore;
      if (IsBreak(c)) next |= kGapAfter;
    }
    if (states & kGapBefore) {
      if (IsBlank(c)) next |= kGapBefore;
      if (IsBreak(c)) next |= kGapAfter;
    }
    if (states & kGapAfter) {
      if (IsBlank(c)) next |= kGapAfter;
      if (c == '\\') next |= kBody;
    }
    states = next;
  }
  return longest;
}

bool TableMakeString(TableParseContext* ctx, TableToken* out, size_t start, size_t length) {
  // The next literal overwrites the shared unescape buffer, so the text is copied into a tracked
  // block before the token keeps it.
  const char* text = TableUnescape(reinterpret_cast<const char*>(ctx->data) + start, length);
  if (!text) {
    TableFail(ctx, TableParseStatus::kLimit);
    return false;
  }
  size_t n = std::strlen(text);
  char* copy = static_cast<char*>(TableAlloc(static_cast<int32_t>(n + 1)));
  if (!copy) {
    TableAllocFailed(ctx);
    return false;
  }
  std::memcpy(copy, text, n + 1);
  out->type = kTableTokenString;
  out->value.string = copy;
  return true;
}

size_t TableCommentEnd(TableParseContext* ctx, size_t start) {
  for (size_t i = start + 2; i + 1 < ctx->size; ++i)
    if (ctx->data[i] == '*' && ctx->data[i + 1] == '/') return i + 2;
  return 0;
}

void TableMakeGroup(TableToken* out, int32_t a, int32_t b, int32_t c, int32_t d) {
  out->type = kTableTokenGroup;
  out->value.group[0] = a;
  out->value.group[1] = b;
  out->value.group[2] = c;
  out->value.group[3] = d;
}

namespace {
// Blocks come zeroed from the tracker, so every next link starts null. They are freed only
// together, by FreeTableAllocations.
template <class T>
T* NewRecord() {
  void* block = TableAlloc(static_cast<int32_t>(sizeof(T)));
  if (!block) return nullptr;
  std::memset(block, 0, sizeof(T));
  return static_cast<T*>(block);
}
}  // namespace

bool TableMakeAttr(TableToken* out, const TableToken& group, const TableToken& value) {
  TableAttr* attr = NewRecord<TableAttr>();
  if (!attr) return false;
  attr->kind = 1;
  // Only the low byte of each group member is kept: 300 is stored as 44.
  for (int i = 0; i < 4; ++i) attr->values[i] = static_cast<uint8_t>(group.value.group[i] & 0xFF);
  attr->value = value.value.integer;
  out->type = kTableTokenAttrList;
  out->value.attrs = attr;
  out->tail = attr;
  return true;
}

bool TableMakeRange(TableToken* out, int32_t first, int32_t last) {
  TableRange* range = NewRecord<TableRange>();
  if (!range) return false;
  range->first = first;
  range->last = last;
  out->type = kTableTokenRangeList;
  out->value.ranges = range;
  out->tail = range;
  return true;
}

// name and targets are optional. A set without a name gets a static empty string, so name is never
// null.
bool TableMakeSet(TableToken* out, const TableToken* name, const TableToken& attrs, const TableToken* targets) {
  TableAttrSet* set = NewRecord<TableAttrSet>();
  if (!set) return false;
  set->attributes = attrs.value.attrs;
  set->targets = targets ? targets->value.ranges : nullptr;
  set->name = name ? name->value.string : "";
  out->type = kTableTokenSetList;
  out->value.sets = set;
  out->tail = set;
  return true;
}

// Appends in constant time: the tail's next takes the item's head, and the tail moves to the
// item's tail, so item may itself be a list. Any other list type leaves list unchanged.
void TableAppend(TableToken* list, const TableToken& item) {
  switch (list->type) {
    case kTableTokenAttrList:
      static_cast<TableAttr*>(list->tail)->next = item.value.attrs;
      break;
    case kTableTokenRangeList:
      static_cast<TableRange*>(list->tail)->next = item.value.ranges;
      break;
    case kTableTokenSetList:
      static_cast<TableAttrSet*>(list->tail)->next = item.value.sets;
      break;
    default:
      return;
  }
  list->tail = item.tail;
}
