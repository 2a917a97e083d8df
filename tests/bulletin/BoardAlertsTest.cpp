// The board and mail alerts: what the delete question sends for each kind
// of owner, the delete answer's removals, the post and mail answers, and
// owners that leave while their alert stands, in both answer modes.
#include "bulletin/ConfirmDeleteAlert.h"

#include <gtest/gtest.h>

#include "bulletin/BoardDialogStage.h"
#include "bulletin/MailDeleteReplyAlert.h"
#include "display/epfutil.h"
#include "support/formats/CaptionWriter.h"
#include "support/formats/GuiSampleData.h"

namespace {

// A dialog of each kind with the delete question open over it.
BulletinDialogPane* BoardAlertsOwner(BoardDialogStage& s, bool mail, bool fromList) {
  // The board owners: the list path selects row 1 and returns the list itself, and the article
  // path opens item 4 from row 1 of five rows. A null list passes straight back to the caller's
  // null check.
  if (!mail) {
    if (fromList) {
      ArticleListDialog* list = s.OpenArticleList(BoardReplyWriter::Rows(5, 1));
      if (list) list->List()->SetSelection(1);
      return list;
    }
    return s.OpenArticle(BoardReplyWriter::Rows(5, 1), 1, BoardReplyWriter::Item(4));
  }
  // Both mail owners start from the mail list. Returning early on null matters because OpenMail
  // calls list->List() without checking.
  MailListDialog* list = s.OpenMailList(BoardReplyWriter::Rows(5, 1));
  if (!list) return nullptr;
  if (fromList) {
    list->List()->SetSelection(1);
    return list;
  }
  // The mail dialog is opened over the list from row 1, so the list stays behind it and can become
  // current again.
  return s.OpenMail(list, 1, BoardReplyWriter::Item(4, "a4", "t", "c", true));
}

// Every owner kind is run in each board mode with both buttons. A fresh stage for each press keeps
// the recorded requests and indicators of one press out of the next.
TEST(BoardConfirmDelete, EachOwnerSendsItsOwnRequest) {
  struct Case {
    bool mail, fromList;
    std::string request;
    bool ownIndicator;
  };
  // The request strings are compared verbatim with what the stage recorded. Only the mail dialog
  // keeps no indicator, because it hands over to the list at once; for that case the test checks
  // that the list is current instead.
  const Case cases[] = {
      {false, true, "3B 05 00 01 00 04", true},    // article list: the selected row
      {false, false, "3B 05 00 01 00 04", true},   // article: the list's board
      {true, true, "3B 05 00 03 00 04 00", true},  // mail list: 7 bytes, ending in 0
      {true, false, "3B 05 00 03 00 04", false},   // mail: back to the list at once
  };
  for (BoardMode mode : kBoardModes) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(BoardModeName(mode)) + (c.mail ? " mail" : " board") + (c.fromList ? " list" : ""));
      // Following Press's convention, 2 is the second button and 0 the first. The declining press
      // runs first.
      for (int32_t button : {2, 0}) {
        BoardDialogStage s(mode);
        BulletinDialogPane* owner = BoardAlertsOwner(s, c.mail, c.fromList);
        ASSERT_NE(owner, nullptr);
        ASSERT_EQ(owner->IsMail(), c.mail);
        // The same delete key constant goes to all four owners, the mail ones included.
        Event del = PanelRowsStage::Key(ArticleListDialog::kKeyDelete);
        EXPECT_TRUE(owner->OnKeyEvent(del));
        // Alert<T> gives null unless exactly one open alert of that kind stands under the session,
        // so this also checks that the question opened only once.
        ConfirmDeleteAlert* alert = s.Alert<ConfirmDeleteAlert>();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->Text(), OptionDialogMessage(ConfirmDeleteAlert::kMessage));
        EXPECT_EQ(alert->FromList(), c.fromList);
        s.Press(alert, button);
        EXPECT_EQ(s.Alert<ConfirmDeleteAlert>(), nullptr);
        if (button == 2) {
          // The second button: nothing sent, no indicator.
          EXPECT_TRUE(s.Requests().empty());
          EXPECT_FALSE(owner->HasWaitIndicator());
          EXPECT_EQ(s.Current(), owner);
          continue;
        }
        // Exactly one request is sent, and it must match the case's string.
        EXPECT_EQ(s.Requests(), (std::vector<std::string>{c.request}));
        EXPECT_EQ(owner->HasWaitIndicator(), c.ownIndicator);
        // An owner without the indicator has already left, which leaves the mail list current.
        if (!c.ownIndicator) {
          EXPECT_NE(s.CurrentAs<MailListDialog>(), nullptr);
        }
      }
    }
  }
}

