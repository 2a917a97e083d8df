// The message dialog packet: every field of every type from a golden
// vector, and every prefix of each vector read within its length.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panes/MessageDialogPacket.h"
#include "support/formats/PacketWriter.h"

namespace {

// The common header with a distinct value in every field.
PacketWriter MessageDialogHeader(int type) {
  PacketWriter w(0x30);
  w.U8(static_cast<uint8_t>(type)).U8(0xFE).U32(0x01020304).U8(0xAA).U16(0x4007).U8(0xBB).U32(0xCCDDEEFF);
  w.U16(0x1234).U16(0x0056).U8(1).U8(0);
  return w;
}

std::vector<uint8_t> MessageDialogVector(int type) {
  PacketWriter w = MessageDialogHeader(type);
  switch (type) {
    case 0:
      w.Str16("Welcome, traveller.");
      break;
    case 2:
    case 6:
      w.Str16("Which way?").U8(3).Str8("North").Str8("South").Str8("Back");
      break;
    case 3:
      w.U8(2).Str8("Yes").Str8("No");
      break;
    case 4:
      w.Str16("Your name?").Str8("Name").U8(8).Str8("letters");
      break;
    case 5:
      w.Str8("Word").U8(8).Str8("secret");
      break;
    default:
      break;
  }
  return w;
}

TEST(MessageDialogPacket, GoldenVectorOfEveryType) {
  for (int type = 0; type <= 6; ++type) {
    SCOPED_TRACE(type);
    const std::vector<uint8_t> v = MessageDialogVector(type);
    MessageDialogPacket m;
    ASSERT_TRUE(m.Read(v.data(), v.size()));
    EXPECT_EQ(m.faults, 0u);
    EXPECT_EQ(m.type, type);
    EXPECT_EQ(m.kind, 0xFE);
    EXPECT_EQ(m.objectId, 0x01020304u);
    EXPECT_EQ(m.picture, 0x4007);
    EXPECT_EQ(m.dialogId, 0x1234);
    EXPECT_EQ(m.page, 0x0056);
    EXPECT_TRUE(m.previousAllowed);
    EXPECT_FALSE(m.nextAllowed);
    const std::vector<std::string> none;
    switch (type) {
      case 0:
        EXPECT_EQ(m.text, "Welcome, traveller.");
        break;
      case 1:
        EXPECT_EQ(m.text, "");
        break;
      case 2:
      case 6:
        EXPECT_EQ(m.text, "Which way?");
        EXPECT_EQ(m.entries, (std::vector<std::string>{"North", "South", "Back"}));
        break;
      case 3:
        EXPECT_EQ(m.entries, (std::vector<std::string>{"Yes", "No"}));
        break;
      case 4:
      case 5:
        EXPECT_EQ(m.text, type == 4 ? "Your name?" : "");
        EXPECT_EQ(m.prompt, type == 4 ? "Name" : "Word");
        EXPECT_EQ(m.maxInput, 8);
        EXPECT_EQ(m.note, type == 4 ? "letters" : "secret");
        break;
    }
  }
}

TEST(MessageDialogPacket, EveryPrefixReadsWithinItsLength) {
  for (int type = 0; type <= 6; ++type) {
    const std::vector<uint8_t> v = MessageDialogVector(type);
    for (size_t n = 0; n < v.size(); ++n) {
      SCOPED_TRACE(testing::Message() << "type " << type << ", " << n << " bytes");
      // A copy of exactly n bytes: ASan sees any read past it.
      std::vector<uint8_t> prefix(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(n));
      MessageDialogPacket m;
      const bool opened = m.Read(prefix.empty() ? nullptr : prefix.data(), n);
      EXPECT_EQ(opened, n >= MessageDialogPacket::kHeaderSize);
      if (!opened) {
        EXPECT_EQ(m.faults, uint32_t{MessageDialogPacket::kShortHeader});
        continue;
      }
      // Only type 1 is whole at its header; every other type notes the cut.
      EXPECT_EQ(m.faults != 0, type != 1 || n < v.size());
      EXPECT_LE(m.entries.size(), 3u);
    }
  }
}

TEST(MessageDialogPacket, CutsAtCharactersAndCounts) {
  // A double-byte character whose trail byte is cut off goes whole.
  const std::string text = "ab\xB0\xA1\xB0\xA2";
  const std::vector<uint8_t> cut = MessageDialogHeader(0).U16(10).Raw(text.substr(0, 5));
  MessageDialogPacket m;
  ASSERT_TRUE(m.Read(cut.data(), cut.size()));
  EXPECT_EQ(m.text, "ab\xB0\xA1");
  EXPECT_EQ(m.faults, uint32_t{MessageDialogPacket::kTextCut});

  // Over 1,023 bytes: cut at a character, never inside one.
  std::string longText = "a";
  while (longText.size() < 1100) longText += "\xB0\xA1";
  const std::vector<uint8_t> big = MessageDialogHeader(0).Str16(longText);
  ASSERT_TRUE(m.Read(big.data(), big.size()));
  EXPECT_EQ(m.text.size(), 1023u);
  EXPECT_EQ(m.text, longText.substr(0, 1023));
  std::string evenText = "\xB0\xA1";
  while (evenText.size() < 1100) evenText += "\xB0\xA1";
  const std::vector<uint8_t> even = MessageDialogHeader(0).Str16(evenText);
  ASSERT_TRUE(m.Read(even.data(), even.size()));
  EXPECT_EQ(m.text.size(), 1022u);
  EXPECT_EQ(m.faults, uint32_t{MessageDialogPacket::kTextTooLong});

  // A count of 5 with two entries and a third cut short.
  const std::vector<uint8_t> few = MessageDialogHeader(3).U8(5).Str8("One").Str8("Two").U8(9).Raw("Thr");
  ASSERT_TRUE(m.Read(few.data(), few.size()));
  EXPECT_EQ(m.entries, (std::vector<std::string>{"One", "Two", "Thr"}));
  EXPECT_EQ(m.faults, uint32_t{MessageDialogPacket::kEntryCut | MessageDialogPacket::kEntriesDropped});

  // An ignored type reads only the header.
  const std::vector<uint8_t> other = MessageDialogHeader(-3).Str16("unread");
  ASSERT_TRUE(m.Read(other.data(), other.size()));
  EXPECT_EQ(m.type, -3);
  EXPECT_EQ(m.text, "");
  EXPECT_EQ(m.faults, 0u);
}

}  // namespace
