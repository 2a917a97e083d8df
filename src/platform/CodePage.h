#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Text at run time is code-page bytes: CP949 (Korean), or CP932 in the
// Japanese edition. The active code page is chosen by the edition, never by
// the process locale. Conversions exist only for the platform's edges
// (window titles, message boxes, the terminal).
namespace plat {

constexpr int kCodePageKorean = 949;
constexpr int kCodePageJapanese = 932;

void SetActiveCodePage(int codePage);
int ActiveCodePage();

bool IsLeadByte(int codePage, uint8_t b);
inline bool IsLeadByte(char b) { return IsLeadByte(ActiveCodePage(), static_cast<uint8_t>(b)); }

// Whether b may follow a lead byte in a double-byte character.
bool IsTrailByte(int codePage, uint8_t b);
// Whether text[i] and text[i + 1] form one double-byte character of the
// active code page (a lead byte and a valid trail byte). Names are split with
// this, never with CharLength: a separator after a lead byte stays one.
bool IsDoubleByteAt(std::string_view text, size_t i);

// Length in bytes of the character starting at text[i] (1 or 2); a lead byte
// whose trail byte is missing (NUL or end) counts as 1.
size_t CharLength(std::string_view text, size_t i);
// The longest prefix of text of at most maxBytes bytes that does not end
// inside a double-byte character.
std::string_view CutText(std::string_view text, size_t maxBytes);

// Invalid sequences are replaced rather than failing the whole text.
std::string ToUtf8(std::string_view bytes, int codePage);
std::string ToUtf8(std::string_view bytes);
std::string FromUtf8(std::string_view utf8, int codePage);
std::string FromUtf8(std::string_view utf8);

}  // namespace plat
