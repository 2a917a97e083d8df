// The web board dialog: the cookies its parameter text gives, the address
// request and its time-out on the test clock, a second board packet, the
// browser's events through a fake backend (the timers they arm and what
// the dialog does when they fire), and the host's missing browser: the
// connecting text, the visible close button and the offer of the user's
// own browser.
#include "panels/BrowserDialogPane.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "packet/SWebBoard.h"
#include "panels/BrowserControlPane.h"
#include "panels/PanelRowsStage.h"
#include "panels/WindowButtonsPane.h"
#include "panes/ButtonControlPane.h"
#include "panes/Screen.h"
#include "platform/CookieStore.h"
#include "platform/Headless.h"
#include "support/FakeBrowserBackend.h"

namespace {

// Each text is copied into its fixed packet field, at most 255 bytes, so a longer input is cut as
// the packet would carry it.
SWebBoard BoardPacket(const std::string& base, const std::string& start, const std::string& parameter) {
  SWebBoard board;
  std::memcpy(board.address, base.data(), std::min<size_t>(base.size(), 255));
  std::memcpy(board.secondText, start.data(), std::min<size_t>(start.size(), 255));
  std::memcpy(board.queryText, parameter.data(), std::min<size_t>(parameter.size(), 255));
  return board;
}

std::string BoardCookie(const std::string& base, const char* name) {
  std::string value;
  return plat::CookieStore::Current().Get(base, name, &value) ? value : "<none>";
}

// Each stage starts from an empty cookie store and no opened addresses; the destructor closes any
// dialog and alerts still open and runs one pass before clearing the cookies again.
struct BrowserDialogStage : PanelRowsStage {
  BrowserDialogStage() {
    plat::CookieStore::Current().Clear();
    plat::ClearHeadlessOpenedUrls();
  }
  ~BrowserDialogStage() {
    if (BrowserDialogPane* open = BrowserDialogPane::GetInstance()) open->Close();
    for (AlertPane* alert : Alerts()) BlackHole::DestroyPaneNow(alert);
    Run(1);
    plat::CookieStore::Current().Clear();
  }
  std::vector<AlertPane*> Alerts() {
    std::vector<AlertPane*> out;
    // Walks the pane tree from the harness root with a stack, keeping only alerts not yet closed.
    std::vector<Pane*> todo = {static_cast<Pane*>(Harness().Root())};
    while (!todo.empty()) {
      Pane* p = todo.back();
      todo.pop_back();
      auto* alert = dynamic_cast<AlertPane*>(p);
      if (alert && !alert->IsClosed()) out.push_back(alert);
      for (Pane* c : Screen::GetInstance()->ChildPanes(p)) todo.push_back(c);
    }
    return out;
  }
  std::vector<std::string> AlertTexts() {
    std::vector<std::string> out;
    for (AlertPane* a : Alerts()) out.push_back(a->Text());
    return out;
  }
  // The window button row with its options button pressed.
  WindowButtonsPane* PressedRow() {
    // A 'q' key on a new window button row presses its options button, index 0; the tests then
    // expect a closed dialog to bring it back to -1, none pressed.
    auto* row = new WindowButtonsPane(Root());
    Event q = Key('q');
    row->OnKeyEvent(q);
    return row;
  }
};

// The parameter splits into the cookie domain abc and the board information "u=a b", which encodes
// to u%3Da%20b.
const SWebBoard kBoardOne = BoardPacket("http://b.x/board", "http://b.x/board/list", "domain=abc&u=a b");

}  // namespace

TEST(BrowserDialogCookies, TheParameterGivesTheDomainAndTheEncodedBoardInformation) {
  struct Case {
    std::string parameter;
    bool hasDomain;
    std::string domain;
    std::string boardInfo;
  } cases[] = {
      {"domain=abc&u=a b", true, "abc", "u%3Da%20b"},
      {"u=a b", false, "", "u%3Da%20b"},
      {"plain text", false, "", "plain%20text"},
      {"d=&x", false, "", "d%3D%26x"},
      {"d=a&", true, "a", ""},
      {"a=b=c&d&e", true, "b=c", "d%26e"},
      {"", false, "", ""},
  };
  // The length passed includes the terminator. Going by the cases, the domain is the text between
  // the first '=' and the first '&' after it, whatever name comes before the '='; an empty value
  // or no '&' gives no domain. The board information is the rest after that '&', or else the whole
  // text, encoded.
  for (const Case& c : cases) {
    const auto got = BrowserDialogPane::SplitParameter(reinterpret_cast<const uint8_t*>(c.parameter.c_str()),
                                                       c.parameter.size() + 1);
    EXPECT_EQ(got.hasDomain, c.hasDomain) << c.parameter;
    EXPECT_EQ(got.domain, c.domain) << c.parameter;
    EXPECT_EQ(got.boardInfo, c.boardInfo) << c.parameter;
  }
  // A text without a terminator is read to the end of its 256 bytes only.
  std::array<uint8_t, 256> full;
  full.fill('x');
  full[3] = '=';
  // Worked: with no '&' there is no domain; the 255 'x' bytes stay one byte each and the '='
  // becomes %3D, so 255 + 3 = 258.
  const auto got = BrowserDialogPane::SplitParameter(full.data(), full.size());
  EXPECT_FALSE(got.hasDomain);
  EXPECT_EQ(got.boardInfo.size(), 255u + 3u);
}

