// The text menus: the short menus' geometry and answers, the list menus'
// OK, double click and Escape, the placement with the remembered drag
// offset, the portraits, and the reading limits of the menu packets.
#include <gtest/gtest.h>

#include "dialogs/MerchantMenuReader.h"
#include "dialogs/TaskListDialog.h"
#include "dialogs/TextMenuDialogEx.h"
#include "display/GrafPort.h"
#include "display/epfutil.h"
#include "panes/ButtonControlPane.h"
#include "panes/PortraitControlPane.h"
#include "panes/TextButtonControlPane.h"
#include "panes/TextEditControlPane.h"
#include "support/formats/CaptionWriter.h"
#include "support/formats/GuiSampleData.h"
#include "support/MerchantMenuVectors.h"
#include "support/formats/PacketWriter.h"
#include "support/MerchantMenuStage.h"

namespace {

namespace gs = gui_sample;

// Builds a menu packet of opcode 0x2F: the header fields, then the text with a 16-bit length,
// then, for type 1 only, the argument "arg" with an 8-bit length. Next come a one-byte entry count
// and n entries, each an 8-bit-length label "E<i>" and a 16-bit id of 100 + i. So entry 3 answers
// with id 103, which is the byte the list test expects.
MerchantBytes TextMenuBytes(uint8_t type, int n, uint8_t kind = 0, uint32_t npc = 0x20000001,
                            uint16_t picture = 0x4001, const std::string& text = "Pick") {
  PacketWriter w(0x2F);
  w.U8(type).U8(kind).U32(npc).U8(0).U16(picture).U8(0).U32(0).Str16(text);
  if (type == 1) w.Str8("arg");
  w.U8(static_cast<uint32_t>(n));
  for (int i = 0; i < n; ++i) w.Str8("E" + std::to_string(i)).U16(static_cast<uint32_t>(100 + i));
  return w;
}

// Returns the frame by value so that calls can be compared inline; the frame of a control is
// relative to its dialog.
Rect TextMenuFrame(const Pane* p) {
  Rect f;
  p->GetFrame(&f);
  return f;
}

// Clicks the middle of a control of the shown dialog.
void TextMenuClick(MerchantMenuStage& s, int32_t control) {
  // Control frames are relative to the dialog, so the dialog's top-left is added to reach screen
  // coordinates. For example, df.top 100 with a control at top 10 and bottom 30 gives v = 120.
  // This helper does not wait between clicks, so each test clicks once per stage or per selection.
  MerchantDialogPane* d = s.Shown();
  ASSERT_NE(d, nullptr);
  const Rect df = TextMenuFrame(d), cf = TextMenuFrame(d->GetControl(control));
  const int32_t v = df.top + (cf.top + cf.bottom) / 2, h = df.left + (cf.left + cf.right) / 2;
  s.h.MouseMove(v, h);
  s.h.MouseDown(v, h);
  s.h.MouseUp(v, h);
  s.h.RunFrame();
}

// Height grows by one middle row per entry, so 0, 1 and 8 entries give top + bottom, top + mid +
// bottom and top + 8 * mid + bottom. The controls are the picture, the text, two buttons, then one
// text button per entry.
TEST(TextMenuDialogEx, ShortMenuGeometry) {
  const int32_t top = gs::kNpcTopHeight, mid = gs::kNpcRowHeight, bottom = gs::kNpcBottomHeight;
  // Btn2 and Btn3 of the file sit at kNpcTopHeight + kNpcRowHeight + 12.
  const int32_t fileButtonTop = top + mid + 12;
  // With no entries the buttons rise one row above their place in the file, because the offset (n
  // - 1) * mid is then negative.
  for (int n : {0, 1, 8}) {
    MerchantMenuStage s;
    s.Feed(TextMenuBytes(0, n));
    auto* d = dynamic_cast<TextMenuDialogEx*>(s.Shown());
    ASSERT_NE(d, nullptr) << n;
    EXPECT_EQ(d->Height(), top + bottom + n * mid);
    EXPECT_EQ(d->Width(), gs::kNpcWidth);
    ASSERT_EQ(d->GetControlCount(), 4 + n);
    EXPECT_NE(dynamic_cast<MonsterImageControlPane*>(d->GetControl(0)), nullptr);
    EXPECT_NE(dynamic_cast<StaticTextControlPane*>(d->GetControl(1)), nullptr);
    EXPECT_EQ(static_cast<ImageButtonControlPane*>(d->GetControl(2))->StandardNumber(), 24);
    EXPECT_EQ(static_cast<ImageButtonControlPane*>(d->GetControl(3))->StandardNumber(), 3);
    // The buttons sit n - 1 rows below their place in the file.
    EXPECT_EQ(TextMenuFrame(d->GetControl(2)).top, fileButtonTop + (n - 1) * mid);
    // Only the tops of the two buttons move with n; their left edges stay at 90 and 160.
    EXPECT_EQ(TextMenuFrame(d->GetControl(2)).left, 90);
    EXPECT_EQ(TextMenuFrame(d->GetControl(3)).left, 160);
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(TextMenuFrame(d->GetControl(4 + i)).top, top + 2 + i * mid) << i;
      EXPECT_NE(dynamic_cast<TextButtonExControlPane*>(d->GetControl(4 + i)), nullptr);
    }
    EXPECT_EQ(d->GetDefaultControl(), 3);
    EXPECT_EQ(d->GetCancelControl(), 3);
    EXPECT_EQ(d->GetFocusControl(), 3);
    // Centred on (320, 240).
    EXPECT_EQ(TextMenuFrame(d), (Rect{240 - d->Height() / 2, 320 - d->Width() / 2,
                                      240 - d->Height() / 2 + d->Height(), 320 - d->Width() / 2 + d->Width()}));
  }
}

