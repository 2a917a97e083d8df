// The mail list, mail and new-mail dialogs: merging, keys, stepping and
// writing, in both answer modes of the scripted link.
#include "bulletin/MailListDialog.h"

#include <gtest/gtest.h>

#include "bulletin/BoardDialogStage.h"

namespace {

TEST(MailListMerge, NewestFirstAndAShownNumberIsDropped) {
  for (BoardMode mode : kBoardModes) {
    SCOPED_TRACE(BoardModeName(mode));
    BoardDialogStage s(mode);
    MailListDialog* d = s.OpenMailList({{10, "ann", "a"}, {8, "bob", "b"}, {5, "cy", "c"}});
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(s.Session()->CurrentListNumber(), kBoardMailbox);
    EXPECT_TRUE(d->IsMail());
    EXPECT_EQ(d->GetTitle(), "Mail");
    EXPECT_EQ(BoardMailNumbers(d), (std::vector<int>{10, 8, 5}));
    EXPECT_TRUE(BoardScriptedLink::Deliver(BoardReplyWriter::List(
        kBoardMailbox, {{8, "changed", "x"}, {9, "dee", "d"}, {2, "eve", "e"}}, 1, "Mail", true)));
    EXPECT_EQ(BoardMailNumbers(d), (std::vector<int>{10, 9, 8, 5, 2}));
    EXPECT_STREQ(d->List()->Row(2)->author, "bob");  // the earlier row stays
    // Another mailbox's page is not this list's.
    EXPECT_TRUE(BoardScriptedLink::Deliver(BoardReplyWriter::List(7, {{50, "z", "z"}}, 1, "Mail", true)));
    EXPECT_EQ(d->List()->GetItemCount(), 5);
    // Paging: the end of the list asks for the page older than row 2.
    Event move = PanelRowsStage::Mouse(kMouseMove, 5, 5);
    d->List()->OnMouseEvent(move);
    EXPECT_EQ(s.Requests(), (std::vector<std::string>{"3B 02 00 03 00 01 F0"}));
  }
}

TEST(MailListKeys, RowKeysNeedARowAndNoWindowHotkeys) {
  for (BoardMode mode : kBoardModes) {
    SCOPED_TRACE(BoardModeName(mode));
    BoardDialogStage s(mode);
    MailListDialog* d = s.OpenMailList(BoardReplyWriter::Rows(4, 1));
    ASSERT_NE(d, nullptr);
    for (uint8_t key : {uint8_t{'R'}, uint8_t{'r'}, uint8_t{'v'}, MailListDialog::kKeyDelete, uint8_t{'E'},
                        uint8_t{'q'}, uint8_t{'w'}}) {
      Event e = PanelRowsStage::Key(key);
      d->OnKeyEvent(e);
    }
    EXPECT_EQ(s.Current(), d);
    EXPECT_FALSE(s.SessionGone());
    EXPECT_TRUE(s.Requests().empty());
    EXPECT_TRUE(s.Alerts<AlertPane>().empty());
    for (int32_t c : {MailListDialog::kView, MailListDialog::kReply, MailListDialog::kDelete})
      EXPECT_FALSE(d->GetControl(c)->IsEnabled()) << c;
    // F12 takes no screenshot here.
    const int32_t shots = ScreenPane::ScreenshotCounter();
    Event f12 = PanelRowsStage::Key(BulletinDialogPane::kKeyF12);
    EXPECT_TRUE(d->OnKeyEvent(f12));
    EXPECT_EQ(ScreenPane::ScreenshotCounter(), shots);
    // With a row: V reads it.
    d->List()->SetSelection(1);
    d->UpdateControls();
    EXPECT_TRUE(d->GetControl(MailListDialog::kReply)->IsEnabled());
    s.script.Answer(bulletin::kReadRequest, {BoardReplyWriter::Item(3, "b", "t", "c", true)});
    Event v = PanelRowsStage::Key('V');
    EXPECT_TRUE(d->OnKeyEvent(v));
    s.Settle();
    EXPECT_EQ(s.Requests(), (std::vector<std::string>{"3B 03 00 03 00 03 00"}));
    auto* mail = s.CurrentAs<MailDialog>();
    ASSERT_NE(mail, nullptr);
    EXPECT_EQ(mail->Sender(), "b");
    EXPECT_EQ(ScreenPane::ScreenshotCounter(), shots);
    EXPECT_TRUE(mail->OnKeyEvent(f12));
    EXPECT_EQ(ScreenPane::ScreenshotCounter(), shots);
    EXPECT_FALSE(s.Session()->HasWaitIndicator());
  }
}

TEST(MailListKeys, QuitFlagZeroDisablesQuitAndEscapeIsUp) {
  BoardDialogStage s(BoardMode::kInsideSend);
  MailListDialog* d = s.OpenMailList({}, 0);
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(d->GetControl(MailListDialog::kQuit)->IsEnabled());
  Event esc = PanelRowsStage::Key(DialogPane::kKeyEscape);
  EXPECT_TRUE(d->OnKeyEvent(esc));
  // The map view's session: Up closes it.
  EXPECT_TRUE(s.SessionGone());
}

TEST(MailWriting, ReplyAddressesTheSenderAndNewAsksForOne) {
  for (BoardMode mode : kBoardModes) {
    SCOPED_TRACE(BoardModeName(mode));
    BoardDialogStage s(mode);
    MailListDialog* list = s.OpenMailList({{6, "ann", "a"}, {4, "bob", "b"}});
    ASSERT_NE(list, nullptr);
    list->List()->SetSelection(1);
    Event r = PanelRowsStage::Key('r');
    EXPECT_TRUE(list->OnKeyEvent(r));
    auto* reply = s.CurrentAs<NewMailDialog>();
    ASSERT_NE(reply, nullptr);
    auto* receiver = dynamic_cast<const StaticTextControlPane*>(reply->GetControl(NewMailDialog::kReceiver));
    ASSERT_NE(receiver, nullptr);
    EXPECT_EQ(receiver->Text(), "bob");
    EXPECT_EQ(reply->GetFocusControl(), NewMailDialog::kTitle);
    OptionDialogStage::Type(dynamic_cast<TextEditControlPane*>(reply->GetControl(NewMailDialog::kTitle)), "Re");
    reply->OnControlEvent(NewMailDialog::kSend, 7);
    EXPECT_EQ(s.Requests(), (std::vector<std::string>{"3B 06 00 03 03 62 6F 62 02 52 65 00 00"}));
    // Every key stays in the form: F12 too, and the hotkeys type.
    const int32_t shots = ScreenPane::ScreenshotCounter();
    Event f12 = PanelRowsStage::Key(BulletinDialogPane::kKeyF12);
    EXPECT_TRUE(reply->OnKeyEvent(f12));
    EXPECT_EQ(ScreenPane::ScreenshotCounter(), shots);
    Event w = PanelRowsStage::Key('w');
    EXPECT_TRUE(reply->OnKeyEvent(w));
    EXPECT_FALSE(s.SessionGone());

    Event esc = PanelRowsStage::Key(DialogPane::kKeyEscape);
    EXPECT_TRUE(reply->OnKeyEvent(esc));
    ASSERT_EQ(s.Current(), list);
    Event n = PanelRowsStage::Key('N');
    EXPECT_TRUE(list->OnKeyEvent(n));
    auto* fresh = s.CurrentAs<NewMailDialog>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetFocusControl(), NewMailDialog::kReceiver);
    EXPECT_EQ(BoardDialogStage::FieldText(fresh, NewMailDialog::kReceiver), "");
    Event typed = BoardDialogStage::Typed("cy");
    fresh->OnKeyEvent(typed);
    s.ClearRequests();
    fresh->OnControlEvent(NewMailDialog::kSend, 7);
    EXPECT_EQ(s.Requests(), (std::vector<std::string>{"3B 06 00 03 02 63 79 00 00 00"}));
  }
}

