#pragma once
// The server's answer to a log-in or to a password change: after the opcode
// a result byte, 0 for success, and for any other result the text to show.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

struct AccountReply {
  uint8_t result = 0;
  std::string text;  // u8 length and the bytes; empty on success
};

// Nothing when the answer is too short for what its result promises: the
// caller then ignores it whole.
std::optional<AccountReply> ReadAccountReply(const uint8_t* bytes, size_t size);