// The palette canvas supplies the reference colour for index 31. The pen is first set to 0 so that
// the final check can only pass if the repaint changed it.
TEST(TextMenuDialogEx, RepaintSetsThePenToColourThirtyOne) {
  MerchantMenuStage s;
  s.Feed(TextMenuBytes(0, 2));
  auto* d = dynamic_cast<TextMenuDialogEx*>(s.Shown());
  ASSERT_NE(d, nullptr);
  Canvas palette;
  palette.SetForeColorIndex(31);
  d->SetForeColorIndex(0);
  ASSERT_NE(d->GetForeColor(), palette.GetForeColor());
  // Invalidating the whole dialog and running a frame forces the repaint that sets the pen.
  d->Invalidate(nullptr);
  s.h.RunFrame();
  EXPECT_EQ(d->GetForeColor(), palette.GetForeColor());
}

// The vector has a title and no entries. The title is compared as raw double-byte text.
TEST(TextMenuDialogEx, OutcomeTextAlone) {
  MerchantMenuStage s;
  s.FeedHex(merchant_vectors::kBoughtLamp);
  auto* d = dynamic_cast<TextMenuDialogEx*>(s.Shown());
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->EntryCount(), 0);
  EXPECT_EQ(d->GetTitle(), "\xb5\xee\xba\xd2\xc0\xbb \xb1\xb8\xc0\xd4\xc7\xcf\xbc\xcc\xbd\xc0\xb4\xcf\xb4\xd9");
  // Escape closes without an answer; the map takes input again.
  s.h.Key(0x1B);
  s.h.RunFrame();
  EXPECT_FALSE(s.SessionOpen());
  EXPECT_TRUE(s.link.sent.empty());
}

// A type-0 menu whose kind is above 12 shows only one entry. Kind 12, and type 1 even at kind 254,
// show both.
TEST(TextMenuDialogEx, TwoEntriesOfASpeakerAboveKindTwelve) {
  struct Case {
    uint8_t type, kind;
    int shown;
  };
  for (const Case c : {Case{0, 13, 1}, Case{0, 254, 1}, Case{0, 12, 2}, Case{1, 254, 2}}) {
    MerchantMenuStage s;
    MerchantBytes bytes = TextMenuBytes(c.type, 2, c.kind);
    // Dropping 5 bytes removes the second entry whole: its length byte, "E1" and its 16-bit id.
    // This proves the reader stops before reaching that entry.
    if (c.type == 0 && c.shown == 1) bytes.resize(bytes.size() - 5);  // the second entry is never read
    s.Feed(bytes);
    auto* d = dynamic_cast<TextMenuDialogEx*>(s.Shown());
    ASSERT_NE(d, nullptr) << int(c.kind);
    EXPECT_EQ(d->EntryCount(), c.shown) << int(c.type) << " " << int(c.kind);
  }
}

