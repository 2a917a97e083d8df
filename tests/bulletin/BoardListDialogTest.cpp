// The board list: its rows, View, the slide in and out, and the keys every
// board dialog shares.
#include "bulletin/BoardListDialog.h"

#include <gtest/gtest.h>

#include "bulletin/BulletinStage.h"

namespace {

// Returns the pane's frame by value so that frames can be compared directly in EXPECT_EQ.
Rect BoardListFrameOf(const Pane* pane) {
  Rect r;
  pane->GetFrame(&r);
  return r;
}

// The board frame runs from 60 to 580, a height of 520, and a third of that in integer division is
// 173. The list opens with its top at 580 - 173 = 407. Each 100-step run lifts it by 173, to 234
// and then to 60. Quit moves it back one step at once; the session stays open until the third
// step, and one more run clears it.
TEST(BoardListDialog, SlidesInAndQuitSlidesOutAndCloses) {
  BulletinStage s(BoardMode::kInsideSend);
  s.OpenBoardList();
  auto* boards = s.CurrentAs<BoardListDialog>();
  ASSERT_NE(boards, nullptr);
  // Board frame {60, 60, 380, 580}: a third is 173 pixels.
  EXPECT_EQ(BoardListFrameOf(boards), (Rect{60, 407, 380, 580}));
  s.Run(1, 100);
  EXPECT_EQ(BoardListFrameOf(boards), (Rect{60, 234, 380, 580}));
  s.Run(1, 100);
  EXPECT_EQ(BoardListFrameOf(boards), (Rect{60, 60, 380, 580}));
  EXPECT_EQ(boards->List()->GetRowSize(), (Point{18, 430}));

  boards->OnControlEvent(BoardListDialog::kQuit, 7);
  EXPECT_EQ(BoardListFrameOf(boards), (Rect{60, 234, 380, 580}));
  s.Run(1, 100);
  EXPECT_EQ(BoardListFrameOf(boards), (Rect{60, 407, 380, 580}));
  EXPECT_FALSE(s.Session()->IsClosed());
  s.Run(1, 100);
  EXPECT_TRUE(s.SessionGone());
  s.Run(1);
  EXPECT_EQ(s.Session(), nullptr);
}

TEST(BoardListDialog, ViewAsksForTheNewestArticlesOfTheSelectedBoard) {
  for (BoardMode mode : kBoardModes) {
    SCOPED_TRACE(BoardModeName(mode));
    BulletinStage s(mode);
    s.OpenBoardList();
    auto* boards = s.CurrentAs<BoardListDialog>();
    ASSERT_NE(boards, nullptr);
    s.ClearRequests();
    boards->UpdateControls();
    // With no board selected, View is disabled.
    EXPECT_FALSE(boards->GetControl(BoardListDialog::kView)->IsEnabled());
    boards->ViewSelected();  // no board selected: nothing
    EXPECT_TRUE(s.Requests().empty());
    EXPECT_FALSE(s.Session()->HasWaitIndicator());

    // Row 1 is board 2. The scripted list answer and the expected request both refer to it.
    boards->List()->SetSelection(1);
    boards->UpdateControls();
    EXPECT_TRUE(boards->GetControl(BoardListDialog::kView)->IsEnabled());
    s.script.Answer(bulletin::kListRequest, {BoardReplyWriter::List(2, BoardReplyWriter::Rows(3, 1))});
    boards->OnControlEvent(BoardListDialog::kView, 7);
    s.Settle();
    EXPECT_EQ(s.Requests().front(), "3B 02 00 02 7F FF F0");
    auto* list = s.CurrentAs<ArticleListDialog>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->BoardNumber(), 2);
    EXPECT_EQ(s.Session()->CurrentListNumber(), 2);
    EXPECT_FALSE(s.Session()->IsAwaitingList());
    EXPECT_EQ(s.Dimmers(), 0);
    EXPECT_EQ(s.Session()->Count(), 2);
  }
}

// F12 writes exactly one file and leaves the session open. A lower-case 'q' closes the session and
// opens the options window.
TEST(BoardDialogKeys, WindowKeysCloseTheSessionAndF12KeepsTheDialog) {
  BulletinStage s(BoardMode::kInsideSend);
  s.OpenBoardList();
  BulletinDialogPane* boards = s.Current();
  const size_t files = s.Harness().WrittenFiles().size();
  Event f12 = PanelRowsStage::Key(BulletinDialogPane::kKeyF12);
  EXPECT_TRUE(boards->OnKeyEvent(f12));
  EXPECT_EQ(s.Harness().WrittenFiles().size(), files + 1);
  EXPECT_FALSE(s.Session()->IsClosed());

  Event q = PanelRowsStage::Key('q');
  EXPECT_TRUE(boards->OnKeyEvent(q));
  EXPECT_TRUE(s.SessionGone());
  EXPECT_EQ(s.Windows().calls.back(), "options");
  EXPECT_EQ(s.row->PressedButton(), 0);  // the options menu's button, pressed by the row
}

TEST(BoardDialogKeys, F7AndWCloseTheSessionToo) {
  // F7, an upper-case 'W' and a lower-case 'e' each close the session.
  for (uint8_t key : {BulletinDialogPane::kKeyF7, static_cast<uint8_t>('W'), static_cast<uint8_t>('e')}) {
    BulletinStage s(BoardMode::kInsideSend);
    s.OpenBoardList();
    Event e = PanelRowsStage::Key(key);
    EXPECT_TRUE(s.Current()->OnKeyEvent(e)) << int(key);
    EXPECT_TRUE(s.SessionGone()) << int(key);
  }
}

TEST(BoardDialogKeys, TheHotKeysActOnEveryKeyKind) {
  // The same F7 key is sent with each input kind set on the event, and every one of them still
  // closes the session.
  for (uint8_t kind : {kImeKey, kText, kCompositionString}) {
    BulletinStage s(BoardMode::kInsideSend);
    s.OpenBoardList();
    Event e = PanelRowsStage::Key(BulletinDialogPane::kKeyF7);
    e.kind = kind;
    EXPECT_TRUE(s.Current()->OnKeyEvent(e)) << int(kind);
    EXPECT_TRUE(s.SessionGone()) << int(kind);
  }
}

}  // namespace
