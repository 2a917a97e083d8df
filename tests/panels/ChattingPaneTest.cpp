// The chat log: which packets it shows and in what colours, the view that
// stays where the reader scrolled it, the scrolling keys and the record.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/ClientPlayerName.h"
#include "core/Event.h"
#include "panels/ChattingPane.h"
#include "platform/Headless.h"
#include "support/formats/PacketWriter.h"
#include "support/PanelHarness.h"

namespace {

// Each stage attaches a new log pane; Say and Message feed packets built by PacketWriter and run
// one pass, so the log has handled each packet before the test looks.
struct ChatLogStage {
  ChatLogStage() {
    log = new ChattingPane;
    h.Attach(log, Rect{388, 0, 484, 432});
  }
  void Say(uint8_t kind, const std::string& text) {
    // Say packets carry a kind byte, a four-byte field (always 7 here) and text with a one-byte
    // length.
    h.Feed(PacketWriter(0x0D).U8(kind).U32(7).Str8(text).Bytes());
    h.Run(1);
  }
  void Message(uint8_t type, const std::string& text) {
    // Message packets carry a type byte and text with a two-byte length.
    h.Feed(PacketWriter(0x0A).U8(type).Str16(text).Bytes());
    h.Run(1);
  }
  // The log as its colour runs: "text|colour" each.
  std::vector<std::string> Runs() const {
    // Walks each style run, skips empty ones, and takes the run's colour from the style at its
    // first byte.
    std::vector<std::string> out;
    const std::string text = log->GetString();
    for (int16_t r = 0; r < log->GetRunCount(); ++r) {
      int16_t a = 0, b = 0;
      log->GetRunRange(r, &a, &b);
      if (a == b) continue;
      TextStyleInfo info;
      log->FindRunStyle(a, &info);
      out.push_back(text.substr(static_cast<size_t>(a), static_cast<size_t>(b - a)) + "|" +
                    std::to_string(info.colour));
    }
    return out;
  }
  // Neighbouring runs of one colour as one.
  std::vector<std::string> MergedRuns() const {
    // Joins neighbouring runs whose "|colour" tails match by inserting the text before the bar, so
    // "a|255" and "\nb|255" become "a\nb|255" and the cases do not depend on how the log splits
    // its runs.
    std::vector<std::string> out;
    for (const std::string& run : Runs()) {
      const size_t bar = run.rfind('|');
      if (!out.empty() && out.back().substr(out.back().rfind('|')) == run.substr(bar))
        out.back().insert(out.back().rfind('|'), run.substr(0, bar));
      else
        out.push_back(run);
    }
    return out;
  }
  bool Key(uint8_t code, uint8_t modifiers) {
    Event e;
    e.kind = kKeyDown;
    e.keyCode = code;
    e.modifiers = modifiers;
    return log->OnKeyEvent(e);
  }
  // Recordings are written to the "adventure" folder under the harness's folder.
  std::string Folder() { return (std::filesystem::path(h.Panes().Folder()) / "adventure").string(); }