// The first byte of the delete answer is set to 0, 1 and 0xFF. Rows(5, 1) yields numbers 5 down to
// 1, and row 1 is number 4, so every case must end with {5, 3, 2, 1}.
TEST(BoardDeleteReply, RowsLeaveWhateverTheFirstByteSays) {
  for (BoardMode mode : kBoardModes) {
    for (uint8_t first : {0, 1, 0xFF}) {
      SCOPED_TRACE(std::string(BoardModeName(mode)) + " " + std::to_string(first));
      BoardDialogStage s(mode);
      ArticleDialog* article = s.OpenArticle(BoardReplyWriter::Rows(5, 1), 1, BoardReplyWriter::Item(4));
      ASSERT_NE(article, nullptr);
      // The delete request is answered in advance, so the question's first button gets its reply
      // during the Settle inside Press.
      s.script.Answer(bulletin::kDeleteRequest, {BoardReplyWriter::DeleteResult("Deleted.", first)});
      article->ConfirmDelete();
      s.Press(s.Alert<ConfirmDeleteAlert>());
      EXPECT_FALSE(article->HasWaitIndicator());
      DeleteReplyAlert* reply = s.Alert<DeleteReplyAlert>();
      ASSERT_NE(reply, nullptr);
      EXPECT_EQ(reply->Text(), "Deleted.");
      // IsOpen is static: it reports whether any delete reply alert stands, and it goes false once
      // this one is pressed.
      EXPECT_TRUE(DeleteReplyAlert::IsOpen());
      s.Press(reply);
      // Pressing the reply returns from the article to its list, which becomes current.
      auto* list = s.CurrentAs<ArticleListDialog>();
      ASSERT_NE(list, nullptr);
      std::vector<int> numbers;
      for (int32_t i = 0; i < list->List()->GetItemCount(); ++i) numbers.push_back(list->List()->Row(i)->number);
      EXPECT_EQ(numbers, (std::vector<int>{5, 3, 2, 1}));
      EXPECT_FALSE(DeleteReplyAlert::IsOpen());
      // No dimming layer is left behind by either alert.
      EXPECT_EQ(s.Dimmers(), 0);
    }
  }
}

// While the article list is current, two unasked delete results open a single reply alert. An
// explicit OpenDeleteReply with true as its last argument opens a second one anyway, and
// GetInstance then returns the newest.
TEST(BoardDeleteReply, TheArticleListOpensOneTheOthersOpenAnyway) {
  BoardDialogStage s(BoardMode::kInsideSend);
  ArticleListDialog* list = s.OpenArticleList(BoardReplyWriter::Rows(3, 1));
  ASSERT_NE(list, nullptr);
  BoardScriptedLink::Deliver(BoardReplyWriter::DeleteResult("one"));
  BoardScriptedLink::Deliver(BoardReplyWriter::DeleteResult("two"));
  // Alerts<T> counts them here because Alert<T> would give null once two stand.
  EXPECT_EQ(s.Alerts<DeleteReplyAlert>().size(), 1u);
  BulletinAlerts::Current().OpenDeleteReply(*list, "three", true);
  EXPECT_EQ(s.Alerts<DeleteReplyAlert>().size(), 2u);
  EXPECT_EQ(DeleteReplyAlert::GetInstance()->Text(), "three");
}

