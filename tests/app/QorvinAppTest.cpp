#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Adventure/LocalServer.h"
#include "Adventure/LocalSocket.h"
#include "Adventure/ZA_HumanObject.h"
#include "Adventure/ZA_ItemDataTable.h"
#include "app/GameWindowOpener.h"
#include "app/QorvinApp.h"
#include "core/ArchiveCaches.h"
#include "core/Error.h"
#include "core/EventDispatcher.h"
#include "core/EventHandlerList.h"
#include "core/EventMan.h"
#include "core/InputMan.h"
#include "core/KeyboardMan.h"
#include "core/Seams.h"
#include "dialogs/MerchantSession.h"
#include "dialogs/RowPictureCache.h"
#include "dialogs/TextMenuDialogEx.h"
#include "display/DirectDrawCanvas.h"
#include "display/DistortionMap.h"
#include "display/ImageServicesBinding.h"
#include "display/VideoSystem.h"
#include "link/LSocket.h"
#include "link/LinkHost.h"
#include "panes/BlackHole.h"
#include "panes/CIPane.h"
#include "panes/GUI.h"
#include "panes/MainScreenLayout.h"
#include "panes/MessageLayout.h"
#include "panes/NpcDialogLayout.h"
#include "panes/PaneRoles.h"
#include "panes/Screen.h"
#include "panes/ScreenPane.h"
#include "panes/ToolTipPane.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Headless.h"
#include "platform/HostLookup.h"
#include "platform/Path.h"
#include "platform/Process.h"
#include "platform/Window.h"
#include "screens/Config.h"
#include "screens/MainMenu.h"
#include "screens/StartScreenHooks.h"
#include "screens/TerminalPane.h"
#include "support/LocalServerHarness.h"
#include "support/LoopbackPeer.h"
#include "support/MerchantMenuStage.h"
#include "support/MerchantMenuVectors.h"
#include "support/TempDir.h"
#include "support/formats/AdventureSampleData.h"
#include "support/formats/ArchiveWriter.h"
#include "support/formats/FontFileWriter.h"
#include "support/formats/GuiSampleData.h"
#include "world/MapGrid.h"
#include "world/MapTileImageLib.h"
#include "world/TileAnimationManager.h"
#include "world/TileTables.h"

