// Start-up in its order, the main loop, the application events and shutdown:
// the one place that creates the singletons and installs every hook.
#include "app/QorvinApp.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "Adventure/LocalServer.h"
#include "Adventure/LocalSocket.h"
#include "Adventure/story/BkStoryPane.h"
#include "Adventure/story/StaffPane.h"
#include "Adventure/story/StoryScreens.h"
#include "app/AlbumPortraitJoin.h"
#include "app/DeveloperConsole.h"
#include "app/DialogWindowOpener.h"
#include "app/FailureNoticeHooks.h"
#include "app/GameScreenBuilder.h"
#include "app/GameWindowOpener.h"
#include "app/InfoPlayerJoin.h"
#include "app/LinkScreenJoins.h"
#include "app/PartnerLaunchJoin.h"
#include "app/PlayerLists.h"
#include "app/StartHelpers.h"
#include "app/StoryScreenHooks.h"
#include "app/TableRequestJoin.h"
#include "bulletin/BanList.h"
#include "bulletin/BulletinBangModerator.h"
#include "core/Compressor.h"
#include "core/Edition.h"
#include "core/Error.h"
#include "core/EventDispatcher.h"
#include "core/EventMan.h"
#include "core/ExceptionHandler.h"
#include "core/ExpressionGenerator.h"
#include "core/FastFile.h"
#include "core/InputMan.h"
#include "core/KeyboardMan.h"
#include "core/Language.h"
#include "core/Preference.h"
#include "core/Random.h"
#include "core/SkillMotionTable.h"
#include "core/VelkoClubAuthUrl.h"
#include "core/memoryman.h"
#include "dialogs/ButtonGroupViewPane.h"
#include "dialogs/ExchangeDialog.h"
#include "dialogs/FamilyListDialogPane.h"
#include "dialogs/ManufactureDialogPane.h"
#include "dialogs/SSMap.h"
#include "dialogs/info/QorvinInfoPane.h"
#include "display/DirectDrawCanvas.h"
#include "display/DistortionMap.h"
#include "display/EffectImagePool.h"
#include "display/FontImageLib.h"
#include "display/ImageCache.h"
#include "display/ImageLib.h"
#include "display/ImageServicesBinding.h"
#include "display/MpfImage.h"
#include "display/PaletteMan.h"
#include "display/VideoSystem.h"
#include "display/sound.h"
#include "link/SpecialPacketManager.h"
#include "packet/PacketFactory.h"
#include "packet/SSelfLook.h"
#include "panels/BackPane.h"
#include "panels/CastLineBook.h"
#include "panels/ChattingPane.h"
#include "panels/ContainerPane.h"
#include "panels/DeniedItemList.h"
#include "panels/EquipPane.h"
#include "panels/FriendListDialog.h"
#include "panels/GameMessagePane.h"
#include "panels/GameScreenPanes.h"
#include "panels/GameSettingDialog.h"
#include "panels/GameWindows.h"
#include "panels/GoldDialogPane.h"
#include "panels/MacroDialog.h"
#include "panels/OptionPane.h"
#include "panels/PanelHooks.h"
#include "panels/PanelJoins.h"
#include "panels/ShowUsersPane.h"
#include "panels/SidePanel.h"
#include "panels/SpellArgsInputPane.h"
#include "panels/SpellDelayControlPane.h"
#include "panels/SpellSkillBook.h"
#include "panels/StatusInfoPane.h"
#include "panels/TransferServerProgress.h"
#include "panels/WindowButtonsPane.h"
#include "panes/BlackHole.h"
#include "panes/CIPane.h"
#include "panes/GUI.h"
#include "panes/IMECandidatePane.h"
#include "panes/MainScreenLayout.h"
#include "panes/PaneRoles.h"
#include "panes/PaneTreeDump.h"
#include "panes/Screen.h"
#include "panes/ScreenPane.h"
#include "panes/ToolTipPane.h"
#include "platform/Backend.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/Display.h"
#include "platform/File.h"
#include "platform/HostLookup.h"
#include "platform/InputScript.h"
#include "platform/Path.h"
#include "platform/Process.h"
#include "platform/Window.h"
#include "screens/AgreementDialogPane.h"
#include "screens/Config.h"
#include "screens/CreateUserDialogPane.h"
#include "screens/EditionSettings.h"
#include "screens/LogoPane.h"
#include "screens/MainMenu.h"
#include "screens/NewPatchPane.h"
#include "screens/ServerSelectDialogPane.h"
#include "screens/StartScreenHooks.h"
#include "screens/TerminalPane.h"
#include "screens/TerminalSetupPane.h"
#include "screens/UrlAlertPane.h"
#include "screens/UserInfo.h"
#include "screens/VolumeControl.h"
#include "world/BlindPane.h"
#include "world/EffectAnimations.h"
#include "world/GameMessage.h"
#include "world/HumanPane.h"
#include "world/MapPane.h"
#include "world/MapTileImageLib.h"
#include "world/MovingEffectTable.h"
#include "world/ObjectPanePools.h"
#include "world/StaticObjectPane.h"
#include "world/TileAnimationManager.h"
#include "world/TileTables.h"
#include "world/UserPane.h"

uint8_t QuitFlag = 0;
uint64_t MainThreadId = 0;
Rect ScreenRect;

