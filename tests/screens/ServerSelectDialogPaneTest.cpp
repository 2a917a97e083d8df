// The server selection: the list request, following the server's list,
// the framed and the growing forms, choosing, the gateway's second dialog
// and the tips.
#include "core/Event.h"
#include "packet/PacketFactory.h"
#include "panes/ControlPane.h"
#include "platform/File.h"
#include "panes/ToolTipPane.h"
#include "screens/ServerSelectDialogPane.h"
#include "screens/StartScreensFixture.h"
#include "support/formats/ServerListWriter.h"

namespace {

// Each test starts from the main menu, with the server packet factory installed and no server
// chosen.
class ServerSelectTest : public StartScreensFixture {
 protected:
  void SetUp() override {
    StartScreensFixture::SetUp();
    harness->Dispatcher()->SetPacketFactory(std::make_unique<server_pck_factory>());
    GetServerChoice() = ServerChoice{};
    menu = OpenMainMenu();
    // Cleared after the menu opens, so packets sent while opening it don't count against the
    // tests' expectations.
    link.sent.clear();
  }
  void TearDown() override {
    ToolTipPane::HideTip();
    // Both pointers are read before anything is destroyed, and the second dialog goes first. A
    // dialog a test has already destroyed reads as null through the LiveRef and is skipped.
    for (Pane* p : {static_cast<Pane*>(second()), static_cast<Pane*>(dialog.Get())})
      if (p) BlackHole::DestroyPaneNow(p);
    harness->RunPasses(1);
    GetServerChoice() = ServerChoice{};
    StartScreensFixture::TearDown();
  }
  // Null when no dialog is open. Otherwise the open dialog's gateway dialog, which may itself be
  // null.
  ServerSelectDialogPane2* second() const { return dialog.Get() ? dialog.Get()->SecondDialog() : nullptr; }

  // Row i gets id 10 + i, one shared address, port 2610 and name "server<i>". Only index gatewayAt
  // is marked as a gateway, and the default -1 marks none. Rows(4, 2) gives ids 10 to 13 with the
  // third row a gateway.
  static std::vector<qvfmt::ServerRow> Rows(int n, int gatewayAt = -1) {
    std::vector<qvfmt::ServerRow> rows;
    for (int i = 0; i < n; ++i)
      rows.push_back({static_cast<uint8_t>(10 + i), 0x0A000001u, 2610, "server" + std::to_string(i),
                      static_cast<uint8_t>(i == gatewayAt), " "});
    return rows;
  }
  // Puts the list straight into the configuration in wire form, with no packet on the link.
  void SetList(const std::vector<qvfmt::ServerRow>& rows) {
    const std::vector<uint8_t> wire = qvfmt::BuildServerListWire(rows);
    ASSERT_TRUE(config->serverList.SetFromWire(wire.data(), wire.size()));
  }
  // The server's list packet as it arrives on the link.
  void SendList(const std::vector<qvfmt::ServerRow>& rows) {
    // A leading byte 0x56, then the list zlib-compressed behind a 16-bit length. One pass lets the
    // dialog handle it.
    std::vector<uint8_t> packet{0x56};
    const std::vector<uint8_t> body = qvfmt::WithLength16(qvfmt::ZlibCompress(qvfmt::BuildServerListWire(rows)));
    packet.insert(packet.end(), body.begin(), body.end());
    harness->Events()->PostReceivedPacket(packet.data(), static_cast<int32_t>(packet.size()));
    harness->RunPasses(1);
  }
  // The frameless layout in place of the framed one.
  void UseFramelessLayout() {
    // The archive is rebuilt with lsvr.txt swapped for the frameless layout text, and opened over
    // advgBytes kept in the fixture. The GUI unloads afterwards so later panes don't keep layouts
    // read from the old archive.
    std::vector<qvfmt::ArchiveEntry> advg = gui_sample::Entries("advg.dat");
    for (auto& e : advg)
      if (e.name == "lsvr.txt") {
        const std::string text = gui_sample::ServerFramelessLayout();
        e.data.assign(text.begin(), text.end());
      }
    std::string error;
    ASSERT_TRUE(qvfmt::BuildArchive(std::move(advg), qvfmt::ArchiveLayout::Plain, advgBytes, &error)) << error;
    GetAdvGArchive()->Close();
    ASSERT_EQ(GetAdvGArchive()->OpenMemory(advgBytes.data(), advgBytes.size()), 1);
    gui->UnloadAll();
  }
  // request decides whether the dialog asks the server for its list. The LiveRef lets tests see
  // the dialog go away.
  ServerSelectDialogPane* Open(bool request) {
    auto* d = new ServerSelectDialogPane(menu, request);
    dialog = d;
    return d;
  }
  // Aims 2 pixels inside the top-left corner of the row's rectangle. row must index an existing
  // rectangle.
  static Event Mouse(uint8_t kind, int32_t row, const ServerRows& rows) {
    Event e;
    e.kind = kind;
    e.v = rows.rects[static_cast<size_t>(row)].top + 2;
    e.h = rows.rects[static_cast<size_t>(row)].left + 2;
    return e;
  }
  static void DoubleClick(Pane* d, const ServerRows& rows, int32_t row) {
    Event e = Mouse(kLeftDoubleClick, row, rows);
    d->OnMouseEvent(e);
  }
  static int32_t FrameHeight(Pane* d) {
    Rect f;
    d->GetFrame(&f);
    return f.bottom - f.top;
  }

