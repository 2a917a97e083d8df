// The article and new-article dialogs: stepping, the content view, the
// post and the writing keys, in both answer modes of the scripted link.
#include "bulletin/ArticleDialog.h"

#include <gtest/gtest.h>

#include "bulletin/BoardDialogStage.h"
#include "platform/CodePage.h"

namespace {

// Each case gives the article's number, the control pressed and the one request expected; for
// article 5 the number in the request moves one step, to 6 for Prev and to 4 for Next, while at 1
// and 0x7FFF it stays where it is.
TEST(ArticleDialogStep, PrevAndNextStayWithinTheBoard) {
  struct Case {
    uint16_t number;
    int32_t control;
    std::string request;
  };
  const Case cases[] = {
      {1, ArticleDialog::kNext, "3B 03 00 01 00 01 FF"},       // older than 1: still 1
      {0x7FFF, ArticleDialog::kPrev, "3B 03 00 01 7F FF 01"},  // newer than 0x7FFF: still 0x7FFF
      {5, ArticleDialog::kPrev, "3B 03 00 01 00 06 01"},
      {5, ArticleDialog::kNext, "3B 03 00 01 00 04 FF"},
  };
  // Every case runs in each answer mode of the scripted link, and the trace names the mode and the
  // article number, so a failure shows which pairing broke.
  for (BoardMode mode : kBoardModes) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(BoardModeName(mode)) + " " + std::to_string(c.number));
      BoardDialogStage s(mode);
      // The article is opened from a one-row list, from its row 0, with a read reply for the same
      // number, so the dialog starts on that article.
      ArticleDialog* d = s.OpenArticle({{c.number, "a", "t"}}, 0, BoardReplyWriter::Item(c.number));
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(d->Number(), static_cast<int16_t>(c.number));
      // The neighbour replaces this dialog in the history.
      s.script.Answer(bulletin::kReadRequest, {BoardReplyWriter::Item(c.number == 5 ? 9 : c.number, "b")});
      // Exactly one request must follow the press, and the answer scripted above must replace the
      // dialog with a new article dialog rather than refill the old one.
      d->OnControlEvent(c.control, 7);
      s.Settle();
      EXPECT_EQ(s.Requests(), (std::vector<std::string>{c.request}));
      auto* next = s.CurrentAs<ArticleDialog>();
      ASSERT_NE(next, nullptr);
      EXPECT_NE(next, d);
      EXPECT_EQ(s.Session()->Count(), 3);  // boards, list, article
      // Once the answer has settled, neither a wait indicator nor a dimmer may be left behind.
      EXPECT_FALSE(s.Session()->HasWaitIndicator());
      EXPECT_EQ(s.Dimmers(), 0);
    }
  }
}

TEST(ArticleDialogStep, NewerFlagZeroDisablesPrevButPageUpStillAsks) {
  for (BoardMode mode : kBoardModes) {
    SCOPED_TRACE(BoardModeName(mode));
    BoardDialogStage s(mode);
    // The reply's last argument is the newer flag; at 0 the Prev button starts disabled while Next
    // stays enabled.
    ArticleDialog* d = s.OpenArticle({{4, "a", "t"}}, 0, BoardReplyWriter::Item(4, "a", "t", "c", false, 0));
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->GetControl(ArticleDialog::kPrev)->IsEnabled());
    EXPECT_TRUE(d->GetControl(ArticleDialog::kNext)->IsEnabled());
    Event up = PanelRowsStage::Key(ArticleDialog::kKeyPageUp);
    // Page Up is still handled and sends its request even though Prev is disabled, so the key does
    // not follow the button's state.
    EXPECT_TRUE(d->OnKeyEvent(up));
    Event down = PanelRowsStage::Key(ArticleDialog::kKeyPageDown);
    EXPECT_TRUE(d->OnKeyEvent(down));
    // Article 4 gives a Page Up request carrying 5 and a Page Down request carrying 3, each with
    // its own trailing byte.
    EXPECT_EQ(s.Requests(), (std::vector<std::string>{"3B 03 00 01 00 05 01", "3B 03 00 01 00 03 FF"}));
    // Nothing answered: the session waits.
    EXPECT_TRUE(s.Session()->HasWaitIndicator());
    // A gone neighbour shows message 1 and leaves the article current.
    BoardScriptedLink::Deliver(BoardReplyWriter::Item(0));
    EXPECT_EQ(s.Current(), d);
    EXPECT_EQ(s.AlertTexts(), (std::vector<std::string>{OptionDialogMessage(1)}));
  }
}

