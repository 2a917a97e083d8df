// The page dialogs: controls, places and flags from a golden packet, every
// button's reply, the frame growing by middle pieces, the keys on the first
// and last pages, and the simple kind's picture and buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Preference.h"
#include "display/PaletteMan.h"
#include "panes/ButtonControlPane.h"
#include "panes/GUI.h"
#include "panes/MessageDialog.h"
#include "panes/MessageDialogFactory.h"
#include "panes/MessageLayout.h"
#include "panes/PortraitControlPane.h"
#include "panes/ScreenPane.h"
#include "panes/TextEditControlPane.h"
#include "support/FakeLink.h"
#include "support/PaneHarness.h"
#include "support/ScopedArchive.h"
#include "support/formats/GuiSampleData.h"
#include "support/formats/ImageSampleData.h"
#include "support/formats/PacketWriter.h"

namespace {

using PageBytes = std::vector<uint8_t>;

// Gives each test a link, a preference, a sample archive and a GUI. The constructor body runs
// after all members exist, and the destructor undoes its steps in reverse order, deleting the GUI
// before the members go.
class PageStage {
 public:
  PageStage() {
    Socket::SetLink(&link);
    g_preference = &pref;
    ResetMessageLayout();
  }
  ~PageStage() {
    ResetMessageLayout();
    g_preference = nullptr;
    Socket::SetLink(nullptr);
    delete gui;
  }
  // Builds a header with kind 0x11, object id 0x01020304 and dialog id 0x1234, adding text only
  // for type 0. The factory picks the dialog class, and one harness frame runs before the dialog
  // is returned.
  MessageDialogBase* Open(int type, const std::string& text, bool previous, bool next, uint16_t page = 0x56,
                          uint16_t picture = 0x4000) {
    PacketWriter w(0x30);
    w.U8(static_cast<uint8_t>(type)).U8(0x11).U32(0x01020304).U8(0).U16(picture).U8(0).U32(0).U16(0x1234);
    w.U16(page).U8(previous ? 1 : 0).U8(next ? 1 : 0);
    if (type == 0) w.Str16(text);
    const std::vector<uint8_t> bytes = w;
    MessageDialogBase* d = OpenMessageDialog(bytes.data(), bytes.size());
    h.RunFrame();
    return d;
  }
  // The dynamic_cast returns null if the factory built some other dialog class for type 0.
  MessageDialog* Paged(const std::string& text, bool previous = true, bool next = true, uint16_t page = 0x56,
                       uint16_t picture = 0x4000) {
    return dynamic_cast<MessageDialog*>(Open(0, text, previous, next, page, picture));
  }
  PaneHarness h;
  qvtest::ScopedArchive hades{GetHadesArchive(), image_sample::Entries("hades.dat")};
  GUI* gui = new GUI;
  FakeLink link;
  Preference pref{"test.prf"};
};

Rect PageFrame(const Pane* p) {
  Rect f;
  p->GetFrame(&f);
  return f;
}

// Uses a static_cast, so it relies on control i being an image button.
int PageButtonNumber(MessageDialogBase* d, int i) {
  return static_cast<ImageButtonControlPane*>(d->GetControl(i))->StandardNumber();
}

// The bytes any page button sends for the PageStage packet: 0x3A, kind 0x11, the object id, dialog
// id 0x1234 and the page that was asked for.
PageBytes PageReply(uint8_t hi, uint8_t lo) { return {0x3A, 0x11, 1, 2, 3, 4, 0x12, 0x34, hi, lo}; }

TEST(MessageDialog, GoldenControlsAndPlaces) {
  PageStage s;
  MessageDialog* d = s.Paged("Hello");
  ASSERT_NE(d, nullptr);
  const MessageLayout& l = GetMessageLayout();
  ASSERT_TRUE(l.loaded);
  EXPECT_EQ(l.textHeight, gui_sample::kMessageText.Height());
  // One line fits the four-line place: no middle piece, and the buttons sit
  // one middle piece above their place in the file.
  EXPECT_EQ(d->TextHeight(), 15);
  EXPECT_EQ(d->MiddleCount(), 0);
  EXPECT_EQ(d->Width(), gui_sample::kMessageWidth);
  EXPECT_EQ(d->Height(), gui_sample::kMessageTopHeight + gui_sample::kMessageBottomHeight);
  // Centred on x = 320, so the left edge is half the sample width to the left of it.
  EXPECT_EQ(PageFrame(d).left, 320 - gui_sample::kMessageWidth / 2);
  EXPECT_EQ(d->GetParent(), s.h.Root());
  ASSERT_EQ(d->GetControlCount(), 5);  // previous, next, close, portrait, text
  const int buttonTop = gui_sample::kMessageButtonTop - gui_sample::kMessageRowHeight;
  // The three buttons take lefts 0, 1 and 3 from the file's list of button lefts.
  const int lefts[3] = {gui_sample::kMessageButtonLefts[0], gui_sample::kMessageButtonLefts[1],
                        gui_sample::kMessageButtonLefts[3]};
  const int numbers[3] = {9, 30, 3};
  for (int i = 0; i < 3; ++i) {
    // Every button is 20 high and 60 wide, at the shared button top.
    EXPECT_EQ(PageFrame(d->GetControl(i)), (Rect{buttonTop, lefts[i], buttonTop + 20, lefts[i] + 60})) << i;
    EXPECT_EQ(PageButtonNumber(d, i), numbers[i]);
  }
  EXPECT_TRUE(d->GetControl(0)->IsEnabled());
  EXPECT_TRUE(d->GetControl(1)->IsEnabled());
  EXPECT_FALSE(d->GetControl(2)->IsEnabled());  // a next page exists
  // While a next page exists, both Enter and Escape go to next.
  EXPECT_EQ(d->GetDefaultControl(), MessageDialog::kNext);
  EXPECT_EQ(d->GetCancelControl(), MessageDialog::kNext);

  ASSERT_NE(dynamic_cast<MonsterImageControlPane*>(d->GetControl(3)), nullptr);
  int32_t pw = 0, ph = 0;
  // The portrait is centred in a 112 by 118 area that starts 10 pixels from the left; for example,
  // an 80 by 90 picture gets left 10 + 16 = 26 and top 14.
  portrait::Size(0x11, 0x01020304, 0x4000, &pw, &ph);
  const int left = 10 + (112 - pw) / 2, top = (118 - ph) / 2;
  EXPECT_EQ(PageFrame(d->GetControl(3)), (Rect{top, left, top + ph, left + pw}));
  auto* text = dynamic_cast<StaticTextControlPane*>(d->GetControl(4));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Text(), "Hello");
  const Rect& place = gui_sample::kMessageText;
  // The text keeps the layout's place and width, and its height is one line.
  EXPECT_EQ(PageFrame(text), (Rect{place.top, place.left, place.top + 15, place.right}));