namespace {
QorvinApp g_app;

// Singletons that start-up creates and shutdown deletes; the subsystems that
// publish no instance of their own are kept here.
struct Owned {
  MemoryMan* memory = nullptr;
  ExceptionHandler* exceptions = nullptr;
  Language* language = nullptr;
  Compressor* compressor = nullptr;
  KeyboardMan* keyboard = nullptr;
  InputMan* input = nullptr;
  EventDispatcher* dispatcher = nullptr;
  EventMan* events = nullptr;
  Preference* preference = nullptr;
  VideoSystem* video = nullptr;
  PaletteMan* palettes = nullptr;
  SoundManager* sound = nullptr;
  ImageLib* imageLib = nullptr;
  HumanImageLib* humanImages = nullptr;
  MonsterImageLib* monsterImages = nullptr;
  StaticObjImageLib* staticImages = nullptr;
  MapTileImageLib* mapTiles = nullptr;
  TileAnimationManager* tileAnimations = nullptr;
  IconImageLib* iconImages = nullptr;
  FontImageLib* fonts = nullptr;
  EffectImagePool* effects = nullptr;
  EffectAnimations* effectAnimations = nullptr;
  ExpressionGenerator* movingEffectFormulas = nullptr;
  ImageCacheMan* imageCaches = nullptr;
  BlackHole* bin = nullptr;
  LocalServer* server = nullptr;
  GameWindowOpener* windows = nullptr;
  GameWindows* gameWindows = nullptr;
  InfoPlayer* infoPlayer = nullptr;
  AlbumPortraitDoor* albumPortrait = nullptr;
  BulletinBangModerator* moderator = nullptr;
  ManagerTableSource* tables = nullptr;
  // The player's friend and family lists, read when first asked for.
  Screen* screen = nullptr;
  ScreenPane* root = nullptr;
  GUI* gui = nullptr;
};
Owned g;

// The group window, when the game screen made one ('Y' on the map view and
// the bar's group button).
void OpenGroupWindow() {
  if (ButtonGroupViewPane* window = ButtonGroupViewPane::GetInstance()) window->Open(ScreenPane::GetInstance());
}

// Whether a human is one of the player's group members, by name.
bool IsGroupMember(const ObjectPane& object) {
  const auto* human = dynamic_cast<const HumanPane*>(&object);
  const UserPane* user = UserPane::GetInstance();
  if (!human || !user || !human->NameText()[0]) return false;
  for (int32_t i = 0; i < user->GetGroupMemberCount(); ++i)
    if (std::strncmp(user->GetGroupMember(i).name, human->NameText(), sizeof(GroupMember::name)) == 0) return true;
  return false;
}

// The later windows of the game panels: the town map, the books, the
// denied lists, the options menu, the gold dialogs, spell inputs and the
// container window answer here, the side panel for its description line,
// separator and inventory, and the equipment window for itself; the other
// entries stay empty until their windows exist.
class AppGameWindows : public GameWindows {
 public:
  void OpenTownMap() override { ::OpenTownMap(); }
  // The server's address alert over the bar; the address is its message.
  void OpenUrlAlert(const char* address, uint8_t flag) override {
    const size_t length = std::min<size_t>(std::strlen(address), UINT16_MAX);
    new UrlAlertPane(address, BackPane::GetInstance(), reinterpret_cast<const uint8_t*>(address),
                     static_cast<uint16_t>(length), flag);
  }
  // The gold dialogs place and open themselves under the game screen.
  void OpenDropGold(uint32_t cellX, uint32_t cellY) override {
    new DropGoldDialogPane(static_cast<int32_t>(cellY), static_cast<int32_t>(cellX));
  }
  void OpenGiveGold(uint32_t targetId) override { new GiveGoldDialogPane(targetId); }
  void OpenTextSpellInput(SpellInvItemPane& spell) override { StringSpellInputPane::Open(spell); }
  void OpenNumberSpellInput(SpellInvItemPane& spell, int32_t count) override {
    NumberArgsSpellInputPane::Open(spell, count);
  }
  void CastSpell(const uint8_t* packet, int32_t length, uint16_t icon, uint8_t castLineCount,
                 const char* name) override {
    SpellDelayControlPane::EnsureExists()->Cast(packet, length, icon, castLineCount, name);
  }
  bool IsItemDenied(const char* name, uint16_t map) override {
    return DeniedItemList::IsDeniedHere(DeniedItemList::kItem, map, name);
  }
  bool IsSkillDenied(const char* baseName, uint16_t map) override {
    return DeniedItemList::IsDeniedHere(DeniedItemList::kSkill, map, baseName);
  }
  bool IsSpellDenied(const char* baseName, uint16_t map) override {
    return DeniedItemList::IsDeniedHere(DeniedItemList::kSpell, map, baseName);
  }
  // The books attach themselves under the game screen's root pane.
  void OpenSkillBook(uint8_t slot, uint16_t icon, const char* name) override { new SkillbookDialog(slot, icon, name); }
  void OpenSpellBook(uint8_t slot, uint16_t icon, uint8_t kind, const char* name, const char* prompt,
                     uint8_t castLineCount) override {
    new SpellbookDialog(slot, icon, kind, name, prompt, castLineCount);
  }
  void ShowPanelDescription(const char* text) override { side_panel::ShowDescription(text); }
  void HidePanelDescriptionSoon() override { side_panel::HideDescriptionSoon(); }
  void ReattachSeparator() override { side_panel::ReattachSeparator(); }
  bool IsInventoryExpanded() override { return side_panel::IsInventoryExpanded(); }
  void ToggleInventoryExpanded() override { side_panel::ToggleInventoryExpanded(); }
  // Every press builds a new menu.
  void OpenOptionsMenu() override { new OptionPane; }
  void HideEquipWindow() override { EquipPane::HideShown(); }
  // A second A on the inventory: the bar applies portrait and profile first.
  void ToggleEquipWindow() override { EquipPane::Toggle(true); }
  bool EquipmentWindowExists() override { return EquipPane::GetInstance() != nullptr; }
  // The information window the equipment window holds; this edition builds
  // none, so the help button shows its offline alert.
  bool OpenInformationWindow() override {
    QorvinInfoPane* window = QorvinInfoPane::Held();
    if (!window) return false;
    window->Open();
    return true;
  }
  // The held window's record of deeds takes the equipment window's
  // portrait block and the own look's deeds.
  void HandProfileToInformationWindow(const uint8_t* data, int32_t length) override {
    if (QorvinInfoPane* window = QorvinInfoPane::Held(); window && data && length > 0)
      window->GetDeedsPage()->ReadProfile(data, static_cast<size_t>(length));
  }
  void HandDeedsToInformationWindow(const SSelfLook& look) override {
    if (QorvinInfoPane* window = QorvinInfoPane::Held()) window->GetDeedsPage()->SetDeeds(look);
  }
  bool IsInformationWindowOpen() override { return QorvinInfoPane::IsAnyOpen(); }
  Pane* InformationWindowAlertOwner() override { return QorvinInfoPane::Held(); }
  void HandProfileToEquipment(const uint8_t* data, int32_t length) override {
    if (EquipPane* window = EquipPane::GetInstance()) window->ReadProfile(data, length);
  }
  bool OpenContainer(const uint8_t* payload, uint32_t length, InventoryPane* inventory) override {
    return ContainerPane::Open(payload, length, inventory);
  }
  // Made hidden with the window button row, placed by "ShowUserRect".
  Pane* CreateUserCountWindow(Pane* root) override { return new ShowUsersPane(root, MainLayout().usersDialogRect); }
  int32_t TradeOpenCount() override { return ExchangeDialog::OpenCount(); }
  bool ManufactureWindowExists() override { return ManufactureDialogPane::GetInstance() != nullptr; }
  // F3 and F4 open their dialog centred; the options menu's buttons open a
  // new one beside the menu.
  bool IsMacroDialogOpen() override { return MacroDialog::GetInstance() != nullptr; }
  void OpenMacroDialog() override { new MacroDialog(false); }
  bool IsGameSettingDialogOpen() override { return GameSettingDialog::GetInstance() != nullptr; }
  void OpenGameSettingDialog() override { new GameSettingDialog(false); }
  void OpenFromOptions(OptionDialog dialog) override {
    switch (dialog) {
      case OptionDialog::kFriendList:
        new FriendListDialog(true);
        break;
      case OptionDialog::kMacro:
        new MacroDialog(true);
        break;
      case OptionDialog::kGameSetting:
        new GameSettingDialog(true);
        break;
    }
  }
  // The bar's group button opens the group window under the screen's root;
  // the family button opens the family list, or raises the one open.
  void OpenGroupView(const Rect&) override { OpenGroupWindow(); }
  // The dialog stands under the screen's root, so the game screen's
  // registry takes it down with the screen.
  void OpenFamilyList() override { game_screen::Record(FamilyListDialogPane::Open()); }
};

// Whether a name is a non-empty entry of one of the player's lists.
template <size_t N, size_t M>
bool PlayerListHolds(const char (&names)[N][M], const char* name) {
  for (const auto& entry : names)
    if (entry[0] && std::strncmp(entry, name, M) == 0) return true;
  return false;
}

// The player's lists as the player's pane keeps them; none (no name
// matches) while there is no player's pane.
template <size_t N, size_t M>
bool PlayerListsHold(char (UserInfo::*names)[N][M], const char* name) {
  const UserInfo* lists = player_lists::Get();
  return lists && PlayerListHolds(lists->*names, name);
}

// The configuration reads and writes the volume levels through the sound
// manager.
class SoundVolumes : public VolumeControl {
 public:
  int GetSoundVolume() const override { return SoundManager::GetSoundVolume(); }
  void SetSoundVolume(int level) override { SoundManager::SetSoundVolume(static_cast<uint8_t>(level)); }
  int GetMusicVolume() const override { return SoundManager::GetMusicVolume(); }
  void SetMusicVolume(int level) override { SoundManager::SetMusicVolume(static_cast<uint8_t>(level)); }
};
SoundVolumes g_volumes;

std::string MissingFolderText(const std::string& dataFolder) {
  if (!dataFolder.empty()) return "the data folder " + dataFolder + " does not exist";
  return "the program's folder " + FolderFromCommandLine(plat::CommandLine()).value_or("") + " cannot be entered";
}

// The scheduling niceness that stands for each class.
int NiceOf(PriorityClass priority) {
  switch (priority) {
    case PriorityClass::Idle: return 19;
    case PriorityClass::BelowNormal: return 10;
    case PriorityClass::Normal: return 0;
    case PriorityClass::AboveNormal: return -5;
    case PriorityClass::High: return -10;
    case PriorityClass::Realtime: return -20;
  }
  return 0;
}

// The bottom bar's input-mode indicator follows the input method and the
// keyboard's conversion mode.
void InvalidateBarIndicator() {
  if (BackPane* bar = BackPane::GetInstance()) bar->InvalidateImeIndicator();
}

// Where a replayed play's fake clock starts.
constexpr uint32_t kScriptClockStart = 1000;

template <class T>
void Delete(T*& p) {
  delete p;
  p = nullptr;
}
}  // namespace