TEST(ArticleDialogView, LabelsAndAReadOnlyContentWithTheCaretAtTheStart) {
  BoardDialogStage s(BoardMode::kInsideSend);
  ArticleDialog* d = s.OpenArticle({{7, "a", "t"}}, 0, BoardReplyWriter::Item(7, "Writer", "Hello", "line one"));
  ASSERT_NE(d, nullptr);
  // Each label is read through a cast to a static text pane, so a control of another kind fails
  // with a null dereference instead of a mismatch.
  auto label = [d](int32_t i) { return dynamic_cast<const StaticTextControlPane*>(d->GetControl(i))->Text(); };
  EXPECT_EQ(label(ArticleDialog::kAuthor), "Writer");
  EXPECT_EQ(label(ArticleDialog::kTitle), "Hello");
  EXPECT_EQ(label(ArticleDialog::kDate), "12/15");
  EXPECT_EQ(d->GetFocusControl(), ArticleDialog::kContent);
  EXPECT_EQ(d->GetCancelControl(), ArticleDialog::kClose);
  TextEditPane* view = BoardDialogStage::ContentEditor(d, ArticleDialog::kContent);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetString(), "line one");
  // Both ends start at -1, so the test passes only if GetSelection wrote both of them as 0.
  int16_t a = -1, b = -1;
  view->GetSelection(&a, &b);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  // Typing goes nowhere.
  Event typed = BoardDialogStage::Typed("x");
  view->OnKeyEvent(typed);
  EXPECT_EQ(view->GetString(), "line one");
}

TEST(ArticleDialogView, EmptyAndOverlongContents) {
  // 40,000 bytes of double-byte characters after one single byte: the
  // reply's content is cut at 32,767 bytes, which would split a character,
  // so 32,766 stay.
  std::string huge = "x";
  while (huge.size() < 40000) huge += "\xB0\xA1";
  struct Case {
    std::string content;
    size_t shown;
  };
  // Empty content must show nothing, and the overlong content only its cut prefix; both must stay
  // read-only.
  const Case cases[] = {{"", 0}, {huge, 32765}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content.size());
    BoardDialogStage s(BoardMode::kNextPass);
    ArticleDialog* d = s.OpenArticle({{7, "a", "t"}}, 0, BoardReplyWriter::Item(7, "a", "t", c.content));
    ASSERT_NE(d, nullptr);
    TextEditPane* view = BoardDialogStage::ContentEditor(d, ArticleDialog::kContent);
    ASSERT_NE(view, nullptr);
    const std::string shown = view->GetString();
    EXPECT_EQ(shown.size(), c.shown);
    EXPECT_EQ(shown, c.content.substr(0, c.shown));
    Event typed = BoardDialogStage::Typed("x");
    view->OnKeyEvent(typed);
    // Typing must not grow the view, even when it holds the full cut length.
    EXPECT_EQ(view->GetString().size(), c.shown);
  }
}

TEST(ArticleDialogKeys, NewGoesBackAndWritesEscapeGoesBack) {
  for (BoardMode mode : kBoardModes) {
    SCOPED_TRACE(BoardModeName(mode));
    BoardDialogStage s(mode);
    ArticleDialog* d = s.OpenArticle({{7, "a", "t"}}, 0, BoardReplyWriter::Item(7));
    ASSERT_NE(d, nullptr);
    Event n = PanelRowsStage::Key('n');
    // The 'n' key opens the writing dialog in place of the article.
    EXPECT_TRUE(d->OnKeyEvent(n));
    auto* writing = s.CurrentAs<NewArticleDialog>();
    ASSERT_NE(writing, nullptr);
    // The writing dialog stands right after the list: the article went.
    EXPECT_EQ(s.Session()->Current(), 2);
    // The history holds the boards, the list and the writing dialog, and the list comes right
    // before the writing dialog.
    EXPECT_EQ(s.Session()->Count(), 3);
    EXPECT_NE(dynamic_cast<ArticleListDialog*>(s.Session()->GetPreviousDialog(writing)), nullptr);
    Event esc = PanelRowsStage::Key(DialogPane::kKeyEscape);
    EXPECT_TRUE(writing->OnKeyEvent(esc));
    EXPECT_NE(s.CurrentAs<ArticleListDialog>(), nullptr);
    // Escape from the writing dialog goes back to the list without ending the session.
    EXPECT_FALSE(s.SessionGone());
  }
}

