// The message box: its start text, which message types it shows, the
// length limit and the carriage returns, and what it passes on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "packet/PacketFactory.h"
#include "panels/SystemMessagePane.h"
#include "panes/BlackHole.h"
#include "panes/ScreenPane.h"
#include "support/formats/PacketWriter.h"
#include "support/PaneHarness.h"

namespace {

const std::string kSystemMessageStart = [] {
  std::string s;
  for (int i = 0; i < SystemMessagePane::kStartLines; ++i) s += " \n";
  return s;
}();

class SystemMessageStage : public testing::Test {
 protected:
  // The box is registered at the root first and the recording pane after it, so `after->log`
  // records only what the box lets through; the packet factory must be set before any link data is
  // dispatched.
  SystemMessageStage() {
    harness.Dispatcher()->SetPacketFactory(std::make_unique<server_pck_factory>());
    box = new SystemMessagePane();
    harness.Add(box, Rect{200, 3, 320, 442});
    box->RegisterInput(nullptr, harness.Root());
    after = new RecordingPane("after");
    after->RegisterInput(box, harness.Root());
  }
  // The recording pane is destroyed before the box it was registered after.
  ~SystemMessageStage() override {
    BlackHole::DestroyPaneNow(after);
    BlackHole::DestroyPaneNow(box);
  }

  // The message packet's dispatch: whether a pane took it, and whether it
  // reached the pane after the box.
  bool Send(uint8_t type, const std::string& text) {
    // The 0x0A message packet is one type byte, then a text with a 16-bit length; the event points
    // into `bytes`, which lives until the synchronous `Dispatch` returns.
    std::vector<uint8_t> bytes = PacketWriter(0x0A).U8(type).Str16(text);
    Event e;
    e.kind = kLinkData;
    e.buffer = bytes.data();
    e.length = static_cast<int32_t>(bytes.size());
    // Clearing the log first means each call reports only what this one dispatch passed on.
    after->log.clear();
    return harness.Dispatcher()->Dispatch(e);
  }

