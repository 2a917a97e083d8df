// The moderator's sanction tool on the pane stage: a temporary program
// folder for the ban list, the wall clock fixed at 2026-12-15 10:00 UTC, a
// spell page of the test's own, a recording link and the real batch queue.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "bulletin/BanList.h"
#include "bulletin/BulletinBangModerator.h"
#include "bulletin/BulletinBangNotifyDialog.h"
#include "bulletin/BulletinBangUserBatchSession.h"
#include "bulletin/StringListPane.h"
#include "panes/AlertPane.h"
#include "panes/BlackHole.h"
#include "panes/GUI.h"
#include "panes/Screen.h"
#include "panes/ScreenPane.h"
#include "platform/Headless.h"
#include "support/FakeLink.h"
#include "support/PaneHarness.h"
#include "support/formats/SanctionSampleData.h"
#include "world/WorldLog.h"

namespace {

constexpr int64_t kBangNow = 1797328800;  // 2026-12-15 10:00:00 UTC
constexpr uint32_t kBangToday = 20261215;
constexpr int32_t kBangBoardSlot = 3;
constexpr int32_t kBangBindSlot = 10;

struct BulletinBangStage {
  explicit BulletinBangStage(std::string server = "") : server(std::move(server)) {
    Socket::SetLink(&link);
    gui = new GUI;
    plat::HeadlessSetWallClock(kBangNow, 9 * 3600);
    spells.assign(BulletinBangUserBatchSession::kSpellSlots, "");
    spells[1] = "구";
    spells[kBangBoardSlot] = "게시판쓰기제재";
    spells[kBangBindSlot] = "구속의사슬";
    spells[20] = "구속";
    BulletinBangUserBatchSession::SetSpellNameSource([this](int32_t slot) { return spells[slot]; });
    ban_list::SetServerNameSource([this] { return this->server; });
    BoardModerator::Install(&moderator);
  }
  ~BulletinBangStage() {
    moderator.Close();
    harness.RunPasses(2);
    BulletinBangUserBatchSession::SetSpellNameSource(nullptr);
    ban_list::SetServerNameSource(nullptr);
    plat::HeadlessUseHostWallClock();
    Socket::SetLink(nullptr);
    delete gui;
  }