TEST(BrowserDialogCookies, EveryByteClassIsEncodedAsTheTableSays) {
  struct Case {
    std::string text;
    std::string encoded;
  } cases[] = {
      {"\x01\x0A\x1F", "%01%0A%1F"},
      {"\x7F", "\x7F"},
      {"\x80\xB0\xA1\xFF", "%80%B0%A1%FF"},
      {"$&+,/:=?@", "%24%26%2B%2C%2F%3A%3D%3F%40"},
      {" \"<>#%{}|\\^~[]`", "%20%22%3C%3E%23%25%7B%7D%7C%5C%5E%7E%5B%5D%60"},
      {"azAZ09-_.!*'();", "azAZ09-_.!*'();"},
  };
  // Control bytes and bytes from 0x80 up become %XX in upper-case hex, 0x7F passes unchanged, and
  // of printable ASCII only letters, digits and -_.!*'(); pass unescaped.
  for (const Case& c : cases)
    EXPECT_EQ(BrowserDialogPane::EncodeBoardInfo(c.text.data(), c.text.size()), c.encoded) << c.text;
  // Encoding stops at the first character that takes the text past 1,020.
  const std::string percents(400, '%'), letters(2000, 'a');
  // Worked: each '%' becomes three bytes, so 340 of them fill 1020; the 341st still goes in,
  // making 1023, and encoding stops there.
  const std::string a = BrowserDialogPane::EncodeBoardInfo(percents.data(), percents.size());
  EXPECT_EQ(a.size(), 1023u);
  EXPECT_EQ(a.substr(1020), "%25");
  // Letters add one byte each, so the 1021st passes 1020 and is kept, and the rest are dropped.
  EXPECT_EQ(BrowserDialogPane::EncodeBoardInfo(letters.data(), letters.size()).size(), 1021u);
}

