// Reading the answer to a log-in or to a password change.
#include "screens/AccountReply.h"

#include "core/ByteCursor.h"

std::optional<AccountReply> ReadAccountReply(const uint8_t* bytes, size_t size) {
  ByteReader<ByteOrder::kBig> reader(bytes, size);
  reader.Skip(1);
  AccountReply reply;
  reply.result = reader.ReadU8();
  if (reply.result != 0) {
    const uint8_t length = reader.ReadU8();
    if (const uint8_t* p = reader.Take(length)) reply.text.assign(reinterpret_cast<const char*>(p), length);
  }
  if (reader.Failed()) return std::nullopt;
  return reply;
}