namespace {

const char* const kArchives[] = {"Qorvin.dat", "seo.dat",  "khan.dat", "setoa.dat", "national.dat",
                                 "ia.dat",     "hades.dat", "roh.dat",  "adv.dat",   "advg.dat"};

void WriteArchive(const std::string& path, std::vector<qvfmt::ArchiveEntry> entries) {
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(qvfmt::BuildArchive(std::move(entries), qvfmt::ArchiveLayout::Plain, bytes));
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

std::vector<uint8_t> Font() {
  std::vector<uint8_t> font;
  qvfmt::BuildFontFile(12, {{'A', {6, {0x8000}}}}, font);
  return font;
}

AppOptions Data(const std::string& folder) {
  AppOptions options;
  options.dataFolder = folder;
  return options;
}

// A data folder with all ten archives, minus the one named.
class AppStart : public testing::Test {
 protected:
  // The archives hold the interface share of the sample data (the layout
  // files start-up reads), without the entry named by dropEntry.
  void Build(const std::string& missing = "", const std::string& dropEntry = "", bool adventure = false) {
    for (const char* name : kArchives) {
      if (missing == name) continue;
      std::vector<qvfmt::ArchiveEntry> entries;
      for (auto& e : gui_sample::Entries(name))
        if (e.name != dropEntry) entries.push_back(std::move(e));
      if (adventure && std::strcmp(name, "adv.dat") == 0)
        for (auto& e : LocalServerHarness::SampleEntries()) entries.push_back(std::move(e));
      if (adventure && std::strcmp(name, "ia.dat") == 0)
        entries.push_back({"SOTP.DAT", adventure_sample::StaticTileFlags()});
      if (std::strcmp(name, "national.dat") == 0) {
        entries.push_back({"msg.tbl", {'a', '\r', '\n'}});
        entries.push_back({"daz.lft", Font()});
      }
      WriteArchive(dir.File(name), std::move(entries));
    }
    QorvinApp::GetInstance()->SetOptions(Data(dir.Path()));
  }
  void TearDown() override {
    QorvinApp::GetInstance()->SetOptions(AppOptions{});
    plat::ClearScriptedEvents();
    plat::ChangeFolder(saved);
    plat::SetProgramFolder(".");
  }
  // Start-up's own text for the error, as the entry routine would show it.
  std::string StartError() {
    QorvinApp* app = QorvinApp::GetInstance();
    std::string text;
    try {
      app->Init(AppSettings{});
      app->Shutdown();
    } catch (Error* e) {
      text = e->Text();
      delete e;
      app->Abandon();
    }
    return text;
  }
  TempDir dir;
  std::string saved = plat::CurrentFolder();
};

}  // namespace

TEST_F(AppStart, EachMissingArchiveStopsStartUpWithItsMessage) {
  const std::pair<const char*, const char*> cases[] = {
      {"Qorvin.dat", "main data file not found"}, {"seo.dat", "seo.dat not found"},
      {"khan.dat", "khan.dat not found"},         {"setoa.dat", "setoa.dat not found"},
      {"national.dat", "national.dat not found"}, {"ia.dat", "ia.dat not found"},
      {"hades.dat", "hades.dat not found"},       {"roh.dat", "roh.dat not found"},
      {"adv.dat", "Adv.dat not found"},           {"advg.dat", "AdvG.dat not found"},
  };
  for (const auto& [file, message] : cases) {
    TempDir fresh;
    for (const char* name : kArchives)
      if (std::strcmp(name, file) != 0) WriteArchive(fresh.File(name), {});
    QorvinApp::GetInstance()->SetOptions(Data(fresh.Path()));
    std::string text = StartError();
    EXPECT_NE(text.find(message), std::string::npos) << file << ": " << text;
    EXPECT_FALSE(QorvinApp::GetInstance()->IsInitialised());
  }
}

// Every hook whose neighbour exists is joined by Init; the whole set, seen
// from the game screen, is checked by WiredGame in tests/app/play.
TEST_F(AppStart, InitInstallsEveryHook) {
  Build();
  // Hooks of static owners outlive an earlier start in this process.
  KeyboardMan::SetHooks({});
  Canvas::SetHooks({});
  DistortionMapMan::SetHooks({});
  SetImageServices(nullptr);
  Config::SetVolumeControl(nullptr);
  QorvinApp* app = QorvinApp::GetInstance();
  plat::SetHostNameOverride("10.20.30.40");
  ASSERT_EQ(app->Init(AppSettings{}), 0);
  plat::ClearHostNameOverride();
  EXPECT_TRUE(app->IsAccessLockDisabled()) << "the host check";

  const EventDispatcher::Hooks& dispatcher = EventDispatcher::GetInstance()->GetHooks();
  EXPECT_TRUE(dispatcher.appEvent);
  EXPECT_TRUE(dispatcher.purge);
  EXPECT_TRUE(dispatcher.setImeWanted);
  ASSERT_TRUE(dispatcher.privilegedUser);
  EXPECT_FALSE(dispatcher.privilegedUser()) << "no player yet";
  const EventMan::Hooks& events = EventMan::GetInstance()->GetHooks();
  EXPECT_TRUE(events.onAltF4);
  EXPECT_TRUE(events.setCursorShape);
  const InputMan::Hooks& input = InputMan::GetInstance()->GetHooks();
  EXPECT_TRUE(input.quit);
  EXPECT_TRUE(input.moveCursor);
  EXPECT_TRUE(input.pointerLeft);
  EXPECT_TRUE(KeyboardMan::GetHooks().edition);
  const Canvas::Hooks& canvas = Canvas::GetHooks();
  EXPECT_TRUE(canvas.resolveCache);
  EXPECT_TRUE(canvas.imagePlanes);
  EXPECT_TRUE(canvas.imageRect);
  const DistortionMapMan::Hooks& distortion = DistortionMapMan::GetHooks();
  EXPECT_TRUE(distortion.readHeader);
  EXPECT_TRUE(distortion.loadFrame);
  EXPECT_EQ(GetImageServices(), DisplayImageServices());
  EXPECT_NE(Config::GetVolumeControl(), nullptr);
  EXPECT_TRUE(pane_roles::GetHooks().isClosing);
  EXPECT_EQ(app->Shutdown(), 0);
}

// Tear-down is start-up's steps undone newest first, so whatever seam
// start-up filled is empty again after Shutdown - the hooks of static owners
// too, which would otherwise point into a program that is gone.
TEST_F(AppStart, ShutdownEmptiesEverySeamStartUpFilled) {
  Build();
  std::set<std::string> filledBefore;
  for (const seams::Seam& seam : seams::All())
    if (seam.installed()) filledBefore.insert(seam.name);
  QorvinApp* app = QorvinApp::GetInstance();
  ASSERT_EQ(app->Init(AppSettings{}), 0);
  std::vector<const seams::Seam*> filledByStart;
  for (const seams::Seam& seam : seams::All())
    if (seam.installed() && !filledBefore.count(seam.name)) filledByStart.push_back(&seam);
  EXPECT_GT(filledByStart.size(), 50u);
  EXPECT_EQ(app->Shutdown(), 0);
  for (const seams::Seam* seam : filledByStart) EXPECT_FALSE(seam->installed()) << seam->name;
}

// The program has one window opener, and it is the one the map view hands a
// 0x2F to: the NPC menu session opens with the menu's dialog shown. The
// shutdown forgets the dialog frames read from the archives.
TEST_F(AppStart, TheOneWindowOpenerOpensTheNpcMenuSession) {
  Build();
  // Start-up registers the menu creators itself.
  merchant_menus::ClearAll();
  QorvinApp* app = QorvinApp::GetInstance();
  ASSERT_EQ(app->Init(AppSettings{}), 0);
  ASSERT_NE(dynamic_cast<GameWindowOpener*>(&WindowOpener::Current()), nullptr);
  const std::vector<uint8_t> menu = MerchantHexBytes(merchant_vectors::kTextMenuWithPrompt);
  WindowOpener::Current().OpenMerchant(menu.data(), static_cast<uint32_t>(menu.size()));
  const EventHandlerList& handlers = EventDispatcher::GetInstance()->Handlers();
  MerchantSession* session = nullptr;
  for (int32_t i = 0; i < handlers.Count() && !session; ++i)
    session = dynamic_cast<MerchantSession*>(handlers.PaneAt(i));
  ASSERT_NE(session, nullptr);
  EXPECT_FALSE(session->IsClosed());
  // The human's two-option menu with its prompt: the short argumented menu.
  auto* dialog = dynamic_cast<ArgumentedTextMenuDialogEx*>(session->GetShownDialog());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->EntryCount(), 2);
  EXPECT_EQ(dialog->NpcId(), 0x10000002u);
  LoadMessageLayout();  // as the first page dialog does
  RowPictureCache::Get();  // as the first list row does
  MapGrid::LoadProgressImages();  // as the first map transfer does
  std::vector<std::string> holding;
  for (const archive_caches::Cache& cache : archive_caches::All())
    if (cache.holds()) holding.push_back(cache.name);
  EXPECT_GE(holding.size(), 4u);
  EXPECT_EQ(app->Shutdown(), 0);
  // Their pictures pointed into the archives that are closed now: a next
  // start would draw from freed memory through any cache still holding.
  for (const archive_caches::Cache& cache : archive_caches::All()) EXPECT_FALSE(cache.holds()) << cache.name;
}

