// The main menu: its entries, the pane that shows it, the keep-alive and
// the way back to the start terminal.
#include "screens/MainMenu.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "core/Edition.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/FastFile.h"
#include "core/Language.h"
#include "core/Preference.h"
#include "core/Random.h"
#include "display/ImageLib.h"
#include "display/PixelTables.h"
#include "display/sound.h"
#include "link/Socket.h"
#include "panes/AlertPane.h"
#include "panes/BlackHole.h"
#include "panes/DummyPane.h"
#include "panes/GUI.h"
#include "panes/ScreenPane.h"
#include "platform/Clock.h"
#include "platform/UrlOpener.h"
#include "screens/ChangePasswordDialogPane.h"
#include "screens/ClientVersion.h"
#include "screens/Config.h"
#include "screens/EditionSettings.h"
#include "screens/LoginDialogPane.h"
#include "screens/RegionalProfile.h"
#include "screens/StartScreenHooks.h"
#include "screens/TerminalPane.h"
#include "world/BlindPane.h"

// ClassInfo entries and the statics shared by every menu pane.
const ClassInfo MainMenu::classInfo(nullptr, &LObject::classInfo);
const ClassInfo MainMenuPane::classInfo(nullptr, &Pane::classInfo);
MainMenuPane* MainMenuPane::instance_ = nullptr;
Point MainMenuPane::LoginAnchor;
Rect MainMenuPane::ExtraBackRect;
Rect MainMenuPane::VersionRect;
int32_t MainMenuPane::VersionColour = 0;
uint8_t MainMenuPane::PortalAddressReceived = 0;

namespace {
// Indexed like the Entry values and like normal_, selected_ and buttons_: 0 is START, 3 is QUIT.
constexpr const char* kMenuButtonNames[4] = {"START", "CONTINUE", "HOMEPAGE", "QUIT"};
constexpr const char kMenuNoSaveText[] = "세이브 데이타가 존재하지 않습니다.";
constexpr const char kMenuDamagedSaveText[] = "The save file is damaged.";
constexpr const char kMenuNoServerText[] = "서버에 접속을 할 수 없습니다.";
constexpr int32_t kMenuStandardButton = 15;
const Rect kMenuFrame{0, 0, 480, 640};

// The result of ScanBackgrounds, shared by every pane until ForgetBackgroundScan.
struct MenuBackgrounds {
  bool scanned = false;
  int32_t count = 0;
  int32_t numbers[MainMenuPane::kMaxBackgrounds] = {};
};
MenuBackgrounds g_menuBackgrounds;

// A one-byte packet holding only the opcode; nothing is sent without a link.
void MenuSendByte(uint8_t opcode) {
  if (Socket* link = Socket::GetLink()) link->SendPacket(&opcode, 1);
}

// A notice waiting for the next menu (SetMainMenuNotice).
std::string& MainMenuNotice() {
  static std::string notice;
  return notice;
}

// Shows a waiting notice once over the pane, then clears it so the next menu does not repeat it.
void MainMenuShowNotice(MainMenuPane* pane) {
  std::string& notice = MainMenuNotice();
  if (notice.empty()) return;
  new AlertPane(notice.c_str(), pane, kMenuStandardButton, AlertPane::kNoSecondButton, nullptr);
  notice.clear();
}

// Half-open: a point on the right or bottom edge is outside.
bool MenuInside(const Rect& r, int32_t v, int32_t h) {
  return h >= r.left && h < r.right && v >= r.top && v < r.bottom;
}
}  // namespace

// ---------------------------------------------------------------- MainMenu

MainMenu::MainMenu() {
  if (SoundManager::GetInstance()) SoundManager::StopMusic();
}

MainMenu::~MainMenu() = default;

void MainMenu::OnButton() {
  // kNone (-1) and any value outside the four entries fall to default and do nothing.
  switch (selection) {
    case kStart:
      OpenCreateUser();
      break;
    case kContinue: {
      const auto& hooks = start_screens::GetHooks();
      // Without a loadSave hook, CONTINUE acts as if no save exists and shows the no-save alert.
      const start_screens::SaveLoad loaded =
          hooks.loadSave ? hooks.loadSave(kSavePath) : start_screens::SaveLoad::kNoSave;
      if (loaded != start_screens::SaveLoad::kLoaded) {
        const char* text = loaded == start_screens::SaveLoad::kDamaged ? kMenuDamagedSaveText : kMenuNoSaveText;
        new AlertPane(text, pane, kMenuStandardButton, AlertPane::kNoSecondButton, nullptr);
      } else if (pane) {
        if (hooks.fadeIn) {
          hooks.fadeIn(pane, MainMenuPane::kGameScreenTimer);
        } else if (EventDispatcher* d = EventDispatcher::GetInstance()) {
          // Without a fade the game screen follows at once, still after the
          // click's handling has ended.
          d->SetPaneTimer(pane, MainMenuPane::kGameScreenTimer, 0);
        }
      }
      break;
    }
    case kHomePage:
      OpenHomePage();
      break;
    case kQuit:
      Quit();
      break;
    default:
      break;
  }
}