  d->OnControlEvent(3, 0);  // the portrait and the text answer nothing
  d->OnControlEvent(4, 0);
  EXPECT_TRUE(s.link.sent.empty());
  EXPECT_FALSE(d->IsClosed());
  // The close is handled on the following frame, which the harness runs here.
  d->Close();
  s.h.RunFrame();
}

TEST(MessageDialog, EveryButtonsReply) {
  struct Case {
    int type;
    int index;
    uint16_t page;
    PageBytes want;
  };
  // Index 0 is previous, 1 is next and 2 is close; both types answer the same way. Previous on
  // page 0 wraps to 0xFFFF.
  const Case cases[] = {
      {0, 0, 0x56, PageReply(0x00, 0x55)}, {0, 0, 0, PageReply(0xFF, 0xFF)},  // previous of page 0
      {0, 1, 0x56, PageReply(0x00, 0x57)}, {0, 2, 0x56, PageReply(0x00, 0x56)},
      {1, 0, 0, PageReply(0xFF, 0xFF)},    {1, 1, 0x56, PageReply(0x00, 0x57)},
      {1, 2, 0x56, PageReply(0x00, 0x56)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.index << " " << c.page);
    PageStage s;
    MessageDialogBase* d = s.Open(c.type, "Hi", true, true, c.page);
    ASSERT_NE(d, nullptr);
    // The first press sends one reply and closes the dialog; a second press on the closed dialog
    // sends nothing.
    d->OnControlEvent(c.index, 0);
    EXPECT_EQ(s.link.sent, std::vector<PageBytes>{c.want});
    EXPECT_TRUE(d->IsClosed());
    d->OnControlEvent(c.index, 0);  // one answer only
    EXPECT_EQ(s.link.sent.size(), 1u);
    s.h.RunFrame();
  }
}

