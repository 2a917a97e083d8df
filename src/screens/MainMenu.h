#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/LObject.h"
#include "display/GrafPort.h"
#include "panes/Pane.h"

class MainMenuPane;
class SAdvertisement;
class SBrowser;
class SMessage;
class SStipulation;
class STransferServer;

// The main menu between the start terminal and the game: START, CONTINUE,
// HOMEPAGE and QUIT over a full-screen picture with the client's version.
// MainMenu holds the selection and runs the entries; MainMenuPane draws the
// menu and takes its input, timers and packets, and deletes its MainMenu.
class MainMenu : public LObject {
  DECLARE_CLASSINFO()

 public:
  enum Entry : int8_t { kNone = -1, kStart = 0, kContinue = 1, kHomePage = 2, kQuit = 3 };
  static constexpr uint8_t kQuitOpcode = 0x0B;
  static constexpr const char* kSavePath = "adventure\\save.dat";

  MainMenu();
  ~MainMenu() override;

  void OnButton();
  void OpenCreateUser();
  void OpenHomePage();
  void Quit();
  // The account dialogs over the menu's pane; nothing in this edition
  // opens them.
  void OpenLogin();
  void OpenChangePassword();
  // The adventure's background story and staff credits; nothing in this
  // edition opens them from the menu.
  void ShowBackgroundStory();
  void ShowStaff();
  // The program-end clean-up hook; nothing is left to clean.
  static void Shutdown() {}

  // The address HOMEPAGE opens in the current edition.
  static std::string HomePageAddress();

  int32_t errorCode = 0;
  MainMenuPane* pane = nullptr;
  uint8_t entryCount = 4;
  int8_t selection = kNone;
  Pane* creationDialog = nullptr;
};

class MainMenuPane : public Pane {
 public:
  DECLARE_CLASSINFO()

  static constexpr uint32_t kKeepAliveTimer = 0;
  static constexpr uint32_t kGameScreenTimer = 1;
  static constexpr uint32_t kKeepAliveMs = 30000;
  static constexpr uint8_t kKeepAliveOpcode = 0x71;
  static constexpr int32_t kMaxBackgrounds = 100;
  static constexpr const char* kNoGameScreenText = "게임 화면을 열 수 없습니다.";
  static constexpr uint8_t kArrowLeft = 128, kArrowUp = 129, kArrowRight = 130, kArrowDown = 131;
  static constexpr uint32_t kWaitTimeoutTimer = 2;
  static constexpr uint8_t kTermsRequestOpcode = 0x4B;
  static constexpr uint8_t kPortalUrlOpcode = 0x68;
  static constexpr uint8_t kTransferTokenOpcode = 0x10;
  static constexpr int kRefusedMessage = 7;
  static constexpr int kWaitShade = 5;

  explicit MainMenuPane(MainMenu* menu);
  ~MainMenuPane() override;

  // The menu pane on screen, or null.
  static MainMenuPane* GetInstance() { return instance_; }
  static void ClearInstance() { instance_ = nullptr; }

  bool OnMouseEvent(Event& event) override;
  bool OnKeyEvent(Event& event) override;
  void Draw() override;
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;
  // The server replies that come before a game on an online server.
  bool HandlePacket(Event& event) override;

  bool OnMessage(const SMessage& message);
  void OnGreeting(const uint8_t* bytes, size_t size);
  void OnLoginResult(const uint8_t* bytes, size_t size);
  void OnStipulation(const SStipulation& terms);
  void OnTransferServer(const STransferServer& transfer);
  void OnBrowser(const SBrowser& browser);
  // Hands the advertisement to the application to keep.
  void OnAdvertisement(const SAdvertisement& advertisement);
  // The same replies from their raw payloads (opcode first), read by the
  // packets' own readers and then handled as the parsed ones; a payload of
  // another opcode is left alone (OnRawMessage: not taken).
  bool OnRawMessage(const uint8_t* bytes, size_t size);
  void OnRawTransferServer(const uint8_t* bytes, size_t size);
  void OnRawAdvertisement(const uint8_t* bytes, size_t size);
  void OnRawBrowser(const uint8_t* bytes, size_t size);
  void OnRawStipulation(const uint8_t* bytes, size_t size);
  void RequestPortalUrl();
  // Darkens the screen until the log-in's answer, or its time-out.
  void ShowWaitDimmer();

  void NoteActivity();
  void SendKeepAlive();
  void GetButtonRect(int32_t index, Rect* out) const;
  int32_t HitTestButton(int32_t v, int32_t h) const;
  void SetHidden(uint8_t hidden);
  // Keeps the account name; the password is never kept.
  void SetAccount(const char* name, const char* password);
  void Quit();
  // A failed connection attempt of the network link, on the main thread.
  void OnConnectFailed();
  // The game screen could not be built: the menu, taken out for it, comes
  // back full screen and takes input again, the screen lightens and an
  // alert says that the game could not open.
  void ReturnFromFailedGameScreen();

  MainMenu* Menu() const { return menu_; }
  void SetAwaitingServer(uint32_t on) { awaitingServer_ = on; }
  uint32_t IsAwaitingServer() const { return awaitingServer_; }
  Pane* WaitPane() const { return waitPane_.Get(); }
  const char* AccountName() const { return accountName_; }
  bool HasExtraBackground() const { return extraBackground_.pBaseAddr != nullptr; }
  // "Version %1d.%02d" of the client version.
  static std::string VersionText(int32_t version);

  // Looks for the extra backgrounds once per process.
  static void ScanBackgrounds();
  static int32_t BackgroundCount();
  static void ForgetBackgroundScan();
  // A randomly chosen extra background into out; out stays as it was when
  // the archive holds none.
  static void LoadRandomBackground(PixMap* out);

  // Values of the layout every menu pane sets again.
  static Point LoginAnchor;
  static Rect ExtraBackRect;
  static Rect VersionRect;
  static int32_t VersionColour;
  // Set once the server sent the portal check's address.
  static uint8_t PortalAddressReceived;

 private:
  void Select(int8_t selection);
  void DropWaitPane();
  // The selected server entry's terms into the terms dialog.
  void OpenTerms(const std::string& text);

  static MainMenuPane* instance_;

  PixMap background_;
  PixMap extraBackground_;
  PixMap normal_[6];
  PixMap selected_[6];
  Rect buttons_[4];
  MainMenu* menu_ = nullptr;
  uint8_t hidden_ = 0;
  char accountName_[16] = {};
  LiveRef<Pane> waitPane_;
  uint8_t activity_ = 0;
  uint32_t lastKeepAlive_ = 0;
  uint32_t awaitingServer_ = 0;
  LiveRef<Pane> serverSelection_;
  // A damaged terms text is asked for again once per greeting.
  bool termsAskedAgain_ = false;
};

// Creates the menu and its pane, attaches the pane full screen under the
// root and registers it; null (and nothing left over) when that fails.
MainMenuPane* OpenMainMenu();

// Shows the text in an alert over the main menu: at once when the menu is
// open, else over the next one that opens (a failure that ended the game).
void SetMainMenuNotice(std::string text);