TEST(BrowserDialogNoBrowser, ShowsTheTextTheCloseButtonAndOffersTheUsersBrowser) {
  BrowserDialogStage s;
  // No fake browser here: with a board packet and no browser, the dialog shows the connecting
  // text, its close button and an offer alert.
  auto* dialog = new BrowserDialogPane(&kBoardOne, nullptr);
  LiveRef<InputHandler> live(dialog);
  EXPECT_EQ(BrowserDialogPane::GetInstance(), dialog);
  Rect frame;
  dialog->GetFrame(&frame);
  // The dialog sits at (60,60), and its browser control fills it at 320 rows by 520 columns.
  EXPECT_EQ(frame, (Rect{60, 60, 380, 580}));
  auto* close = dynamic_cast<ImageButtonControlPane*>(dialog->GetControl(BrowserDialogPane::kCloseControl));
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->StandardNumber(), 15);
  close->GetFrame(&frame);
  // The close button's frame is in the dialog's coordinates: rows 288 to 308, columns 448 to 508.
  EXPECT_EQ(frame, (Rect{288, 448, 308, 508}));
  EXPECT_TRUE(close->IsShown()) << "the only button when no browser covers the dialog";
  ASSERT_NE(dialog->Browser(), nullptr);
  dialog->Browser()->GetFrame(&frame);
  EXPECT_EQ(frame, (Rect{0, 0, 320, 520}));
  EXPECT_FALSE(dialog->Browser()->HasBrowser());
  EXPECT_EQ(dialog->Browser()->BaseUrl(), "http://b.x/board");
  // The packet's parameter is stored as cookies for the base address as soon as the dialog opens.
  EXPECT_EQ(BoardCookie("http://b.x/board", "domain"), "abc");
  EXPECT_EQ(BoardCookie("http://b.x/board", "boardinfo"), "u%3Da%20b");

  // The offer: its first button opens the start page, once.
  ASSERT_EQ(s.AlertTexts(), std::vector<std::string>{BoardBrowserOfferAlert::kText});
  BoardBrowserOfferAlert* offer = dialog->Offer();
  ASSERT_NE(offer, nullptr);
  ASSERT_NE(dynamic_cast<ImageButtonControlPane*>(offer->GetControl(2)), nullptr);
  // The sample standard buttons carry both pictures.
  for (int32_t control : {0, 2}) {
    auto* button = dynamic_cast<ImageButtonControlPane*>(offer->GetControl(control));
    EXPECT_EQ(button->StandardNumber(), control == 0 ? 15 : 21);
    EXPECT_NE(button->Image(ImageButtonControlPane::kNormal).pBaseAddr, nullptr) << control;
    EXPECT_NE(button->Image(ImageButtonControlPane::kDisabled).pBaseAddr, nullptr) << control;
  }
  // Control 0 opens the packet's start address in the user's browser, once, and closes the offer,
  // while the dialog remains.
  offer->OnControlEvent(0, ControlPane::kHitButton);
  s.Run(1);
  EXPECT_EQ(plat::HeadlessOpenedUrls(), std::vector<std::string>{"http://b.x/board/list"});
  EXPECT_TRUE(s.Alerts().empty());
  EXPECT_TRUE(live.Get()) << "the dialog stays";

  // The screenshot key is swallowed; Escape closes and releases the
  // pressed window button.
  WindowButtonsPane* row = s.PressedRow();
  // The options button is pressed before Escape, so the release to -1 below is observable.
  ASSERT_EQ(row->PressedButton(), 0);
  Event shot = PanelRowsStage::Key(ScreenPane::kScreenshotKey);
  // The screenshot key is reported as handled, yet no file is written.
  EXPECT_TRUE(dialog->OnKeyEvent(shot));
  s.Run(1);
  EXPECT_TRUE(s.Harness().WrittenFiles().empty());
  Event escape = PanelRowsStage::Key(DialogPane::kKeyEscape);
  // Escape closes the dialog on the next pass, clears the instance and releases the pressed window
  // button.
  dialog->OnKeyEvent(escape);
  s.Run(1);
  EXPECT_FALSE(live.Get());
  EXPECT_EQ(BrowserDialogPane::GetInstance(), nullptr);
  EXPECT_EQ(row->PressedButton(), -1);
  s.Throw(row);
}

