// The description box: its size from the laid-out text, showing the old
// text at a new place, what closes it, and its owner and parent going away.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/FastFile.h"
#include "display/FontImageLib.h"
#include "packet/PacketFactory.h"
#include "panels/DescPane.h"
#include "panes/BlackHole.h"
#include "panes/ScreenPane.h"
#include "panes/TextEditPane.h"
#include "support/formats/FontFileWriter.h"
#include "support/formats/PacketWriter.h"
#include "support/PaneHarness.h"
#include "support/ScopedArchive.h"

namespace {

class DescPaneStage : public testing::Test {
 protected:
  // Every test gets a fresh harness whose dispatcher turns kLinkData events into server packets.
  // The packet cases in the closing test dispatch raw bytes through this dispatcher and rely on
  // it.
  DescPaneStage() { harness.Dispatcher()->SetPacketFactory(std::make_unique<server_pck_factory>()); }
  // The box is a singleton, so it is destroyed here even when a test fails early or leaves it
  // alive. The next test then starts with DescPane::Exists() false, which the first test checks.
  // Purging the bin afterwards frees any panes that were thrown away during the test.
  ~DescPaneStage() override {
    DescPane::DestroyInstance();
    harness.Bin()->Purge();
  }

  // Reads the current singleton's frame, so a box must already exist when this is called.
  static Rect BoxFrame() {
    Rect frame;
    DescPane::GetInstance()->GetFrame(&frame);
    return frame;
  }
  // One line of 26 characters fills the 156-pixel width.
  static std::string TwoLines() { return std::string(26, 'a') + "\n" + "bb"; }