// Controls 0 to 3 are fixed and entries start at control 4, so control 5 is the second entry. The
// argumented answer is 0x39, the kind, the speaker id and the entry id, then the argument "Q?"
// with its length byte. The plain answer carries no argument.
TEST(TextMenuDialogEx, EntryAnswersWithTheArgumentAndEndsTheSession) {
  {
    MerchantMenuStage s;
    s.FeedHex(merchant_vectors::kTextMenuWithPrompt);
    ASSERT_NE(dynamic_cast<ArgumentedTextMenuDialogEx*>(s.Shown()), nullptr);
    TextMenuClick(s, 5);  // the second entry, "No", id 1
    ASSERT_EQ(s.link.sent.size(), 1u);
    EXPECT_EQ(s.link.sent[0], MerchantHexBytes("39 fe 10 00 00 02 00 01 02 51 3f"));
    EXPECT_FALSE(s.SessionOpen());
  }

  MerchantMenuStage plain;
  plain.FeedHex(merchant_vectors::kTextMenu);
  TextMenuClick(plain, 5);
  ASSERT_EQ(plain.link.sent.size(), 1u);
  EXPECT_EQ(plain.link.sent[0], MerchantHexBytes("39 00 00 00 00 00 00 01"));
}

// Return sends 0x43 and 01 followed by the speaker's id 0x20000001, then closes the session.
TEST(TextMenuDialogEx, ReturnButtonClicksTheSpeakerAgain) {
  MerchantMenuStage s;
  s.Feed(TextMenuBytes(0, 2, 0, 0x20000001));
  TextMenuClick(s, TextMenuDialogEx::kReturnControl);
  ASSERT_EQ(s.link.sent.size(), 1u);
  EXPECT_EQ(s.link.sent[0], MerchantHexBytes("43 01 20 00 00 01"));
  EXPECT_FALSE(s.SessionOpen());
}

// Twenty entries switch to the list dialog. It has six controls, and its buttons come in the order
// 15, 3, 24. Enter with no selection sends nothing because OK is disabled.
TEST(TextMenuDialog, ListMenuOkDoubleClickAndEscape) {
  for (uint8_t type : {0, 1}) {
    MerchantMenuStage s;
    s.Feed(TextMenuBytes(type, 20));
    auto* d = dynamic_cast<TextMenuDialog*>(s.Shown());
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->GetControlCount(), 6);
    EXPECT_EQ(static_cast<ImageButtonControlPane*>(d->GetControl(3))->StandardNumber(), 15);
    EXPECT_EQ(static_cast<ImageButtonControlPane*>(d->GetControl(4))->StandardNumber(), 3);
    EXPECT_EQ(static_cast<ImageButtonControlPane*>(d->GetControl(5))->StandardNumber(), 24);
    EXPECT_EQ(d->List()->GetItemCount(), 20);
    EXPECT_FALSE(d->GetControl(TaskListDialog::kOkControl)->IsEnabled());
    s.h.Key(0x0D);  // Enter with nothing selected
    s.h.RunFrame();
    EXPECT_TRUE(s.link.sent.empty());

    // A double click answers and leaves the dialog open.
    d->List()->SetSelection(3);
    d->List()->OnItemDoubleClick();
    s.h.RunFrame();
    const MerchantBytes entry3 =
        type == 0 ? MerchantBytes{0x39, 0, 0x20, 0, 0, 1, 0, 103} : MerchantBytes{0x39, 0, 0x20, 0, 0, 1, 0, 103, 3, 'a', 'r', 'g'};
    ASSERT_EQ(s.link.sent.size(), 1u);
    EXPECT_EQ(s.link.sent[0], entry3);
    EXPECT_EQ(s.Shown(), d);

    // OK answers; the plain menu closes, the argumented one stays.
    d->List()->SetSelection(4);
    // The selection is set directly, so the controls are refreshed before OK's enabled state is
    // checked.
    d->UpdateControls();
    EXPECT_TRUE(d->GetControl(TaskListDialog::kOkControl)->IsEnabled());
    TextMenuClick(s, TaskListDialog::kOkControl);
    ASSERT_EQ(s.link.sent.size(), 2u);
    // Byte 7 is the low byte of the entry id, so entry 4 gives 104.
    EXPECT_EQ(s.link.sent[1][7], 104);
    EXPECT_EQ(s.SessionOpen(), type == 1);
    if (type == 1) {
      s.h.Key(0x1B);  // Escape closes without an answer
      s.h.RunFrame();
      EXPECT_FALSE(s.SessionOpen());
      EXPECT_EQ(s.link.sent.size(), 2u);
    }
  }
}