QorvinApp::QorvinApp() = default;
QorvinApp::~QorvinApp() = default;

// Start-up in named steps. Each step makes and installs its share and names
// the undo that takes exactly that share back; tear-down is the undo of
// every begun step, newest first, so it cannot drift from start-up. A step
// that fails (false, or a GeneralError thrown) counts as begun: its undo
// must take back whatever part of it was made.
struct QorvinApp::StartSteps {
  struct Step {
    const char* name;
    bool (*start)(QorvinApp& app, const AppSettings& settings);
    void (*undo)(QorvinApp& app);
  };
  static const Step kAll[];

  // The main window, and the data folder as the working folder.
  static bool OpenWindow(QorvinApp& app, const AppSettings& settings) {
    plat::WindowConfig window;
    window.width = settings.width;
    window.height = settings.height;
    window.fullScreen = settings.fullScreen != 0;
    window.title = app.className_;
    std::string why;
    if (!plat::OpenMainWindow(window, &why)) {
      static std::string reason;
      reason = why;
      app.failure_ = reason.c_str();
      return false;
    }
    app.fullScreen_ = plat::MainWindowFullScreen() ? 1 : 0;
    plat::ShowSystemCursor(false);
    if (!SetWorkingDirectoryFromCommandLine(app.options_.dataFolder)) {
      static std::string reason;
      reason = MissingFolderText(app.options_.dataFolder);
      app.failure_ = reason.c_str();
      return false;
    }
    return true;
  }
  static void CloseWindow(QorvinApp&) { plat::CloseMainWindow(); }

  // The memory and error keepers and the data archives.
  static bool OpenArchives(QorvinApp&, const AppSettings&) {
    g.memory = new MemoryMan;
    g.exceptions = new ExceptionHandler;
    ::OpenArchives();
    return true;
  }
  static void CloseArchives(QorvinApp&) {
    // Every cache of their pictures registered itself to be forgotten first.
    DeleteArchives();
    Delete(g.exceptions);
    Delete(g.memory);
  }

  static bool OpenDisplay(QorvinApp& app, const AppSettings& settings) {
    g.video = new VideoSystem;
    if (g.video->Init(settings.width, settings.height,
                      app.fullScreen_ ? VideoSystem::kFullScreen : VideoSystem::kWindowed) < 0) {
      app.failure_ = "the display could not be set up";
      return false;
    }
    g.gui = new GUI;
    return true;
  }
  static void CloseDisplay(QorvinApp&) {
    Delete(g.gui);
    Delete(g.video);
  }

  static bool StartSoundAndKeyboard(QorvinApp&, const AppSettings&) {
    g.sound = new SoundManager;
    g.sound->CreatePlayers();
    g.language = new Language;
    g.compressor = new Compressor;
    g.keyboard = new KeyboardMan;
    KeyboardMan::SetHooks({[] { return static_cast<int>(GetEditionCode()); }, &InvalidateBarIndicator});
    return true;
  }
  static void StopSoundAndKeyboard(QorvinApp&) {
    KeyboardMan::SetHooks({});
    Delete(g.keyboard);
    Delete(g.compressor);
    Delete(g.language);
    Delete(g.sound);
  }