  std::string ListPath(const std::string& file = "banglist.txt") const { return harness.Folder() + "/" + file; }
  void WriteList(const std::string& bytes) { std::ofstream(ListPath(), std::ios::binary) << bytes; }
  std::optional<std::string> ReadList(const std::string& file = "banglist.txt") const {
    std::ifstream in(ListPath(file), std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  BulletinBangUserBatchSession* Queue() const { return BulletinBangUserBatchSession::GetInstance(); }
  // The moderator's step as the article list takes it.
  void Step(const std::vector<std::string>& authors) {
    for (const std::string& a : authors) moderator.AddUser(a.c_str());
    if (!authors.empty()) moderator.Notify();
  }
  template <class T>
  std::vector<T*> Standing(Pane* parent = nullptr) const {
    std::vector<T*> out;
    if (!parent) parent = harness.Root();
    for (Pane* p : harness.Tree()->ChildPanes(parent)) {
      if (auto* t = dynamic_cast<T*>(p)) out.push_back(t);
      for (T* below : Standing<T>(p)) out.push_back(below);
    }
    return out;
  }
  BulletinBangNotifyDialog* Dialog() const {
    const auto dialogs = Standing<BulletinBangNotifyDialog>();
    return dialogs.empty() ? nullptr : dialogs.back();
  }
  // The casts sent, as text: the slot byte then the argument.
  std::vector<std::string> Casts() const {
    std::vector<std::string> out;
    for (const auto& p : link.sent)
      if (p.size() >= 2 && p[0] == 0x0F)
        out.push_back(std::to_string(p[1]) + " " + std::string(p.begin() + 2, p.end()));
    return out;
  }
  void Answer(int32_t control) {
    BulletinBangNotifyDialog* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    dialog->OnControlEvent(control, 7);
  }

  std::string server;
  PaneHarness harness;
  FakeLink link;
  GUI* gui = nullptr;
  std::vector<std::string> spells;
  BulletinBangModerator moderator;
};

}  // namespace

// Each author against the ban list: the report line, the casts after OK
// and the record afterwards. Level = the stored count up to 7; the board
// spell goes first; a record of today, or an author queued earlier in the
// same step, gets a skip line and no job.
TEST(BulletinBangTest, BanListDecidesLinesCastsAndRecords) {
  struct Case {
    const char* what;
    std::string list;
    std::vector<std::string> authors;
    std::vector<std::string> lines;
    std::vector<std::string> casts;
    std::string after;
  };
  const std::string five = sanction_sample::Record("Five", '5', 20261201);
  const Case cases[] = {
      {"new author",
       "",
       {"Newbie"},
       {"Newbie        , 경고  0회 게시판        1분  구속        0분\n"},
       {"4 Newbie 1 게시판오용1차경고"},
       sanction_sample::Record("Newbie", '1', kBangToday)},
      {"count 5",
       five,
       {"Five"},
       {"Five          , 경고  5회 게시판    10000분  구속    10000분\n"},
       {"4 Five 10000 게시판오용6차경고", "11 Five 10000 게시판오용6차경고"},
       sanction_sample::Record("Five", '6', kBangToday)},
      {"count 8 stays",
       sanction_sample::Record("Eight", '8', 20250101),
       {"Eight"},
       {"Eight         , 경고  7회 게시판    30000분  구속    30000분\n"},
       {"4 Eight 30000 게시판오용8차경고", "11 Eight 30000 게시판오용8차경고"},
       sanction_sample::Record("Eight", '8', kBangToday)},
      {"sanctioned today",
       sanction_sample::Record("Today", '3', kBangToday),
       {"Today"},
       {"Today         , 경고  3회 오늘 경고 당했으므로 skip\n"},
       {},
       sanction_sample::Record("Today", '3', kBangToday)},
      {"same author twice",
       five,
       {"Five", "Five"},
       {"Five          , 경고  5회 게시판    10000분  구속    10000분\n",
        "Five          , 경고  5회 오늘 경고 당했으므로 skip\n"},
       {"4 Five 10000 게시판오용6차경고", "11 Five 10000 게시판오용6차경고"},
       sanction_sample::Record("Five", '6', kBangToday)},
      {"names compared whole",
       sanction_sample::Record("Fiver", '2', 20261201) + five,
       {"Five"},
       {"Five          , 경고  5회 게시판    10000분  구속    10000분\n"},
       {"4 Five 10000 게시판오용6차경고", "11 Five 10000 게시판오용6차경고"},
       sanction_sample::Record("Fiver", '2', 20261201) + sanction_sample::Record("Five", '6', kBangToday)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BulletinBangStage stage;
    if (!c.list.empty()) stage.WriteList(c.list);
    stage.Step(c.authors);
    BulletinBangNotifyDialog* dialog = stage.Dialog();
    ASSERT_NE(dialog, nullptr);
    std::vector<std::string> shown;
    for (int32_t i = 0; i < dialog->List()->GetItemCount(); ++i) shown.push_back(dialog->List()->Line(i));
    EXPECT_EQ(shown, c.lines);
    EXPECT_TRUE(stage.Queue()->ReportLines().empty());
    EXPECT_TRUE(stage.Standing<AlertPane>().empty());
    stage.Answer(BulletinBangNotifyDialog::kOk);
    stage.harness.RunPasses(4, 10);
    EXPECT_EQ(stage.Casts(), c.casts);
    EXPECT_EQ(stage.ReadList().value_or("<none>"), c.after);
    EXPECT_EQ(stage.Queue()->QueuedCount(), 0u);
  }
}

// A new author's record is written at once, in the file's exact form, and
// the dialog stands centred on the screen with whole rows in its list.
TEST(BulletinBangTest, NewAuthorRecordAndDialogPlace) {
  BulletinBangStage stage;
  stage.WriteList("junk");
  stage.Step({"Ann"});
  EXPECT_EQ(stage.ReadList().value_or("<none>"), "junk\r\n-Ann-----------------------------0000000000\r\n");
  BulletinBangNotifyDialog* dialog = stage.Dialog();
  ASSERT_NE(dialog, nullptr);
  Rect frame;
  dialog->GetFrame(&frame);
  EXPECT_EQ(frame, (Rect{140, 140, 340, 500}));
  EXPECT_EQ(dialog->GetTitle(), "Notify");
  EXPECT_EQ(dialog->GetDefaultControl(), BulletinBangNotifyDialog::kOk);
  EXPECT_EQ(dialog->GetCancelControl(), DialogPane::kNoControl);
  Rect list;
  dialog->GetControl(BulletinBangNotifyDialog::kList)->GetFrame(&list);
  EXPECT_EQ(list.Height(), 91);
  EXPECT_EQ(stage.link.sent.size(), 0u);
}

// OK: one job per dispatcher pass, in queued order; the dialog is gone.
TEST(BulletinBangTest, OkRunsOneJobPerPass) {
  BulletinBangStage stage;
  stage.Step({"A1", "B2", "C3"});
  EXPECT_EQ(stage.Queue()->QueuedCount(), 3u);
  stage.Answer(BulletinBangNotifyDialog::kOk);
  EXPECT_TRUE(stage.Dialog() == nullptr || stage.Dialog()->IsClosed());
  std::vector<size_t> sentAfterPass;
  for (int i = 0; i < 4; ++i) {
    stage.harness.RunPasses(1, 10);
    sentAfterPass.push_back(stage.Casts().size());
  }
  EXPECT_EQ(sentAfterPass, (std::vector<size_t>{1, 2, 3, 3}));
  EXPECT_EQ(stage.Casts().front(), "4 A1 1 게시판오용1차경고");
  EXPECT_EQ(stage.Casts().back(), "4 C3 1 게시판오용1차경고");
  EXPECT_EQ(stage.Standing<BulletinBangNotifyDialog>().size(), 0u);
}

// CANCEL sends nothing and leaves the file as the step left it; the
// authors are not held as sanctioned today, so the next step queues them
// again.
TEST(BulletinBangTest, CancelChangesNothing) {
  BulletinBangStage stage;
  stage.WriteList(sanction_sample::Record("Five", '5', 20261201));
  stage.Step({"Five", "Newbie"});
  const std::optional<std::string> before = stage.ReadList();
  stage.Answer(BulletinBangNotifyDialog::kCancel);
  stage.harness.RunPasses(3, 10);
  EXPECT_TRUE(stage.Casts().empty());
  EXPECT_EQ(stage.ReadList(), before);
  EXPECT_EQ(stage.Queue()->QueuedCount(), 0u);
  uint32_t date = 0;
  EXPECT_FALSE(stage.Queue()->FindQueuedDate("Five", &date));

  stage.Step({"Five"});
  ASSERT_NE(stage.Dialog(), nullptr);
  EXPECT_EQ(stage.Dialog()->List()->Line(0), "Five          , 경고  5회 게시판    10000분  구속    10000분\n");
  EXPECT_EQ(stage.Queue()->QueuedCount(), 1u);
}

// A spell missing from the page: the alert over the dialog; a job that
// needs it sends nothing and leaves its record, one that does not still
// runs.
TEST(BulletinBangTest, MissingSpellRefusesTheJobThatNeedsIt) {
  BulletinBangStage stage;
  stage.spells[kBangBindSlot] = "";
  stage.spells[20] = "";
  const std::string five = sanction_sample::Record("Five", '5', 20261201);
  stage.WriteList(five);
  stage.Step({"Five", "Newbie"});
  EXPECT_EQ(stage.Queue()->BoardSpellSlot(), kBangBoardSlot);
  EXPECT_EQ(stage.Queue()->BindSpellSlot(), BulletinBangUserBatchSession::kNoSlot);
  const auto alerts = stage.Standing<AlertPane>();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0]->Text(), "경고 : 게시판쓰기제재, 구속 마법을 찾을 수 없습니다.");
  EXPECT_EQ(alerts[0]->Owner(), stage.Dialog());
  stage.Answer(BulletinBangNotifyDialog::kOk);
  stage.harness.RunPasses(4, 10);
  EXPECT_EQ(stage.Casts(), (std::vector<std::string>{"4 Newbie 1 게시판오용1차경고"}));
  EXPECT_EQ(stage.ReadList().value_or("<none>"), five + sanction_sample::Record("Newbie", '1', kBangToday));
  // Refused, so not held for today either.
  uint32_t date = 0;
  EXPECT_FALSE(stage.Queue()->FindQueuedDate("Five", &date));
}

// The ban list is the server's: its name without blanks, kept to one
// component of the program's folder.
TEST(BulletinBangTest, ServerNameStaysOneComponent) {
  struct Case {
    const char* server;
    const char* file;
  };
  const Case cases[] = {
      {"", "banglist.txt"},
      {"Qorvin 1", "banglistQorvin1.txt"},
      {"../up", "banglist.._up.txt"},
      {"a\\b:c/..", "banglista_b_c_...txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.server);
    BulletinBangStage stage(c.server);
    stage.Step({"Ann"});
    EXPECT_TRUE(stage.ReadList(c.file).has_value());
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(stage.harness.Folder()).parent_path() / "up.txt"));
  }
  EXPECT_EQ(ban_list::StripBlanks("a b\x81 c"), "ab\x81 c");
}