// The press lands 3 rows down and 400 columns right of the frame's corner, a spot of the surface
// without a control, so the move drags the dialog.
TEST(MerchantDialogPane, PlacementRemembersTheDragAndStaysOnScreen) {
  MerchantMenuStage s;
  s.Feed(TextMenuBytes(0, 1));
  MerchantDialogPane* d = s.Shown();
  ASSERT_NE(d, nullptr);
  const Rect first = TextMenuFrame(d);
  // Drag by a free spot of the surface: 30 right, 10 down.
  const int32_t v = first.top + 3, h = first.left + 400;
  s.h.MouseMove(v, h);
  s.h.MouseDown(v, h);
  s.h.MouseMove(v + 5, h + 15);
  s.h.MouseMove(v + 10, h + 30);
  s.h.MouseUp(v + 10, h + 30);
  s.h.RunFrame();
  // Preference 8 keeps the horizontal drag offset and preference 9 the vertical one. A later
  // dialog adds both to its centred place.
  EXPECT_EQ(*s.pref.GetValue(8), 30);
  EXPECT_EQ(*s.pref.GetValue(9), 10);
  d->Close();
  s.h.RunFrame();
  // A new session opens its dialog moved by the same amount.
  s.Feed(TextMenuBytes(0, 1));
  ASSERT_NE(s.Shown(), nullptr);
  const Rect next = TextMenuFrame(s.Shown());
  EXPECT_EQ(next.left, first.left + 30);
  EXPECT_EQ(next.top, first.top + 10);
  s.Shown()->Close();
  s.h.RunFrame();

  *s.pref.GetValue(8) = 5000;
  *s.pref.GetValue(9) = -5000;
  s.Feed(TextMenuBytes(0, 1));
  ASSERT_NE(s.Shown(), nullptr);
  const Rect clamped = TextMenuFrame(s.Shown());
  EXPECT_EQ(clamped.right, 640);
  EXPECT_EQ(clamped.top, 0);
}

TEST(MerchantDialogPane, Portraits) {
  {
    MerchantMenuStage s;
    HumanAppearance look{};
    look.partB = 7;
    // The lookup answers only for the human 0x10000002, whose appearance then becomes the dialog's
    // and fills a 110 by 84 portrait.
    merchant_portrait::SetHumanLookup([look](uint32_t id, HumanAppearance* out) {
      if (id != 0x10000002) return false;
      *out = look;
      return true;
    });
    s.FeedHex(merchant_vectors::kTextMenuWithPrompt);
    MerchantDialogPane* d = s.Shown();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->PortraitReady());
    EXPECT_EQ(d->Appearance(), look);
    const Rect p = TextMenuFrame(d->GetControl(0));
    EXPECT_EQ(p.Width(), 110);
    EXPECT_EQ(p.Height(), 84);
    s.h.RunFrame();  // draws the figure
  }
  {
    // With no lookup the portrait is not ready, yet control 0 keeps its 110 width and the text
    // still follows it.
    MerchantMenuStage s;  // the human is not on the map
    s.FeedHex(merchant_vectors::kTextMenuWithPrompt);
    MerchantDialogPane* d = s.Shown();
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->PortraitReady());
    EXPECT_EQ(TextMenuFrame(d->GetControl(0)).Width(), 110);
    EXPECT_NE(dynamic_cast<StaticTextControlPane*>(d->GetControl(1)), nullptr);
  }
  {
    MerchantMenuStage s;
    // Speaker 0 with picture 0 gives no portrait. Its size is 10 wide and 0 high, and control 0
    // takes that width.
    s.Feed(TextMenuBytes(0, 1, 0, 0, 0));
    MerchantDialogPane* d = s.Shown();
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->HasPortrait());
    int32_t w = -1, h = -1;
    d->GetPortraitSize(0, &w, &h);
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(TextMenuFrame(d->GetControl(0)).Width(), 10);
  }
}