// Every cache that keeps archive pictures for the program's life is one
// the archives' closing forgets.
TEST(ArchiveCacheRegistry, EveryCacheOfArchivePicturesIsRegistered) {
  std::set<std::string> registered;
  for (const archive_caches::Cache& cache : archive_caches::All()) registered.insert(cache.name);
  for (const char* name : {"page dialogs' layout", "NPC dialogs' layout", "NPC lists' pictures", "papers' pictures",
                           "map progress pictures", "terminal's pictures", "user count icons"})
    EXPECT_EQ(registered.count(name), 1u) << name;
}

// Start-up makes the link through the event manager and the in-process
// server last, on the sample adventure; shutdown deletes both.
TEST_F(AppStart, TheLocalServerComesUpOnTheSampleData) {
  Build("", "", true);
  QorvinApp* app = QorvinApp::GetInstance();
  ASSERT_EQ(app->Init(AppSettings{}), 0);
  LocalServer* server = LocalServer::GetInstance();
  ASSERT_NE(server, nullptr);
  ASSERT_NE(server->GetUserHuman(), nullptr);
  EXPECT_STREQ(server->GetUserHuman()->GetName(), "용사");
  EXPECT_EQ(ZA_ItemDataTable::GetInstance()->Count(), adventure_sample::kItemTableRows);
  auto* link = dynamic_cast<LocalSocket*>(Socket::GetLink());
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(EventMan::GetInstance()->GetOwnedLink(), link);
  EXPECT_EQ(link->GetOwner(), EventMan::GetInstance());
  ASSERT_NE(Config::Instance(), nullptr);
  EXPECT_EQ(link->IsOpen(), Config::Instance()->networkFlag == 1);
  EXPECT_EQ(app->Shutdown(), 0);
  EXPECT_EQ(LocalServer::GetInstance(), nullptr);
  EXPECT_EQ(Socket::GetLink(), nullptr);
}

