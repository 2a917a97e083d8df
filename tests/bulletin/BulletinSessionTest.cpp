// The board session: its history, the open request, reply routing and the
// wait indicator, in both answer modes of the scripted link.
#include "bulletin/BulletinSession.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "bulletin/BulletinStage.h"
#include "panels/GameScreenPanes.h"
#include "panes/AlertPane.h"
#include "world/MapPane.h"
#include "world/WindowOpener.h"

namespace {

// A dialog of the history tests: transient like a reading dialog, or not.
class SessionProbeDialog : public BulletinDialogPane {
 public:
  explicit SessionProbeDialog(uint8_t transient) : BulletinDialogPane(transient) {
    // The same frame the session reports as its board frame, so the probes stand where real board
    // dialogs would.
    SetFrame(Rect{60, 60, 380, 580});
    MarkBuilt();
  }
};

TEST(BulletinHistory, PushBackForwardAndTheFullHistory) {
  BulletinStage s(BoardMode::kNextPass);
  auto* session = new BulletinSession(0);
  ASSERT_EQ(BulletinSession::GetInstance(), session);
  auto* boards = new SessionProbeDialog(0);
  auto* list = new SessionProbeDialog(0);
  auto* article = new SessionProbeDialog(1);
  session->PushDialog(boards);
  session->PushDialog(list);
  session->PushDialog(article);
  EXPECT_EQ(session->Count(), 3);
  EXPECT_EQ(session->Current(), 2);
  EXPECT_EQ(session->GetPreviousDialog(article), list);
  EXPECT_EQ(session->GetPreviousDialog(boards), nullptr);
  // Only the current dialog is in the tree and takes input; pushing takes the previous one out of
  // both.
  EXPECT_TRUE(article->IsInTree() && article->IsRegisteredForInput());
  EXPECT_FALSE(list->IsInTree() || list->IsRegisteredForInput());

  // A second article takes the first one's place.
  LiveRef<Pane> first(article);
  auto* second = new SessionProbeDialog(1);
  // A transient dialog pushed over a transient current one replaces it in slot 2 instead of
  // growing the history.
  session->PushDialog(second);
  EXPECT_EQ(session->Count(), 3);
  EXPECT_EQ(session->GetDialog(2), second);
  // The replaced article is deleted on the next pass, not inside the push.
  s.Run(1);
  EXPECT_EQ(first.Get(), nullptr);

  // Back keeps the forward part until the next push drops it.
  session->Back();
  EXPECT_EQ(session->Count(), 3);
  EXPECT_EQ(session->Current(), 1);
  EXPECT_TRUE(list->IsInTree());
  session->Forward();
  EXPECT_EQ(session->Current(), 2);
  session->Back();
  LiveRef<Pane> forward(second);
  // The push after Back drops the forward dialog, so the history is boards, list and the new one,
  // still three.
  session->PushDialog(new SessionProbeDialog(0));
  EXPECT_EQ(session->Count(), 3);
  s.Run(1);
  EXPECT_EQ(forward.Get(), nullptr);

  // Pushes onto a full history drop the oldest dialog.
  LiveRef<Pane> oldest(boards);
  // Three dialogs and eight pushes make eleven, one over the limit: the oldest goes, leaving ten
  // with the current at index 9.
  for (int i = 0; i < 8; ++i) session->PushDialog(new SessionProbeDialog(0));
  EXPECT_EQ(session->Count(), BulletinSession::kHistorySize);
  EXPECT_EQ(session->Current(), 9);
  EXPECT_EQ(session->GetDialog(0), list);
  s.Run(1);
  EXPECT_EQ(oldest.Get(), nullptr);
  // Indices outside the history give null rather than a dialog.
  EXPECT_EQ(session->GetDialog(10), nullptr);
  EXPECT_EQ(session->GetDialog(-1), nullptr);
}

TEST(BulletinHistory, BackAtTheFirstDialogClosesAndReleasesBothButtons) {
  BulletinStage s(BoardMode::kNextPass);
  auto* session = new BulletinSession(0);
  auto* only = new SessionProbeDialog(0);
  session->PushDialog(only);
  Event q = PanelRowsStage::Key('q');
  // 'q' presses the row's button 0, which Back must release when it closes the session.
  s.row->OnKeyEvent(q);
  ASSERT_EQ(s.row->PressedButton(), 0);
  LiveRef<Pane> live(session), dialog(only);
  session->Back();
  EXPECT_TRUE(session->IsClosed());
  EXPECT_EQ(s.row->PressedButton(), -1);
  // Two passes let the session and its last dialog be deleted and the instance cleared.
  s.Run(2);
  EXPECT_EQ(live.Get(), nullptr);
  EXPECT_EQ(dialog.Get(), nullptr);
  EXPECT_EQ(BulletinSession::GetInstance(), nullptr);
  // The sanction tool's session goes with the board session.
  EXPECT_EQ(s.moderator.calls, (std::vector<std::string>{"close"}));
}

TEST(BulletinSessionOpen, SendsTheOpenRequestAndAwaitsAList) {
  for (BoardMode mode : kBoardModes) {
    SCOPED_TRACE(BoardModeName(mode));
    BulletinStage s(mode);
    auto* session = new BulletinSession(0);
    // Making the session sends the open request at once, the same bytes as SendOpenRequest.
    EXPECT_EQ(s.Requests(), (std::vector<std::string>{"3B 09"}));
    EXPECT_TRUE(session->IsAwaitingList());
    EXPECT_TRUE(session->UpCloses());
    EXPECT_EQ(session->Count(), 0);
    EXPECT_EQ(session->Current(), BulletinSession::kNoDialog);
    EXPECT_EQ(session->BoardFrame(), (Rect{60, 60, 380, 580}));
    // Nothing shown yet: Escape is the way out.
    Event esc = PanelRowsStage::Key(DialogPane::kKeyEscape);
    EXPECT_TRUE(session->OnKeyEvent(esc));
    EXPECT_TRUE(session->IsClosed());
  }
}

TEST(BulletinSessionOpen, TheBoardListArrivesWithNoIndicatorLeft) {
  for (BoardMode mode : kBoardModes) {
    SCOPED_TRACE(BoardModeName(mode));
    BulletinStage s(mode);
    s.OpenBoardList();
    auto* boards = s.CurrentAs<BoardListDialog>();
    ASSERT_NE(boards, nullptr);
    EXPECT_EQ(boards->GetTitle(), "Boards");
    EXPECT_EQ(boards->List()->GetItemCount(), 2);
    EXPECT_FALSE(s.Session()->HasWaitIndicator());
    // No dimming pane stays behind once the board list has come.
    EXPECT_EQ(s.Dimmers(), 0);
  }
}

TEST(BulletinSessionReplies, RoutingTheAwaitedListAndTheMissingItems) {
  for (BoardMode mode : kBoardModes) {
    SCOPED_TRACE(BoardModeName(mode));
    BulletinStage s(mode);
    ASSERT_NE(s.OpenArticleList({}), nullptr);
    BulletinSession* session = s.Session();
    BulletinDialogPane* list = s.Current();
    // The awaited list has come: another list reply is taken and ignored,
    // and the indicator still goes.
    session->ShowWaitIndicator();
    session->ShowWaitIndicator();  // one indicator, reused
    s.Run(1);
    // Two calls, one pass: a single dimming pane stands.
    EXPECT_EQ(s.Dimmers(), 1);
    EXPECT_TRUE(BoardScriptedLink::Deliver(BoardReplyWriter::List(7, BoardReplyWriter::Rows(5, 1))));
    EXPECT_EQ(s.Current(), list);
    EXPECT_FALSE(session->HasWaitIndicator());
    // Type 9 and a mail list nobody awaits: taken, no effect.
    EXPECT_TRUE(BoardScriptedLink::Deliver(BoardReplyWriter::Raw(9, {})));
    EXPECT_TRUE(BoardScriptedLink::Deliver(BoardReplyWriter::List(3, {}, 1, "Mail", true)));
    // Neither reply pushed anything, so the history is still the board list and the article list.
    EXPECT_EQ(session->Count(), 2);
    // Article and mail number 0: messages 1 and 2, nothing pushed.
    EXPECT_TRUE(BoardScriptedLink::Deliver(BoardReplyWriter::Item(0)));
    EXPECT_TRUE(BoardScriptedLink::Deliver(BoardReplyWriter::Item(0, "x", "y", "z", true)));
    EXPECT_EQ(session->Count(), 2);
    std::vector<std::string> alerts = s.AlertTexts();
    // Sorted so the check does not hang on the order the two alerts stand in.
    std::sort(alerts.begin(), alerts.end());
    EXPECT_EQ(alerts, (std::vector<std::string>{OptionDialogMessage(1), OptionDialogMessage(2)}));
    // The alerts have cleared the wait; two passes remove the dimming pane.
    s.Run(2);
    EXPECT_EQ(s.Dimmers(), 0);
  }
}

TEST(BulletinSessionOpen, TheMapViewOpensOneSessionThroughTheOpener) {
  BulletinStage s(BoardMode::kNextPass);
  struct BulletinOpenerProbe : WindowOpener {
    void OpenBulletinSession(const uint8_t* payload, uint32_t length) override {
      opened.emplace_back(payload, payload + length);
      // A session is made only when none exists, so the second forwarded reply opens nothing new.
      if (!BulletinSession::GetInstance()) new BulletinSession(0, payload, length);
    }
    std::vector<std::vector<uint8_t>> opened;
  } opener;
  WindowOpener::Install(&opener);
  MapPane* map = s.panels.View();
  // The map takes all three, but only the one whose third byte is 2 is handed to the opener; a
  // third byte of 1, or none, goes no further.
  const uint8_t set[] = {0x31, 0x00, 0x01}, clear[] = {0x31, 0x00, 0x02}, shortOne[] = {0x31, 0x00};
  EXPECT_TRUE(map->OpenBulletinSession(set, sizeof set));
  EXPECT_TRUE(map->OpenBulletinSession(shortOne, sizeof shortOne));
  EXPECT_EQ(opener.opened.size(), 0u);
  EXPECT_TRUE(map->OpenBulletinSession(clear, sizeof clear));
  EXPECT_TRUE(map->OpenBulletinSession(clear, sizeof clear));
  EXPECT_EQ(opener.opened.size(), 2u);
  EXPECT_NE(BulletinSession::GetInstance(), nullptr);
  // Two replies reached the opener, but only one session was made, so one open request went out.
  EXPECT_EQ(s.Requests().size(), 1u);
  WindowOpener::Uninstall(&opener);
}

TEST(BulletinSessionOpen, TheGameScreenTakesTheSessionDown) {
  BulletinStage s(BoardMode::kInsideSend);
  game_screen::Record(s.Root());
  s.OpenBoardList();
  LiveRef<Pane> boards(s.Current());
  s.Session()->ShowWaitIndicator();
  ASSERT_TRUE(game_screen::IsRecorded(s.Session()));
  // Rolling the game screen back one step takes the recorded session down at once.
  game_screen::RollBack(1);
  EXPECT_EQ(BulletinSession::GetInstance(), nullptr);
  s.Run(2);
  EXPECT_EQ(boards.Get(), nullptr);
  // The session's wait indicator goes with it, leaving no dimming pane.
  EXPECT_EQ(s.Dimmers(), 0);
  game_screen::Forget();
}

}  // namespace