  // The configuration settles the edition, which selects the message
  // table's language and the code page of every text.
  static bool ReadConfiguration(QorvinApp&, const AppSettings&) {
    // The temporaries that atomic writes (configuration, lists, macros,
    // album, save...) left when the program was killed before their renames.
    // Only while the single-instance lock is really held is none of them
    // being written now; without it another copy may be writing one, so
    // they stay.
    if (plat::HoldsSingleInstance()) plat::RemoveStaleTemporariesUnder(plat::ProgramFolder());
    Config::SetVolumeControl(&g_volumes);
    InstallPartnerLaunch();
    // Built again after a lost link: everything reads Config::Instance().
    auto* startConfig = new Config(Config::FileNameForEdition());
    Language::SetLanguage(Language::LanguageOfEdition(startConfig->GetIsp()));
    plat::SetActiveCodePage(static_cast<int>(Language::GetCodePage()));
    return true;
  }
  static void ForgetConfiguration(QorvinApp&) {
    delete Config::Instance();
    Config::SetPartnerSetUp(nullptr);
    Config::SetVolumeControl(nullptr);
  }

  // The bin, the input and event managers, the dispatcher and the link.
  static bool StartEvents(QorvinApp& app, const AppSettings&) {
    g.bin = new BlackHole;
    g.input = new InputMan;
    InputMan::Hooks inputHooks;
    inputHooks.quit = [] { QuitFlag = 1; };
    inputHooks.moveCursor = &ScreenPane::FollowMouse;
    inputHooks.pointerLeft = &ScreenPane::LoseMouse;
    inputHooks.invalidateImeIndicator = &InvalidateBarIndicator;
    inputHooks.gameScreenOpen = [] { return BackPane::GetInstance() != nullptr; };
    g.input->SetHooks(std::move(inputHooks));
    g.dispatcher = new EventDispatcher;
    g.dispatcher->SetPacketFactory(std::make_unique<server_pck_factory>());
    EventDispatcher::Hooks dispatcherHooks;
    dispatcherHooks.purge = &BlackHole::PurgeInstance;
    dispatcherHooks.appEvent = [&app](Event& e) { app.HandleAppEvent(e); };
    dispatcherHooks.setImeWanted = [](bool wanted) {
      if (InputMan* im = InputMan::GetInstance()) wanted ? im->PostEnableIme() : im->PostDisableIme();
    };
    // The access code guards a player of privilege level 1 only.
    dispatcherHooks.privilegedUser = [] {
      const UserPane* user = UserPane::GetInstance();
      return user && user->GetPrivilegeLevel() == 1;
    };
    // Past the access code's window the program ends through its shutdown.
    dispatcherHooks.accessExpired = [&app] {
      QuitFlag = 1;
      app.quitRequested_ = true;
    };
    g.dispatcher->SetHooks(std::move(dispatcherHooks));
    // The one link: the local link to the in-process server, open at once
    // when the configuration says so.
    EventMan::SetLinkFactory([](EventMan& owner) {
      const Config* config = Config::Instance();
      const bool open = config && config->networkFlag == 1;
      return LocalSocket::MakeForEventMan(owner, open, config ? config->connectionPort : int8_t{0},
                                          config ? config->lineSpeed : 0u);
    });
    g.events = new EventMan;
    EventMan::Hooks eventHooks;
    eventHooks.onAltF4 = [&app] {
      QuitFlag = 1;
      app.quitRequested_ = true;
    };
    eventHooks.setCursorShape = [](int32_t shape) {
      if (ScreenPane* root = ScreenPane::GetInstance()) root->SetCursorShape(static_cast<int8_t>(shape));
    };
    g.events->SetHooks(std::move(eventHooks));
    return true;
  }
  static void StopEvents(QorvinApp&) {
    Delete(g.input);
    Delete(g.events);
    EventMan::SetLinkFactory(nullptr);
    Delete(g.dispatcher);
    Delete(g.bin);
  }

  // What the pane toolkit and the start screens ask of the program.
  static bool InstallScreenHooks(QorvinApp& app, const AppSettings&) {
    pane_roles::Hooks paneRoles;
    paneRoles.isClosing = [] { return QuitFlag != 0; };
    paneRoles.mainMenuPane = []() -> Pane* { return MainMenuPane::GetInstance(); };
    paneRoles.openMainMenu = [] { OpenMainMenu(); };
    // The bottom bar is the game screen's root: dialogs, alerts and the
    // description box attach under it while it exists.
    paneRoles.backPane = []() -> Pane* { return BackPane::GetInstance(); };
    paneRoles.bottomBar = []() -> Pane* { return BackPane::GetInstance(); };
    // A human speaker's portrait is the figure the map view shows for it.
    paneRoles.humanAppearance = [](uint32_t id, HumanAppearance* out) {
      MapPane* map = MapPane::GetInstance();
      const auto* human = map ? dynamic_cast<const HumanPane*>(map->FindObject(id)) : nullptr;
      if (!human) return false;
      *out = HumanPane::AppearanceFromWords(human->GetAppearanceWords());
      return true;
    };
    paneRoles.windowButtonsGone = [] { return WindowButtonsPane::GetInstance() == nullptr; };
    paneRoles.worldName = [] { return GetServerChoice().worldName; };
    paneRoles.ownPrivilegeLevel = [] {
      const UserPane* user = UserPane::GetInstance();
      return user ? user->GetPrivilegeLevel() : -1;
    };
    paneRoles.ownAppearance = [](HumanAppearance* out) {
      const UserPane* user = UserPane::GetInstance();
      if (!user || !out) return false;
      *out = user->GetAppearance();
      return true;
    };
    pane_roles::SetHooks(std::move(paneRoles));
    SetVelkoClubLoopbackHttpHook([] { return GetEditionSettings().allowLoopbackHttp; });
    DialogWindowOpener::Install();
    // The start screens end the run through the quit flag.
    start_screens::Hooks startHooks;
    startHooks.quit = [&app] {
      QuitFlag = 1;
      app.quitRequested_ = true;
    };
    startHooks.openTerminalSetup = [](TerminalPane& owner) { TerminalSetupPane::Open(owner); };
    // START: character creation over the menu.
    startHooks.openCreateUser = [](MainMenu& menu) -> Pane* { return CreateUserDialogPane::Open(menu.pane); };
    // CONTINUE: the save file restores the adventure's server.
    startHooks.loadSave = [](const char* path) {
      if (!g.server || !path) return start_screens::SaveLoad::kNoSave;
      switch (g.server->LoadSave(path)) {
        case LocalServer::LoadOutcome::kLoaded:
          return start_screens::SaveLoad::kLoaded;
        case LocalServer::LoadOutcome::kDamaged:
          return start_screens::SaveLoad::kDamaged;
        case LocalServer::LoadOutcome::kNoSave:
          break;
      }
      return start_screens::SaveLoad::kNoSave;
    };
    // Both roads into the game darken the screen, then build the game screen
    // behind the black; the story lightens it.
    startHooks.fadeIn = [](TimerHandler* receiver, uint32_t timerId) { BlindPane::FadeIn(receiver, timerId); };
    startHooks.buildGameScreen = [](MainMenu& menu) { GameScreenBuilder::Build(menu); };
    // A lost link's restart takes the game screen down and opens the start
    // terminal instead of the menu.
    startHooks.tearDownGameScreen = [] { game_screen::TearDown(false); };
    // An outdated client hands over to the external patcher and ends.
    startHooks.openPatchNotice = [](const uint8_t* data, size_t length) { new NewPatchPane(data, length); };
  startHooks.openBackgroundStory = []() -> Pane* { return OpenBackgroundStory(); };
  startHooks.openStaffCredits = []() -> Pane* { return OpenStaffCredits(); };
    startHooks.setPendingMessage = [&app](const uint8_t* data, size_t length, uint16_t first, uint16_t second,
                                          uint8_t third) { app.SetPendingMessage(data, length, first, second, third); };
    start_screens::SetHooks(std::move(startHooks));
    // One seed per process: the menu's picks and the server's rolls share
    // the one generator and its sequence.
    SeedRandom(plat::TickCount());
    return true;
  }
  static void RemoveScreenHooks(QorvinApp&) {
    start_screens::ResetHooks();
    DialogWindowOpener::Uninstall();
    SetVelkoClubLoopbackHttpHook(nullptr);
    pane_roles::Reset();
  }