void MainMenu::OpenCreateUser() {
  const auto& open = start_screens::GetHooks().openCreateUser;
  // creationDialog becomes null when no hook is set.
  creationDialog = open ? open(*this) : nullptr;
}

std::string MainMenu::HomePageAddress() {
  const EditionSettings& s = GetEditionSettings();
  // Singapore is checked before English. Japanese editions prefer JapanHomePage and fall back to
  // the download page when it is empty.
  if (IsSingaporeEdition()) return s.singaporeHomePage;
  if (IsEnglishEdition()) return s.englishHomePage;
  if (!IsJapaneseEdition()) return s.koreanHomePage;
  return JapanHomePage.empty() ? s.japaneseDownloadPage : JapanHomePage;
}

void MainMenu::OpenHomePage() { plat::OpenUrl(HomePageAddress()); }

void MainMenu::OpenLogin() {
  if (pane) new LoginDialogPane(pane);
}

void MainMenu::OpenChangePassword() {
  if (pane) new ChangePasswordDialogPane(pane);
}

void MainMenu::ShowBackgroundStory() {
  if (const auto& open = start_screens::GetHooks().openBackgroundStory) open();
}

void MainMenu::ShowStaff() {
  if (const auto& open = start_screens::GetHooks().openStaffCredits) open();
}

void MainMenu::Quit() {
  // The quit byte goes first, while the link may still be up.
  MenuSendByte(kQuitOpcode);
  if (MainMenuPane* p = pane) {
    // The pane leaves the tree and the input chain and goes to the BlackHole. The instance is
    // cleared only if it still names this pane.
    p->Detach();
    p->UnregisterInput();
    if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(p);
    if (MainMenuPane::GetInstance() == p) MainMenuPane::ClearInstance();
  }
  if (g_preference) g_preference->EmptyHook();
  Config* config = Config::Instance();
  // No config, networkFlag 0 or returnFlag 1 go back to a fresh terminal. Every other case hides
  // the cursor and calls the quit hook.
  if (!config || config->networkFlag == 0 || config->returnFlag == 1) {
    if (TerminalPane* old = TerminalPane::GetInstance())
      if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(old);
    // Any old terminal is thrown away first, so only the new one stays as the instance.
    new TerminalPane;
  } else {
    if (ScreenPane* root = ScreenPane::GetInstance()) root->SetCursorSuppressed(true);
    if (const auto& quit = start_screens::GetHooks().quit) quit();
  }
  DestroyDummyPanes();
}

// ---------------------------------------------------------------- MainMenuPane