  MainMenuPane* menu = nullptr;
  LiveRef<ServerSelectDialogPane> dialog;
  std::vector<uint8_t> advgBytes;
};

TEST_F(ServerSelectTest, TheListIsRequestedOnlyWhenAskedAndFollowsTheServer) {
  SetList(Rows(2));
  // Opened without asking, so nothing goes out.
  ServerSelectDialogPane* d = Open(false);
  EXPECT_TRUE(link.sent.empty());
  BlackHole::DestroyPaneNow(d);

  d = Open(true);
  // With asking, a single "57 01 00" packet. The reply's three rows then replace the two set
  // locally.
  EXPECT_EQ(SentHex(), (std::vector<std::string>{"57 01 00"}));
  SendList(Rows(3));
  ASSERT_EQ(config->serverList.Count(), 3);
  EXPECT_EQ(config->serverList.entries[2].name, "server2");
  // Replacing the list saved it.
  std::vector<uint8_t> saved;
  EXPECT_TRUE(plat::ReadWholeFile(harness->Folder() + "/mServer2.tbl", saved));
}

TEST_F(ServerSelectTest, FramelessGrowsWithTheListUpToTheScreen) {
  UseFramelessLayout();
  struct Case {
    int entries;
    int rows;
  };
  // 5 rows fit in the top and bottom; the screen takes 15 more.
  const int fits = 5 + (480 - gui_sample::kServerTopHeight - gui_sample::kServerBottomHeight) / gui_sample::kServerRowStep;
  // 3 entries still show the 5-row minimum, 8 show 8, and 200 are capped at fits. The frame height
  // grows by one step for each row past 5.
  const Case cases[] = {{3, 5}, {8, 8}, {200, fits}};
  for (const Case& c : cases) {
    SetList(Rows(c.entries));
    ServerSelectDialogPane* d = Open(false);
    ASSERT_FALSE(d->Rows().framed);
    EXPECT_EQ(d->Rows().rows, c.rows) << c.entries;
    EXPECT_EQ(FrameHeight(d), gui_sample::kServerTopHeight + gui_sample::kServerBottomHeight +
                                  (c.rows - 5) * gui_sample::kServerRowStep)
        << c.entries;
    EXPECT_LE(FrameHeight(d), 480);
    BlackHole::DestroyPaneNow(d);
  }
  // What does not fit scrolls with the keys and the wheel.
  ServerSelectDialogPane* d = Open(false);
  Event wheel;
  wheel.kind = kWheel;
  wheel.wheelSteps = -3;
  // A wheel of -3 moves the view down three rows. -1000 stops at 200 - fits, the last full page.
  d->OnMouseEvent(wheel);
  EXPECT_EQ(d->Rows().firstVisible, 3);
  wheel.wheelSteps = -1000;
  d->OnMouseEvent(wheel);
  EXPECT_EQ(d->Rows().firstVisible, 200 - fits);
  harness->Key(MainMenuPane::kArrowUp);
  harness->RunPasses(1);
  EXPECT_EQ(d->Rows().firstVisible, 199 - fits);
  harness->Key(MainMenuPane::kArrowDown);
  harness->RunPasses(1);
  EXPECT_EQ(d->Rows().firstVisible, 200 - fits);
  // Row 0 shows entry firstVisible, so the double click chooses that one.
  DoubleClick(d, d->Rows(), 0);
  EXPECT_EQ(GetServerChoice().worldName, "server" + std::to_string(200 - fits));
}

TEST_F(ServerSelectTest, FramedScrollsFiveRowsAndChoosesWhatItShows) {
  SetList(Rows(8));
  // 8 entries in a 5-row view leave 3 steps of scrolling. UpdateControls runs after each step
  // because the button states are read.
  ServerSelectDialogPane* d = Open(false);
  ASSERT_TRUE(d->Rows().framed);
  EXPECT_EQ(d->Rows().rows, 5);
  EXPECT_FALSE(d->GetControl(ServerSelectDialogPane::kUp)->IsEnabled());
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(d->GetControl(ServerSelectDialogPane::kDown)->IsEnabled()) << i;
    d->OnControlEvent(ServerSelectDialogPane::kDown, 7);
    d->UpdateControls();
  }
  EXPECT_EQ(d->Rows().firstVisible, 3);
  EXPECT_FALSE(d->GetControl(ServerSelectDialogPane::kDown)->IsEnabled());
  EXPECT_TRUE(d->GetControl(ServerSelectDialogPane::kUp)->IsEnabled());
  // Row 0 now shows entry 3, whose id 13 goes out as 0d, and the list's selection becomes 3.
  DoubleClick(d, d->Rows(), 0);
  EXPECT_EQ(SentHex(), (std::vector<std::string>{"57 00 0d 00"}));
  EXPECT_EQ(GetServerChoice().worldName, "server3");
  EXPECT_EQ(config->serverList.selected, 3);
  EXPECT_TRUE(menu->IsAwaitingServer());
}