  // The display's services for the image decoders, and the world view's
  // tile tables and tile animations; the palette manager flags its
  // palette-animated tiles in the flag tables as it reads them.
  static bool InstallImageServicesAndTiles(QorvinApp&, const AppSettings&) {
    SetImageServices(DisplayImageServices());
    Canvas::SetHooks(DisplayCanvasHooks());
    DistortionMapMan::SetHooks(DisplayDistortionHooks());
    InitStaticTileFrames();
    InitGroundTileFrames();
    InitStaticTileFlags();
    InitGroundTileFlags();
    g.tileAnimations = new TileAnimationManager;
    PaletteWorldHooks paletteHooks;
    paletteHooks.addGroundTileFlags = [](int32_t tile, uint32_t flags) {
      if (TileFlagTable* table = GroundTileFlags()) table->AddFlags(tile, flags);
    };
    paletteHooks.addStaticTileFlags = [](int32_t tile, uint32_t flags) {
      if (TileFlagTable* table = StaticTileFlags()) table->AddFlags(tile, flags);
    };
    PaletteMan::SetWorldHooks(std::move(paletteHooks));
    // Static objects loop their animations only while the setting asks for it.
    StaticObjectPane::SetGroundAnimationSetting([] {
      const Config* config = Config::Instance();
      return !config || config->groundAnimation != 0;
    });
    return true;
  }
  static void RemoveImageServicesAndTiles(QorvinApp&) {
    Delete(g.tileAnimations);
    DeleteObjectPanePools();
    StaticObjectPane::SetGroundAnimationSetting({});
    PaletteMan::SetWorldHooks({});
    delete StaticTileFrames();
    delete GroundTileFrames();
    delete StaticTileFlags();
    delete GroundTileFlags();
    DistortionMapMan::SetHooks({});
    Canvas::SetHooks({});
    SetImageServices(nullptr);
  }

  static bool LoadImages(QorvinApp&, const AppSettings&) {
    g.palettes = new PaletteMan;
    g.imageLib = new ImageLib;
    g.humanImages = new HumanImageLib;
    g.monsterImages = new MonsterImageLib;
    g.staticImages = new StaticObjImageLib;
    g.mapTiles = new MapTileImageLib;
    g.iconImages = new IconImageLib;
    g.fonts = new FontImageLib;
    g.effects = new EffectImagePool;
    g.effectAnimations = new EffectAnimations;
    EffectLauncher::Install(g.effectAnimations);
    // Flights' formulas see t (elapsed), T (total time) and d (distance).
    g.movingEffectFormulas = new ExpressionGenerator("tTd", "");
    MovingEffectTable::SetFormulas(g.movingEffectFormulas);
    return true;
  }
  static void DropImages(QorvinApp&) {
    Delete(g.effectAnimations);
    MovingEffectTable::SetFormulas(nullptr);
    Delete(g.movingEffectFormulas);
    Delete(g.effects);
    Delete(g.fonts);
    Delete(g.imageLib);
    Delete(g.humanImages);
    Delete(g.monsterImages);
    Delete(g.staticImages);
    Delete(g.mapTiles);
    Delete(g.iconImages);
    Delete(g.palettes);
  }

  static bool ReadPreferences(QorvinApp&, const AppSettings&) {
    g.preference = new Preference(IsEnglishEdition() ? ".\\adventure\\Harrowen.prf" : ".\\adventure\\Qorvin.prf");
    g_preference = g.preference;
    Pane::LoadFrameImages();
    LoadSkillMotionTable();
    return true;
  }
  static void ForgetPreferences(QorvinApp&) {
    Pane::ReleaseFrameImages();
    g_preference = nullptr;
    Delete(g.preference);
  }

  // The pane tree and its root, whose frames start now and follow every
  // 50 ms for the life of the program.
  static bool MakePaneTree(QorvinApp& app, const AppSettings& settings) {
    g.screen = new Screen;
    g.root = new ScreenPane(static_cast<int16_t>(settings.width), static_cast<int16_t>(settings.height), 8,
                            "Qorvin.pal");
    if (!g.root->IsReady()) {
      app.failure_ = "the screen's root pane could not be set up";
      return false;
    }
    // In a window the cursor draws straight onto the shown frame, through
    // the surface the application holds for direct drawing.
    ScreenPane::SetWindowAccess({[&app] { return app.AcquireDC() != nullptr; }, [&app] { app.ReleaseDC(); }});
    g.root->MoveCursor(Point{0, 0});
    g.root->ShowCursor();
    g.root->Attach(Rect{0, 0, settings.height, settings.width}, nullptr, nullptr);
    g.root->RegisterInput(nullptr, nullptr);
    ScreenRect = Rect{0, 0, settings.height, settings.width};
    ScreenPane::SetScreenRect(ScreenRect);
    g.root->Start();
    return true;
  }
  static void DestroyPaneTree(QorvinApp&) {
    // The tooltip goes with the other open panes, before the root and the tree.
    ToolTipPane::DestroyInstance();
    BlackHole::DestroyPaneNow(g.root);
    g.root = nullptr;
    ScreenPane::SetWindowAccess({});
    Delete(g.screen);
    HumanPane::ReleaseSharedCanvases();
  }