MainMenuPane::MainMenuPane(MainMenu* menu) : Pane(0, 0), menu_(menu) {
  // The menu palette is set before any image below is loaded.
  if (ScreenPane* root = ScreenPane::GetInstance()) root->SetPalette("qorvin.pal", 0);

  LoadRandomBackground(&extraBackground_);

  GUI* gui = GUI::GetInstance();
  // lmain.txt gives the anchor and rects; lmain_av.txt gives the buttons. A Noname image in the
  // second layout replaces the first one's.
  if (gui && gui->LoadLayout("lmain.txt")) {
    if (gui->HasControl("Noname")) gui->LoadControlImage(0, &background_, "Noname");
    Rect r{0, 0, 0, 0};
    if (gui->HasControl("LoginBound")) {
      gui->GetControlRect(&r, "LoginBound");
      // The anchor is the LoginBound rect's top-left, as Point{top, left}.
      LoginAnchor = Point{r.top, r.left};
    }
    // The statics are reset on every new pane, so values from an earlier layout never carry over.
    ExtraBackRect = Rect{0, 0, 0, 0};
    if (gui->HasControl("ExtraBack")) gui->GetControlRect(&ExtraBackRect, "ExtraBack");
    VersionRect = Rect{0, 0, 0, 0};
    VersionColour = 0;
    if (gui->HasControl("Version")) {
      gui->GetControlRect(&VersionRect, "Version");
      gui->GetControlColor(0, &VersionColour, "Version");
    }
  }
  if (gui && gui->LoadLayout("lmain_av.txt")) {
    if (gui->HasControl("Noname")) gui->LoadControlImage(0, &background_, "Noname");
    for (int i = 0; i < 4; ++i) {
      // A button missing from the layout keeps an empty image and a zero rect, so it is never
      // drawn or hit.
      if (!gui->HasControl(kMenuButtonNames[i])) continue;
      gui->LoadControlImage(0, &normal_[i], kMenuButtonNames[i]);
      gui->LoadControlImage(1, &selected_[i], kMenuButtonNames[i]);
      gui->GetControlRect(&buttons_[i], kMenuButtonNames[i]);
    }
  }

  // Links the menu back to this pane. The pane deletes the menu in its destructor.
  if (menu_) menu_->pane = this;
  instance_ = this;
  // Only double-byte editions start the keep-alive timer.
  if (IsDoubleByteEdition()) {
    activity_ = 0;
    lastKeepAlive_ = plat::TickCount();
    if (EventDispatcher* d = EventDispatcher::GetInstance()) d->SetPaneTimer(this, kKeepAliveTimer, kKeepAliveMs);
  }
}

MainMenuPane::~MainMenuPane() {
  DropWaitPane();
  delete menu_;
  menu_ = nullptr;
  if (instance_ == this) instance_ = nullptr;
}

void MainMenuPane::LoadRandomBackground(PixMap* out) {
  ScanBackgrounds();
  // With no backgrounds found, out is left as it was and no random number is drawn.
  if (!out || g_menuBackgrounds.count < 1) return;
  // A scripted source may answer outside 0..kRandomMax: read as unsigned.
  const auto pick = static_cast<int32_t>(static_cast<uint32_t>(NextRandom()) %
                                         static_cast<uint32_t>(g_menuBackgrounds.count));
  char name[32];
  // The name uses the archive number, not the pick. Entries 00 and 03 give count 2 and numbers
  // {0,3}, so pick 1 loads zymbk03.epf.
  std::snprintf(name, sizeof name, "zymbk%02d.epf", g_menuBackgrounds.numbers[pick]);
  ImageLib::GetGuiImage(name, 0, out);
}

void MainMenuPane::ScanBackgrounds() {
  MenuBackgrounds& b = g_menuBackgrounds;
  // A missing archive is marked scanned as well, so it is not looked for again until
  // ForgetBackgroundScan.
  if (b.scanned) return;
  b.count = 0;
  if (FastFile* setoa = GetSetoaArchive()) {
    for (int n = 0; n < kMaxBackgrounds; ++n) {
      char name[32];
      std::snprintf(name, sizeof name, "zymbk%02d.epf", n);
      uint32_t size = 0;
      // count cannot pass kMaxBackgrounds, since the loop tries at most that many numbers.
      if (setoa->FindEntryData(name, &size)) b.numbers[b.count++] = n;
    }
  }
  b.scanned = true;
}

int32_t MainMenuPane::BackgroundCount() { return g_menuBackgrounds.count; }
void MainMenuPane::ForgetBackgroundScan() { g_menuBackgrounds = MenuBackgrounds{}; }

std::string MainMenuPane::VersionText(int32_t version) {
  char text[32];
  // Hundreds before the dot, two digits after it: 741 gives "Version 7.41" and 5 gives "Version
  // 0.05".
  std::snprintf(text, sizeof text, "Version %1d.%02d", version / 100, version % 100);
  return text;
}