  PanelHarness h;
  ChattingPane* log = nullptr;
};

std::string ChatLogFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Reads the file in binary mode, so its "\r\n" pairs are compared exactly as written.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(ChattingPane, ShowsSaysAndChatMessagesInTheirColours) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, std::string>> lines;  // opcode byte kind<<8|type, text
    std::vector<std::string> runs;
  };
  // A code with the 0x1000 bit set is a message whose type is the low byte; any other code is a
  // say whose kind is the high byte.
  const Case cases[] = {
      {"first line without a break", {{0x000, "hello"}}, {"hello|255"}},
      {"rank 2 name", {{0x000, "2:Name:Hi"}}, {"Name|69", ":Hi|255"}},
      {"rank 1 name ending in a colon", {{0x000, "1:Nm:"}}, {"Nm|88", ":|255"}},
      {"digit 7 stays plain", {{0x000, "7:x"}}, {"7:x|255"}},
      {"rank word ends at a space", {{0x001, "0:Shout me"}}, {"Shout|128", " me|255"}},
      {"second line after a break", {{0x000, "a"}, {0x100, "b"}}, {"a\nb|255"}},
      {"two leading breaks", {{0x000, "a"}, {0x100, "\n\n3:Z x"}}, {"a\n\n\n|255", "Z|36", " x|255"}},
      {"spell incantation and type 5 dropped", {{0x200, "spell"}, {0x1005, "type five"}, {0x000, "x"}}, {"x|255"}},
      {"message colours", {{0x1000, "m0"}, {0x100B, "m11"}, {0x100C, "m12"}}, {"m0|88", "\nm11|119", "\nm12|84"}},
  };
  for (const Case& c : cases) {
    ChatLogStage s;
    for (const auto& [code, text] : c.lines) {
      if (code & 0x1000)
        s.Message(static_cast<uint8_t>(code & 0xFF), text);
      else
        s.Say(static_cast<uint8_t>(code >> 8), text);
    }
    EXPECT_EQ(s.MergedRuns(), c.runs) << c.what;
  }
}

// The raw payloads show as the parsed packets do; one that is cut or runs on
// past its text is refused whole (each payload is its own allocation, so a
// read past its end would not go unnoticed).
TEST(ChattingPane, RawSayAndMessagePayloadsShowLikeThePackets) {
  ChatLogStage s;
  // The raw payloads include the leading opcode byte: a say has 7 bytes before its text (opcode,
  // kind, four-byte field, length) and a message has 4.
  const std::vector<uint8_t> say = PacketWriter(0x0D).U8(0).U32(7).Str8("2:Name:Hi").Bytes();
  const std::vector<uint8_t> spell = PacketWriter(0x0D).U8(2).U32(7).Str8("spell").Bytes();
  const std::vector<uint8_t> message = PacketWriter(0x0A).U8(11).Str16("world").Bytes();
  const std::vector<uint8_t> typeFive = PacketWriter(0x0A).U8(5).Str16("five").Bytes();
  ASSERT_EQ(say.size(), 7u + 9u);
  ASSERT_EQ(message.size(), 4u + 5u);
  EXPECT_TRUE(s.log->OnRawSay(say.data(), say.size()));
  EXPECT_TRUE(s.log->OnRawSay(spell.data(), spell.size()));  // taken, but not shown
  EXPECT_TRUE(s.log->OnRawMessage(message.data(), message.size()));
  EXPECT_TRUE(s.log->OnRawMessage(typeFive.data(), typeFive.size()));
  EXPECT_EQ(s.MergedRuns(), (std::vector<std::string>{"Name|69", ":Hi|255", "\nworld|119"}));

  const auto cut = [](std::vector<uint8_t> bytes, size_t size) {
    bytes.resize(size);
    return bytes;
  };
  const auto longer = [](std::vector<uint8_t> bytes) {
    bytes.push_back('x');
    return bytes;
  };
  // A say payload is refused when cut at any length, empty, one byte too long, or when it is a
  // message payload.
  const std::vector<uint8_t> refusedSays[] = {
      cut(say, say.size() - 1), cut(say, 7), cut(say, 6), cut(say, 1), {}, longer(say), message,
  };
  for (const std::vector<uint8_t>& bytes : refusedSays)
    EXPECT_FALSE(s.log->OnRawSay(bytes.data(), bytes.size())) << bytes.size();
  // The last message claims 300 text bytes but carries only 255, so its length does not match the
  // payload and it is refused.
  const std::vector<uint8_t> refusedMessages[] = {
      cut(message, message.size() - 1),
      cut(message, 4),
      cut(message, 3),
      cut(message, 1),
      longer(message),
      say,
      PacketWriter(0x0A).U8(0).U16(300).Fill(255, 'a').Bytes(),
  };
  for (const std::vector<uint8_t>& bytes : refusedMessages)
    EXPECT_FALSE(s.log->OnRawMessage(bytes.data(), bytes.size())) << bytes.size();
  // A null pointer is refused even when it comes with a nonzero size.
  EXPECT_FALSE(s.log->OnRawSay(nullptr, 16));
  EXPECT_FALSE(s.log->OnRawMessage(nullptr, 9));
  EXPECT_EQ(s.MergedRuns(), (std::vector<std::string>{"Name|69", ":Hi|255", "\nworld|119"})) << "nothing more shown";

  // A message of more than 255 bytes is whole when its payload is.
  const std::string wide(300, 'w');
  const std::vector<uint8_t> big = PacketWriter(0x0A).U8(0).Str16(wide).Bytes();
  // A two-byte length lets a message carry more than 255 bytes when the payload holds all of them.
  EXPECT_TRUE(s.log->OnRawMessage(big.data(), big.size()));
  EXPECT_NE(s.log->GetString().find(wide), std::string::npos);
}