  // The image caches, the input-method list, the distortion maps, the
  // screen layouts and the special packets.
  static bool StartScreenServices(QorvinApp&, const AppSettings&) {
    g.imageCaches = new ImageCacheMan;
    // Input-method events reach the candidate list through the root's walk.
    new IMECandidatePane;
    DistortionMapMan::Create();
    LoadMainScreenLayout();
    SpecialPacketManager::Create();
    return true;
  }
  static void StopScreenServices(QorvinApp&) {
    SpecialPacketManager::Destroy();
    ResetMainScreenLayout();
    delete DistortionMapMan::GetInstance();
    BlackHole::DestroyPaneNow(IMECandidatePane::GetInstance());
    Delete(g.imageCaches);
  }

  // The in-process server and the game's windows and services.
  static bool StartGameServices(QorvinApp&, const AppSettings&) {
    g.server = new LocalServer;
    InstallStoryScreenHooks(*g.server);
    InstallFailureNoticeHooks(*g.server);
    g.windows = new GameWindowOpener;
    g.gameWindows = new AppGameWindows;
    GameWindows::Install(g.gameWindows);
    // The information window reads the player through the panes that know it.
    g.infoPlayer = new PanelInfoPlayer;
    InfoPlayer::Install(g.infoPlayer);
    // The album page exports to the portrait that the bottom bar reads.
    g.albumPortrait = new PanelAlbumPortraitDoor;
    AlbumPortraitDoor::Install(g.albumPortrait);
    // The board's moderator step reaches the sanction tool, which names its
    // ban list after the chosen game server.
    g.moderator = new BulletinBangModerator;
    BoardModerator::Install(g.moderator);
    ban_list::SetServerNameSource([] { return GetServerChoice().worldName; });
    panels::InstallWorldJoins();
    cast_lines::SetAdventurePathMaker(&PrefixAdventureFolder);
    SetGameMessageSink(&ShowGameMessageOnPane);
    UserPane::SetCounterRedrawHook([] {
      if (BackPane* bar = BackPane::GetInstance()) bar->InvalidateCounter();
    });
    ChattingPane::SetRecordPathMaker(&PrefixAdventureFolder);
    StatusInfoPane::SetSettingsByteSink([](uint8_t byte) {
      if (Config* config = Config::Instance()) config->statusByte = byte;
    });
    // The bar's clock shows the status page's hour and is redrawn on a new one.
    BackPane::SetHourSource(&StatusInfoPane::CurrentHour);
    StatusInfoPane::SetClockRedraw([] {
      if (BackPane* bar = BackPane::GetInstance()) bar->RedrawClock();
    });
    // Developer builds: F11 on the game screen opens the command console.
    if (kDeveloperConsole) InstallDeveloperConsole();
    return true;
  }
  static void StopGameServices(QorvinApp&) {
    SetMenuActivityHook(nullptr);
    SetGameMessageSink(nullptr);
    UserPane::SetCounterRedrawHook(nullptr);
    Delete(g.server);
    Delete(g.windows);
    panels::RemoveWorldJoins();
    cast_lines::SetAdventurePathMaker(nullptr);
    ForgetBookLayout();
    ForgetGoldDialogLayout();
    ChattingPane::SetRecordPathMaker(nullptr);
    StatusInfoPane::SetSettingsByteSink(nullptr);
    StatusInfoPane::SetClockRedraw(nullptr);
    BackPane::SetHourSource(nullptr);
    RemoveDeveloperConsole();
    Delete(g.gameWindows);
    Delete(g.infoPlayer);
    Delete(g.albumPortrait);
    Delete(g.moderator);
    ban_list::SetServerNameSource(nullptr);
  }

  // What the map view and the panels ask of the host, the settings and the
  // player's lists.
  static bool InstallWorldHooks(QorvinApp& app, const AppSettings&) {
    app.onPrivateNetwork_ = HostIsOnPrivateNetwork();
    MapPane::SetAccessLockQuery([&app] { return app.IsAccessLockDisabled(); });
    MapPane::SetGroupViewOpener(&OpenGroupWindow);
    MapPane::SetGroupMemberTest(&IsGroupMember);
    // The server's tables come from the bottom bar's table manager.
    g.tables = new ManagerTableSource;
    StaticEffectTables::Install(g.tables);
    FamilyListDialogPane::InstallStore(&player_lists::FamilyStore());
    UserPane::SetScrollLevelQuery([] {
      const Config* config = Config::Instance();
      return config ? static_cast<int32_t>(config->scrollLevel) : 0;
    });
    // The panels read the player's settings through their hooks.
    PanelHooks& panelHooks = GetPanelHooks();
    panelHooks.chatMode = [] {
      const Config* config = Config::Instance();
      return config && config->chatMode != 0;
    };
    panelHooks.skillSpellSelectByToggle = [] {
      const Config* config = Config::Instance();
      return config && config->skillSpellSelectByToggle != 0;
    };
    panelHooks.saveSettings = [] {
      if (Config* config = Config::Instance()) config->Save();
    };
    panelHooks.isFriend = [](const char* name) { return PlayerListsHold(&UserInfo::friendNames, name); };
    panelHooks.isFamily = [](const char* name) { return PlayerListsHold(&UserInfo::familyNames, name); };
    player_lists::FillPanelHooks(panelHooks);
    MapPane::SetLinkSettingsSource([] {
      MapPane::LinkSettings settings;
      if (const Config* config = Config::Instance()) {
        settings.answerGroups = config->groupAnswer != 0;
        settings.networkLink = config->connectionPort == Config::kNetworkPort;
        settings.serverAddress = config->serverHost;
        settings.serverPort = config->serverPort;
      }
      return settings;
    });
    return true;
  }
  static void RemoveWorldHooks(QorvinApp&) {
    ResetPanelHooks();
    MapPane::SetLinkSettingsSource(nullptr);
    UserPane::SetScrollLevelQuery(nullptr);
    player_lists::Close();
    FamilyListDialogPane::InstallStore(nullptr);
    StaticEffectTables::Uninstall(g.tables);
    Delete(g.tables);
    MapPane::SetGroupMemberTest(nullptr);
    MapPane::SetGroupViewOpener(nullptr);
    MapPane::SetAccessLockQuery(nullptr);
  }