// The main menu's CONTINUE reaches the server's load of the save file in
// the program's folder.
TEST_F(AppStart, ContinueLoadsTheAdventureSave) {
  Build("", "", true);
  QorvinApp* app = QorvinApp::GetInstance();
  ASSERT_EQ(app->Init(AppSettings{}), 0);
  LocalServer* server = LocalServer::GetInstance();
  ASSERT_NE(server, nullptr);
  ZA_HumanObject* player = server->GetUserHuman();
  ASSERT_NE(player, nullptr);
  ASSERT_TRUE(start_screens::GetHooks().loadSave);
  EXPECT_EQ(start_screens::GetHooks().loadSave(MainMenu::kSavePath), start_screens::SaveLoad::kNoSave);  // no save yet

  player->SetMoney(4321);
  server->Save(LocalServer::kSavePath);
  EXPECT_TRUE(plat::FindFile(LocalServer::kSavePath).has_value());
  player->SetMoney(1);
  server->SetStartLabel("elsewhere");
  {
    MainMenu menu;
    menu.selection = MainMenu::kContinue;
    menu.OnButton();
  }
  EXPECT_EQ(player->GetMoney(), 4321u);
  EXPECT_EQ(server->GetStartLabel(), "");  // the save was made before any script ran
  EXPECT_EQ(app->Shutdown(), 0);
}

// Start-up sweeps what atomic writes of every kind left in the program's
// folders when it was killed, and nothing outside them - but only while it
// really holds the single-instance lock. Without the lock (a folder takes
// the lock file's name, or no lock was taken) another copy may be writing
// one of them now, and they stay.
TEST_F(AppStart, StartUpRemovesTheStaleTemporariesOfItsFoldersOnlyUnderTheLock) {
  enum class Lock { Held, FolderInItsPlace, NotTaken };
  const std::string lockFile = dir.File(std::string(kSingleInstanceName) + ".lock");
  for (const Lock lock : {Lock::Held, Lock::FolderInItsPlace, Lock::NotTaken}) {
    Build();
    TempDir outside;
    ASSERT_TRUE(plat::MakeFolder(dir.File("adventure")));
    const std::string left[] = {"Adv.cfg.0badf00d.tmp", "album.dat.00000001.tmp", "banglistX.txt.ffffffff.tmp",
                                "adventure/save.dat.12345678.tmp", "adventure/profile.txt.abcdef01.tmp"};
    for (const std::string& name : left) ASSERT_TRUE(plat::AtomicWriteFile(dir.File(name), "left"));
    ASSERT_TRUE(plat::AtomicWriteFile(dir.File("notes.txt.tmp"), "kept"));
    ASSERT_TRUE(plat::AtomicWriteFile(outside.File("Adv.cfg.0badf00d.tmp"), "kept"));
    plat::RemoveFile(lockFile);
    if (lock == Lock::FolderInItsPlace) {
      ASSERT_TRUE(plat::MakeFolder(lockFile));
    }
    plat::SetProgramFolder(dir.Path());
    if (lock != Lock::NotTaken) {
      EXPECT_EQ(plat::AcquireSingleInstance(kSingleInstanceName),
                lock == Lock::Held ? plat::InstanceLock::Held : plat::InstanceLock::Unavailable);
    }
    QorvinApp* app = QorvinApp::GetInstance();
    ASSERT_EQ(app->Init(AppSettings{}), 0);
    for (const std::string& name : left) {
      EXPECT_EQ(plat::FileExists(dir.File(name)), lock != Lock::Held) << name << " " << static_cast<int>(lock);
    }
    EXPECT_TRUE(plat::FileExists(dir.File("notes.txt.tmp")));
    EXPECT_TRUE(plat::FileExists(outside.File("Adv.cfg.0badf00d.tmp")));
    EXPECT_EQ(app->Shutdown(), 0);
    plat::ReleaseSingleInstance();
  }
}