TEST(BoardDeleteReply, AfterStepsInTheMailDialogTheReadMailLeavesTheList) {
  for (BoardMode mode : kBoardModes) {
    SCOPED_TRACE(BoardModeName(mode));
    BoardDialogStage s(mode);
    MailListDialog* list = s.OpenMailList(BoardReplyWriter::Rows(5, 1));
    ASSERT_NE(list, nullptr);
    MailDialog* mail = s.OpenMail(list, 1, BoardReplyWriter::Item(4, "a4", "t", "c", true));
    ASSERT_NE(mail, nullptr);
    // Prev: mail 5 now, while the list's selected row is still mail 4.
    s.script.Answer(bulletin::kReadRequest, {BoardReplyWriter::Item(5, "a5", "t", "c", true)});
    // ShowNeighbour(true) reads the neighbour, which the script answers with mail 5. The read
    // replaces the current mail dialog, so the pointer is fetched again.
    mail->ShowNeighbour(true);
    s.Settle();
    mail = s.CurrentAs<MailDialog>();
    ASSERT_NE(mail, nullptr);
    ASSERT_EQ(mail->Number(), 5);
    // Clearing the earlier requests leaves only the delete request for the check below.
    s.ClearRequests();
    s.script.Answer(bulletin::kDeleteRequest, {BoardReplyWriter::DeleteResult("Gone.", 0)});
    Event del = PanelRowsStage::Key(MailDialog::kKeyDelete);
    EXPECT_TRUE(mail->OnKeyEvent(del));
    s.Press(s.Alert<ConfirmDeleteAlert>());
    // The request is for mail 5, the mail on show, and not for the list's selected row.
    EXPECT_EQ(s.Requests(), (std::vector<std::string>{"3B 05 00 03 00 05"}));
    // The answer reached the list, current again.
    ASSERT_EQ(s.Current(), list);
    EXPECT_FALSE(list->HasWaitIndicator());
    DeleteReplyAlert* reply = s.Alert<DeleteReplyAlert>();
    ASSERT_NE(reply, nullptr);
    // The answer was handed to the list, so the reply counts as coming from it.
    EXPECT_TRUE(reply->FromList());
    s.Press(reply);
    // Mail 5 leaves rather than the selected mail 4: {5, 4, 3, 2, 1} becomes {4, 3, 2, 1}.
    EXPECT_EQ(BoardMailNumbers(list), (std::vector<int>{4, 3, 2, 1}));
    EXPECT_EQ(list->DeletingNumber(), 0);
    EXPECT_EQ(s.Dimmers(), 0);
  }
}

// Selection 3 in rows 5 down to 1 is mail 2. The selection then moves to row 0 before the reply is
// pressed, yet mail 2 is still the one removed, giving {5, 4, 3, 1}.
TEST(BoardDeleteReply, TheMailListRemovesTheMailItSentTheDeleteFor) {
  for (BoardMode mode : kBoardModes) {
    SCOPED_TRACE(BoardModeName(mode));
    BoardDialogStage s(mode);
    MailListDialog* list = s.OpenMailList(BoardReplyWriter::Rows(5, 1));
    ASSERT_NE(list, nullptr);
    list->List()->SetSelection(3);
    s.script.Answer(bulletin::kDeleteRequest, {BoardReplyWriter::DeleteResult("Gone.")});
    list->OnControlEvent(MailListDialog::kDelete, 7);
    s.Press(s.Alert<ConfirmDeleteAlert>());
    EXPECT_FALSE(list->HasWaitIndicator());
    // The selection moves before the answer is accepted.
    list->List()->SetSelection(0);
    s.Press(s.Alert<DeleteReplyAlert>());
    EXPECT_EQ(BoardMailNumbers(list), (std::vector<int>{5, 4, 3, 1}));
  }
}

TEST(BoardDeleteReply, TheMailDialogsOwnAnswerRemovesTheReadMailAndGoesBack) {
  for (BoardMode mode : kBoardModes) {
    SCOPED_TRACE(BoardModeName(mode));
    BoardDialogStage s(mode);
    MailListDialog* list = s.OpenMailList(BoardReplyWriter::Rows(5, 1));
    ASSERT_NE(list, nullptr);
    // Owned by the list, not a mail dialog: its button removes nothing.
    s.Press(new MailDeleteReplyAlert("Gone.", list, 1));
    EXPECT_EQ(BoardMailNumbers(list), (std::vector<int>{5, 4, 3, 2, 1}));
    MailDialog* mail = s.OpenMail(list, 1, BoardReplyWriter::Item(4, "a4", "t", "c", true));
    ASSERT_NE(mail, nullptr);
    auto* alert = new MailDeleteReplyAlert("Gone.", mail, 0);
    EXPECT_EQ(alert->Text(), "Gone.");
    EXPECT_FALSE(alert->FromList());
    // Owned by the mail dialog showing mail 4, the press returns to the list and removes mail 4,
    // leaving {5, 3, 2, 1}.
    s.Press(alert);
    EXPECT_EQ(s.Current(), list);
    EXPECT_EQ(BoardMailNumbers(list), (std::vector<int>{5, 3, 2, 1}));
    EXPECT_EQ(s.Alert<MailDeleteReplyAlert>(), nullptr);
  }
}