  PaneHarness harness;
  SystemMessagePane* box = nullptr;
  RecordingPane* after = nullptr;
};

TEST_F(SystemMessageStage, StartsWithNineSpaceLinesThenAppendsEachMessageOnItsOwnLine) {
  EXPECT_EQ(box->GetString(), kSystemMessageStart);
  EXPECT_EQ(SystemMessagePane::GetInstance(), box);
  // Types 3 and 0 are both shown types; each adds "\n" and then the text after the start lines,
  // which already end in a newline.
  EXPECT_TRUE(Send(3, "Welcome."));
  EXPECT_EQ(box->GetString(), kSystemMessageStart + "\nWelcome.");
  EXPECT_TRUE(Send(0, "Again"));
  EXPECT_EQ(box->GetString(), kSystemMessageStart + "\nWelcome.\nAgain");
  EXPECT_FALSE(box->WantsImeInput());
}

TEST_F(SystemMessageStage, ARawMessagePayloadIsShownByTheSameTypeRule) {
  struct Case {
    std::vector<uint8_t> bytes;
    bool shown;
  };
  // Raw payloads keep their opcode byte: an 0x0A of type 3 is shown, an 0x0A of type 7 is not, a
  // 0x0B opcode is refused, and an empty buffer is refused.
  const Case cases[] = {{PacketWriter(0x0A).U8(3).Str16("Raw"), true},
                        {PacketWriter(0x0A).U8(7).Str16("Hidden"), false},
                        {PacketWriter(0x0B).U8(3).Str16("Other"), false},
                        {{}, false}};
  for (const Case& c : cases) {
    const std::string before = box->GetString();
    // Streaming the size names the failing case; the empty case has size 0.
    EXPECT_EQ(box->OnRawMessage(c.bytes.data(), c.bytes.size()), c.shown) << c.bytes.size();
    EXPECT_EQ(box->GetString(), c.shown ? before + "\nRaw" : before);
  }
}

TEST_F(SystemMessageStage, ShowsTypesZeroToSixElevenAndTwelveAndPassesTheOthersOn) {
  struct Case {
    uint8_t type;
    bool shown;
  };
  // Types 0 to 6, 11 and 12 are shown; 7, 8 and 13 are not taken, so `Dispatch` reports them
  // unhandled and the text stays as it was.
  for (const Case c : {Case{0, true}, Case{6, true}, Case{7, false}, Case{8, false}, Case{11, true}, Case{12, true},
                       Case{13, false}}) {
    const std::string before = box->GetString();
    const bool handled = Send(c.type, "T");
    EXPECT_EQ(handled, c.shown) << int{c.type};
    EXPECT_EQ(box->GetString(), c.shown ? before + "\nT" : before) << int{c.type};
  }
}

TEST_F(SystemMessageStage, SeventyBytesShowAndSeventyOneAreTakenButShowNothing) {
  const std::string seventy(70, 'a');
  // 70 bytes is the longest text shown.
  EXPECT_TRUE(Send(1, seventy));
  EXPECT_EQ(box->GetString(), kSystemMessageStart + "\n" + seventy);
  // A 71-byte text is still taken (true) but adds nothing.
  EXPECT_TRUE(Send(1, std::string(71, 'b')));
  EXPECT_EQ(box->GetString(), kSystemMessageStart + "\n" + seventy);
  // An empty text is shown as a bare "\n".
  EXPECT_TRUE(Send(1, ""));
  EXPECT_EQ(box->GetString(), kSystemMessageStart + "\n" + seventy + "\n");
}

TEST_F(SystemMessageStage, CarriageReturnsBecomeSpaces) {
  EXPECT_TRUE(Send(2, "one\rtwo\r"));
  EXPECT_EQ(box->GetString(), kSystemMessageStart + "\none two ");
  // `AddLine` replaces carriage returns the same way the packet path does.
  box->AddLine("x\ry", 3);
  EXPECT_EQ(box->GetString(), kSystemMessageStart + "\none two \nx y");
  // `AddLine` judges its second argument, not the text's own size, against the limit: "z" passed
  // with 71 is dropped.
  box->AddLine("z", 71);
  EXPECT_EQ(box->GetString(), kSystemMessageStart + "\none two \nx y");
}

TEST_F(SystemMessageStage, OtherPacketsKeysAndClicksPassTheBoxBy) {
  std::vector<uint8_t> say = PacketWriter(0x0D).U8(0).U32(1).Str8("hi");
  Event e;
  e.kind = kLinkData;
  e.buffer = say.data();
  e.length = static_cast<int32_t>(say.size());
  // A 0x0D packet is not the box's, so no pane takes it.
  EXPECT_FALSE(harness.Dispatcher()->Dispatch(e));
  Event key;
  key.kind = kKeyDown;
  key.keyCode = 'a';
  EXPECT_FALSE(box->OnKeyEvent(key));
  // A press and release inside the box (v 230, h 40 lies in its frame) selects nothing and leaves
  // the text unchanged.
  harness.MouseDown(230, 40);
  harness.MouseUp(230, 40);
  int16_t start = 0, end = 0;
  box->GetSelection(&start, &end);
  EXPECT_EQ(start, end);
  EXPECT_EQ(box->GetString(), kSystemMessageStart);
}

TEST_F(SystemMessageStage, ResetHeightSetsTheBottomOnly) {
  // `ResetHeight` moves only `frame.bottom`, to `kResetBottom`; top, left and right keep the
  // values given in the harness.
  box->ResetHeight();
  Rect frame;
  box->GetFrame(&frame);
  EXPECT_EQ(frame.top, 200);
  EXPECT_EQ(frame.left, 3);
  EXPECT_EQ(frame.bottom, SystemMessagePane::kResetBottom);
  EXPECT_EQ(frame.right, 442);
}

}  // namespace
