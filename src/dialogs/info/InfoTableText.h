#pragma once
// The small text forms inside the fields of the information window's server
// tables: slash-separated numbers, a name with a number after '/', and lines
// joined by '$'. Fields are untrusted: every reader takes a bounded view,
// stops at its end (or at a 0 byte, where a field's text ends), and numbers
// that would pass the i32 range saturate.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class MetaRow;

// The text of field i of a row: its bytes up to the first 0 byte; empty when
// the row has no such field.
std::string_view MetaFieldText(const MetaRow& row, int32_t i);
// The row's key up to its first 0 byte.
std::string_view MetaKeyText(const MetaRow& row);

// A number read digit by digit: bytes before the first decimal digit are
// skipped, the digits are accumulated, the first other byte after them ends
// it. No digit gives 0; there is no sign ("-5" gives 5); INT32_MAX at most.
int32_t ReadDigitNumber(std::string_view text);

// Cuts text at every '/' into parts; part i gives out[i] for i below n, the
// values without a part are 0, parts beyond n are ignored. Returns how many
// of the n values came from a part (0 for an empty text). Double-byte
// characters are not looked at.
int32_t ParseSlashNumbers(std::string_view text, int32_t n, int32_t* out);

// Splits "name/number" at the first '/' that is not the second byte of a
// double-byte character: the bytes before it are the name, the number comes
// from the bytes after it by the digit rule. Without '/' the whole text is
// the name and the number is 0. True when at least one byte follows the '/'.
bool SplitNameAndNumber(std::string_view text, std::string* name, int32_t* number);

// Cuts text at every '$' that is not the second byte of a double-byte
// character and appends the pieces, empty ones too, to lines: "a$" gives
// "a" and "", an empty text one empty line.
void SplitAtDollar(std::string_view text, std::vector<std::string>* lines);