void MainMenuPane::Draw() {
  if (hidden_) return;
  if (background_.pBaseAddr) {
    const Rect* bounds = BoundsRect();
    DrawPixMap(&background_, &background_.bounds, bounds, 0, 0);
  }
  if (extraBackground_.pBaseAddr) {
    const Rect& b = extraBackground_.bounds;
    // The image's own bounds are shifted by ExtraBackRect's top-left.
    const Rect dst{b.top + ExtraBackRect.top, b.left + ExtraBackRect.left, b.bottom + ExtraBackRect.top,
                   b.right + ExtraBackRect.left};
    DrawPixMap(&extraBackground_, &b, &dst, 0, 0);
  }
  // Capped at 4 because buttons_ holds four rects, even if entryCount is larger.
  const int count = menu_ ? (menu_->entryCount > 4 ? 4 : menu_->entryCount) : 4;
  for (int i = 0; i < count; ++i) {
    const PixMap& image = (menu_ && menu_->selection == i) ? selected_[i] : normal_[i];
    if (!image.pBaseAddr) continue;
    const Rect& b = image.bounds;
    const Rect dst{b.top + buttons_[i].top, b.left + buttons_[i].left, b.bottom + buttons_[i].top,
                   b.right + buttons_[i].left};
    DrawPixMap(&image, &b, &dst, 1, 0);
  }
  const std::string text = VersionText(ReportedVersion);
  const int32_t n = static_cast<int32_t>(text.size());
  const uint8_t colour = static_cast<uint8_t>(VersionColour & 0xFF);
  uint16_t shadow = PaletteIndexToPixel(colour);
  // Display format 2 is passed to HalvePixel as not 565. The colour is halved twice to make the
  // shadow.
  const bool is565 = DisplayPixelFormat() != 2;
  for (int i = 0; i < 2; ++i) {
    uint16_t half = 0, low = 0;
    HalvePixel(shadow, &half, &low, is565);
    shadow = half;
  }
  SetForeColor(shadow);
  // Right-aligned at 6 pixels a character: 12 characters start 72 pixels left of
  // VersionRect.right. The shadow sits one pixel right of and below the text.
  MovePenTo(VersionRect.right - 6 * n + 1, VersionRect.bottom + 1);
  DrawText(text.c_str(), n, 0, 0);
  SetForeColorIndex(colour);
  MovePenTo(VersionRect.right - 6 * n, VersionRect.bottom);
  DrawText(text.c_str(), n, 0, 0);
}

void MainMenuPane::Select(int8_t selection) {
  // Repainting only the old and new buttons. A selection of -1 gets an empty rect.
  if (!menu_ || selection == menu_->selection) return;
  Rect old, now;
  GetButtonRect(menu_->selection, &old);
  GetButtonRect(selection, &now);
  menu_->selection = selection;
  Invalidate(&old);
  Invalidate(&now);
}

bool MainMenuPane::OnMouseEvent(Event& event) {
  // All mouse input is swallowed while the server's answer is awaited.
  if (awaitingServer_ || !menu_) return true;
  if (event.kind != kMouseMove && event.kind != kLeftUp) return true;
  // A miss gives -1, which clears the selection.
  Select(static_cast<int8_t>(HitTestButton(event.v, event.h)));
  if (event.kind == kLeftUp) {
    if (IsDoubleByteEdition()) NoteActivity();
    // The menu is held in a local because OnButton can run Quit, which takes this pane away. The
    // error is then written through that pointer.
    MainMenu* menu = menu_;
    menu->OnButton();
    if (GetFatalError()) menu->errorCode = GetFatalError();
  }
  return true;
}

bool MainMenuPane::OnKeyEvent(Event& event) {
  // Only key-downs are looked at; other key events go back untaken.
  if (event.kind != kKeyDown) return false;
  if (awaitingServer_ || !menu_) return true;
  const int8_t count = static_cast<int8_t>(menu_->entryCount);
  bool taken = false;
  const uint8_t key = event.keyCode;
  if (key == kArrowLeft || key == kArrowUp) {
    const int8_t s = menu_->selection;
    // Stepping back from 0 or from none wraps to the last entry: with 4 entries it goes to 3.
    Select(static_cast<int8_t>(s <= 0 ? count - 1 : s - 1));
    taken = true;
  } else if (key == kArrowRight || key == kArrowDown) {
    const int8_t s = menu_->selection;
    // Stepping on from the last entry or from none goes to 0.
    Select(static_cast<int8_t>(s < 0 || s >= count - 1 ? 0 : s + 1));
    taken = true;
  } else if (key == 13 || key == 32) {
    MainMenu* menu = menu_;
    menu->OnButton();
    if (GetFatalError()) {
      menu->errorCode = GetFatalError();
      return true;
    }
    taken = true;
  }
  // Any key-down counts as activity, even one not taken.
  if (IsDoubleByteEdition()) NoteActivity();
  return taken;
}

bool MainMenuPane::OnTimer(uint32_t id, uintptr_t, uintptr_t) {
  if (id == kKeepAliveTimer) {
    if (IsDoubleByteEdition()) SendKeepAlive();
  } else if (id == kGameScreenTimer) {
    // Fired by CONTINUE, either through the fade hook or with no delay.
    if (const auto& build = start_screens::GetHooks().buildGameScreen)
      if (menu_) build(*menu_);
  } else if (id == kWaitTimeoutTimer) {
    // A server that never answers the log-in must not lock the client.
    if (waitPane_.Get()) {
      DropWaitPane();
      new AlertPane(Language::GetMessage(kRefusedMessage), this, kMenuStandardButton, AlertPane::kNoSecondButton,
                    nullptr);
    }
  }
  return true;
}