// The kept part would end on the first byte of a double-byte character at 1022 to 1023, so the
// whole character is dropped and 1022 bytes remain. Entry id 100 shows that the body is read after
// all 1100 bytes.
TEST(MerchantMenuReader, TextsAreCutAtCharacterBoundaries) {
  // 1,100 bytes of header text: 1,023 kept, the body read after the whole.
  MerchantMenuStage s;
  std::string longText(1100, 'a');
  longText[1022] = '\xb0';  // a lead byte at the last kept place
  longText[1023] = '\xa1';
  s.Feed(TextMenuBytes(0, 1, 0, 0x20000001, 0x4001, longText));
  auto* d = dynamic_cast<TextMenuDialogEx*>(s.Shown());
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->GetTitle().size(), 1022u);
  EXPECT_EQ(d->EntryId(0), 100);

  std::string t = "ab\xb0\xa1";
  // Cutting "ab" plus a double-byte character at 3 would split the character, so only "ab" is
  // kept.
  CutMerchantText(t, 3);
  EXPECT_EQ(t, "ab");
  const MerchantBytes shortHeader = MerchantHexBytes("2f 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
  // A header this short fails to read, and the reader stays marked as failed.
  MerchantMenuReader r(shortHeader.data(), static_cast<uint32_t>(shortHeader.size()));
  MerchantMenuHeader hdr;
  EXPECT_FALSE(ReadMerchantMenuHeader(r, &hdr));
  EXPECT_TRUE(r.Failed());
}

}  // namespace

// The sample button picture captions the buttons the NPC menus use: each
// look of frames 3, 15 and 24 is the caption drawn for it.
TEST(TextMenuButtons, TheSampleButtonPictureReadsCloseOkAndBack) {
  // Each button has three looks at frames first, first + 1 and first + 2. Each look must match the
  // caption drawn into a blank frame of the button's size.
  const std::vector<uint8_t> bytes = gs::StandardButtons();
  EpfView epf;
  ASSERT_TRUE(ParseEpf(bytes.data(), bytes.size(), &epf));
  const struct {
    int32_t first;
    const char* caption;
  } cases[] = {{MerchantDialogPane::kCloseButton, "Close"},
               {MerchantDialogPane::kOkButton, "OK"},
               {MerchantDialogPane::kReturnButton, "Back"}};
  for (const auto& c : cases)
    for (int look = 0; look < 3; ++look) {
      SCOPED_TRACE(testing::Message() << c.caption << " look " << look);
      qvfmt::EpfFrame expected = qvfmt::BlankFrame(gs::kButtonWidth, gs::kButtonHeight);
      qvfmt::DrawCaption(expected, c.caption, look);
      PixMap frame;
      ASSERT_TRUE(GetEpfFrame(epf, c.first + look, &frame));
      // The pixel counts are checked first so that the copy below reads only within the frame.
      ASSERT_EQ(frame.bounds.Width() * frame.bounds.Height(), static_cast<int32_t>(expected.pixels.size()));
      EXPECT_EQ(std::vector<uint8_t>(frame.pBaseAddr, frame.pBaseAddr + expected.pixels.size()), expected.pixels);
    }
}
