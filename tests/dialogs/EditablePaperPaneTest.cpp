// The paper: its packets read whole (every prefix of each), its size,
// place and text rectangle, the answer (client 0x23) that swaps line breaks
// back into tabs and stays within 8,000 bytes of whole characters, the
// read-only paper that sends nothing, the frame pieces and ruled background
// from the shared picture caches, and the caches' replacement.
#include "dialogs/EditablePaperPane.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/Socket.h"
#include "panes/BlackHole.h"
#include "panes/ControlPane.h"
#include "panes/Screen.h"
#include "panes/ScreenPane.h"
#include "panes/TextEditControlPane.h"
#include "panes/TextEditPane.h"
#include "support/FakeLink.h"
#include "support/PaneHarness.h"
#include "support/formats/TownMapSampleData.h"

namespace {

std::vector<uint8_t> WritablePaperPacket(uint8_t id, uint8_t style, uint8_t columns, uint8_t rows,
                                         const std::string& text, int32_t length = -1) {
  const auto n = static_cast<uint16_t>(length < 0 ? text.size() : static_cast<size_t>(length));
  std::vector<uint8_t> b = {0x1B, id, style, columns, rows, static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)};
  b.insert(b.end(), text.begin(), text.end());
  return b;
}

std::vector<uint8_t> ReadOnlyPaperPacket(uint8_t style, uint8_t columns, uint8_t rows, bool centred,
                                         const std::string& text) {
  const auto n = static_cast<uint16_t>(text.size());
  std::vector<uint8_t> b = {0x35, style, columns, rows, static_cast<uint8_t>(centred ? 1 : 0),
                            static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)};
  b.insert(b.end(), text.begin(), text.end());
  return b;
}

// The pane harness with the paper pictures of style 0 in the main archive
// and a recording link.
struct PaperStage {
  PaperStage() : h(Options()) {
    EditablePaperPane::ForgetPictures();
    Socket::SetLink(&link);
  }
  ~PaperStage() {
    for (EditablePaperPane* p : Papers()) p->Close();
    h.RunPasses(1);
    Socket::SetLink(nullptr);
    EditablePaperPane::ForgetPictures();
  }
  static PaneHarness::Options Options() {
    PaneHarness::Options o;
    o.mainEntries = {town_map_sample::PaperPictures()};
    return o;
  }
  EditablePaperPane* Open(const std::vector<uint8_t>& packet) {
    const int32_t mode = packet[0] == 0x1B ? EditablePaperPane::kWritable : EditablePaperPane::kReadOnly;
    auto* paper = new EditablePaperPane(packet.data(), static_cast<uint32_t>(packet.size()), mode);
    return paper->IsClosed() ? nullptr : paper;
  }
  std::vector<EditablePaperPane*> Papers() const {
    std::vector<EditablePaperPane*> out;
    for (Pane* p : Screen::GetInstance()->ChildPanes(h.Root()))
      if (auto* paper = dynamic_cast<EditablePaperPane*>(p)) out.push_back(paper);
    return out;
  }
  static std::string Text(EditablePaperPane* paper) {
    auto* control = dynamic_cast<StaticTextControlPane*>(paper->GetControl(EditablePaperPane::kTextControl));
    return control && control->Editor() ? control->Editor()->GetString() : "<none>";
  }

  PaneHarness h;
  FakeLink link;
};

Rect PaperFrameOf(Pane* pane) {
  Rect r;
  pane->GetFrame(&r);
  return r;
}

TEST(EditablePaperPane, TenColumnsAndEightRowsMakeA192By176Sheet) {
  PaperStage s;
  EditablePaperPane* paper = s.Open(WritablePaperPacket(7, 0, 10, 8, "Dear friend"));
  ASSERT_NE(paper, nullptr);
  EXPECT_EQ(PaperFrameOf(paper), (Rect{152, 224, 328, 416}));
  ASSERT_EQ(paper->GetControlCount(), 2);
  EXPECT_EQ(PaperFrameOf(paper->GetControl(0)), (Rect{0, 0, 2, 2}));
  EXPECT_FALSE(paper->GetControl(0)->IsFocusable());
  EXPECT_EQ(PaperFrameOf(paper->GetControl(1)), (Rect{26, 16, 164, 176}));
  EXPECT_EQ(paper->GetFocusControl(), EditablePaperPane::kTextControl);
  EXPECT_EQ(paper->GetCancelControl(), EditablePaperPane::kCancelControl);
  EXPECT_EQ(paper->PaperId(), 7);

  // Ten top edge pieces between the corners, nine left ones.
  s.h.RunFrame();
  const auto at = [paper](int32_t v, int32_t h) { return PaneHarness::PanePixel(paper, v, h); };
  const uint16_t topLeft = at(8, 8), top = at(8, 24), topRight = at(8, 184), left = at(24, 8),
                 bottomLeft = at(168, 8), lines = at(40, 40);
  EXPECT_NE(top, topLeft);
  EXPECT_NE(top, topRight);
  EXPECT_NE(left, topLeft);
  EXPECT_NE(left, bottomLeft);
  EXPECT_NE(lines, top);
  for (int32_t x = 16; x <= 160; x += 16) EXPECT_EQ(at(8, x + 8), top) << x;
  for (int32_t y = 16; y <= 144; y += 16) EXPECT_EQ(at(y + 8, 8), left) << y;
  EXPECT_EQ(at(8, 176 + 8), topRight);
  EXPECT_EQ(at(160 + 8, 8), bottomLeft);
}

