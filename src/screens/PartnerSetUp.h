#pragma once
// The launch set-ups of the partner editions. A partner's launcher or web
// page starts the game with the server to connect to and the user's partner
// session on the command line, in a launcher file, or behind the partner's
// own library or component; each set-up runs once, at the end of the
// configuration's construction, and leaves the endpoint and the log-in
// words in the configuration, or refuses to go on with the partner's own
// message and ends the program.
#include <cstdint>
#include <functional>
#include <string>

class Config;
class PartnerBackend;

// What a set-up reads from outside and how it refuses. src/app fills it from
// the platform; tests fill it with their own line, resolver and sink.
struct PartnerLaunch {
  std::string commandLine;
  PartnerBackend* backend = nullptr;
  // The first IPv4 address of a host name, network order; false when none.
  std::function<bool(const std::string& host, uint8_t out[4])> resolve;
  // Shows the refusal and ends the program; when it returns (tests) the
  // set-up stops where it is.
  std::function<void(const char* text)> refuse;
};

namespace partner {

inline constexpr const char* kRefusalTitle = "The Qorvin of Brumhold";

// Word n (from 0) of the line: words are runs of characters other than the
// blank; quotes mean nothing. Empty when there are fewer words.
std::string GetCommandLineToken(const std::string& line, int32_t n);

// The common refusal: a message box with the text (also written to the
// error stream), the quit hook, then the program's end with exit code 0,
// which a launcher reads as success.
void Refuse(const char* text);

// Runs the set-up of a partner edition (codes 2 to 11 but 5); other codes
// change nothing.
void RunSetUp(Config& config, int8_t edition, const PartnerLaunch& launch);

}  // namespace partner