TEST(MailDialogSteps, NewAndReplyGoBackFirst) {
  for (BoardMode mode : kBoardModes) {
    for (bool reply : {false, true}) {
      SCOPED_TRACE(std::string(BoardModeName(mode)) + (reply ? " reply" : " new"));
      BoardDialogStage s(mode);
      MailListDialog* list = s.OpenMailList({{6, "ann", "a"}, {4, "bob", "b"}});
      ASSERT_NE(list, nullptr);
      MailDialog* mail = s.OpenMail(list, 0, BoardReplyWriter::Item(6, "ann", "hi", "text", true));
      ASSERT_NE(mail, nullptr);
      EXPECT_EQ(s.Session()->Count(), 2);
      LiveRef<Pane> alive(mail);
      mail->OnControlEvent(reply ? MailDialog::kReply : MailDialog::kNew, 7);
      auto* writing = s.CurrentAs<NewMailDialog>();
      ASSERT_NE(writing, nullptr);
      // The writing dialog took the mail dialog's place after the list.
      EXPECT_EQ(s.Session()->Count(), 2);
      EXPECT_EQ(s.Session()->GetPreviousDialog(writing), list);
      s.Run(1);
      EXPECT_EQ(alive.Get(), nullptr);
      EXPECT_EQ(writing->GetFocusControl(), reply ? NewMailDialog::kTitle : NewMailDialog::kReceiver);
      if (reply) {
        EXPECT_EQ(dynamic_cast<const StaticTextControlPane*>(writing->GetControl(NewMailDialog::kReceiver))->Text(),
                  "ann");
      }
    }
  }
}

TEST(MailDialogSteps, PrevAndNextAskTheMailbox) {
  for (BoardMode mode : kBoardModes) {
    SCOPED_TRACE(BoardModeName(mode));
    BoardDialogStage s(mode);
    MailListDialog* list = s.OpenMailList({{6, "ann", "a"}, {4, "bob", "b"}});
    ASSERT_NE(list, nullptr);
    MailDialog* mail = s.OpenMail(list, 1, BoardReplyWriter::Item(4, "bob", "hi", "text", true, 0));
    ASSERT_NE(mail, nullptr);
    EXPECT_FALSE(mail->GetControl(MailDialog::kPrev)->IsEnabled());
    EXPECT_EQ(mail->GetCancelControl(), MailDialog::kQuit);
    s.script.Answer(bulletin::kReadRequest, {BoardReplyWriter::Item(3, "cy", "t", "c", true)});
    Event down = PanelRowsStage::Key(MailDialog::kKeyPageDown);
    EXPECT_TRUE(mail->OnKeyEvent(down));
    s.Settle();
    EXPECT_EQ(s.Requests(), (std::vector<std::string>{"3B 03 00 03 00 03 FF"}));
    auto* next = s.CurrentAs<MailDialog>();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->Number(), 3);
    EXPECT_EQ(s.Session()->Count(), 2);
    // A gone mail: message 2, the mail stays.
    s.script.Answer(bulletin::kReadRequest, {BoardReplyWriter::Item(0, "", "", "", true)});
    next->OnControlEvent(MailDialog::kPrev, 7);
    s.Settle();
    EXPECT_EQ(s.Current(), next);
    EXPECT_EQ(s.AlertTexts(), (std::vector<std::string>{OptionDialogMessage(2)}));
    EXPECT_EQ(s.Dimmers(), 0);
  }
}

}  // namespace
