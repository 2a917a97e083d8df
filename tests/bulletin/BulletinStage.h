#pragma once
// The board client's stage: the panel stage (map view, player's pane, game
// screen root, main screen layout with its board frame, message table
// "M<n>"), the window and bottom button rows, the two board layouts in the
// interface archive, the scripted board link in one of its two answer modes,
// and recording stand-ins for the board alerts and the sanction tool.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "bulletin/ArticleListDialog.h"
#include "bulletin/ArticleListPane.h"
#include "bulletin/BoardListDialog.h"
#include "bulletin/BoardModerator.h"
#include "bulletin/BulletinAlerts.h"
#include "bulletin/BulletinProtocol.h"
#include "bulletin/BulletinSession.h"
#include "panels/BtmButtonsPane.h"
#include "panels/OptionDialogStage.h"
#include "panels/WindowButtonsPane.h"
#include "panes/AlertPane.h"
#include "panes/Screen.h"
#include "panes/ScreenDimmer.h"
#include "panes/ScreenPane.h"
#include "support/formats/BoardReplyWriter.h"
#include "support/BoardScriptedLink.h"
#include "support/formats/GuiSampleData.h"
#include "support/formats/LayoutWriter.h"

using BoardMode = BoardScriptedLink::Mode;
constexpr BoardMode kBoardModes[] = {BoardMode::kInsideSend, BoardMode::kNextPass};

inline const char* BoardModeName(BoardMode m) { return m == BoardMode::kInsideSend ? "inside" : "next pass"; }

// Where the fixture layouts put things.
constexpr Rect kBoardListRect{40, 20, 280, 400};
constexpr Rect kArticleListRect{40, 20, 310, 500};

inline std::vector<uint8_t> BoardListLayoutBytes() {
  qvfmt::LayoutText t;
  t.Control("Noname", Rect{0, 0, 320, 520}).Image(gui_sample::kFriendImage, 0);
  t.Control("View", Rect{290, 20, 310, 80}).Image(gui_sample::kFriendImage, 1).Image(gui_sample::kFriendImage, 2);
  t.Control("Quit", Rect{290, 100, 310, 160}).Image(gui_sample::kFriendImage, 3).Image(gui_sample::kFriendImage, 4);
  t.Control("BoardList", kBoardListRect);
  return t.Bytes();
}

// A reading or writing dialog's layout: the buttons in a row, then text
// controls (labels, fields, the content) with two colours each.
inline std::vector<uint8_t> BoardDialogLayoutBytes(const std::vector<const char*>& buttons,
                                                   const std::vector<const char*>& texts) {
  qvfmt::LayoutText t;
  t.Control("Noname", Rect{0, 0, 320, 520}).Image(gui_sample::kFriendImage, 0);
  int32_t left = 10;
  for (const char* b : buttons) {
    t.Control(b, Rect{290, left, 310, left + 60}).Image(gui_sample::kFriendImage, 1).Image(gui_sample::kFriendImage, 2);
    left += 70;
  }
  int32_t top = 10;
  for (const char* name : texts) {
    const bool content = std::string(name) == "Content";
    t.Control(name, Rect{top, 20, top + (content ? 150 : 20), 500}).Color(20).Color(255);
    top += content ? 160 : 30;
  }
  return t.Bytes();
}

inline std::vector<uint8_t> MailListLayoutBytes() {
  qvfmt::LayoutText t;
  t.Control("Noname", Rect{0, 0, 320, 520}).Image(gui_sample::kFriendImage, 0);
  int32_t left = 10;
  for (const char* b : {"View", "New", "Reply", "Delete", "Up", "Quit"}) {
    t.Control(b, Rect{290, left, 310, left + 60}).Image(gui_sample::kFriendImage, 1).Image(gui_sample::kFriendImage, 2);
    left += 70;
  }
  t.Control("MailList", kArticleListRect);
  return t.Bytes();
}

inline std::vector<uint8_t> ArticleListLayoutBytes() {
  qvfmt::LayoutText t;
  t.Control("Noname", Rect{0, 0, 320, 520}).Image(gui_sample::kFriendImage, 0);
  const char* buttons[] = {"View", "New", "Delete", "Up", "Close", "Hilight"};
  int32_t left = 10;
  for (const char* b : buttons) {
    t.Control(b, Rect{290, left, 310, left + 60}).Image(gui_sample::kFriendImage, 1).Image(gui_sample::kFriendImage, 2);
    left += 70;
  }
  t.Control("ArticleList", kArticleListRect);
  return t.Bytes();
}

// The board alerts' door, recorded: "confirm <fromList>", "reply <text>".
class RecordingBulletinAlerts : public BulletinAlerts {
 public:
  RecordingBulletinAlerts() { Install(this); }
  void OpenConfirmDelete(BulletinDialogPane&, bool fromList) override {
    calls.push_back("confirm " + std::to_string(fromList ? 1 : 0));
  }
  bool IsDeleteReplyOpen() override { return replyOpen; }
  void OpenDeleteReply(BulletinDialogPane&, const std::string& text, bool) override {
    calls.push_back("reply " + text);
    replyOpen = true;
  }
  std::vector<std::string> calls;
  bool replyOpen = false;
};