TEST_F(ServerSelectTest, TheNameBeforeTheSemicolonIsTheWorldTheRestTheTip) {
  // The world is the part before the semicolon, so the second row has an empty world. A name
  // without a semicolon has no tip, and (0, 0) is outside every row.
  auto rows = Rows(3);
  rows[0].name = "Alpha;tip";
  rows[1].name = ";only a tip";
  SetList(rows);
  ServerSelectDialogPane* d = Open(false);
  EXPECT_EQ(d->TipAt(d->Rows().rects[0].top + 2, d->Rows().rects[0].left + 2), "tip");
  EXPECT_EQ(d->TipAt(d->Rows().rects[1].top + 2, d->Rows().rects[1].left + 2), "only a tip");
  EXPECT_EQ(d->TipAt(d->Rows().rects[2].top + 2, d->Rows().rects[2].left + 2), "");
  EXPECT_EQ(d->TipAt(0, 0), "");
  Event move = Mouse(kMouseMove, 0, d->Rows());
  d->OnMouseEvent(move);
  EXPECT_EQ(ToolTipPane::GetTipOwner(), d);
  // A double click on an empty row does nothing.
  DoubleClick(d, d->Rows(), 4);
  EXPECT_TRUE(link.sent.empty());
  DoubleClick(d, d->Rows(), 0);
  // Id 10 goes out as 0a. A plain server uses its own id as the target.
  EXPECT_EQ(SentHex(), (std::vector<std::string>{"57 00 0a 00"}));
  const ServerChoice& c = GetServerChoice();
  EXPECT_EQ(c.worldName, "Alpha");
  EXPECT_EQ(c.serverId, 10);
  EXPECT_EQ(c.targetId, 10);
  EXPECT_FALSE(c.gateway);
  // Every mouse event after the choice is swallowed.
  EXPECT_TRUE(d->IsChoiceMade());
  DoubleClick(d, d->Rows(), 1);
  EXPECT_EQ(link.sent.size(), 1u);
  // One pass after the choice, the dialog is gone.
  harness->RunPasses(1);
  EXPECT_EQ(dialog.Get(), nullptr);
}

TEST_F(ServerSelectTest, AGatewayChoosesThroughTheSecondDialog) {
  // The gateway is index 2 with id 12, and the last row's id becomes 9.
  auto rows = Rows(4, 2);
  rows[3].id = 9;
  SetList(rows);
  ServerSelectDialogPane* d = Open(false);
  // A gateway sends nothing yet: it opens the second dialog, here with three entries for the four
  // rows.
  DoubleClick(d, d->Rows(), 2);
  ServerSelectDialogPane2* s = d->SecondDialog();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(link.sent.empty());
  ASSERT_EQ(s->Entries().size(), 3u);
  // A second double click opens no other.
  DoubleClick(d, d->Rows(), 2);
  EXPECT_EQ(d->SecondDialog(), s);
  s->PickRow(2);  // the server with id 9
  EXPECT_TRUE(link.sent.empty());  // through the zero-delay timer
  // The packet carries the gateway's id 12 (0c), while the target is the picked server's 9. The
  // selection is the gateway's index.
  harness->RunPasses(2);
  EXPECT_EQ(SentHex(), (std::vector<std::string>{"57 00 0c 00"}));
  const ServerChoice& c = GetServerChoice();
  EXPECT_EQ(c.worldName, "server2");
  EXPECT_EQ(c.serverId, 12);
  EXPECT_EQ(c.targetId, 9);
  EXPECT_TRUE(c.gateway);
  EXPECT_EQ(config->serverList.selected, 2);
  EXPECT_EQ(CountPanes("ServerSelectDialogPane2"), 0);
}