  // A lost link opens its screens from here on. The undo also takes down
  // whatever the run left on the screen, newest first, while everything
  // its panes reach still exists.
  static bool JoinLinkScreens(QorvinApp&, const AppSettings&) {
    InstallLinkScreenJoins();
    return true;
  }
  static void CloseRunScreens(QorvinApp&) {
    // A link lost from here on opens nothing.
    RemoveLinkScreenJoins();
    game_screen::TearDown(false);
    // A story screen still open (the program closed during the intro or the
    // game over) would outlive the run.
    CloseStoryScreens();
    BlackHole::DestroyPaneNow(TransferServerProgress::Instance());
    // The paper map stays made while hidden, out of the game screen's tree.
    SSMap::DestroyInstance();
    // What the last pass threw away goes while everything it may reach exists.
    if (g.bin) g.bin->Purge();
    BlackHole::DestroyPaneNow(CIPane::GetInstance());
    BlackHole::DestroyPaneNow(LogoPane::GetInstance());
    BlackHole::DestroyPaneNow(TerminalPane::GetInstance());
    BlackHole::DestroyPaneNow(AgreementDialogPane::GetInstance());
    BlackHole::DestroyPaneNow(MainMenuPane::GetInstance());
    // A fade still on the screen (the program closed while it was black).
    BlackHole::DestroyPaneNow(BlindPane::GetInstance());
    if (g.bin) g.bin->Purge();
    TerminalPane::ReleaseCornerPicture();
    MainMenu::Shutdown();
  }
};

const QorvinApp::StartSteps::Step QorvinApp::StartSteps::kAll[] = {
    {"main window", &OpenWindow, &CloseWindow},
    {"archives", &OpenArchives, &CloseArchives},
    {"display", &OpenDisplay, &CloseDisplay},
    {"sound and keyboard", &StartSoundAndKeyboard, &StopSoundAndKeyboard},
    {"configuration", &ReadConfiguration, &ForgetConfiguration},
    {"events", &StartEvents, &StopEvents},
    {"screen hooks", &InstallScreenHooks, &RemoveScreenHooks},
    {"image services and tiles", &InstallImageServicesAndTiles, &RemoveImageServicesAndTiles},
    {"images", &LoadImages, &DropImages},
    {"preferences", &ReadPreferences, &ForgetPreferences},
    {"pane tree", &MakePaneTree, &DestroyPaneTree},
    {"screen services", &StartScreenServices, &StopScreenServices},
    {"game services", &StartGameServices, &StopGameServices},
    {"world hooks", &InstallWorldHooks, &RemoveWorldHooks},
    {"link screens", &JoinLinkScreens, &CloseRunScreens},
};

std::vector<const char*> QorvinApp::StartStepNames() {
  std::vector<const char*> names;
  for (const StartSteps::Step& step : StartSteps::kAll) names.push_back(step.name);
  return names;
}

int QorvinApp::Init(const AppSettings& settings) {
  if (initialised_) return -1;
  QuitFlag = 0;
  lastAppEvent_ = -1;
  terminalOpened_ = false;
  std::snprintf(className_, sizeof className_, "%s", settings.name ? settings.name : "");
  fullScreen_ = settings.fullScreen;
  stepsBegun_ = 0;
  for (const StartSteps::Step& step : StartSteps::kAll) {
    ++stepsBegun_;
    if (!step.start(*this, settings)) return -1;
  }
  initialised_ = true;
  return 0;
}

bool QorvinApp::HostIsOnPrivateNetwork() {
  const std::string name = plat::HostName();
  uint8_t address[4] = {};
  return !name.empty() && plat::LookupHostIPv4(name, address) && address[0] == 10;
}

void QorvinApp::SetPendingMessage(const uint8_t* data, size_t length, uint16_t first, uint16_t second, uint8_t third) {
  pendingMessage_.data.assign(data, data && length ? data + length : data);
  pendingMessage_.first = first;
  pendingMessage_.second = second;
  pendingMessage_.third = third;
}

void QorvinApp::SetActive(bool active) {
  if (!initialised_) return;
  if (g.video) g.video->SetActive(active);
  if (active && g.root) g.root->ForceFullRedraw();
}

Canvas* QorvinApp::AcquireDC() {
  if (deviceContext_) return deviceContext_.get();
  Canvas* shown = VideoSystem::GetScreenCanvas();
  if (!shown) return nullptr;
  Rect whole;
  shown->GetBounds(&whole);
  auto view = std::make_unique<Canvas>();
  if (view->CreateSubCanvas(shown, whole) != 0) return nullptr;
  deviceContext_ = std::move(view);
  return deviceContext_.get();
}

void QorvinApp::ReleaseDC() { deviceContext_.reset(); }

void QorvinApp::OnWindowEvent(const plat::WindowEvent& event) {
  InputMan* input = InputMan::GetInstance();
  if (input && !input->HandleWindowEvent(event)) return;
  switch (event.kind) {
    case plat::WindowEventKind::Quit:
      QuitFlag = 1;
      quitRequested_ = true;
      break;
    case plat::WindowEventKind::FocusGained:
      SetActive(true);
      break;
    case plat::WindowEventKind::FocusLost:
      SetActive(false);
      // Full screen gives way to the desktop entirely.
      if (initialised_ && !VideoSystem::IsWindowed()) plat::MinimiseMainWindow();
      break;
    default:
      break;
  }
}

void QorvinApp::SetInputScript(std::unique_ptr<plat::InputScriptPlayer> player) {
  script_ = std::move(player);
  if (!script_ || script_->GetHooks().paneExists) return;
  script_->GetHooks().paneExists = [](const std::string& paneClass) {
    const Screen* tree = Screen::GetInstance();
    return tree && HasPaneOfClass(*tree, paneClass);
  };
}

