// The board protocol: request bytes, the bounded reply readers, and a
// bounded mutation run of board replies through a live session.
#include "bulletin/BulletinProtocol.h"

#include <gtest/gtest.h>

#include "bulletin/BulletinStage.h"
#include "platform/CodePage.h"
#include "support/FuzzMutations.h"
#include "world/WorldLog.h"

namespace {

// Drops the first two bytes, the packet code and the reply type (as in PacketWriter(0x31).U8(2)),
// so the readers get the body alone; the reply must hold at least two bytes.
std::vector<uint8_t> ProtocolBody(const std::vector<uint8_t>& reply) {
  return std::vector<uint8_t>(reply.begin() + 2, reply.end());
}

TEST(BulletinProtocolRequests, BytesOfEachRequest) {
  FakeLink link;
  // The link is a local of this test, so it is installed only around the sends and taken out again
  // before the checks.
  Socket::SetLink(&link);
  bulletin::SendOpenRequest();
  // Sixteen-bit values go out high byte first (0x0102 as 01 02, 0x7FFF as 7F FF), and -16 goes out
  // as the single byte F0.
  bulletin::SendListRequest(0x0102, 0x7FFF, -16);
  bulletin::SendReadRequest(3, 0x7FFF, 1);
  bulletin::SendHighlightRequest(3, 4);
  bulletin::SendDeleteRequest(3, 4, false);
  // The true flag only appends one trailing zero byte to the false form; false sends no flag byte
  // at all.
  bulletin::SendDeleteRequest(3, 4, true);
  Socket::SetLink(nullptr);
  std::vector<std::string> hex;
  for (const auto& p : link.sent) hex.push_back(PanelHarness::Hex(p.data(), p.size()));
  EXPECT_EQ(hex, (std::vector<std::string>{"3B 09", "3B 02 01 02 7F FF F0", "3B 03 00 03 7F FF 01", "3B 07 00 03 00 04",
                                           "3B 05 00 03 00 04", "3B 05 00 03 00 04 00"}));
}

TEST(BulletinProtocolRequests, SentTextsAreCutOnACharacterBoundary) {
  // The fields stop at 60 and 3,000 bytes; the packets at 255 and 4,095
  // whatever they are handed, never inside a double-byte character.
  FakeLink link;
  Socket::SetLink(&link);
  // 254 bytes plus a two-byte character make 256, one past the 255 a title may hold, so the whole
  // character must go and 254 bytes stay.
  std::string title(254, 't');
  title += "\xB0\xA1";
  // Likewise 4,094 plus two makes 4,096 against a limit of 4,095, so the content is sent as 4,094
  // bytes.
  std::string content(4094, 'c');
  content += "\xB0\xA1";
  bulletin::SendPostRequest(1, title, content);
  bulletin::SendMailRequest(3, title, title, "");
  Socket::SetLink(nullptr);
  ASSERT_EQ(link.sent.size(), 2u);
  const std::vector<uint8_t>& post = link.sent[0];
  // A five-byte head whose last byte is the title length, the 254-byte title, a two-byte length,
  // then the 4,094-byte content.
  ASSERT_EQ(post.size(), 5u + 254 + 2 + 4094);
  EXPECT_EQ(post[4], 254);
  // The content length is big-endian: 4,094 is 0x0FFE, so the bytes are 0x0F then 0xFE.
  EXPECT_EQ(post[5 + 254], 4094 >> 8);
  EXPECT_EQ(post[5 + 254 + 1], 4094 & 0xFF);
  const std::vector<uint8_t>& mail = link.sent[1];
  // A four-byte head, two one-byte-length strings of 254 bytes each (the title is passed twice),
  // then two more bytes.
  ASSERT_EQ(mail.size(), 4u + 2 * (1 + 254) + 2);
  EXPECT_EQ(mail[4], 254);
  EXPECT_EQ(mail[5 + 254], 254);
  // The empty last argument leaves a 16-bit length of zero at the packet's end.
  EXPECT_EQ(mail[5 + 254 + 1 + 254], 0);
  EXPECT_EQ(mail[5 + 254 + 1 + 254 + 1], 0);
}

TEST(BulletinProtocolReplies, ItemsAndWriteResultsAreReadWhole) {
  const std::vector<uint8_t> item = ProtocolBody(BoardReplyWriter::Item(0x1234, "ann", "hello", "body", true, 0));
  bulletin::ItemBody body;
  ASSERT_TRUE(bulletin::ReadItem(item.data(), item.size(), &body));
  EXPECT_EQ(body.newer, 0);
  EXPECT_EQ(body.number, 0x1234);
  EXPECT_EQ(body.name, "ann");
  EXPECT_EQ(body.month, 12);
  EXPECT_EQ(body.day, 15);
  EXPECT_EQ(body.title, "hello");
  EXPECT_EQ(body.content, "body");
  // Each shorter prefix of a good item, down to zero bytes, must be refused rather than read in
  // part.
  for (size_t n = 0; n < item.size(); ++n) EXPECT_FALSE(bulletin::ReadItem(item.data(), n, &body)) << n;
  // A content of 32,768 bytes or more is cut at 32,767, one byte less when
  // that would split a double-byte character.
  struct Case {
    std::string content;
    size_t kept;
  };
  // A run of two-byte characters only, 40,000 bytes long, so byte 32,767 is always a lead byte.
  std::string pairs;
  while (pairs.size() < 40000) pairs += "\xB0\xA1";
  // Pairs alone: 32,767 would split a character, so 32,766 stay; one 'x' in front shifts the pairs
  // so 32,767 ends on a whole character; 0x7FFF plain bytes are kept whole.
  const Case cases[] = {{pairs, 32766}, {"x" + pairs, 32767}, {std::string(0x7FFF, 'y'), 0x7FFF}};
  for (const Case& c : cases) {
    const std::vector<uint8_t> b = ProtocolBody(BoardReplyWriter::Item(1, "a", "t", c.content));
    ASSERT_TRUE(bulletin::ReadItem(b.data(), b.size(), &body));
    EXPECT_EQ(body.content, c.content.substr(0, c.kept));
  }
  uint8_t result = 0;
  std::string text;
  const std::vector<uint8_t> write = ProtocolBody(BoardReplyWriter::WriteResult(2, "later"));
  ASSERT_TRUE(bulletin::ReadWriteResult(write.data(), write.size(), &result, &text));
  EXPECT_EQ(result, 2);
  EXPECT_EQ(text, "later");
  // One byte short of the text is enough to refuse the whole write result.
  EXPECT_FALSE(bulletin::ReadWriteResult(write.data(), write.size() - 1, &result, &text));
}

TEST(BulletinProtocolReplies, WholeBodiesAreReadAndShortOrLyingOnesRefused) {
  const std::vector<uint8_t> list = ProtocolBody(BoardReplyWriter::List(9, {{5, "ann", "hello", 1, 3, 4}}, 0, "T"));
  bulletin::ListBody body;
  ASSERT_TRUE(bulletin::ReadList(list.data(), list.size(), &body));
  EXPECT_EQ(body.closeFlag, 0);
  EXPECT_EQ(body.list, 9);
  EXPECT_EQ(body.title, "T");
  ASSERT_EQ(body.entries.size(), 1u);
  EXPECT_EQ(body.entries[0].number, 5);
  EXPECT_EQ(body.entries[0].name, "ann");
  EXPECT_EQ(body.entries[0].highlight, 1);
  EXPECT_EQ(body.entries[0].month, 3);
  EXPECT_EQ(body.entries[0].day, 4);
  EXPECT_EQ(body.entries[0].title, "hello");
  // Every cut of the body is refused.
  for (size_t n = 0; n < list.size(); ++n) EXPECT_FALSE(bulletin::ReadList(list.data(), n, &body)) << n;

  struct Case {
    const char* name;
    std::vector<uint8_t> reply;
  };
  // Each reply claims more than its bytes hold: a count of two with one row written, a count byte
  // 0x80 that is negative as a signed byte, and a length of 40 with five bytes behind it.
  const Case lying[] = {
      {"count above the rows",
       PacketWriter(0x31).U8(2).U8(1).U16(1).Str8("t").U8(2).U8(0).U16(5).Str8("a").U8(1).U8(1).Str8("x")},
      {"negative count", PacketWriter(0x31).U8(2).U8(1).U16(1).Str8("t").U8(0x80)},
      {"name past the end", PacketWriter(0x31).U8(2).U8(1).U16(1).U8(40).Raw("short")},
  };
  for (const Case& c : lying) {
    const std::vector<uint8_t> b = ProtocolBody(c.reply);
    EXPECT_FALSE(bulletin::ReadList(b.data(), b.size(), &body)) << c.name;
  }
  // A board count of 0xFF follows the title with no boards after it.
  const std::vector<uint8_t> boards = ProtocolBody(PacketWriter(0x31).U8(1).Str8("B").U8(0xFF));
  bulletin::BoardListBody boardBody;
  EXPECT_FALSE(bulletin::ReadBoardList(boards.data(), boards.size(), &boardBody));
  int16_t number = 0;
  const uint8_t shortItem[] = {1, 0, 0};
  EXPECT_FALSE(bulletin::ReadItemNumber(shortItem, sizeof shortItem, &number));
  std::string text;
  // The length byte says five bytes of text, but only one follows.
  const uint8_t shortText[] = {1, 5, 'a'};
  EXPECT_FALSE(bulletin::ReadDeleteResult(shortText, sizeof shortText, &text));
  uint8_t result = 9;
  // A null body of size zero is refused without being read, and the result is only checked for the
  // refusal.
  EXPECT_FALSE(bulletin::ReadHighlightResult(nullptr, 0, &result));
}

TEST(BulletinProtocolReplies, TextsAreCutOnACharacterBoundary) {
  // 254 plain bytes and a double-byte character: 256 bytes do not fit a
  // str8, so the server sends 255 of them, ending in a lone lead byte.
  std::string name(254, 'a');
  name += "\xB0";
  const std::vector<uint8_t> reply = BoardReplyWriter::BoardList("t", {{1, name}});
  bulletin::BoardListBody body;
  const std::vector<uint8_t> b = ProtocolBody(reply);
  ASSERT_TRUE(bulletin::ReadBoardList(b.data(), b.size(), &body));
  ASSERT_EQ(body.boards.size(), 1u);
  // The lone lead byte at the end is dropped, leaving the 254 plain bytes.
  EXPECT_EQ(body.boards[0].name, std::string(254, 'a'));
}

TEST(BulletinProtocolReplies, AShortReplyIsLoggedAndIgnored) {
  BulletinStage s(BoardMode::kInsideSend);
  s.OpenBoardList();
  std::vector<std::string> notes;
  WorldLogSink old = SetWorldLogSink([&notes](WorldLogLevel, const std::string& text) { notes.push_back(text); });
  // The indicator is raised first so the test can see the refused reply still end the wait.
  s.Session()->ShowWaitIndicator();
  std::vector<uint8_t> boards = BoardReplyWriter::BoardList("Boards", {{1, "Free"}, {2, "News"}});
  // Cutting the last byte makes the board list body one byte short.
  boards.pop_back();
  EXPECT_TRUE(BoardScriptedLink::Deliver(boards));
  SetWorldLogSink(old);
  // The broken list pushes nothing, so the history still holds just the first board list.
  EXPECT_EQ(s.Session()->Count(), 1);
  EXPECT_FALSE(s.Session()->HasWaitIndicator());
  ASSERT_EQ(notes.size(), 1u);
  // The log line names the reply type, 1 for a board list.
  EXPECT_NE(notes[0].find("type 1"), std::string::npos);
}

TEST(BulletinProtocolReplies, MutatedRepliesNeverHurtTheSession) {
  for (BoardMode mode : kBoardModes) {
    SCOPED_TRACE(BoardModeName(mode));
    BulletinStage s(mode);
    s.MakePrivileged();
    ASSERT_NE(s.OpenArticleList(BoardReplyWriter::Rows(4, 1)), nullptr);
    const std::vector<std::vector<uint8_t>> seeds = {
        BoardReplyWriter::BoardList("Boards", {{1, "Free"}, {2, "News"}}),
        BoardReplyWriter::List(1, BoardReplyWriter::Rows(9, 5)),
        BoardReplyWriter::Item(0),
        BoardReplyWriter::Item(6, "ann", "t", "c"),
        BoardReplyWriter::Item(2, "bob", "t", "c", true),
        BoardReplyWriter::List(3, BoardReplyWriter::Rows(4, 2), 1, "Mail", true),
        BoardReplyWriter::WriteResult(1, "ok"),
        BoardReplyWriter::DeleteResult("done"),
        BoardReplyWriter::HighlightResult(0),
    };
    fuzzseeds::RunMutations(
        seeds,
        [&s](const uint8_t* data, size_t size) {
          if (!data || size == 0) return true;
          std::vector<uint8_t> reply(data, data + size);
          // Byte 0 is forced to the board reply code so each mutation reaches the board session
          // rather than another handler.
          reply[0] = 0x31;
          BulletinSession* session = s.Session();
          // An earlier mutated reply may have ended the session; then there is nothing left to
          // check.
          if (!session) return true;
          // Raised before each delivery so the last check is about this reply alone.
          session->ShowWaitIndicator();
          BoardScriptedLink::Deliver(reply);
          // Whatever came, the history holds what it counts, and a reply
          // no list took ends the session's wait.
          if (session->Count() < 0 || session->Count() > BulletinSession::kHistorySize) return false;
          for (int8_t i = 0; i < session->Count(); ++i)
            if (!session->GetDialog(i)) return false;
          // A one-byte mutation has no type byte; it is then taken as type 0.
          const uint8_t type = reply.size() > 1 ? reply[1] : 0;
          // Replies of types 2, 7 and 8 may be taken by the open list, which may keep the wait
          // going, so only other types must clear it.
          const bool listMayTake = type == 2 || type == 7 || type == 8;
          return listMayTake || !session->HasWaitIndicator();
        },
        300);
    // Passes after the run let panes closed during it be deleted before the stage goes.
    s.Run(2);
  }
}

}  // namespace