TEST(ChattingPane, PacketsGoOnToTheOtherPanes) {
  ChatLogStage s;
  Event e;
  // A default event is not taken, so it goes on to the other panes, and it adds no text.
  EXPECT_FALSE(s.log->HandlePacket(e));
  EXPECT_FALSE(s.log->HasText());
  s.Say(0, "x");
  EXPECT_TRUE(s.log->HasText());
}

TEST(ChattingPane, AScrolledUpViewStaysAndTheBottomFollows) {
  ChatLogStage s;
  for (int i = 0; i < 20; ++i) s.Say(0, "line " + std::to_string(i));
  const int32_t range = s.log->GetScrollRange(ScrollablePane::kVertical);
  ASSERT_GT(range, 2);
  // A view at the bottom stays there: each new line moves both the scroll and the content position
  // to the grown range.
  EXPECT_EQ(s.log->GetScrollPosition(ScrollablePane::kVertical), range);
  s.Say(0, "follows");
  const int32_t grown = s.log->GetScrollRange(ScrollablePane::kVertical);
  EXPECT_EQ(s.log->GetScrollPosition(ScrollablePane::kVertical), grown);
  EXPECT_EQ(s.log->GetContentPosition(ScrollablePane::kVertical), grown);

  // Each Shift+Up moves one step, and a view scrolled up this way stays where it is when new lines
  // arrive.
  EXPECT_TRUE(s.Key(129, kModShift));  // Shift+Up
  EXPECT_TRUE(s.Key(129, kModShift));
  EXPECT_EQ(s.log->GetScrollPosition(ScrollablePane::kVertical), grown - 2);
  s.Say(0, "stays");
  EXPECT_EQ(s.log->GetScrollPosition(ScrollablePane::kVertical), grown - 2);
  EXPECT_EQ(s.log->GetContentPosition(ScrollablePane::kVertical), grown - 2);
}

TEST(ChattingPane, ScrollKeysNeedShiftAloneAndStopAtTheEnds) {
  ChatLogStage s;
  for (int i = 0; i < 30; ++i) s.Say(0, "line " + std::to_string(i));
  const int32_t range = s.log->GetScrollRange(ScrollablePane::kVertical);
  const int32_t page = s.log->GetPageStep(ScrollablePane::kVertical);
  ASSERT_GT(range, page);
  auto at = [&] { return s.log->GetScrollPosition(ScrollablePane::kVertical); };
  // A scroll key with no modifier, or with Ctrl as well as Shift, is not taken and does not move
  // the view.
  EXPECT_FALSE(s.Key(129, 0));
  EXPECT_FALSE(s.Key(129, kModShift | kModCtrl));
  EXPECT_EQ(at(), range);
  EXPECT_TRUE(s.Key(131, kModShift));  // Shift+Down at the end stays
  EXPECT_EQ(at(), range);
  // Page keys move by the page step and stop at 0 and at the range: from range one Page Up gives
  // range minus page, ten more stop at 0, then Page Down and Down give page plus 1.
  EXPECT_TRUE(s.Key(147, kModShift));  // Shift+Page Up
  EXPECT_EQ(at(), range - page);
  for (int i = 0; i < 10; ++i) s.Key(147, kModShift);
  EXPECT_EQ(at(), 0);
  EXPECT_TRUE(s.Key(129, kModShift));
  EXPECT_EQ(at(), 0);
  EXPECT_TRUE(s.Key(148, kModShift));  // Shift+Page Down
  EXPECT_EQ(at(), page);
  EXPECT_TRUE(s.Key(131, kModShift));
  EXPECT_EQ(at(), page + 1);
  EXPECT_EQ(s.log->GetContentPosition(ScrollablePane::kVertical), page + 1);
}

