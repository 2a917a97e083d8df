// The message dialogs' answers: the exact bytes of every form, page
// arithmetic in 16 bits, texts cut at a character, and no link.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panes/MessageDialogPacket.h"
#include "panes/MessageDialogReply.h"
#include "support/FakeLink.h"
#include "support/formats/PacketWriter.h"

namespace {

using ReplyBytes = std::vector<uint8_t>;

// The recording link made the program's one link for a test's length.
class MessageReplyLink : public FakeLink {
 public:
  // Makes this recording link the program's one link, so every reply lands in sent, and clears it
  // on destruction so the last test finds no link.
  MessageReplyLink() { Socket::SetLink(this); }
  ~MessageReplyLink() override { Socket::SetLink(nullptr); }
};

TEST(MessageDialogReply, EveryFormsBytes) {
  MessageReplyLink link;
  // Arguments are kind, object id, dialog id and page. Each form starts with 0x3A, the kind, then
  // the object and dialog ids big-endian, then a page: Previous sends page - 1, Stay sends the
  // page itself, and Next, Choose and SendText send page + 1. Choose adds 1 and the index;
  // SendText adds 2, a length byte and the text.
  const MessageDialogReply r(0xFE, 0x01020304, 0x1234, 0x0056);
  EXPECT_TRUE(r.Previous());
  EXPECT_TRUE(r.Next());
  EXPECT_TRUE(r.Stay());
  EXPECT_TRUE(r.Choose(3));
  EXPECT_TRUE(r.SendText("Tom"));
  // Say has its own short form of 0x0E, 0, a length byte and the text, with no dialog fields.
  EXPECT_TRUE(MessageDialogReply::Say("Yes"));
  const std::vector<ReplyBytes> want = {
      {0x3A, 0xFE, 1, 2, 3, 4, 0x12, 0x34, 0x00, 0x55},
      {0x3A, 0xFE, 1, 2, 3, 4, 0x12, 0x34, 0x00, 0x57},
      {0x3A, 0xFE, 1, 2, 3, 4, 0x12, 0x34, 0x00, 0x56},
      {0x3A, 0xFE, 1, 2, 3, 4, 0x12, 0x34, 0x00, 0x57, 1, 3},
      {0x3A, 0xFE, 1, 2, 3, 4, 0x12, 0x34, 0x00, 0x57, 2, 3, 'T', 'o', 'm'},
      {0x0E, 0, 3, 'Y', 'e', 's'},
  };
  EXPECT_EQ(link.sent, want);
}

// A reply built from a read packet takes that packet's kind, object id, dialog id and page. The
// page wraps in 16 bits: page 0 back gives 0xFFFF, and page 0xFFFF forward gives 0.
TEST(MessageDialogReply, PagesWrapInSixteenBitsAndComeFromThePacket) {
  MessageReplyLink link;
  PacketWriter w(0x30);
  w.U8(1).U8(7).U32(9).U8(0).U16(0).U8(0).U32(0).U16(0xBEEF).U16(0).U8(0).U8(0);
  const std::vector<uint8_t> bytes = w;
  MessageDialogPacket packet;
  ASSERT_TRUE(packet.Read(bytes.data(), bytes.size()));
  const MessageDialogReply first(packet);
  first.Previous();
  const MessageDialogReply last(0, 0, 0, 0xFFFF);
  last.Next();
  ASSERT_EQ(link.sent.size(), 2u);
  EXPECT_EQ(link.sent[0], (ReplyBytes{0x3A, 7, 0, 0, 0, 9, 0xBE, 0xEF, 0xFF, 0xFF}));
  EXPECT_EQ(link.sent[1][8], 0);
  EXPECT_EQ(link.sent[1][9], 0);
}

// The text limit is 255 bytes, but ending at 255 would split the last double-byte character, so
// only 254 bytes go and the length byte says 254. Say cuts its 512-byte text at the same point.
TEST(MessageDialogReply, LongTextsAreCutAtACharacter) {
  MessageReplyLink link;
  // 254 single bytes, then a double-byte character that would end at 256.
  std::string text(254, 'a');
  text += "\xB0\xA1";
  MessageDialogReply(0, 0, 0, 0).SendText(text);
  MessageDialogReply::Say(text + text);
  ASSERT_EQ(link.sent.size(), 2u);
  EXPECT_EQ(link.sent[0].size(), 12u + 254);
  EXPECT_EQ(link.sent[0][11], 254);
  EXPECT_EQ(link.sent[1].size(), 3u + 254);
  EXPECT_EQ(link.sent[1][2], 254);
  // 255 whole bytes fit exactly.
  MessageDialogReply(0, 0, 0, 0).SendText(std::string(300, 'b'));
  EXPECT_EQ(link.sent[2].size(), 12u + 255);
}

// Without a link both forms return false.
TEST(MessageDialogReply, NoLinkDropsTheAnswer) {
  ASSERT_EQ(Socket::GetLink(), nullptr);
  EXPECT_FALSE(MessageDialogReply(0, 0, 0, 0).Stay());
  EXPECT_FALSE(MessageDialogReply::Say("x"));
}

}  // namespace