// The program ends while received frames still wait for its main loop: a
// network link's worker went on queuing them after the last pass, with
// buffers of the program's link pool. The shutdown ends the event manager,
// and with it the link and its pool, before the dispatcher; the frames go
// with the pool instead of being given back into freed memory later.
TEST_F(AppStart, AShutdownWithReceivedFramesStillQueuedGivesThemBackFirst) {
  Build();
  QorvinApp* app = QorvinApp::GetInstance();
  AppSettings windowed;
  windowed.fullScreen = 0;
  ASSERT_EQ(app->Init(windowed), 0);
  std::vector<uint8_t> flood;
  for (int i = 0; i < 2000; ++i) flood.insert(flood.end(), {0xAA, 0x00, 0x01, 0x40});
  LoopbackPeer peer;
  peer.Accept().Send(flood).Stall();
  peer.Start();
  struct Host : LinkHost {
    LinkEndpoint Endpoint() override { return endpoint; }
    void StoreServer(const uint8_t*, uint16_t) override {}
    void Carry(const LinkReport&) override {}
    LinkEndpoint endpoint;
  } host;
  std::copy(LoopbackPeer::kAddress, LoopbackPeer::kAddress + 4, host.endpoint.address);
  host.endpoint.edition = 1;
  host.endpoint.port = peer.Port();
  host.endpoint.connectTimeoutMs = 2000;
  auto network = std::make_unique<LSocket>(EventMan::GetInstance(), &host);
  network->DoGetRawBytes(false);
  network->SetServerMode(false);
  network->ResetConnection();
  network->OpenPort(LSocket::kNetworkPort, 0);
  EventDispatcher* dispatcher = EventDispatcher::GetInstance();
  for (int i = 0; i < 4000 && dispatcher->QueuedBufferBytes() < 100; ++i) plat::SleepRealTime(2);
  network.reset();  // its worker stops; what it queued stays
  ASSERT_GE(dispatcher->QueuedBufferBytes(), 100u);
  ASSERT_TRUE(peer.Finish());
  EXPECT_EQ(app->Shutdown(), 0);
}

TEST_F(AppStart, SecondMainArchiveNameIsAccepted) {
  Build("Qorvin.dat");
  WriteArchive(dir.File("Harrowen.dat"), {});
  EXPECT_EQ(StartError(), "");
}

TEST_F(AppStart, AppEventChainRunsToTheStartScreenAndCloseEndsTheLoop) {
  Build();
  QorvinApp* app = QorvinApp::GetInstance();
  EXPECT_EQ(app->Shutdown(), -1);  // before Init
  AppSettings windowed;
  windowed.fullScreen = 0;
  ASSERT_EQ(app->Init(windowed), 0);
  EXPECT_FALSE(app->IsFullScreen());
  app->SetPassLimit(20);
  app->Run();
  // Windowed: no intro video, straight on to the start screen.
  EXPECT_EQ(app->LastAppEvent(), 5);
  EXPECT_EQ(CIPane::GetInstance(), nullptr);
  // The start screen: the terminal, or the menu it handed over to when the
  // link greeted it at once.
  auto startScreen = []() -> Pane* {
    if (TerminalPane* terminal = TerminalPane::GetInstance()) return terminal;
    return MainMenuPane::GetInstance();
  };
  Pane* screen = startScreen();
  EXPECT_NE(screen, nullptr);
  // A later step 4 (the logo shown at the hand-over ends with it) and a
  // repeated step 5 open no second terminal (which would also hand over to
  // a second menu); neither does the chain that Run starts again, which now
  // ends at step 4.
  EventDispatcher::GetInstance()->PostAppEvent(4, 0, 0);
  EventDispatcher::GetInstance()->PostAppEvent(5, 0, 0);
  app->Run();
  EXPECT_EQ(startScreen(), screen);
  EXPECT_EQ(app->LastAppEvent(), 4);

  // The window's close ends the loop after the current pass.
  plat::WindowEvent close;
  close.kind = plat::WindowEventKind::Quit;
  plat::PushScriptedEvent(close);
  app->SetPassLimit(1000);
  app->Run();
  EXPECT_EQ(QuitFlag, 1);
  EXPECT_EQ(app->Shutdown(), 0);
  EXPECT_EQ(app->Shutdown(), -1);
  app->SetPassLimit(0);
}

// The pre-filter sees every window event first; what it refuses never
// reaches the application.
TEST_F(AppStart, TheMessageHookDropsWhatItRefuses) {
  Build();
  QorvinApp* app = QorvinApp::GetInstance();
  EXPECT_EQ(app->messageHook, nullptr);
  AppSettings windowed;
  windowed.fullScreen = 0;
  windowed.name = "Hooked";
  ASSERT_EQ(app->Init(windowed), 0);
  EXPECT_STREQ(app->ClassName(), "Hooked");
  static int seen = 0;
  seen = 0;
  app->messageHook = [](const plat::WindowEvent& e) {
    ++seen;
    return e.kind == plat::WindowEventKind::Quit ? 0 : 1;
  };
  plat::WindowEvent close;
  close.kind = plat::WindowEventKind::Quit;
  plat::PushScriptedEvent(close);
  app->SetPassLimit(5);
  app->Run();
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(QuitFlag, 0);  // dropped: the loop ran to its pass limit

  app->messageHook = nullptr;
  plat::PushScriptedEvent(close);
  app->SetPassLimit(1000);
  app->Run();
  EXPECT_EQ(QuitFlag, 1);
  EXPECT_EQ(app->Shutdown(), 0);
  app->SetPassLimit(0);
}

