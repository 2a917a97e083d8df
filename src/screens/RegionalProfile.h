#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The edition follows from which profile is present: regional profiles in
// the program's folder ("usa.nfo", "singapore.nfo", "japan.nfo"), the
// Taiwanese one as an entry of the national archive, then the partner
// profiles. The Japanese edition also learns its partner number from
// "japan.nfo" and that partner's home page from the scrambled
// "japan2.nfo" entry of the national archive.

// The number "japan.nfo" names; 0 until it has been read.
extern int16_t JapanPartnerNumber;
// The partner's home page (at most 255 bytes, an http or https address or
// empty); empty until set.
extern std::string JapanHomePage;

constexpr size_t kJapanHomePageMax = 255;

// The edition code of the profiles present: the first match of usa (1),
// singapore (15), taiwan (14), japan (13), then the partner profiles; 0 when
// none is found.
int8_t SelectRegionalProfile();

// Whether a file of the program's folder opens for reading (name matched
// without regard to case).
bool ProfileOpens(const char* name);

// Reads "japan2.nfo" from the national archive for JapanPartnerNumber.
void ReadJapanHomePage();

// The line after the first line equal to the decimal number, in the
// unscrambled entry (bytes XORed with key). nullopt when no line matches.
std::optional<std::string> FindHomePage(const uint8_t* data, size_t size, uint8_t key, int16_t number);

// Only web addresses may be handed to the browser: "http://" or "https://"
// (any case) and no blanks or control characters.
bool IsWebAddress(std::string_view text);

// Tests start each case from a fresh state.
void ResetJapanProfileForTests();
