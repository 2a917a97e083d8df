// The answer shared by the log-in and the password change: where it is
// whole and where it is too short to act on.
#include "screens/AccountReply.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/formats/PacketWriter.h"

namespace {

TEST(AccountReply, ATextIsReadOnlyForARefusalAndMustBeWhole) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::optional<uint8_t> result;  // nothing: ignored as too short
    std::string text;
  };
  const Case cases[] = {
      {"success", PacketWriter(0x02).U8(0), 0, ""},
      {"success with bytes after it", PacketWriter(0x02).U8(0).Str8("extra"), 0, ""},
      {"refusal", PacketWriter(0x02).U8(5).Str8("No such account"), 5, "No such account"},
      {"refusal with an empty text", PacketWriter(0x02).U8(5).U8(0), 5, ""},
      {"refusal without its length", PacketWriter(0x02).U8(5), std::nullopt, ""},
      {"refusal with a cut text", PacketWriter(0x02).U8(5).U8(20).Raw("cut"), std::nullopt, ""},
      {"opcode only", PacketWriter(0x02), std::nullopt, ""},
      {"nothing", {}, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    const std::optional<AccountReply> reply = ReadAccountReply(c.bytes.data(), c.bytes.size());
    ASSERT_EQ(reply.has_value(), c.result.has_value()) << c.what;
    if (!reply) continue;
    EXPECT_EQ(reply->result, *c.result) << c.what;
    EXPECT_EQ(reply->text, c.text) << c.what;
  }
}

}  // namespace