TEST(EditablePaperPane, ACentredLineStandsInTheMiddle) {
  PaperStage s;
  EditablePaperPane* paper = s.Open(ReadOnlyPaperPacket(0, 10, 8, true, "0123456789"));
  ASSERT_NE(paper, nullptr);
  const int32_t h = (176 - 12) / 2;
  EXPECT_EQ(PaperFrameOf(paper->GetControl(1)), (Rect{h + 10, 66, h + 32, 126}));
  EXPECT_EQ(paper->GetFocusControl(), EditablePaperPane::kCancelControl);
  // Without the flag the read-only paper lays its text out like 0x1B.
  EditablePaperPane* plain = s.Open(ReadOnlyPaperPacket(0, 10, 8, false, "0123456789"));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(PaperFrameOf(plain->GetControl(1)), (Rect{26, 16, 164, 176}));
  // A line wider than the sheet stays on it.
  EditablePaperPane* wide = s.Open(ReadOnlyPaperPacket(0, 2, 1, true, std::string(300, 'w')));
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(PaperFrameOf(wide->GetControl(1)).left, 0);
  EXPECT_EQ(PaperFrameOf(wide->GetControl(1)).right, 64);
}

TEST(EditablePaperPane, TheAnswerSwapsLineBreaksAndTabs) {
  PaperStage s;
  EditablePaperPane* paper = s.Open(WritablePaperPacket(9, 0, 10, 8, "a\tb"));
  ASSERT_NE(paper, nullptr);
  EXPECT_EQ(PaperStage::Text(paper), "a\rb");
  s.h.RunPasses(1);
  // Enter breaks the line: it neither closes the paper nor answers.
  s.h.Key(0x0D);
  s.h.RunPasses(1);
  EXPECT_FALSE(paper->IsClosed());
  EXPECT_TRUE(s.link.sent.empty());
  EXPECT_EQ(PaperStage::Text(paper), "a\rb\r");
  s.h.Key(0x1B);
  ASSERT_EQ(s.link.sent.size(), 1u);
  EXPECT_EQ(s.link.sent[0], (std::vector<uint8_t>{0x23, 9, 0, 4, 'a', 9, 'b', 9}));
  EXPECT_TRUE(paper->IsClosed());
  s.h.RunPasses(1);
  EXPECT_TRUE(s.Papers().empty());
}

TEST(EditablePaperPane, AReadOnlyPaperClosesWithoutAnswering) {
  PaperStage s;
  EditablePaperPane* paper = s.Open(ReadOnlyPaperPacket(0, 10, 8, false, "notice"));
  ASSERT_NE(paper, nullptr);
  s.h.RunPasses(1);
  s.h.MouseDown(200, 300, false);  // a right press over the paper
  s.h.RunPasses(1);
  EXPECT_TRUE(s.link.sent.empty());
  EXPECT_TRUE(s.Papers().empty());
  // Only the cancel control closes it: the text control's events do not.
  EditablePaperPane* other = s.Open(ReadOnlyPaperPacket(0, 10, 8, false, "notice"));
  ASSERT_NE(other, nullptr);
  other->OnControlEvent(EditablePaperPane::kTextControl, ControlPane::kHitButton);
  EXPECT_FALSE(other->IsClosed());
}

TEST(EditablePaperPane, TheAnswerHoldsAtMost8000BytesOfWholeCharacters) {
  PaperStage s;
  std::string text;
  text += 'x';  // so that the double-byte characters stand at odd offsets
  while (text.size() < 9000) text += "\xB0\xA1";
  EditablePaperPane* paper = s.Open(WritablePaperPacket(1, 0, 30, 20, text));
  ASSERT_NE(paper, nullptr);
  EXPECT_EQ(PaperStage::Text(paper).size(), 7999u);
  paper->OnControlEvent(EditablePaperPane::kCancelControl, ControlPane::kHitButton);
  ASSERT_EQ(s.link.sent.size(), 1u);
  const std::vector<uint8_t>& sent = s.link.sent[0];
  const size_t n = static_cast<size_t>(sent[2]) << 8 | sent[3];
  EXPECT_EQ(n, 7999u);
  EXPECT_EQ(sent.size(), 4 + n);
  EXPECT_EQ(sent.back(), 0xA1);
}