TEST(QorvinApp, PriorityIsRestoredToWhatWasInForceFirst) {
  QorvinApp* app = QorvinApp::GetInstance();
  const int before = plat::ProcessNice();
  app->RestorePriority();  // no change in force: nothing happens
  EXPECT_EQ(plat::ProcessNice(), before);
  ASSERT_TRUE(app->RaisePriority(PriorityClass::BelowNormal));
  EXPECT_EQ(plat::ProcessNice(), 10);
  ASSERT_TRUE(app->RaisePriority(PriorityClass::Idle));
  EXPECT_EQ(plat::ProcessNice(), 19);
  app->RestorePriority();  // back to the class before the first change
  if (plat::ProcessNice() != before) GTEST_SKIP() << "no privilege to restore the niceness";
  app->RestorePriority();
  EXPECT_EQ(plat::ProcessNice(), before);
}

TEST_F(AppStart, FullScreenPlaysTheIntroAndGoesOnWhenItEnds) {
  Build();  // the archives hold no videos: each ends at its first tick
  QorvinApp* app = QorvinApp::GetInstance();
  ASSERT_EQ(app->Init(AppSettings{}), 0);
  ASSERT_TRUE(app->IsFullScreen());
  EventDispatcher* d = EventDispatcher::GetInstance();
  d->PostAppEvent(0, 0, 0);
  bool sawVideo = false;
  for (int pass = 0; pass < 200 && app->LastAppEvent() != 5; ++pass) {
    plat::AdvanceFakeClock(10);
    d->RunOnce();
    sawVideo = sawVideo || CIPane::GetInstance() != nullptr;
  }
  EXPECT_TRUE(sawVideo);
  EXPECT_EQ(app->LastAppEvent(), 5);
  EXPECT_EQ(CIPane::GetInstance(), nullptr);
  EXPECT_EQ(app->Shutdown(), 0);
}

TEST_F(AppStart, LosingTheFocusInFullScreenMinimisesAndGivesTheModeBack) {
  Build();
  QorvinApp* app = QorvinApp::GetInstance();
  for (bool full : {true, false}) {
    SCOPED_TRACE(full);
    AppSettings settings;
    settings.fullScreen = full ? 1 : 0;
    ASSERT_EQ(app->Init(settings), 0);
    plat::ClearHeadlessWindowActions();
    plat::WindowEvent lost, gained;
    lost.kind = plat::WindowEventKind::FocusLost;
    gained.kind = plat::WindowEventKind::FocusGained;
    plat::PushScriptedEvent(lost);
    plat::PushScriptedEvent(gained);
    app->SetPassLimit(2);
    app->Run();
    std::vector<std::string> actions = plat::HeadlessWindowActions();
    // Run's own activation may come first.
    if (!actions.empty() && actions.front() == "restore full screen") actions.erase(actions.begin());
    EXPECT_EQ(actions, full ? (std::vector<std::string>{"leave full screen", "minimise", "restore full screen"})
                            : std::vector<std::string>{});
    EXPECT_EQ(app->Shutdown(), 0);
  }
  app->SetPassLimit(0);
}

TEST_F(AppStart, TheDeviceContextDrawsOnTheShownFrameUntilTheNextPass) {
  Build();
  QorvinApp* app = QorvinApp::GetInstance();
  AppSettings windowed;
  windowed.fullScreen = 0;
  ASSERT_EQ(app->Init(windowed), 0);
  Canvas* dc = app->AcquireDC();
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(app->AcquireDC(), dc) << "the same until released";
  Rect bounds;
  dc->GetBounds(&bounds);
  EXPECT_EQ(bounds, (Rect{0, 0, 480, 640}));
  dc->BeginDraw();
  dc->SetForeColor(0x1234);
  const Rect spot{5, 7, 6, 8};
  dc->FillRect(&spot);
  dc->EndDraw();
  Canvas* shown = VideoSystem::GetScreenCanvas();
  int32_t pitch = 0;
  const uint16_t* px = shown->Lock(&pitch);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(px[5 * (pitch / 2) + 7], 0x1234) << "drawn on the frame itself";
  shown->Unlock();
  app->SetPassLimit(1);
  app->Run();
  EXPECT_FALSE(app->HasDC()) << "released before the pass presents";
  app->ReleaseDC();  // twice is harmless
  EXPECT_EQ(app->Shutdown(), 0);
  app->SetPassLimit(0);
}