// A post and a mail send each get a result of 1 and one other result. Either way, pressing the
// reply asks for the newest page. Only result 1 returns to the list; otherwise the writing form
// stays with its text intact.
TEST(BoardTransferReply, DoneGoesBackToARefreshedListOtherwiseTheFormStays) {
  struct Case {
    bool mail;
    uint8_t result;
  };
  const Case cases[] = {{false, 1}, {false, 0}, {true, 1}, {true, 2}};
  for (BoardMode mode : kBoardModes) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(BoardModeName(mode)) + (c.mail ? " mail " : " post ") + std::to_string(c.result));
      BoardDialogStage s(mode);
      BulletinDialogPane* list = nullptr;
      if (c.mail) {
        list = s.OpenMailList(BoardReplyWriter::Rows(5, 3));
        ASSERT_NE(list, nullptr);
        s.Session()->OpenNewMail("ann");
      } else {
        list = s.OpenArticleList(BoardReplyWriter::Rows(5, 3));
        ASSERT_NE(list, nullptr);
        s.Session()->OpenNewArticle();
      }
      auto* writing = dynamic_cast<BulletinWritingDialog*>(s.Current());
      ASSERT_NE(writing, nullptr);
      // Control 3 gets "kept" typed into it, so the failure case can show that the form's text
      // survived.
      OptionDialogStage::Type(dynamic_cast<TextEditControlPane*>(writing->GetControl(3)), "kept");
      s.script.Answer(c.mail ? bulletin::kSendMailRequest : bulletin::kPostRequest,
                      {BoardReplyWriter::WriteResult(c.result, "Answer.")});
      // The scripted list answer carries the list's own number: mailbox kBoardMailbox (3) for
      // mail, board 1 for posts.
      const uint16_t number = c.mail ? kBoardMailbox : 1;
      const std::string newest = c.mail ? "3B 02 00 03 7F FF F0" : "3B 02 00 01 7F FF F0";
      s.script.Answer(bulletin::kListRequest, {BoardReplyWriter::List(number, {{6, "new", "n"}}, 1, "L", c.mail)});
      writing->OnControlEvent(BulletinWritingDialog::kSend, 7);
      s.Settle();
      EXPECT_FALSE(writing->HasWaitIndicator());
      TransferReplyAlert* alert = s.Alert<TransferReplyAlert>();
      ASSERT_NE(alert, nullptr);
      // A mail send gets the mail subclass of the transfer reply, and a post gets the base type.
      EXPECT_EQ(dynamic_cast<MailTransferReplyAlert*>(alert) != nullptr, c.mail);
      EXPECT_EQ(alert->Result(), c.result);
      // Clearing here isolates the one refresh request sent by the reply's button.
      s.ClearRequests();
      s.Press(alert);
      EXPECT_EQ(s.Requests(), (std::vector<std::string>{newest}));
      if (c.result == 1) {
        ASSERT_EQ(s.Current(), list);
        // The new row arrived with the refreshed page.
        const int32_t rows = c.mail ? static_cast<MailListDialog*>(list)->List()->GetItemCount()
                                    : static_cast<ArticleListDialog*>(list)->List()->GetItemCount();
        // After the refresh, the list holds 4 rows, row 6 from the new page included.
        EXPECT_EQ(rows, 4);
      } else {
        EXPECT_EQ(s.Current(), writing);
        EXPECT_EQ(BoardDialogStage::FieldText(writing, 3), "kept");
      }
      EXPECT_EQ(s.Dimmers(), 0);
    }
  }
}