TEST(BrowserDialogNoBrowser, OnlyAnHttpStartPageOfAtMost255BytesIsOffered) {
  struct Case {
    std::string start;
    bool offered;
  } cases[] = {
      {"https://b.x/", true},
      {"file:///etc/passwd", false},
      {"ftp://b.x/", false},
      {"javascript:close();", false},
      {"http://b.x/" + std::string(244, 'a'), true},
      {"http://b.x/" + std::string(245, 'a'), false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    BrowserDialogStage s;
    // The start address given to the dialog itself is not cut to 255.
    auto* dialog = new BrowserDialogPane(nullptr, c.start.c_str());
    EXPECT_TRUE(s.panels.Sent().empty()) << "a start address needs no request";
    EXPECT_EQ(dialog->Offer() != nullptr, c.offered);
    if (BoardBrowserOfferAlert* offer = dialog->Offer()) offer->OnControlEvent(0, ControlPane::kHitButton);
    EXPECT_EQ(plat::HeadlessOpenedUrls().size(), c.offered ? 1u : 0u);
    dialog->Close();
  }
  // The second button only closes the offer; a click on the close button
  // closes the dialog.
  BrowserDialogStage s;
  auto* dialog = new BrowserDialogPane(&kBoardOne, nullptr);
  LiveRef<InputHandler> live(dialog);
  ASSERT_NE(dialog->Offer(), nullptr);
  // Control 2 closes only the offer and opens nothing.
  dialog->Offer()->OnControlEvent(2, ControlPane::kHitButton);
  s.Run(1);
  EXPECT_TRUE(plat::HeadlessOpenedUrls().empty());
  EXPECT_TRUE(s.Alerts().empty());
  // A down and an up at (298,478), the middle of the close button's frame, close the dialog on the
  // next pass.
  for (int8_t kind : {kLeftDown, kLeftUp}) {
    Event click = PanelRowsStage::Mouse(kind, 298, 478);
    dialog->OnMouseEvent(click);
  }
  s.Run(1);
  EXPECT_FALSE(live.Get());
}

TEST(BrowserDialogNoBrowser, AFatalErrorLeavesTheDialogEmpty) {
  BrowserDialogStage s;
  // The fatal flag is set only around the constructor and reset straight after, so the rest of the
  // test runs normally.
  SetFatalError();
  auto* dialog = new BrowserDialogPane(nullptr, nullptr);
  ResetFatalErrorForTests();
  // With the flag set, the constructor builds no controls, stays out of the tree and sends
  // nothing.
  EXPECT_EQ(dialog->GetControlCount(), 0);
  EXPECT_FALSE(dialog->IsInTree());
  EXPECT_TRUE(s.panels.Sent().empty());
  BlackHole::DestroyPaneNow(dialog);
}

TEST(BrowserDialogRequest, NoReplyIn20SecondsReportsAndCloses) {
  BrowserDialogStage s;
  WindowButtonsPane* row = s.PressedRow();
  // This first pass takes the dispatcher's time from the clock, so the 20 s time-out is measured
  // from here.
  s.Run(1);  // the dispatcher's time is the clock's
  auto* dialog = new BrowserDialogPane(nullptr, nullptr);
  LiveRef<InputHandler> live(dialog);
  // With neither a packet nor a start address, the dialog asks for the board with 73 00 and has
  // nothing to offer until a reply comes.
  EXPECT_EQ(s.panels.Sent(), std::vector<std::string>{"73 00"});
  EXPECT_EQ(dialog->Offer(), nullptr) << "nothing to offer yet";
  // Every idle pass moves the clock on a few milliseconds.
  s.Run(1, 19900);
  EXPECT_TRUE(live.Get());
  EXPECT_TRUE(s.AlertTexts().empty());
  // Worked: 19900 + 100 = 20000 ms is when the time-out alert appears, and the close follows on
  // the next pass.
  s.Run(1, 100);
  EXPECT_EQ(s.AlertTexts(), std::vector<std::string>{"Web Board Request Timeout"});
  s.Run(1);
  EXPECT_FALSE(live.Get());
  EXPECT_EQ(row->PressedButton(), -1);
  s.Throw(row);
}

TEST(BrowserDialogRequest, AReplyInsideTheSendLeavesNoTimeOut) {
  BrowserDialogStage s;
  // The hook delivers the reply inside the constructor's own send, before the constructor returns;
  // the board copy lives only for the handler call.
  s.panels.Link().onSend = [] {
    Event reply;
    SWebBoard board = kBoardOne;
    reply.packet = &board;
    BrowserDialogPane::GetInstance()->HandlePacket(reply);
  };
  auto* dialog = new BrowserDialogPane(nullptr, nullptr);
  s.panels.Link().onSend = nullptr;
  LiveRef<InputHandler> live(dialog);
  EXPECT_EQ(BoardCookie("http://b.x/board", "domain"), "abc");
  ASSERT_NE(dialog->Offer(), nullptr);
  dialog->Offer()->OnControlEvent(2, ControlPane::kHitButton);
  // Three passes of 10 s, 30 s in all, bring neither an alert nor a close, so an early reply
  // leaves no time-out armed.
  s.Run(3, 10000);
  EXPECT_TRUE(live.Get());
  EXPECT_TRUE(s.AlertTexts().empty());
}

TEST(BrowserDialogRequest, ASecondBoardPacketIsAppliedToTheOpenDialog) {
  ScopedFakeBrowser fake;
  BrowserDialogStage s;
  auto* dialog = new BrowserDialogPane(nullptr, nullptr);
  // The reply and then another board, one through the packet handler, one
  // through the map view's opener.
  Event reply;
  // The first board comes through the packet handler, which takes it and returns true.
  SWebBoard board = kBoardOne;
  reply.packet = &board;
  EXPECT_TRUE(dialog->HandlePacket(reply));
  const SWebBoard second = BoardPacket("http://c.y", "http://c.y/new", "domain=def&v=1");
  // The open dialog is reused: a new base, new cookies and a navigation to the new start page,
  // with still only one browser created.
  BrowserDialogPane::OpenFromPacket(second);
  EXPECT_EQ(BrowserDialogPane::GetInstance(), dialog);
  EXPECT_EQ(dialog->Browser()->BaseUrl(), "http://c.y");
  EXPECT_EQ(BoardCookie("http://c.y", "domain"), "def");
  EXPECT_EQ(BoardCookie("http://c.y", "boardinfo"), "v%3D1");
  EXPECT_EQ(fake.state.calls, (std::vector<std::string>{"create 520x320", "move 60 60 520 320",
                                                        "navigate http://b.x/board/list", "navigate http://c.y/new"}));
  // No request time-out is left.
  s.Run(1, 20000);
  // 20 s after both boards, no request time-out has fired.
  EXPECT_TRUE(s.AlertTexts().empty());
  EXPECT_FALSE(dialog->IsClosed());
  // Other packets are not taken.
  Event other;
  EXPECT_FALSE(dialog->HandlePacket(other));
}

TEST(BrowserDialogEvents, WhatThePagesDoEndsAsTheTimersSay) {
  struct Case {
    const char* what;
    std::function<void(plat::BrowserEvents&)> act;
    uint32_t ms;
    const char* alert;  // null: none
    bool closes;
  } cases[] = {
      {"a page that loads in time", [](plat::BrowserEvents& e) { e.OnNavigateComplete(1), e.OnDocumentComplete(1); },
       30000, nullptr, false},
      {"a page that never completes", [](plat::BrowserEvents& e) { e.OnNavigateComplete(1), e.OnDocumentComplete(2); },
       30000, "Navigation Timeout", true},
      {"a page still loading at 29.9 s", [](plat::BrowserEvents& e) { e.OnNavigateComplete(1); }, 29900, nullptr,
       false},
      {"the error page", [](plat::BrowserEvents& e) { e.OnBeforeNavigate("res://ieframe.dll/dnserror.htm"); }, 0,
       "Navigation Failed", true},
      {"the close script", [](plat::BrowserEvents& e) { e.OnBeforeNavigate("javascript:close();"); }, 0, nullptr, true},
      {"the close script as the page completes",
       [](plat::BrowserEvents& e) {
         e.OnNavigateComplete(1);
         e.OnBeforeNavigate("javascript:close();");
         e.OnDocumentComplete(1);
       },
       0, nullptr, true},
      {"a page closing its window", [](plat::BrowserEvents& e) { e.OnWindowClosing(); }, 0, nullptr, true},
  };
  // 30000 ms is the navigation time-out: a page whose navigation completed but whose document
  // under the same id did not by then raises Navigation Timeout and closes, while 29900 ms does
  // not. The error page and the close script act without waiting, and every close shuts down the
  // fake and releases the window button.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedFakeBrowser fake;
    BrowserDialogStage s;
    WindowButtonsPane* row = s.PressedRow();
    s.Run(1);  // the dispatcher's time is the clock's
    auto* dialog = new BrowserDialogPane(&kBoardOne, nullptr);
    LiveRef<InputHandler> live(dialog);
    // With a browser, the close button is hidden and no offer is made.
    EXPECT_FALSE(dialog->GetControl(BrowserDialogPane::kCloseControl)->IsShown());
    EXPECT_EQ(dialog->Offer(), nullptr) << "a browser shows the board itself";
    // The case's events run, one pass then moves the clock by its milliseconds, and a second pass
    // lets any close finish.
    c.act(*fake.state.events);
    s.Run(1, c.ms);
    s.Run(1);
    EXPECT_EQ(s.AlertTexts(), c.alert ? std::vector<std::string>{c.alert} : std::vector<std::string>{});
    EXPECT_EQ(!live.Get(), c.closes);
    EXPECT_EQ(row->PressedButton(), c.closes ? -1 : 0);
    if (c.closes) {
      EXPECT_EQ(fake.state.calls.back(), "shutdown");
    }
    s.Throw(row);
  }
}

TEST(BrowserDialogEvents, TheFirstCompletedPageShowsTheBrowser) {
  ScopedFakeBrowser fake;
  BrowserDialogStage s;
  auto* dialog = new BrowserDialogPane(&kBoardOne, nullptr);
  EXPECT_FALSE(fake.state.visible);
  // An inner frame's page does not count; the timed one does.
  fake.state.events->OnNavigateComplete(5);
  fake.state.events->OnNavigateComplete(6);
  fake.state.events->OnDocumentComplete(6);
  EXPECT_FALSE(fake.state.visible);
  fake.state.events->OnDocumentComplete(5);
  EXPECT_TRUE(fake.state.visible);
  EXPECT_TRUE(dialog->Browser()->IsBrowserWindowVisible());
  EXPECT_FALSE(dialog->Browser()->IsFirstDocumentPending());
  // Closing hides and shuts the browser down.
  dialog->Close();
  // Closing hides the browser, shuts it down and drops the fake's event sink, which is left null.
  EXPECT_EQ(fake.state.calls.back(), "shutdown");
  EXPECT_EQ(fake.state.events, nullptr);
}