// The software cursor's copies to a window go through the application's
// device context: the root's window access acquires and releases it.
TEST_F(AppStart, TheCursorDrawsOnTheWindowThroughTheDeviceContext) {
  Build();
  QorvinApp* app = QorvinApp::GetInstance();
  AppSettings windowed;
  windowed.fullScreen = 0;
  ASSERT_EQ(app->Init(windowed), 0);
  const ScreenPane::WindowAccess& access = ScreenPane::GetWindowAccess();
  ASSERT_TRUE(access.acquire);
  ASSERT_TRUE(access.release);
  EXPECT_TRUE(access.acquire());
  EXPECT_TRUE(app->HasDC()) << "AcquireDC";
  access.release();
  EXPECT_FALSE(app->HasDC()) << "ReleaseDC";
  // A move of the cursor takes the context for each copy and gives it back.
  const ScreenPane::WindowAccess installed = access;
  std::vector<std::string> calls;
  ScreenPane::SetWindowAccess({[&] {
                                 const bool got = installed.acquire();
                                 calls.push_back(app->HasDC() ? "held" : "not held");
                                 return got;
                               },
                               [&] {
                                 installed.release();
                                 calls.push_back(app->HasDC() ? "still held" : "released");
                               }});
  app->SetActive(true);
  ScreenPane::FollowMouse(200, 300);
  ScreenPane::FollowMouse(100, 100);
  EXPECT_EQ(calls, (std::vector<std::string>{"held", "released", "held", "released", "held", "released"}))
      << "a draw, then an erase and a draw";
  EXPECT_EQ(app->Shutdown(), 0);
  EXPECT_FALSE(ScreenPane::GetWindowAccess().acquire) << "gone with the pane tree";
}

TEST_F(AppStart, TheRootPaneRunsFramesAndF12SavesAScreenshot) {
  Build();
  QorvinApp* app = QorvinApp::GetInstance();
  AppSettings windowed;
  windowed.fullScreen = 0;
  ASSERT_EQ(app->Init(windowed), 0);
  ScreenPane* root = ScreenPane::GetInstance();
  ASSERT_NE(root, nullptr);
  EXPECT_NE(BlackHole::GetInstance(), nullptr);
  EXPECT_TRUE(root->IsInTree());
  EXPECT_TRUE(root->IsRegisteredForInput());
  EXPECT_EQ(Screen::GetInstance()->GetParent(root), root);
  EXPECT_EQ(ScreenPane::GetScreenRect(), (Rect{0, 0, 480, 640}));
  plat::WindowEvent f12;
  f12.kind = plat::WindowEventKind::KeyDown;
  f12.scan = 0x58;
  plat::PushScriptedEvent(f12);
  app->SetPassLimit(20);
  app->Run();
  EXPECT_TRUE(plat::FileExists(dir.File("daz001.bmp")));
  // A tip still on the screen goes with the other open panes.
  ToolTipPane::ShowTip(root, "tip", 10, 10, nullptr, nullptr);
  EXPECT_EQ(app->Shutdown(), 0);
  EXPECT_EQ(ToolTipPane::GetInstance(), nullptr);
  EXPECT_EQ(ScreenPane::GetInstance(), nullptr);
  EXPECT_EQ(Screen::GetInstance(), nullptr);
  EXPECT_EQ(BlackHole::GetInstance(), nullptr);
  app->SetPassLimit(0);
}

TEST_F(AppStart, StartUpReadsTheLayoutsAndTheFramePieces) {
  Build();
  QorvinApp* app = QorvinApp::GetInstance();
  AppSettings windowed;
  windowed.fullScreen = 0;
  ASSERT_EQ(app->Init(windowed), 0);
  ASSERT_NE(GUI::GetInstance(), nullptr);
  // "lscroll.txt" for the scroll-bar pieces, "lback.txt" and "lstat.txt"
  // for the main screen.
  EXPECT_EQ(GUI::GetInstance()->ArchiveReads(), 3);
  EXPECT_NE(Pane::frameImages[7].pBaseAddr, nullptr);
  EXPECT_NE(Pane::scrollBarImages[9].pBaseAddr, nullptr);
  EXPECT_NE(MainLayout().statusPanelImage.pBaseAddr, nullptr);
  EXPECT_EQ(MainLayout().standardButtonWidth, gui_sample::kButtonWidth);
  // The merchant and message dialogs' layout, read when the first of them
  // opens; its pictures point into the archives of this run.
  LoadNpcDialogLayout();
  ASSERT_TRUE(GetNpcDialogLayout().loaded);
  EXPECT_EQ(app->Shutdown(), 0);
  EXPECT_EQ(GUI::GetInstance(), nullptr);
  EXPECT_EQ(Pane::frameImages[0].pBaseAddr, nullptr);
  EXPECT_EQ(MainLayout().statusPanelImage.pBaseAddr, nullptr);
  EXPECT_FALSE(GetNpcDialogLayout().loaded) << "a later start would draw from the closed archives";
  EXPECT_EQ(GetNpcDialogLayout().topImage.pBaseAddr, nullptr);
}