// Each line is 15 pixels, and an empty text still counts as one line. Six lines are 90 pixels and
// need two middle pieces; three lines still fit.
TEST(MessageDialog, FrameGrowsByMiddlePieces) {
  // The place is four lines high; each middle piece is 24 pixels.
  const struct {
    const char* text;
    int lines;
    int middles;
  } cases[] = {{"", 1, 0},
               {"a", 1, 0},
               {"a\nb\nc", 3, 0},
               {"a\nb\nc\nd", 4, 1},
               {"a\nb\nc\nd\ne", 5, 1},
               {"a\nb\nc\nd\ne\nf", 6, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    PageStage s;
    // Picture 0x7FFF gives no portrait, which is why only four controls are expected and index 3
    // is the text.
    MessageDialog* d = s.Paged(c.text, true, true, 0x56, 0x7FFF);  // no portrait
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->TextHeight(), 15 * c.lines);
    EXPECT_EQ(d->MiddleCount(), c.middles);
    const int mid = gui_sample::kMessageRowHeight;
    EXPECT_EQ(d->Height(), gui_sample::kMessageTopHeight + gui_sample::kMessageBottomHeight + c.middles * mid);
    EXPECT_EQ(PageFrame(d).bottom - PageFrame(d).top, d->Height());
    // The close button sits one row below the file's button top for each middle piece past the
    // first, so with no middle piece it sits one row above.
    EXPECT_EQ(PageFrame(d->GetControl(2)).top, gui_sample::kMessageButtonTop + (c.middles - 1) * mid);
    ASSERT_EQ(d->GetControlCount(), 4);
    // The text's bottom is 20 plus 15 per line; for example, six lines end at 110.
    EXPECT_EQ(PageFrame(d->GetControl(3)).bottom, 20 + 15 * c.lines);
    d->Draw();  // every piece within the canvas
    d->Close();
    s.h.RunFrame();
  }
}

TEST(MessageDialog, ArithmeticGuards) {
  // These cases pin the edges: a text one pixel short of the place needs no middle piece, one
  // exactly as tall needs one, and 24 pixels more needs a second.
  EXPECT_EQ(MessageDialog::MiddlesFor(29, 30, 24), 0);
  EXPECT_EQ(MessageDialog::MiddlesFor(30, 30, 24), 1);
  EXPECT_EQ(MessageDialog::MiddlesFor(54, 30, 24), 2);
  EXPECT_EQ(MessageDialog::MiddlesFor(90, 30, 0), 0);  // a middle piece of no height
  // The row estimate never goes below 1. Widths under six pixels, including negative ones, give
  // the same count as the narrow case.
  EXPECT_EQ(MessageDialog::EstimatedRows(0, 168), 1);
  EXPECT_EQ(MessageDialog::EstimatedRows(28, 168), 1);
  EXPECT_EQ(MessageDialog::EstimatedRows(29, 168), 3);
  EXPECT_EQ(MessageDialog::EstimatedRows(3, 5), 5);  // under six pixels: one character a row
  EXPECT_EQ(MessageDialog::EstimatedRows(3, -40), 5);
}