  PaneHarness harness;
};

TEST_F(DescPaneStage, TheBoxIsTheTextWidthAndHeightPlusTwelve) {
  // A font whose 'a' is a bar along the glyph's top row.
  std::map<uint16_t, qvfmt::FontGlyph> glyphs;
  // The glyph is 6 pixels wide with 12 rows, all blank at first. 26 of them make the 156-pixel
  // line, and the box adds 12 to get 168.
  glyphs['a'] = {6, std::vector<uint16_t>(12, 0)};
  // The 0xFC00 row sets the six leftmost bits, so one row of the cell is inked across the glyph's
  // full width. It is row index 2, which is why the pixels are sampled at 6 + 2 further down.
  glyphs['a'].rows[2] = 0xFC00;
  std::vector<uint8_t> lft;
  ASSERT_TRUE(qvfmt::BuildFontFile(12, glyphs, lft));
  // The archive holds the built daz.lft only for this scope. The font library is made on the next
  // line, while that entry is in place.
  qvtest::ScopedArchive national(GetNationalArchive(), {{"daz.lft", lft}});
  auto font = std::make_unique<FontImageLib>();
  EXPECT_FALSE(DescPane::Exists());
  RecordingPane owner("owner");
  // The third and fourth arguments give the frame's top and left: 100 and 200 come back as
  // frame.top and frame.left.
  DescPane::ShowText(DescPane::kItemWidth, TwoLines().c_str(), 100, 200, nullptr, nullptr, &owner);
  ASSERT_TRUE(DescPane::Exists());
  DescPane* box = DescPane::GetInstance();
  // Two lines of the 12-pixel font give 24. This is the height the box is sized from, and
  // TextHeight must agree with it.
  const int32_t textHeight = box->Editor()->GetLinesHeight(0, box->Editor()->GetLastLineIndex());
  EXPECT_EQ(textHeight, 24);
  EXPECT_EQ(box->TextHeight(), 24);
  const Rect frame = BoxFrame();
  EXPECT_EQ(frame.top, 100);
  EXPECT_EQ(frame.left, 200);
  // Worked example: 26 glyphs × 6 = 156 of text width, plus 12 gives 168. Likewise 24 + 12 gives
  // the height of 36.
  EXPECT_EQ(frame.Width(), 168);
  EXPECT_EQ(frame.Height(), textHeight + 12);
  EXPECT_TRUE(box->IsBoxShown());
  EXPECT_TRUE(box->IsInTree());
  EXPECT_EQ(DescPane::GetOwner(), &owner);
  // The inside is filled with the pen colour where no text lies.
  harness.RunFrame();
  // Row 26 falls in the second line, and column 156 lies past the two b's, which have no glyph.
  // The pixel there is therefore plain fill.
  const uint16_t fill = PaneHarness::PanePixel(box, 6 + 20, 6 + 150);
  int32_t inked = 0;
  // Row 8 is the inked glyph row of the first line, offset 6 by the margin. All 156 columns must
  // differ from the fill.
  for (int32_t h = 6; h < 6 + 156; ++h) inked += PaneHarness::PanePixel(box, 6 + 2, h) != fill;
  EXPECT_EQ(inked, 156) << "the first line's 26 bars are copied in at 6, 6";
  // Row 9 is glyph row 3, which is blank, so it must show the fill colour.
  EXPECT_EQ(PaneHarness::PanePixel(box, 6 + 3, 6 + 10), fill);
  DescPane::HideBox();
  DescPane::DestroyInstance();
}

TEST_F(DescPaneStage, NoTextShowsTheOldTextAtTheNewPlaceAndAWiderWidthRewraps) {
  // TwoLines ends in "bb" with no newline, so the editor holds exactly two lines.
  DescPane::ShowText(DescPane::kItemWidth, TwoLines().c_str(), 10, 20, nullptr, nullptr, nullptr);
  // A null text keeps the previous string and only moves the box. The editor must still return the
  // same two-line text.
  DescPane::ShowText(DescPane::kItemWidth, nullptr, 50, 60, nullptr, nullptr, nullptr);
  DescPane* box = DescPane::GetInstance();
  EXPECT_EQ(box->Editor()->GetString(), TwoLines());
  Rect frame = BoxFrame();
  EXPECT_EQ(frame.top, 50);
  EXPECT_EQ(frame.left, 60);
  // 36 is the two 12-pixel lines plus the 12 of margin, unchanged by the move.
  EXPECT_EQ(frame.Height(), 36);
  // A wider width re-wraps the text: 312 is the 300-pixel line plus 12. 40 characters stay on one
  // line, which gives 12 + 12 = 24.
  DescPane::ShowText(DescPane::kMerchantWidth, std::string(40, 'c').c_str(), 0, 0, nullptr, nullptr, nullptr);
  frame = BoxFrame();
  EXPECT_EQ(frame.Width(), 312);
  EXPECT_EQ(frame.Height(), 24) << "40 characters fit the 300-pixel line";
  std::string tall;
  // 45 lines are more than the editor's height holds, so the box height stops at kEditorHeight +
  // 12 instead of growing with the text.
  for (int i = 0; i < 45; ++i) tall += "line\n";
  DescPane::ShowText(DescPane::kItemWidth, tall.c_str(), 0, 0, nullptr, nullptr, nullptr);
  EXPECT_EQ(BoxFrame().Height(), DescPane::kEditorHeight + 12) << "the box ends with the editor";
}

TEST_F(DescPaneStage, PressesKeysAndTheTradeAndGroupPacketsCloseTheBoxAMoveDoesNot) {
  struct Case {
    int8_t kind;
    bool closes;
  };
  // Each case shows a fresh box first, because a closing case leaves it hidden. OnMouseEvent must
  // return false every time, so the event is never eaten. Presses and double-clicks hide the box,
  // while moves and releases leave it shown.
  for (const Case c :
       {Case{kMouseMove, false}, Case{kLeftDown, true}, Case{kLeftDoubleClick, true}, Case{kLeftUp, false},
        Case{kRightDown, true}, Case{kRightDoubleClick, true}, Case{kRightUp, false}}) {
    DescPane::ShowText(DescPane::kItemWidth, "x", 0, 0, nullptr, nullptr, nullptr);
    Event e;
    e.kind = static_cast<EventKind>(c.kind);
    EXPECT_FALSE(DescPane::GetInstance()->OnMouseEvent(e));
    EXPECT_EQ(DescPane::GetInstance()->IsBoxShown(), !c.closes) << int{c.kind};
  }
  DescPane::ShowText(DescPane::kItemWidth, "x", 0, 0, nullptr, nullptr, nullptr);
  // Any key through the harness hides the box.
  harness.Key('q');
  EXPECT_FALSE(DescPane::GetInstance()->IsBoxShown());

  // This second input handler is registered under the root. It is destroyed directly at the end
  // instead of going through the bin.
  RecordingPane* after = new RecordingPane("after");
  after->RegisterInput(nullptr, harness.Root());
  struct PacketCase {
    std::vector<uint8_t> bytes;
    bool closes;
  };
  // Of the three packets, only the first two hide the box.
  const std::vector<PacketCase> packets = {{PacketWriter(0x42).U8(0).U32(1), true},
                                           {PacketWriter(0x63).U8(1).Str8("Kim"), true},
                                           {PacketWriter(0x0A).U8(3).Str16("hello"), false}};
  for (const PacketCase& p : packets) {
    DescPane::ShowText(DescPane::kItemWidth, "x", 0, 0, nullptr, nullptr, nullptr);
    // The bytes are copied into a local vector so the event can point at data that lives through
    // the dispatch.
    std::vector<uint8_t> bytes = p.bytes;
    Event e;
    e.kind = kLinkData;
    e.buffer = bytes.data();
    e.length = static_cast<int32_t>(bytes.size());
    // Dispatch must return false for every packet, closing or not, so the box never stops it from
    // reaching other handlers.
    EXPECT_FALSE(harness.Dispatcher()->Dispatch(e)) << "the packet goes on";
    // The opcode byte is printed when a case fails.
    EXPECT_EQ(DescPane::GetInstance()->IsBoxShown(), !p.closes) << int{p.bytes[0]};
  }
  BlackHole::DestroyPaneNow(after);
}

TEST_F(DescPaneStage, HidingIsSafeAfterTheOwnerAndTheParentHaveGone) {
  auto* parent = new RecordingPane("back");
  // The parent covers the whole 480×640 screen, and the owner is a 32×32 pane inside it.
  harness.Add(parent, Rect{0, 0, 480, 640});
  parent->RegisterInput(nullptr, harness.Root());
  auto* owner = new RecordingPane("slot");
  harness.Add(owner, Rect{10, 10, 42, 42}, parent);
  // Both parent and owner are passed, so the box refers to two panes that are about to die.
  DescPane::ShowText(DescPane::kItemWidth, "Sword", 27, 22, nullptr, parent, owner);
  EXPECT_EQ(DescPane::GetOwner(), owner);
  harness.Bin()->ThrowPane(owner);
  harness.Bin()->Purge();
  // Once the owner has been purged, GetOwner must report null rather than the freed pointer.
  EXPECT_EQ(DescPane::GetOwner(), nullptr) << "an owner that died is no owner";
  harness.Bin()->ThrowPane(parent);
  harness.Bin()->Purge();
  // A frame is run after the parent is gone, so drawing must not touch the dead parent.
  harness.RunFrame();
  DescPane::HideBox();
  EXPECT_FALSE(DescPane::GetInstance()->IsBoxShown());
  // A second HideBox on an already hidden box is exercised as well.
  DescPane::HideBox();
  // With a null text and a null parent, the box must go back into the pane tree even though its
  // earlier parent was destroyed.
  DescPane::ShowText(DescPane::kItemWidth, nullptr, 5, 5, nullptr, nullptr, nullptr);
  EXPECT_TRUE(DescPane::GetInstance()->IsInTree());
  harness.RunFrame();
  DescPane::DestroyInstance();
  EXPECT_FALSE(DescPane::Exists());
}

}  // namespace