void MainMenuPane::ReturnFromFailedGameScreen() {
  ScreenPane* root = ScreenPane::GetInstance();
  // Each step is done only when missing, so calling this twice neither attaches nor registers the
  // pane twice.
  if (!IsInTree()) Attach(kMenuFrame, nullptr, root);
  if (!IsRegisteredForInput()) RegisterInput(nullptr, root);
  // The fade into the game left the screen black.
  BlindPane::FadeOut(nullptr, 0);
  new AlertPane(kNoGameScreenText, this, kMenuStandardButton, AlertPane::kNoSecondButton, nullptr);
}

void MainMenuPane::NoteActivity() {
  activity_ = 1;
  const uint32_t now = plat::TickCount();
  // Unsigned subtraction stays right across a tick wrap. Within 30 s only the timestamp moves on;
  // after that the keep-alive goes out at once.
  if (now - lastKeepAlive_ > kKeepAliveMs) {
    SendKeepAlive();
  } else {
    lastKeepAlive_ = now;
  }
}

void MainMenuPane::SendKeepAlive() {
  // Nothing is sent when there was no activity since the last send, and the timer is not restarted
  // then.
  if (!activity_) return;
  MenuSendByte(kKeepAliveOpcode);
  activity_ = 0;
  lastKeepAlive_ = plat::TickCount();
  if (EventDispatcher* d = EventDispatcher::GetInstance()) {
    // One keep-alive chain: a send ahead of the timer restarts it.
    d->KillPaneTimers(this, kKeepAliveTimer);
    d->SetPaneTimer(this, kKeepAliveTimer, kKeepAliveMs);
  }
}

void MainMenuPane::GetButtonRect(int32_t index, Rect* out) const {
  if (!out) return;
  *out = (index >= 0 && index < 4) ? buttons_[index] : Rect{0, 0, 0, 0};
}

int32_t MainMenuPane::HitTestButton(int32_t v, int32_t h) const {
  const int count = menu_ ? (menu_->entryCount > 4 ? 4 : menu_->entryCount) : 4;
  for (int i = 0; i < count; ++i)
    if (MenuInside(buttons_[i], v, h)) return i;
  return -1;
}

void MainMenuPane::SetHidden(uint8_t hidden) {
  // The whole pane is invalidated before the flag changes.
  Invalidate(nullptr);
  hidden_ = hidden;
}

void MainMenuPane::SetAccount(const char* name, const char* /*password*/) {
  // snprintf cuts the name to the buffer's 15 bytes plus a terminator.
  std::snprintf(accountName_, sizeof accountName_, "%s", name ? name : "");
}

void MainMenuPane::Quit() {
  if (menu_) menu_->Quit();
}

void MainMenuPane::OnConnectFailed() {
  if (menu_) menu_->Quit();
  // The alert's parent is whatever terminal Quit leaves; it is read after the call.
  new AlertPane(kMenuNoServerText, TerminalPane::GetInstance(), kMenuStandardButton, AlertPane::kNoSecondButton,
                nullptr);
}

void SetMainMenuNotice(std::string text) {
  // The notice is always stored and is shown at once only if a menu is open.
  MainMenuNotice() = std::move(text);
  if (MainMenuPane* pane = MainMenuPane::GetInstance()) MainMenuShowNotice(pane);
}

MainMenuPane* OpenMainMenu() {
  MainMenu* menu = new MainMenu;
  MainMenuPane* pane = new MainMenuPane(menu);
  ScreenPane* root = ScreenPane::GetInstance();
  pane->Attach(kMenuFrame, nullptr, root);
  // Input is registered only when attaching caused no fatal error; the check after it covers both
  // steps.
  if (!GetFatalError()) pane->RegisterInput(nullptr, root);
  if (GetFatalError()) {
    pane->Shutdown();
    if (MainMenuPane::GetInstance() == pane) MainMenuPane::ClearInstance();
    delete pane;  // never shown: no event or timer can name it yet
    return nullptr;
  }
  // A notice set while no menu was open is shown over this one.
  MainMenuShowNotice(pane);
  return pane;
}
