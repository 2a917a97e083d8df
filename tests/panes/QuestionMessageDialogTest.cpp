// The simple question dialog: its controls from a golden packet, each
// answer said aloud then chosen, previous and close, Enter and Escape, and
// no answers at all; the answers' pictures as large as their places.
#include <gtest/gtest.h>

#include <vector>

#include "core/FastFile.h"
#include "core/Preference.h"
#include "display/ImageLib.h"
#include "panes/ButtonControlPane.h"
#include "panes/GUI.h"
#include "panes/NpcDialogLayout.h"
#include "panes/PortraitControlPane.h"
#include "panes/QuestionMessageDialog.h"
#include "panes/ScreenPane.h"
#include "panes/TextButtonControlPane.h"
#include "panes/TextEditControlPane.h"
#include "support/FakeLink.h"
#include "support/NpcFrameRepaint.h"
#include "support/PaneHarness.h"
#include "support/ScopedArchive.h"
#include "support/formats/GuiSampleData.h"
#include "support/formats/ImageSampleData.h"
#include "support/formats/PacketWriter.h"

namespace {

using QuestionBytes = std::vector<uint8_t>;

// Installs the fake link and a preference object for the dialogs, and uninstalls both before its
// members are destroyed.
class QuestionStage {
 public:
  QuestionStage() {
    Socket::SetLink(&link);
    g_preference = &pref;
  }
  ~QuestionStage() {
    g_preference = nullptr;
    Socket::SetLink(nullptr);
  }
  // Builds the same header every time except for the page. The replies echo its kind 0xFE, the id
  // bytes 1, 2, 3, 4 and the 0x1234 field.
  SimpleQuestionMessageDialog* Open(std::vector<std::string> answers, bool previous = true, uint16_t page = 0x56) {
    PacketWriter w(0x30);
    w.U8(3).U8(0xFE).U32(0x01020304).U8(0).U16(0x4007).U8(0).U32(0).U16(0x1234).U16(page);
    // A flag for the previous button, then a one-byte answer count and each answer as a
    // length-prefixed string.
    w.U8(previous ? 1 : 0).U8(0).U8(static_cast<uint32_t>(answers.size()));
    for (const std::string& a : answers) w.Str8(a);
    const std::vector<uint8_t> bytes = w;
    MessageDialogPacket packet;
    // The packet has to parse, or the dialog would be built from an unfilled packet.
    EXPECT_TRUE(packet.Read(bytes.data(), bytes.size()));
    // The dialog attaches itself; one frame lays it out before the test looks at it.
    auto* d = new SimpleQuestionMessageDialog(packet);
    h.RunFrame();
    return d;
  }
  PaneHarness h;
  FakeLink link;
  Preference pref{"test.prf"};
};

Rect QuestionFrame(const Pane* p) {
  Rect f;
  p->GetFrame(&f);
  return f;
}

TEST(SimpleQuestionMessageDialog, ControlsPlaceAndDefaults) {
  QuestionStage s;
  SimpleQuestionMessageDialog* d = s.Open({"Yes", "No", "Later"});
  EXPECT_EQ(d->GetParent(), s.h.Root());
  EXPECT_TRUE(d->IsRegisteredForInput());
  // Previous, close, then one control per answer.
  ASSERT_EQ(d->GetControlCount(), 5);
  // 240 x (32 x 3 + 42), centred and moved by entries 0 and 1 (150, 20).
  EXPECT_EQ(QuestionFrame(d), (Rect{240 + 20 - 69, 320 + 150 - 120, 240 + 20 - 69 + 138, 320 + 150 + 120}));
  EXPECT_EQ(QuestionFrame(d->GetControl(0)), (Rect{106, 10, 128, 80}));
  EXPECT_EQ(QuestionFrame(d->GetControl(1)), (Rect{106, 160, 128, 230}));
  // Answer i starts 32 rows below answer i - 1, beginning at row 10.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(QuestionFrame(d->GetControl(2 + i)), (Rect{32 * i + 10, 10, 32 * i + 30, 230}));
  EXPECT_EQ(static_cast<ImageButtonControlPane*>(d->GetControl(0))->StandardNumber(), 9);
  EXPECT_EQ(static_cast<ImageButtonControlPane*>(d->GetControl(1))->StandardNumber(), 3);
  EXPECT_TRUE(d->GetControl(0)->IsEnabled());
  EXPECT_TRUE(d->GetControl(1)->IsEnabled());
  // Enter picks the first answer (control 2) and Escape picks close (control 1).
  EXPECT_EQ(d->GetDefaultControl(), 2);
  EXPECT_EQ(d->GetCancelControl(), 1);

  // Without the previous flag, the previous button is disabled.
  SimpleQuestionMessageDialog* locked = s.Open({"Ok"}, false);
  EXPECT_FALSE(locked->GetControl(0)->IsEnabled());
  // Both dialogs are closed, and the frame that follows takes them away.
  locked->Close();
  d->Close();
  s.h.RunFrame();
}

TEST(SimpleQuestionMessageDialog, EveryActionsBytes) {
  // Every reply starts with 0x3A and then echoes the kind, the id and the 0x1234 field from the
  // header.
  const QuestionBytes head{0x3A, 0xFE, 1, 2, 3, 4, 0x12, 0x34};
  auto answer = [&head](std::vector<uint8_t> tail) {
    QuestionBytes b = head;
    b.insert(b.end(), tail.begin(), tail.end());
    return b;
  };
  struct Case {
    int32_t index;
    uint16_t page;
    std::vector<QuestionBytes> want;
  };
  // Previous sends page - 1, and on page 0 it sends 0xFFFF. Close sends the same page. Answer n
  // first sends 0x0E with the answer's text, then page + 1 followed by 1 and n.
  const Case cases[] = {
      {0, 0x56, {answer({0x00, 0x55})}},
      {0, 0, {answer({0xFF, 0xFF})}},  // previous of page 0
      {1, 0x56, {answer({0x00, 0x56})}},
      {2, 0x56, {{0x0E, 0, 3, 'Y', 'e', 's'}, answer({0x00, 0x57, 1, 1})}},
      {3, 0x56, {{0x0E, 0, 2, 'N', 'o'}, answer({0x00, 0x57, 1, 2})}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    QuestionStage s;
    SimpleQuestionMessageDialog* d = s.Open({"Yes", "No"}, true, c.page);
    // Any action closes the dialog, so its parent is null right away.
    d->OnControlEvent(c.index, 0);
    EXPECT_EQ(s.link.sent, c.want);
    EXPECT_EQ(d->GetParent(), nullptr);
    d->OnControlEvent(c.index, 0);  // closed: one answer only
    EXPECT_EQ(s.link.sent.size(), c.want.size());
    s.h.RunFrame();
  }
}

// Enter sends the spoken first answer plus a 12-byte reply ending in answer number 1. Escape sends
// only the 10-byte close reply for the same page.
TEST(SimpleQuestionMessageDialog, EnterChoosesTheFirstAnswerEscapeStays) {
  {
    QuestionStage s;
    s.Open({"Yes", "No"});
    s.h.Key('\r');
    s.h.RunPasses(1);
    ASSERT_EQ(s.link.sent.size(), 2u);
    EXPECT_EQ(s.link.sent[1].size(), 12u);
    EXPECT_EQ(s.link.sent[1][11], 1);
  }
  {
    QuestionStage s;
    s.Open({"Yes", "No"});
    s.h.Key(0x1B);
    s.h.RunPasses(1);
    ASSERT_EQ(s.link.sent.size(), 1u);
    EXPECT_EQ(s.link.sent[0].size(), 10u);
  }
  {
    // No answers: Enter names no control; close still answers.
    QuestionStage s;
    SimpleQuestionMessageDialog* d = s.Open({});
    // Only previous and close remain, and the height falls to the bare 42 rows.
    EXPECT_EQ(d->GetControlCount(), 2);
    EXPECT_EQ(QuestionFrame(d).bottom - QuestionFrame(d).top, 42);
    s.h.Key('\r');
    s.h.RunPasses(1);
    // The default control would be the first answer, which does not exist, so Enter sends nothing
    // while Escape still sends the close reply.
    EXPECT_TRUE(s.link.sent.empty());
    s.h.Key(0x1B);
    s.h.RunPasses(1);
    EXPECT_EQ(s.link.sent.size(), 1u);
  }
}

}  // namespace

namespace {

// Resets the NPC dialog layout on both ends so each test loads it afresh. The GUI is deleted in
// the destructor body, while the harness and archive still exist.
class FramedQuestionStage {
 public:
  FramedQuestionStage() {
    Socket::SetLink(&link);
    g_preference = &pref;
    ResetNpcDialogLayout();
  }
  ~FramedQuestionStage() {
    ResetNpcDialogLayout();
    g_preference = nullptr;
    Socket::SetLink(nullptr);
    delete gui;
  }
  // Style 2 with kind 0x11, a chosen picture and the text "Which way?". Replies echo 0x11 and the
  // id bytes 1, 2, 3, 4.
  QuestionMessageDialog* Open(std::vector<std::string> answers, bool previous = true, uint16_t picture = 0x4000) {
    PacketWriter w(0x30);
    w.U8(2).U8(0x11).U32(0x01020304).U8(0).U16(picture).U8(0).U32(0).U16(0x1234).U16(0x56);
    w.U8(previous ? 1 : 0).U8(1).Str16("Which way?").U8(static_cast<uint32_t>(answers.size()));
    for (const std::string& a : answers) w.Str8(a);
    const std::vector<uint8_t> bytes = w;
    MessageDialogPacket packet;
    EXPECT_TRUE(packet.Read(bytes.data(), bytes.size()));
    auto* d = new QuestionMessageDialog(packet);
    h.RunFrame();
    return d;
  }
  PaneHarness h;
  qvtest::ScopedArchive hades{GetHadesArchive(), image_sample::Entries("hades.dat")};
  GUI* gui = new GUI;
  FakeLink link;
  Preference pref{"test.prf"};
};

TEST(QuestionMessageDialog, ThreeAnswersInThreeMiddlePieces) {
  FramedQuestionStage s;
  QuestionMessageDialog* d = s.Open({"North", "South", "Back"});
  const NpcDialogLayout& l = GetNpcDialogLayout();
  ASSERT_TRUE(l.loaded);
  const int32_t mid = gui_sample::kNpcRowHeight, top = gui_sample::kNpcTopHeight;
  EXPECT_EQ(d->Width(), gui_sample::kNpcWidth);
  EXPECT_EQ(d->Height(), top + gui_sample::kNpcBottomHeight + 3 * mid);
  ASSERT_EQ(d->GetControlCount(), 7);  // previous, close, portrait, text, three answers
  // Answers start after previous, close, portrait and text.
  EXPECT_EQ(d->FirstAnswer(), 4);
  EXPECT_NE(dynamic_cast<MonsterImageControlPane*>(d->GetControl(2)), nullptr);
  EXPECT_NE(dynamic_cast<StaticTextControlPane*>(d->GetControl(3)), nullptr);
  // The buttons sit under the last middle piece: the file's place moved
  // down by two more pieces.
  EXPECT_EQ(QuestionFrame(d->GetControl(0)).top, top + mid + 12 + 2 * mid);
  EXPECT_EQ(QuestionFrame(d->GetControl(1)).left, 230);
  EXPECT_TRUE(d->GetControl(0)->IsEnabled());
  EXPECT_FALSE(d->GetControl(1)->IsEnabled());  // close is shown, never used
  // The answers start 2 rows below the top piece, one middle piece apart.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(QuestionFrame(d->GetControl(4 + i)).top, top + 2 + i * mid) << i;
  // Each answer's picture fills its place, which the row's groove frames.
  for (int i = 0; i < 3; ++i) {
    auto* answer = dynamic_cast<TextButtonExControlPane*>(d->GetControl(4 + i));
    ASSERT_NE(answer, nullptr);
    PixMap picture;
    // The answer's picture is the image number 0 under its image name; its size must equal the
    // button's bounds.
    ImageLib::GetGuiImage(answer->ImageName(), 0, &picture);
    EXPECT_EQ(picture.bounds.Width(), answer->BoundsRect()->Width()) << i;
    EXPECT_EQ(picture.bounds.Height(), answer->BoundsRect()->Height()) << i;
  }
  // Neither Enter nor Escape names a control in this dialog, unlike the simple dialog.
  EXPECT_EQ(d->GetDefaultControl(), DialogPane::kNoControl);
  EXPECT_EQ(d->GetCancelControl(), DialogPane::kNoControl);
  // Centred on the screen (style 2, no offset yet).
  EXPECT_EQ(QuestionFrame(d).left, 320 - gui_sample::kNpcWidth / 2);

  s.h.Key(0x1B);  // Escape does nothing here
  s.h.RunPasses(1);
  EXPECT_TRUE(s.link.sent.empty());
  // Control 5 is the second answer. Only the 12-byte reply is sent, with no 0x0E text packet
  // before it.
  d->OnControlEvent(5, 0);
  EXPECT_EQ(s.link.sent, (std::vector<QuestionBytes>{{0x3A, 0x11, 1, 2, 3, 4, 0x12, 0x34, 0x00, 0x57, 1, 2}}));
  s.h.RunFrame();
}

TEST(QuestionMessageDialog, MiddleCountsAndPortraitlessAnswers) {
  for (int n = 0; n <= 2; ++n) {
    FramedQuestionStage s;
    std::vector<std::string> answers(static_cast<size_t>(n), "A");
    // With picture 0x7FFF there is no portrait control, so the answers start at 3.
    QuestionMessageDialog* d = s.Open(answers, true, 0x7FFF);  // no portrait control
    EXPECT_EQ(d->Height(), gui_sample::kNpcTopHeight + gui_sample::kNpcBottomHeight + n * gui_sample::kNpcRowHeight);
    EXPECT_EQ(d->FirstAnswer(), 3);
    if (n == 2) {
      // With answers at 3, control 4 is the second answer, so the reply's last byte is 2.
      d->OnControlEvent(4, 0);
      ASSERT_EQ(s.link.sent.size(), 1u);
      EXPECT_EQ(s.link.sent[0][11], 2);
    } else {
      // Cases without a second answer close the dialog so that the frame takes it away.
      d->Close();
    }
    s.h.RunFrame();
  }
}

// Without answers or previous, close becomes enabled and is the cancel control. Escape therefore
// sends the close reply with the page 0x56 unchanged.
TEST(QuestionMessageDialog, NoAnswersAndNoPreviousCloseKeepsThePage) {
  FramedQuestionStage s;
  QuestionMessageDialog* d = s.Open({}, false);
  EXPECT_FALSE(d->GetControl(0)->IsEnabled());
  EXPECT_TRUE(d->GetControl(1)->IsEnabled());
  EXPECT_EQ(d->GetCancelControl(), QuestionMessageDialog::kClose);
  s.h.Key(0x1B);
  s.h.RunPasses(1);
  EXPECT_EQ(s.link.sent, (std::vector<QuestionBytes>{{0x3A, 0x11, 1, 2, 3, 4, 0x12, 0x34, 0x00, 0x56}}));
}

}  // namespace

namespace {

// The face dialog: the question dialog with the player's figure, a usable
// close as the cancel control and the first answer as the default.
QuestionMessageFaceDialog* OpenFaceQuestion(FramedQuestionStage& s, std::vector<std::string> answers, uint16_t page) {
  // Style 6 with kind 0x21 and id 0x0A0B0C0D, which the replies echo along with 0x4321.
  PacketWriter w(0x30);
  w.U8(6).U8(0x21).U32(0x0A0B0C0D).U8(0).U16(0x0123).U8(0).U32(0).U16(0x4321).U16(page);
  w.U8(1).U8(1).Str16("Whose face?").U8(static_cast<uint32_t>(answers.size()));
  for (const std::string& a : answers) w.Str8(a);
  const std::vector<uint8_t> bytes = w;
  MessageDialogPacket packet;
  EXPECT_TRUE(packet.Read(bytes.data(), bytes.size()));
  auto* d = new QuestionMessageFaceDialog(packet);
  s.h.RunFrame();
  return d;
}

// Each dialog's frame is repainted through the helper, which reports the pen mode, the pixel it
// finds, the fill colour, and the pen before and after.
TEST(QuestionMessageDialog, RepaintFillsWithColourZeroInTilingModeZeroAndLeavesPenThirtyOne) {
  FramedQuestionStage s;
  QuestionMessageDialog* question = s.Open({"North", "South"});
  MessageDialogBase* face = OpenFaceQuestion(s, {"Mine"}, 0x56);
  for (MessageDialogBase* d : {static_cast<MessageDialogBase*>(question), face}) {
    SCOPED_TRACE(d->GetClassInfo() == &QuestionMessageDialog::classInfo ? "question" : "face");
    const NpcFrameRepaint r = RepaintNpcFrame(d, s.h);
    EXPECT_EQ(r.penMode, 0);
    EXPECT_EQ(r.pixel, r.fillColour) << "filled with palette colour 0, not erased";
    // After the repaint the pen must be left at the colour the helper expects.
    EXPECT_EQ(r.pen, r.penColour);
  }
}

TEST(QuestionMessageFaceDialog, ControlsAndEveryActionsBytes) {
  using Reply = std::vector<uint8_t>;
  // Previous goes to page 0x55, close stays on 0x56, and the second answer moves to 0x57 with 1
  // and 2.
  const Reply previous{0x3A, 0x21, 0x0A, 0x0B, 0x0C, 0x0D, 0x43, 0x21, 0x00, 0x55};
  const Reply stay{0x3A, 0x21, 0x0A, 0x0B, 0x0C, 0x0D, 0x43, 0x21, 0x00, 0x56};
  const Reply second{0x3A, 0x21, 0x0A, 0x0B, 0x0C, 0x0D, 0x43, 0x21, 0x00, 0x57, 1, 2};
  const struct {
    int32_t index;  // -1 Escape, -2 Enter
    Reply sent;
  } cases[] = {{0, previous}, {1, stay}, {5, second}, {-1, stay}, {-2, {0x3A, 0x21, 0x0A, 0x0B, 0x0C, 0x0D, 0x43, 0x21, 0x00, 0x57, 1, 1}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    FramedQuestionStage s;
    QuestionMessageFaceDialog* d = OpenFaceQuestion(s, {"Mine", "Yours"}, 0x56);
    ASSERT_EQ(d->GetControlCount(), 6);  // previous, close, figure, text, two answers
    EXPECT_EQ(d->FirstAnswer(), 4);
    EXPECT_EQ(d->Height(), gui_sample::kNpcTopHeight + gui_sample::kNpcBottomHeight + 2 * gui_sample::kNpcRowHeight);
    EXPECT_NE(dynamic_cast<HumanImageControlPane*>(d->GetControl(QuestionMessageFaceDialog::kFigure)), nullptr);
    // 110 x 84 centred on the list dialog's seller place {6, 6, 90, 116}.
    EXPECT_EQ(QuestionFrame(d->GetControl(2)), (Rect{6, 6, 90, 116}));
    EXPECT_NE(dynamic_cast<StaticTextControlPane*>(d->GetControl(3)), nullptr);
    EXPECT_TRUE(d->GetControl(0)->IsEnabled());
    EXPECT_TRUE(d->GetControl(1)->IsEnabled());
    EXPECT_EQ(d->GetCancelControl(), QuestionMessageFaceDialog::kClose);
    // The default is control 4, the first answer.
    EXPECT_EQ(d->GetDefaultControl(), 4);
    // Negative indices drive the keyboard through the harness, and the others call the control
    // directly.
    if (c.index == -1) {
      s.h.Key(0x1B);
      s.h.RunPasses(1);
    } else if (c.index == -2) {
      s.h.Key('\r');
      s.h.RunPasses(1);
    } else {
      d->OnControlEvent(c.index, 0);
    }
    EXPECT_EQ(s.link.sent, std::vector<Reply>{c.sent});
    s.h.RunFrame();
  }
}

TEST(QuestionMessageFaceDialog, PreviousOnPageZeroAndNoAnswers) {
  FramedQuestionStage s;
  // On page 0 with no answers, Enter has no control to choose, and previous is expected to send
  // 0xFFFF as the page.
  QuestionMessageFaceDialog* d = OpenFaceQuestion(s, {}, 0);
  EXPECT_EQ(d->GetControlCount(), 4);  // the figure is always there
  EXPECT_NE(dynamic_cast<HumanImageControlPane*>(d->GetControl(2)), nullptr);
  s.h.Key('\r');  // the default names no control
  s.h.RunPasses(1);
  EXPECT_TRUE(s.link.sent.empty());
  d->OnControlEvent(0, 0);
  EXPECT_EQ(s.link.sent, (std::vector<QuestionBytes>{{0x3A, 0x21, 0x0A, 0x0B, 0x0C, 0x0D, 0x43, 0x21, 0xFF, 0xFF}}));
  s.h.RunFrame();
}

}  // namespace