TEST(MessageDialog, KeysOnTheLastAndInnerPages) {
  {
    // Last page with no previous: only close, and Enter keeps the page.
    PageStage s;
    // With neither a previous nor a next page, only close is enabled, and it becomes both the
    // default and the cancel control.
    MessageDialog* d = s.Paged("End", false, false);
    EXPECT_FALSE(d->GetControl(0)->IsEnabled());
    EXPECT_FALSE(d->GetControl(1)->IsEnabled());
    EXPECT_TRUE(d->GetControl(2)->IsEnabled());
    EXPECT_EQ(d->GetDefaultControl(), MessageDialog::kClose);
    EXPECT_EQ(d->GetCancelControl(), MessageDialog::kClose);
    // Enter presses close, which replies with the current page 0x56.
    s.h.Key('\r');
    s.h.RunPasses(1);
    EXPECT_EQ(s.link.sent, std::vector<PageBytes>{PageReply(0x00, 0x56)});
  }
  {
    // A next page: Escape turns it.
    PageStage s;
    s.Paged("More", true, true);
    // Escape goes to next here, so the reply carries page 0x57.
    s.h.Key(0x1B);
    s.h.RunPasses(1);
    EXPECT_EQ(s.link.sent, std::vector<PageBytes>{PageReply(0x00, 0x57)});
  }
}

TEST(MessageDialog, RepaintErasesInTilingModeZeroAndLeavesPenThirtyOne) {
  PageStage s;
  MessageDialog* d = s.Paged("Hello");
  ASSERT_NE(d, nullptr);
  // A pen mode and colour are set first so that any value left over after the repaint would show
  // up in the checks.
  d->penMode = 3;
  d->SetForeColor(0x4321);
  d->Invalidate(nullptr);
  s.h.RunFrame();
  EXPECT_EQ(d->penMode, 0);
  // After repainting, the pen is in mode 0 and its colour is entry 31 of palette 0.
  EXPECT_EQ(d->GetForeColor(), PaletteMan::GetInstance()->GetPalette(0)[31]);
}

TEST(SimpleMessageDialog, PictureButtonsAndKeys) {
  {
    PageStage s;
    // Type 1 builds the simple kind, sized like the sample's NPC list, with only the three
    // buttons.
    auto* d = dynamic_cast<SimpleMessageDialog*>(s.Open(1, "", false, true));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Width(), gui_sample::kNpcListWidth);
    EXPECT_EQ(d->Height(), gui_sample::kNpcListHeight);
    ASSERT_EQ(d->GetControlCount(), 3);
    const int numbers[3] = {9, 30, 3};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(PageFrame(d->GetControl(i)), gui_sample::kSimpleMessageButtons[i]) << i;
      EXPECT_EQ(PageButtonNumber(d, i), numbers[i]);
    }
    EXPECT_FALSE(d->GetControl(0)->IsEnabled());
    EXPECT_TRUE(d->GetControl(1)->IsEnabled());
    EXPECT_TRUE(d->GetControl(2)->IsEnabled());  // unlike the framed kind
    // Enter goes to next and Escape to close, so Enter sends page 0x57 and Escape sends the
    // current page.
    EXPECT_EQ(d->GetDefaultControl(), MessageDialog::kNext);
    EXPECT_EQ(d->GetCancelControl(), MessageDialog::kClose);
    d->Draw();
    s.h.Key('\r');
    s.h.RunPasses(1);
    EXPECT_EQ(s.link.sent, std::vector<PageBytes>{PageReply(0x00, 0x57)});
  }
  {
    PageStage s;
    auto* d = dynamic_cast<SimpleMessageDialog*>(s.Open(1, "", true, true));
    EXPECT_TRUE(d->GetControl(0)->IsEnabled());
    s.h.Key(0x1B);
    s.h.RunPasses(1);
    EXPECT_EQ(s.link.sent, std::vector<PageBytes>{PageReply(0x00, 0x56)});
  }
}

}  // namespace