TEST_F(ServerSelectTest, PickAndSelectByListIndexChooseOnceAndNothingPastTheList) {
  SetList(Rows(4, 2));
  ServerSelectDialogPane* d = Open(false);
  // Index 4 lies past the four-entry list, so nothing happens.
  d->PickEntry(4);
  EXPECT_EQ(d->SecondDialog(), nullptr);
  d->PickEntry(2);  // the gateway: its servers first
  EXPECT_NE(d->SecondDialog(), nullptr);
  EXPECT_TRUE(link.sent.empty());
  // A plain entry chosen directly while the gateway dialog is open: its id 11 goes out as 0b.
  d->PickEntry(1);
  EXPECT_EQ(SentHex(), (std::vector<std::string>{"57 00 0b 00"}));
  EXPECT_EQ(GetServerChoice().worldName, "server1");
  EXPECT_EQ(GetServerChoice().targetId, 11);
  EXPECT_FALSE(GetServerChoice().gateway);
  EXPECT_EQ(config->serverList.selected, 1);
  EXPECT_EQ(menu->IsAwaitingServer(), 1u);
  // Both come after the choice, so nothing more is sent.
  d->PickEntry(0);
  d->SelectEntry(3, 13);
  EXPECT_EQ(link.sent.size(), 1u) << "one choice only";
  harness->RunPasses(1);
  EXPECT_EQ(CountPanes("ServerSelectDialogPane2"), 0) << "the gateway's list goes with the choice";

  struct Case {
    size_t index;
    uint8_t target;
    std::vector<std::string> sent;
    bool gateway;
  };
  // The target is taken from the caller: index 0 sends id 10 yet keeps target 30. Only the gateway
  // at index 2 marks the choice as a gateway. Index 4 sends nothing.
  const Case cases[] = {{2, 9, {"57 00 0c 00"}, true}, {0, 30, {"57 00 0a 00"}, false}, {4, 1, {}, false}};
  for (const Case& c : cases) {
    GetServerChoice() = ServerChoice{};
    link.sent.clear();
    ServerSelectDialogPane* fresh = Open(false);
    fresh->SelectEntry(c.index, c.target);
    EXPECT_EQ(SentHex(), c.sent) << c.index;
    EXPECT_EQ(fresh->IsChoiceMade(), !c.sent.empty()) << c.index;
    if (c.sent.empty()) {
      // No choice was made to close this dialog, so it is destroyed here before the next Open
      // replaces the reference.
      BlackHole::DestroyPaneNow(fresh);
      continue;
    }
    EXPECT_EQ(GetServerChoice().targetId, c.target);
    EXPECT_EQ(GetServerChoice().gateway, c.gateway);
    EXPECT_EQ(config->serverList.selected, c.index);
    harness->RunPasses(1);
  }
}

TEST_F(ServerSelectTest, ASecondDialogGoneBeforeItsTimerChangesNothing) {
  SetList(Rows(4, 2));
  ServerSelectDialogPane* d = Open(false);
  DoubleClick(d, d->Rows(), 2);
  ServerSelectDialogPane2* s = d->SecondDialog();
  ASSERT_NE(s, nullptr);
  // The pick waits on a timer. Destroying the second dialog before the timer fires leaves no
  // choice and sends nothing.
  s->PickRow(0);
  BlackHole::DestroyPaneNow(s);
  harness->RunPasses(2);
  EXPECT_TRUE(link.sent.empty());
  EXPECT_FALSE(d->IsChoiceMade());
  EXPECT_EQ(GetServerChoice().worldName, "");
  // A timer with an index past the copies is refused too.
  EXPECT_TRUE(d->OnTimer(ServerSelectDialogPane::kGatewayTimer, 99, 2));
  EXPECT_TRUE(link.sent.empty());
}

TEST_F(ServerSelectTest, AListThatNeverComesGoesBackToTheTerminal) {
  // The time-out is set before Open, so both dialogs below use it.
  GetEditionSettings().serverListTimeoutMs = 1000;
  // A list in time: the time-out does nothing.
  Open(true);
  SendList(Rows(2));
  harness->RunPasses(2, 1000);
  EXPECT_NE(dialog.Get(), nullptr);
  EXPECT_EQ(CountPanes("AlertPane"), 0);
  BlackHole::DestroyPaneNow(dialog.Get());

  Open(true);
  // The first run stays inside the time-out and the second goes past it. The menu then closes into
  // the terminal with one alert, and the quit hook never runs.
  harness->RunPasses(1, 500);
  EXPECT_NE(dialog.Get(), nullptr);
  harness->RunPasses(2, 600);
  EXPECT_EQ(dialog.Get(), nullptr);
  EXPECT_EQ(MainMenuPane::GetInstance(), nullptr);
  ASSERT_NE(TerminalPane::GetInstance(), nullptr);
  EXPECT_EQ(CountPanes("AlertPane"), 1);
  EXPECT_EQ(quits, 0);
}

}  // namespace