// An unasked article replaces the one the question belongs to, so the alert's Owner() becomes
// null. The press then only closes the alert and sends nothing.
TEST(BoardAlertOwners, AnAlertWhoseOwnerLeftOnlyCloses) {
  for (BoardMode mode : kBoardModes) {
    SCOPED_TRACE(BoardModeName(mode));
    BoardDialogStage s(mode);
    ArticleDialog* article = s.OpenArticle(BoardReplyWriter::Rows(5, 1), 1, BoardReplyWriter::Item(4));
    ASSERT_NE(article, nullptr);
    article->ConfirmDelete();
    ConfirmDeleteAlert* alert = s.Alert<ConfirmDeleteAlert>();
    ASSERT_NE(alert, nullptr);
    // Another article arrives and replaces the one the question was for.
    BoardScriptedLink::Deliver(BoardReplyWriter::Item(2));
    // Two runs of the stage let the delivered article replace the open dialog.
    s.Run(2);
    ASSERT_NE(s.CurrentAs<ArticleDialog>(), article);
    ASSERT_EQ(s.Alert<ConfirmDeleteAlert>(), alert);
    EXPECT_EQ(alert->Owner(), nullptr);
    s.Press(alert);
    EXPECT_TRUE(s.Requests().empty());
    EXPECT_EQ(s.Alert<ConfirmDeleteAlert>(), nullptr);
  }
}

// Each of the keys E, Q and W closes the session while a delete reply stands. Afterwards no
// session, reply, open flag or dimmer remains.
TEST(BoardAlertOwners, ClosingTheSessionWithAnAlertOpenLeavesNothingBehind) {
  for (uint8_t key : {'E', 'Q', 'W'}) {
    SCOPED_TRACE(key);
    BoardDialogStage s(BoardMode::kInsideSend);
    ArticleDialog* article = s.OpenArticle(BoardReplyWriter::Rows(5, 1), 1, BoardReplyWriter::Item(4));
    ASSERT_NE(article, nullptr);
    s.script.Answer(bulletin::kDeleteRequest, {BoardReplyWriter::DeleteResult("Deleted.")});
    article->ConfirmDelete();
    s.Press(s.Alert<ConfirmDeleteAlert>());
    // LiveRef is used so that the pane's destruction along with the session can be seen through a
    // null Get() instead of a dangling pointer.
    LiveRef<Pane> reply(s.Alert<DeleteReplyAlert>());
    ASSERT_NE(reply.Get(), nullptr);
    Event e = PanelRowsStage::Key(key);
    EXPECT_TRUE(article->OnKeyEvent(e));
    s.Run(2);
    EXPECT_EQ(s.Session(), nullptr);
    EXPECT_EQ(reply.Get(), nullptr);
    EXPECT_FALSE(DeleteReplyAlert::IsOpen());
    EXPECT_EQ(s.Dimmers(), 0);
  }
}

TEST(BoardAlertSample, TheQuestionsButtonsReadYesAndNo) {
  // "butt001.epf" holds three looks per standard button; frames 18 and 21
  // start the question's two.
  const std::vector<uint8_t> bytes = gui_sample::StandardButtons();
  EpfView epf;
  ASSERT_TRUE(ParseEpf(bytes.data(), bytes.size(), &epf));
  const struct {
    int32_t first;
    const char* caption;
  } cases[] = {{ConfirmDeleteAlert::kYesButton, "Yes"}, {ConfirmDeleteAlert::kNoButton, "No"}};
  for (const auto& c : cases)
    for (int look = 0; look < 3; ++look) {
      SCOPED_TRACE(testing::Message() << c.caption << " look " << look);
      // The expected frame is a blank frame of standard button size with the caption drawn in the
      // given look.
      qvfmt::EpfFrame expected = qvfmt::BlankFrame(gui_sample::kButtonWidth, gui_sample::kButtonHeight);
      qvfmt::DrawCaption(expected, c.caption, look);
      PixMap frame;
      // c.first + look picks a look's frame, so each button is checked at first, first + 1 and
      // first + 2.
      ASSERT_TRUE(GetEpfFrame(epf, c.first + look, &frame));
      // Checking the sizes first keeps the byte comparison below from reading past the frame's
      // pixels.
      ASSERT_EQ(frame.bounds.Width() * frame.bounds.Height(), static_cast<int32_t>(expected.pixels.size()));
      EXPECT_EQ(std::vector<uint8_t>(frame.pBaseAddr, frame.pBaseAddr + expected.pixels.size()), expected.pixels);
    }
}

}  // namespace
