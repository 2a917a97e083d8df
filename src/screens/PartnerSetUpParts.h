#pragma once
// What the partner editions' launch set-ups share: bounded copies into the
// configuration's fixed fields, the reading of ports, dotted addresses and
// the command line's program path, the host look-up and the refusal.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Config;
struct PartnerLaunch;

namespace partner_parts {

inline constexpr size_t kPortDigitsCap = 7;

// text into a field of size bytes, terminated, never splitting a double-byte
// character.
void CopyField(char* field, size_t size, std::string_view text);
bool SameNoCase(std::string_view a, std::string_view b);
// Decimal up to the first non-digit; an empty or non-numeric text gives 0.
// Past seven digits the number is no port: 0.
uint16_t ReadPort(std::string_view text);
// Four dotted decimal numbers of at most 255 each, and nothing else.
bool ReadDotted(std::string_view text, uint8_t out[4]);
// Where the program path ends: after its closing quote when the line holds
// a double quote (nullopt without a closing one), else at the first blank
// (nullopt without one).
std::optional<size_t> ProgramPathEnd(const std::string& line);
// The arguments after the program path; nullopt when the path does not end.
std::optional<std::string> Arguments(const std::string& line);
// The line's words, split at runs of blanks.
std::vector<std::string> SplitWords(std::string_view text);
void SetNetworkMode(Config& config);
// A host name into the host text, resolved into the address; false when it
// does not resolve.
bool ResolveInto(Config& config, const PartnerLaunch& launch, const std::string& host);
// A host that is a dotted address when it starts with a digit, else a name;
// false when neither reads.
bool TakeHost(Config& config, const PartnerLaunch& launch, const std::string& host);
void Refuse(const PartnerLaunch& launch, const char* text);

}  // namespace partner_parts