TEST_F(AppStart, AMissingLayoutStopsStartUp) {
  Build("", "lback.txt");
  EXPECT_NE(StartError().find("GUI layout 'lback.txt' was not found... invalid data file"), std::string::npos);
  EXPECT_FALSE(QorvinApp::GetInstance()->IsInitialised());
  EXPECT_EQ(GUI::GetInstance(), nullptr);
}

TEST_F(AppStart, TileTablesAnimationsAndTheGroundTileStoreLiveWithTheProgram) {
  Build();
  // One tile palette that cycles, given to floor tiles 1 to 5, and a water
  // cycle of frames.
  const std::string cycle = "10 20 1\n", tilePalettes = "1 5 0\n", frames = "2 5 6 5\r\n";
  std::vector<qvfmt::ArchiveEntry> seo = gui_sample::Entries("seo.dat");
  seo.push_back({"mpt.pal", std::vector<uint8_t>(768, 40)});
  seo.push_back({"mpt0000.tbl", std::vector<uint8_t>(cycle.begin(), cycle.end())});
  seo.push_back({"mptpal.tbl", std::vector<uint8_t>(tilePalettes.begin(), tilePalettes.end())});
  seo.push_back({"gndani.tbl", std::vector<uint8_t>(frames.begin(), frames.end())});
  seo.push_back({"tilea.bmp", std::vector<uint8_t>(3 * 1512, 7)});
  WriteArchive(dir.File("seo.dat"), std::move(seo));
  QorvinApp* app = QorvinApp::GetInstance();
  AppSettings windowed;
  windowed.fullScreen = 0;
  ASSERT_EQ(app->Init(windowed), 0);
  ASSERT_NE(StaticTileFrames(), nullptr);
  ASSERT_NE(GroundTileFrames(), nullptr);
  ASSERT_NE(StaticTileFlags(), nullptr);
  ASSERT_NE(GroundTileFlags(), nullptr);
  ASSERT_NE(TileAnimationManager::GetInstance(), nullptr);
  ASSERT_NE(MapTileImageLib::GetInstance(), nullptr);
  EXPECT_TRUE(MapTileImageLib::GetInstance()->HasPrimaryStore());
  EXPECT_EQ(GroundTileFlags()->Get(2) & 1, 1) << "palette-animated: flagged by the palette manager";
  EXPECT_EQ(GroundTileFlags()->Get(5) & 1, 1) << "frame-animated";
  EXPECT_EQ(GroundTileFlags()->Get(9), 0);
  int32_t count = 0;
  TileAnimationManager::GetInstance()->FindAnimation(2 | 1 << 20, &count);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(app->Shutdown(), 0);
  EXPECT_EQ(StaticTileFrames(), nullptr);
  EXPECT_EQ(GroundTileFrames(), nullptr);
  EXPECT_EQ(StaticTileFlags(), nullptr);
  EXPECT_EQ(GroundTileFlags(), nullptr);
  EXPECT_EQ(TileAnimationManager::GetInstance(), nullptr);
  EXPECT_EQ(MapTileImageLib::GetInstance(), nullptr);
}

TEST(QorvinAppHost, OnlyAFirstAddressIn10Slash8DisablesTheAccessLock) {
  struct Case {
    const char* host;
    bool privateNetwork;
  };
  const Case cases[] = {{"10.1.2.3", true}, {"10.0.0.0", true}, {"192.168.1.10", false}, {"11.0.0.1", false},
                        {"", false},        {"no such host", false}};
  for (const Case& c : cases) {
    plat::SetHostNameOverride(c.host);
    EXPECT_EQ(QorvinApp::HostIsOnPrivateNetwork(), c.privateNetwork) << c.host;
  }
  plat::ClearHostNameOverride();
}