TEST(NewArticlePost, TheBytesOfThePostAndTheAuthorLabel) {
  struct Case {
    std::string title, content, bytes;
  };
  // The title length takes one byte and the content length two bytes, and each is followed by its
  // raw text; "T" gives 01 54, and an empty content gives 00 00.
  const Case cases[] = {
      {"", "hi", "3B 04 00 01 00 00 02 68 69"},  // empty title: length 0, then the content's
      {"T", "", "3B 04 00 01 01 54 00 00"},
  };
  for (BoardMode mode : kBoardModes) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(BoardModeName(mode)) + " " + c.bytes);
      BoardDialogStage s(mode);
      ArticleListDialog* list = s.OpenArticleList({{3, "a", "t"}});
      ASSERT_NE(list, nullptr);
      // The list's New control opens the writing dialog, with the author label filled and the
      // focus on the title.
      list->OnControlEvent(ArticleListDialog::kNew, 7);
      auto* d = s.CurrentAs<NewArticleDialog>();
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(dynamic_cast<const StaticTextControlPane*>(d->GetControl(NewArticleDialog::kAuthor))->Text(), "Hero");
      EXPECT_EQ(d->GetFocusControl(), NewArticleDialog::kTitle);
      OptionDialogStage::Type(dynamic_cast<TextEditControlPane*>(d->GetControl(NewArticleDialog::kTitle)), c.title);
      OptionDialogStage::Type(dynamic_cast<TextEditControlPane*>(d->GetControl(NewArticleDialog::kContent)), c.content);
      d->OnControlEvent(NewArticleDialog::kSend, 7);
      EXPECT_EQ(s.Requests(), (std::vector<std::string>{c.bytes}));
      // No answer is scripted, so after Send the dialog keeps showing its wait indicator.
      EXPECT_TRUE(d->HasWaitIndicator());
    }
  }
}

TEST(NewArticleKeys, EnterTabAndLettersStayInTheForm) {
  for (BoardMode mode : kBoardModes) {
    SCOPED_TRACE(BoardModeName(mode));
    BoardDialogStage s(mode);
    ArticleListDialog* list = s.OpenArticleList({{3, "a", "t"}});
    ASSERT_NE(list, nullptr);
    // The writing dialog is opened straight from the session here, not through the list's control.
    s.Session()->OpenNewArticle();
    auto* d = s.CurrentAs<NewArticleDialog>();
    ASSERT_NE(d, nullptr);
    // 'q' (a window hotkey elsewhere) types a q into the title.
    Event qDown = PanelRowsStage::Key('q');
    // The key-down for 'q' is consumed by the form, and the text event that follows types the
    // letter into the title.
    EXPECT_TRUE(d->OnKeyEvent(qDown));
    Event q = BoardDialogStage::Typed("q");
    EXPECT_TRUE(d->OnKeyEvent(q));
    EXPECT_EQ(BoardDialogStage::FieldText(d, NewArticleDialog::kTitle), "q");
    EXPECT_FALSE(s.SessionGone());
    EXPECT_EQ(s.Current(), d);
    // Enter in the title does nothing.
    Event enter = PanelRowsStage::Key(DialogPane::kKeyEnter);
    EXPECT_TRUE(d->OnKeyEvent(enter));
    EXPECT_EQ(BoardDialogStage::FieldText(d, NewArticleDialog::kTitle), "q");
    EXPECT_TRUE(s.Requests().empty());
    // Tab to the content, where Enter breaks the line.
    Event tab = PanelRowsStage::Key(DialogPane::kKeyTab);
    EXPECT_TRUE(d->OnKeyEvent(tab));
    EXPECT_EQ(d->GetFocusControl(), NewArticleDialog::kContent);
    Event a = BoardDialogStage::Typed("a");
    d->OnKeyEvent(a);
    EXPECT_TRUE(d->OnKeyEvent(enter));
    Event b = BoardDialogStage::Typed("b");
    d->OnKeyEvent(b);
    const std::string content = BoardDialogStage::FieldText(d, NewArticleDialog::kContent);
    // The content must be the 'a', one line-break byte whose kind is left open, and the 'b'.
    EXPECT_EQ(content.size(), 3u);
    EXPECT_EQ(content.front(), 'a');
    EXPECT_EQ(content.back(), 'b');
    EXPECT_TRUE(content[1] == '\r' || content[1] == '\n');
    // Shift (held now, whatever the event says) and Tab go back.
    s.Harness().ScanDown(0x2A);
    s.Run(1);
    EXPECT_TRUE(d->OnKeyEvent(tab));
    s.Harness().ScanUp(0x2A);
    s.Run(1);
    EXPECT_EQ(d->GetFocusControl(), NewArticleDialog::kTitle);
  }
}

}  // namespace