// The sanction tool, recorded: "add <name>", "notify", "close".
class RecordingBoardModerator : public BoardModerator {
 public:
  RecordingBoardModerator() { Install(this); }
  void AddUser(const char* name) override { calls.push_back(std::string("add ") + name); }
  void Notify() override { calls.push_back("notify"); }
  void Close() override { calls.push_back("close"); }
  std::vector<std::string> calls;
};

inline PanelHarness::Options BulletinStageOptions() {
  PanelHarness::Options o;
  o.map.harness.advgEntries.push_back({"lbdlist.txt", BoardListLayoutBytes()});
  o.map.harness.advgEntries.push_back({"larlist.txt", ArticleListLayoutBytes()});
  o.map.harness.advgEntries.push_back(
      {"larti.txt", BoardDialogLayoutBytes({"Prev", "Next", "New", "Delete", "Up", "Close"},
                                           {"Author", "Title", "Content", "Mmdd"})});
  o.map.harness.advgEntries.push_back(
      {"lnewa.txt", BoardDialogLayoutBytes({"Send", "Cancel"}, {"Author", "Title", "Content"})});
  o.map.harness.advgEntries.push_back({"lmllist.txt", MailListLayoutBytes()});
  o.map.harness.advgEntries.push_back(
      {"lmail.txt", BoardDialogLayoutBytes({"Prev", "Next", "New", "Reply", "Delete", "Up", "Quit"},
                                           {"Author", "Title", "Content", "Mmdd"})});
  o.map.harness.advgEntries.push_back(
      {"lnewm.txt", BoardDialogLayoutBytes({"Send", "Cancel"}, {"Receiver", "ReceiverEdit", "Title", "Content"})});
  return o;
}

struct BulletinStage : OptionDialogStage {
  explicit BulletinStage(BoardMode mode) : OptionDialogStage(BulletinStageOptions()), script(panels.Link(), mode) {
    row = new WindowButtonsPane(Root());
    bottom = new BtmButtonsPane(Root());
    Run(1);
    panels.ClearSent();
  }
  ~BulletinStage() {
    if (BulletinSession* s = BulletinSession::GetInstance()) s->Close();
    Run(2);
    Throw(row);
    Throw(bottom);
  }

  // The player's status kind above 0 (a status packet with only its flags).
  void MakePrivileged() { Feed(PacketWriter(0x08).U8(0x40).Bytes()); }
  // Lets answers of the next-pass mode arrive.
  void Settle() { Run(2); }
  BulletinSession* Session() const { return BulletinSession::GetInstance(); }
  // Closed (it leaves at the next pass) or gone.
  bool SessionGone() const { return !Session() || Session()->IsClosed(); }
  BulletinDialogPane* Current() const { return Session() ? Session()->CurrentDialog() : nullptr; }
  template <class T>
  T* CurrentAs() const {
    return dynamic_cast<T*>(Current());
  }
  // Every board request sent, as hex.
  std::vector<std::string> Requests() const {
    std::vector<std::string> out;
    for (const auto& r : script.Requests()) out.push_back(PanelHarness::Hex(r.data(), r.size()));
    return out;
  }
  void ClearRequests() { panels.ClearSent(); }
  // Wait indicators standing anywhere.
  int Dimmers() const {
    int n = 0;
    const std::string tree = const_cast<BulletinStage*>(this)->Harness().DumpTree();
    for (size_t at = tree.find("ScreenDimmer"); at != std::string::npos; at = tree.find("ScreenDimmer", at + 1)) ++n;
    return n;
  }
  // The texts of the alerts standing, sorted.
  std::vector<std::string> AlertTexts() {
    std::vector<std::string> out;
    for (Pane* parent : {static_cast<Pane*>(panels.Panes().Root()), Root(), static_cast<Pane*>(Session())})
      for (Pane* p : Screen::GetInstance()->ChildPanes(parent))
        if (auto* a = dynamic_cast<AlertPane*>(p)) out.push_back(a->Text());
    std::sort(out.begin(), out.end());
    return out;
  }
  // A session opened on a board list of boards 1 and 2.
  void OpenBoardList() {
    script.Answer(bulletin::kOpenRequest, {BoardReplyWriter::BoardList("Boards", {{1, "Free"}, {2, "News"}})});
    new BulletinSession(0);
    Settle();
  }
  // From the board list, board 1's article list of the rows; the older
  // page it asks for at once is answered empty.
  ArticleListDialog* OpenArticleList(const std::vector<BoardReplyWriter::Row>& rows) {
    OpenBoardList();
    auto* boards = CurrentAs<BoardListDialog>();
    if (!boards) return nullptr;
    boards->List()->SetSelection(0);
    script.Answer(bulletin::kListRequest, {BoardReplyWriter::List(1, rows)});
    if (!rows.empty()) script.Answer(bulletin::kListRequest, {BoardReplyWriter::List(1, {})});
    boards->ViewSelected();
    Settle();
    ClearRequests();
    return CurrentAs<ArticleListDialog>();
  }

  BoardScriptedLink script;
  RecordingBulletinAlerts alerts;
  RecordingBoardModerator moderator;
  WindowButtonsPane* row = nullptr;
  BtmButtonsPane* bottom = nullptr;
};