int QorvinApp::Run() {
  quitRequested_ = false;
  SetActive(true);
  MainThreadId = plat::CurrentThreadId();
  LoadPaletteFile(0, "qorvin.pal", nullptr);
  if (EventDispatcher* d = EventDispatcher::GetInstance()) {
    d->SetMainThreadId(MainThreadId);
    d->PostAppEvent(0, 0, 0);
  }
  uint64_t passes = 0;
  while (true) {
    // The pass that plays a script's last steps still runs, so that their
    // input is handled before the end.
    bool scriptDone = false;
    if (script_) {
      if (plat::IsFakeClock()) plat::AdvanceFakeClock(kScriptPassMs);
      const plat::InputScriptPlayer::State state = script_->Pass();
      if (state == plat::InputScriptPlayer::State::Failed) {
        // What was on the screen instead, for whoever reads the failure.
        if (const Screen* tree = Screen::GetInstance()) scriptFailureTree_ = DumpPaneTree(*tree);
        break;
      }
      scriptDone = state == plat::InputScriptPlayer::State::Finished;
    }
    plat::WindowEvent event;
    while (plat::PollWindowEvent(&event)) {
      if (messageHook && messageHook(event) == 0) continue;
      OnWindowEvent(event);
    }
    // Nothing draws past the frame the pass presents.
    ReleaseDC();
    if (EventDispatcher* d = EventDispatcher::GetInstance()) d->RunOnce();
    ++passes;
    if (quitRequested_ || QuitFlag || scriptDone) break;
    if (passLimit_ && passes >= passLimit_) break;
  }
  return 0;
}

bool QorvinApp::RaisePriority(PriorityClass priority) {
  const int before = plat::ProcessNice();
  if (!plat::SetProcessNice(NiceOf(priority))) return false;
  if (!priorityChanged_) savedNice_ = before;
  priorityChanged_ = true;
  return true;
}

void QorvinApp::RestorePriority() {
  if (!priorityChanged_) return;
  if (plat::SetProcessNice(savedNice_)) priorityChanged_ = false;
}

void QorvinApp::HandleAppEvent(Event& event) {
  EventDispatcher* d = EventDispatcher::GetInstance();
  if (!d) return;
  bool japanese = GetEditionCode() == 13;
  lastAppEvent_ = event.code;
  switch (event.code) {
    case 0:
      d->PostAppEvent(1, 0, 0);
      break;
    case 1:
      // The intro videos play only full screen and never in the Japanese
      // edition; the pane posts step 2 when they end.
      if (japanese || !fullScreen_ || !CIPane::Play("CIf.bik", "CIb.bik")) d->PostAppEvent(2, 0, 0);
      break;
    case 2:
      if (!japanese) BlackHole::DestroyPaneNow(CIPane::GetInstance());
      d->PostAppEvent(3, 0, 0);
      break;
    case 3:
      // The Japanese edition shows its logo here; the logo posts step 4.
      if (japanese && !LogoPane::GetInstance()) {
        new LogoPane;
      } else {
        d->PostAppEvent(4, 0, 0);
      }
      break;
    case 4:
      if (japanese) BlackHole::DestroyPaneNow(LogoPane::GetInstance());
      // The terminal's hand-over shows the logo again over the menu, and
      // that logo's step 4 must not open a second terminal: after the first
      // terminal, step 4 only takes the logo away.
      if (!terminalOpened_) d->PostAppEvent(5, 0, 0);
      break;
    case 5:
      if (!terminalOpened_) {
        terminalOpened_ = true;
        new TerminalPane;
      }
      break;
    default:
      break;
  }
}

void QorvinApp::TearDown() {
  ReleaseDC();
  while (stepsBegun_ > 0) {
    --stepsBegun_;
    StartSteps::kAll[stepsBegun_].undo(*this);
  }
}

int QorvinApp::Shutdown() {
  if (!initialised_) return -1;
  initialised_ = false;
  TearDown();
  return 0;
}

void QorvinApp::Abandon() {
  initialised_ = false;
  TearDown();
}

int QorvinMain(const AppOptions& given) {
  const std::string startFolder = plat::CurrentFolder();
  const AppOptions options = AnchorAppOptions(given, startFolder);
  plat::SelectBackend(options.headless ? plat::Backend::Headless : plat::Backend::Sdl);
  plat::ForceWindowed(options.windowed);
  plat::RequestPixelFormat(options.rgb555 ? plat::PixelFormat::Rgb555 : plat::PixelFormat::Rgb565);
  // The program's folder holds the single-instance lock, so it is settled
  // first (start-up settles it again in its own step).
  if (!SetWorkingDirectoryFromCommandLine(options.dataFolder)) {
    plat::ShowMessageBox("DAZ Error", ("cannot start: " + MissingFolderText(options.dataFolder)).c_str());
    return 1;
  }
  // Another copy runs: this one ends at once and says nothing. Where no
  // lock can be made at all the program runs unguarded (the start-up then
  // leaves the temporaries in its folders alone).
  if (plat::AcquireSingleInstance(kSingleInstanceName) == plat::InstanceLock::HeldByOther) return 0;
  QorvinApp* app = QorvinApp::GetInstance();
  app->SetOptions(options);
  app->SetPassLimit(options.passes);
  int status = 0;
  if (!options.inputScript.empty()) {
    plat::SetUnattended(true);
    // Read before anything starts, so that a faulty line is reported at once;
    // screenshots go where the program was started, not into its data.
    std::vector<plat::InputStep> steps;
    std::string why;
    if (!plat::LoadInputScript(options.inputScript, &steps, &why)) {
      plat::ShowMessageBox("DAZ Error", ("cannot start: " + why).c_str());
      plat::ReleaseSingleInstance();
      return 1;
    }
    plat::UseFakeClock(kScriptClockStart);
    app->SetInputScript(std::make_unique<plat::InputScriptPlayer>(std::move(steps), startFolder));
  }
  try {
    AppSettings settings;
    if (app->Init(settings) == 0) {
      app->Run();
      app->Shutdown();
      if (const plat::InputScriptPlayer* script = app->InputScript();
          script && script->GetState() == plat::InputScriptPlayer::State::Failed) {
        plat::ShowMessageBox("DAZ Error", ("the input script stopped: " + script->Error() +
                                           "\nthe panes on the screen then:\n" + app->ScriptFailureTree())
                                              .c_str());
        status = 1;
      }
    } else {
      app->Abandon();
      std::string text = std::string("cannot start: ") + app->InitFailure();
      plat::ShowMessageBox("DAZ Error", text.c_str());
      status = 1;
    }
  } catch (Error* e) {
    std::string text = e->Text();
    delete e;
    app->Abandon();
    plat::ShowMessageBox("DAZ Error", text.c_str());
    status = 1;
  }
  app->SetInputScript(nullptr);
  plat::ReleaseSingleInstance();
  return status;
}