TEST(EditablePaperPane, LengthsAndSizesFromThePacketStayBounded) {
  PaperStage s;
  // A length of 0xFFFF with the bytes missing opens nothing.
  EXPECT_EQ(s.Open(WritablePaperPacket(1, 0, 10, 8, "short", 0xFFFF)), nullptr);
  // With every byte there the text is cut to its buffer, at a character.
  std::string text;
  while (text.size() < 0xFFFF) text += "\xB0\xA1";
  text.resize(0xFFFF);
  EditablePaperPane* paper = s.Open(ReadOnlyPaperPacket(0, 10, 8, false, text));
  ASSERT_NE(paper, nullptr);
  EXPECT_EQ(PaperStage::Text(paper).size(), 8706u);
  // 200 columns and rows read as negative: the smallest sheet.
  EditablePaperPane* small = s.Open(WritablePaperPacket(1, 0, 200, 200, "x"));
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(PaperFrameOf(small), (Rect{216, 304, 264, 336}));
  s.h.RunFrame();
  // A text stops at a NUL.
  EditablePaperPane* cut = s.Open(WritablePaperPacket(1, 0, 10, 8, std::string("ab\0cd", 5)));
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(PaperStage::Text(cut), "ab");
}

TEST(EditablePaperPane, EveryPrefixOfAPaperPacketIsRefused) {
  PaperStage s;
  const std::vector<std::vector<uint8_t>> packets = {WritablePaperPacket(3, 1, 4, 3, "hello\tthere"),
                                                     ReadOnlyPaperPacket(2, 4, 3, true, "sign")};
  for (const std::vector<uint8_t>& packet : packets) {
    for (size_t n = 0; n < packet.size(); ++n) {
      const std::vector<uint8_t> prefix(packet.begin(), packet.begin() + static_cast<std::ptrdiff_t>(n));
      PaperRequest request;
      EXPECT_FALSE(ReadPaperPacket(prefix.data(), static_cast<uint32_t>(n), packet[0] == 0x1B ? 0 : 1, &request))
          << n;
      const int32_t mode = packet[0] == 0x1B ? EditablePaperPane::kWritable : EditablePaperPane::kReadOnly;
      auto* paper = new EditablePaperPane(prefix.data(), static_cast<uint32_t>(n), mode);
      EXPECT_TRUE(paper->IsClosed()) << n;
    }
    PaperRequest request;
    EXPECT_TRUE(ReadPaperPacket(packet.data(), static_cast<uint32_t>(packet.size()), packet[0] == 0x1B ? 0 : 1,
                                &request));
    // The other mode's opcode is refused.
    EXPECT_FALSE(ReadPaperPacket(packet.data(), static_cast<uint32_t>(packet.size()), packet[0] == 0x1B ? 1 : 0,
                                 &request));
  }
  s.h.RunPasses(1);
  EXPECT_TRUE(s.Papers().empty());
}

TEST(EditablePaperPane, StylesShareTheirPicturesAndAnEleventhReplacesTheOldest) {
  PaperStage s;
  for (int i = 0; i < 2; ++i) ASSERT_NE(s.Open(WritablePaperPacket(1, 5, 4, 3, "same style")), nullptr);
  s.h.RunFrame();
  EXPECT_EQ(EditablePaperPane::FramePieceKey(0), 6);
  EXPECT_EQ(EditablePaperPane::LinePictureKey(0), 6);
  EXPECT_EQ(EditablePaperPane::NextFramePieceSet(), 1);
  EXPECT_EQ(EditablePaperPane::NextLinePictureSet(), 1);
  for (EditablePaperPane* p : s.Papers()) p->Close();
  s.h.RunPasses(1);
  // Ten more styles: the tenth after style 5 takes set 0 again.
  for (uint8_t style = 10; style < 20; ++style) {
    EditablePaperPane* paper = s.Open(WritablePaperPacket(1, style, 4, 3, "style"));
    ASSERT_NE(paper, nullptr);
    s.h.RunFrame();
    paper->Close();
    s.h.RunPasses(1);
  }
  EXPECT_EQ(EditablePaperPane::FramePieceKey(0), 20);
  EXPECT_EQ(EditablePaperPane::FramePieceKey(1), 11);
  EXPECT_EQ(EditablePaperPane::LinePictureKey(0), 20);
  EXPECT_EQ(EditablePaperPane::NextFramePieceSet(), 1);
}

}  // namespace