// Names that cannot have a record of their own are refused with no line
// and no job; records cut short or without their digits are passed over
// and kept, and a new record after them reads back.
TEST(BulletinBangTest, BadNamesAndBrokenRecords) {
  BulletinBangStage stage;
  const std::string name32(32, 'n');
  const std::string broken = "-Garb" + std::string(28, '-') + "x000000000\r\n" + "-Cut---";
  stage.WriteList(broken);
  std::vector<std::string> logged;
  WorldLogSink previous =
      SetWorldLogSink([&logged](WorldLogLevel, const std::string& text) { logged.push_back(text); });
  stage.Step({std::string(33, 'n'), "Dash-", "", name32, "Garb", "Cut"});
  SetWorldLogSink(previous);
  EXPECT_EQ(logged.size(), 3u);
  for (const std::string& line : logged) EXPECT_NE(line.find("refused"), std::string::npos) << line;
  ASSERT_NE(stage.Dialog(), nullptr);
  EXPECT_EQ(stage.Dialog()->List()->GetItemCount(), 3);
  EXPECT_EQ(stage.Queue()->QueuedCount(), 3u);
  const std::string expected = broken + "\r\n" + sanction_sample::Record(name32, '0', 0) +
                               sanction_sample::Record("Garb", '0', 0) + sanction_sample::Record("Cut", '0', 0);
  EXPECT_EQ(stage.ReadList().value_or("<none>"), expected);
  ban_list::BanListFile list;
  ASSERT_TRUE(list.Load(""));
  EXPECT_EQ(list.Find("Cut"), expected.size() - ban_list::kRecordBytes);
  EXPECT_EQ(list.Find("Dash-"), std::string_view::npos);
}