TEST(ChattingPane, AltJRecordsWhatIsShownByteForByte) {
  SetClientPlayerName("Hero");
  plat::HeadlessSetWallClock(1765000000, 0);  // 2025-12-06 05:46:40 UTC
  ChatLogStage s;
  s.Say(0, "before");
  // Alt+j toggles recording, and so does Alt+Shift+J; "before" and "after" fall outside it.
  EXPECT_TRUE(s.Key('j', kModAlt));
  EXPECT_TRUE(s.log->IsRecording());
  s.Say(0, "2:Ann:100%d %s");
  s.Message(11, "world");
  EXPECT_TRUE(s.Key('J', kModAlt | kModShift));
  EXPECT_FALSE(s.log->IsRecording());
  s.Say(0, "after");
  // The file name is the player name followed by month, day, hour and minute, each as two digits,
  // from the set clock.
  const std::filesystem::path file = std::filesystem::path(s.Folder()) / "Hero12060546.txt";
  // The file uses "\r\n" where the log uses "\n", drops the rank prefix ("2:Ann:" becomes "Ann:"),
  // keeps "%d %s" as written, and does not include the end marker that the log shows.
  EXPECT_EQ(ChatLogFileBytes(file), "\r\nStart Recording...\r\n\r\nAnn:100%d %s\r\nworld");
  EXPECT_NE(s.log->GetString().find("\nEnd Recording...\n"), std::string::npos);

  // A second start in the same minute replaces the file.
  s.Key('j', kModAlt);
  s.Say(0, "again");
  // The stage's pointer is cleared because the pane is handed back here, so the stage must not use
  // it again.
  s.h.Throw(s.log);  // the destructor stops the recording
  s.h.Run(1);
  s.log = nullptr;
  // Starting again within the same minute gives the same name, so the file holds only the second
  // recording.
  EXPECT_EQ(ChatLogFileBytes(file), "\r\nStart Recording...\r\n\r\nagain");
  SetClientPlayerName(nullptr);
  plat::HeadlessUseHostWallClock();
}

TEST(ChattingPane, ANameWithPathBytesRecordsInsideTheFolder) {
  SetClientPlayerName("../x/y");
  plat::HeadlessSetWallClock(1765000000, 0);
  ChatLogStage s;
  s.Key('j', kModAlt);
  EXPECT_TRUE(s.log->IsRecording());
  s.Key('j', kModAlt);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(s.Folder())) names.push_back(entry.path().filename());
  // Path bytes in the name become underscores: each '.' and '/' of "../x/y", and '\\' and ':' as
  // well.
  EXPECT_EQ(names, std::vector<std::string>{"___x_y12060546.txt"});
  EXPECT_EQ(ChattingPane::RecordFileName("a\\b:c", 1, 2, 3, 4), "a_b_c01020304.txt");
  SetClientPlayerName(nullptr);
  plat::HeadlessUseHostWallClock();
}

TEST(ChattingPane, WithoutAPathMakerNothingIsRecorded) {
  ChatLogStage s;
  // With no path maker, Alt+j is still taken, but nothing starts recording and no line is added to
  // the log.
  ChattingPane::SetRecordPathMaker(nullptr);
  EXPECT_TRUE(s.Key('j', kModAlt));
  EXPECT_FALSE(s.log->IsRecording());
  EXPECT_FALSE(s.log->HasText());
}