// The session ending with jobs queued (the board closed, program end):
// they are dropped unrun and deleted, and an answer after that does
// nothing.
TEST(BulletinBangTest, EndedSessionDropsItsJobs) {
  BulletinBangStage stage;
  stage.Step({"A1", "B2"});
  const std::optional<std::string> before = stage.ReadList();
  stage.moderator.Close();
  EXPECT_EQ(stage.Queue(), nullptr);
  stage.Answer(BulletinBangNotifyDialog::kOk);
  stage.harness.RunPasses(3, 10);
  EXPECT_TRUE(stage.Casts().empty());
  EXPECT_EQ(stage.ReadList(), before);
  EXPECT_EQ(stage.harness.Bin()->Count(), 0);
}

// Lines are cut to 127 bytes, never inside a double-byte character.
TEST(BulletinBangTest, ListLinesCutOnCharacterBoundary) {
  PaneHarness harness;
  auto* list = new StringListPane(BulletinBangNotifyDialog::kMaxLineBytes, 300);
  const std::string ascii(130, 'a');
  const std::string korean = std::string(126, 'a') + "가나";
  list->SetLines({ascii, korean, "short\n"});
  EXPECT_EQ(list->Line(0), std::string(127, 'a'));
  EXPECT_EQ(list->Line(1), std::string(126, 'a'));
  EXPECT_EQ(list->Line(2), "short\n");
  list->SetLines({"one"});
  EXPECT_EQ(list->GetItemCount(), 1);
  BlackHole::DestroyPaneNow(list);
}
