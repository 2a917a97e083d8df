// The bottom bar: drawing, buttons, portrait animation and its packets.
#include "panels/BackPane.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "core/ClientPlayerName.h"
#include "core/Edition.h"
#include "core/Event.h"
#include "core/General.h"
#include "core/InputMan.h"
#include "core/Language.h"
#include "core/Seams.h"
#include "core/VelkoClubAuthUrl.h"
#include "display/ImageLib.h"
#include "packet/RawPacket.h"
#include "packet/SBrowser.h"
#include "packet/SQuit.h"
#include "packet/SRequestPortrait.h"
#include "panels/GameScreenPanes.h"
#include "panels/GameWindows.h"
#include "panels/PanelSupport.h"
#include "panes/AlertPane.h"
#include "panes/MainScreenLayout.h"
#include "panes/MetaTableManager.h"
#include "panes/PaneRoles.h"
#include "panes/ScreenPane.h"
#include "panes/ToolTipPane.h"
#include "world/BlindPane.h"
#include "world/MapPane.h"
#include "world/UserPane.h"

const ClassInfo BackPane::classInfo(nullptr, &Pane::classInfo);

namespace {
constexpr const char* kBackClockImage = "Clock01.epf";
constexpr const char* kBackOfflineHelpText = "일기장 기능은 온라인에서만 사용가능합니다.";

// A function-local static that starts out null; a null source makes the clock draw hour 0.
int32_t (*&BackHourSource())() {
  static int32_t (*source)() = nullptr;
  return source;
}

// Created on first use; while the hook is empty, OnKeyEvent returns false.
std::function<bool(Event&)>& BackKeyHook() {
  static std::function<bool(Event&)> hook;
  return hook;
}

// Half-open test: the top and left edges are inside, the bottom and right edges are not; v is the
// row and h the column.
bool BackInside(const Rect& r, int32_t v, int32_t h) {
  return v >= r.top && v < r.bottom && h >= r.left && h < r.right;
}

bool BackStartsWithNoCase(const uint8_t* text, size_t length, const char* prefix) {
  const size_t n = std::strlen(prefix);
  if (length < n) return false;
  for (size_t i = 0; i < n; ++i) {
    uint8_t c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<uint8_t>(c + 32);
    if (c != static_cast<uint8_t>(prefix[i])) return false;
  }
  return true;
}
}  // namespace

// Sets a 480-high by 640-wide frame and applies the local profile and portrait without sending
// them.
BackPane::BackPane(const char* backgroundName) : Pane(0, 0), backgroundName_(backgroundName ? backgroundName : "") {
  Resize(Rect{0, 0, 480, 640});
  SendProfile(false);
  // The opening animation starts only when SendProfile read a portrait into portrait_.
  if (!portrait_.Empty()) SetTimer(kPortraitOpenTimer, kPortraitFirstDelay);
  // The first later call that applies the profile does so once more.
  profileApplied_ = false;
  coordinates_ = Point{0, 0};
  // The server's data tables live as long as the game screen: the manager
  // hears the link's data at the top level, beside the screen's fade.
  if (!MetaTableManager::GetInstance()) {
    // Only a BackPane that finds no manager creates one; it owns it through metaTables_ and
    // deletes it in the destructor. A later BackPane finds an instance and does not own it.
    auto* tables = new MetaTableManager;
    BlindPane* blind = BlindPane::GetInstance();
    // Registers the blind pane as input only while it is in the pane tree, and otherwise registers
    // none.
    tables->RegisterInput(blind && blind->IsInTree() ? blind : nullptr, nullptr);
    metaTables_ = LiveRef<MetaTableManager>(tables);
  }
}

BackPane::~BackPane() {
  // Hides a tip this pane owns and stops its timers, so neither outlives the pane.
  if (ToolTipPane::GetTipOwner() == this) ToolTipPane::HideTip();
  KillAllTimers();
  // Only the manager this pane created is unregistered, then deleted.
  if (MetaTableManager* tables = metaTables_.Get()) {
    tables->UnregisterInput();
    delete tables;
  }
}

// The hour source and the key hook are process-wide and shared by every BackPane; DrawClock reads
// the hour on each draw.
void BackPane::SetHourSource(int32_t (*hour)()) { BackHourSource() = hour; }
void BackPane::SetKeyHook(std::function<bool(Event&)> hook) { BackKeyHook() = std::move(hook); }

bool BackPane::OnKeyEvent(Event& event) {
  // A copy: the hook may open panes that change the hook.
  const std::function<bool(Event&)> hook = BackKeyHook();
  // Returns false when no hook is set; otherwise the hook's answer.
  return hook && hook(event);
}
// Returns the address that OnBrowser stores for browser type 3.
const std::string& BackPane::AccountCheckAddress() { return VelkoClubAuthUrl(); }

// ---------------------------------------------------------------- profile

void BackPane::SendProfile(bool send) {
  // Without send, the profile is applied at most once until ResendProfile clears profileApplied_;
  // a send is never skipped.
  if (profileApplied_ && !send) return;
  // Built from the player's name; byte 0 is left out below, both when reading and when handing the
  // bytes to the equipment window.
  const std::vector<uint8_t> packet = portrait::BuildPacket(ClientPlayerName());
  if (send) {
    // Sending returns at once, leaving portrait_ and profileApplied_ unchanged.
    panels::SendPacket(packet.data(), static_cast<int32_t>(packet.size()));
    return;
  }
  // Decodes the portrait into portrait_; the profile output is not requested here.
  portrait::ReadPortraitAndProfile(packet.data() + 1, packet.size() - 1, &portrait_, nullptr, 0);
  const MainScreenLayout& L = MainLayout();
  // The picture area is anchored at the layout's top-left corner and uses the portrait's fixed
  // height and width.
  const Rect picture{L.portraitPictureRect.top, L.portraitPictureRect.left,
                     L.portraitPictureRect.top + portrait::kHeight, L.portraitPictureRect.left + portrait::kWidth};
  Invalidate(&picture);
  Invalidate(&L.userNameRect);
  GameWindows& windows = GameWindows::Current();
  // Only an equipment window that already exists receives the profile bytes.
  if (windows.EquipmentWindowExists())
    windows.HandProfileToEquipment(packet.data() + 1, static_cast<int32_t>(packet.size() - 1));
  profileApplied_ = true;
}

void BackPane::ResendProfile(bool send) {
  // Clearing the once-only flag makes the next SendProfile(false) apply the profile again.
  profileApplied_ = false;
  SendProfile(send);
}

// ---------------------------------------------------------------- marks

void BackPane::InvalidateImeIndicator() { Invalidate(&kIndicatorArea); }
void BackPane::InvalidateCounter() { Invalidate(&kCounterArea); }

// Stores the position for Draw and repaints only the coordinates rectangle.
void BackPane::SetCoordinates(const Point& position) {
  coordinates_ = position;
  Invalidate(&MainLayout().coordinatesRect);
}

void BackPane::InvalidateExpandSwitch() { Invalidate(&MainLayout().expandButtonRect); }

// Draws the clock straight away and then marks its area on screen, instead of waiting for a full
// Draw.
void BackPane::RedrawClock() {
  BeginDraw();
  DrawClock();
  EndDraw();
  InvalidateOnScreen(kClockArea);
}

void BackPane::FlashButton(int32_t button) {
  // Only buttons 0 to 2 can flash; any other value is ignored.
  if (button < 0 || button > 2) return;
  flashOn_[button] = true;
  flashing_[button] = true;
  // Both timers carry the button index as their argument: kFlashTimer toggles the frame and
  // kFlashEndTimer stops the flashing after kFlashTime.
  SetTimer(kFlashTimer, kFlashInterval, static_cast<uintptr_t>(button));
  SetTimer(kFlashEndTimer, kFlashTime, static_cast<uintptr_t>(button));
  const Rect r = ButtonRect(button);
  Invalidate(&r);
}

int32_t BackPane::GetDrawRects(Rect* out) {
  // The strips around the central view: the top two rows, a left edge of columns 0 to 2 and a
  // right edge of columns 618 to 640 (both rows 2 to 310), and the bottom from row 310 to 480.
  static constexpr Rect kStrips[4] = {{0, 0, 2, 640}, {2, 0, 310, 2}, {2, 618, 310, 640}, {310, 0, 480, 640}};
  // With a null out, only the count is returned.
  if (out)
    for (int i = 0; i < 4; ++i) out[i] = kStrips[i];
  return 4;
}

// ---------------------------------------------------------------- texts

std::string BackPane::CoordinatesText(const Point& position) {
  char text[32];
  // Column first, each part padded to three places: h 5 and v 120 give "  5,120".
  std::snprintf(text, sizeof text, "%3d,%3d", position.h, position.v);
  return text;
}

std::string BackPane::CounterText(uint32_t first, uint32_t second) {
  char text[40];
  // Prints second before first, as "second / first".
  std::snprintf(text, sizeof text, "%d / %d", static_cast<int32_t>(second), static_cast<int32_t>(first));
  // Pads on the left with kCounterChars spaces, then keeps the last kCounterChars characters, so
  // the text is right-aligned; a longer text loses its left end. For example, first 10 and second
  // 3 give "3 / 10" with leading spaces.
  const std::string padded = std::string(kCounterChars, ' ') + text;
  return padded.substr(padded.size() - kCounterChars);
}

std::string BackPane::IndicatorText() {
  const int32_t edition = GetEditionCode();
  // Edition codes 1 and 15 get an empty text, which Draw skips.
  if (edition == 1 || edition == 15) return {};
  const InputMan* input = InputMan::GetInstance();
  // Both labels are seven characters long.
  return input && input->IsNativeMode() ? "Native " : "English";
}

// Maps any hour to one of 12 frames, shifted by 9 and kept non-negative: hour 3 gives frame 0,
// hour 0 gives 9, hour 15 gives 0 and hour -1 gives 8.
int32_t BackPane::ClockFrame(int32_t hour) { return ((hour % 12) + 12 + 9) % 12; }

bool BackPane::IsAcceptedAddress(const uint8_t* address, size_t length) {
  // Rejects a null or empty address and one longer than kAddressCap bytes.
  if (!address || length == 0 || length > kAddressCap) return false;
  // The scheme test ignores case.
  if (!BackStartsWithNoCase(address, length, "http://") && !BackStartsWithNoCase(address, length, "https://"))
    return false;
  for (size_t i = 0; i < length; ++i)
    if (address[i] <= ' ' || address[i] == 0x7F) return false;
  return true;
}

// ---------------------------------------------------------------- drawing

Rect BackPane::ButtonRect(int32_t button) const {
  const MainScreenLayout& L = MainLayout();
  // The group button gets an empty rectangle when the layout has none, and so does any index that
  // is not a button constant.
  switch (button) {
    case kHelp:
      return L.helpButtonRect;
    case kTownMap:
      return L.townMapButtonRect;
    case kGroup:
      return L.hasGroupButton ? L.groupButtonRect : Rect{};
    default:
      return Rect{};
  }
}

// Only the group button can be absent.
bool BackPane::HasButton(int32_t button) const { return button != kGroup || MainLayout().hasGroupButton; }

void BackPane::DrawButton(int32_t button) {
  if (!HasButton(button)) return;
  const MainScreenLayout& L = MainLayout();
  // Any button other than help or town map draws the group images; in each table, index 1 is the
  // pressed image.
  const PixMap* images = button == kHelp      ? L.helpButtonImages
                         : button == kTownMap ? L.townMapButtonImages
                                              : L.groupButtonImages;
  const PixMap& image = images[pressed_[button] ? 1 : 0];
  const Rect r = ButtonRect(button);
  // Drawn at the button's top-left corner at the image's own size; a missing image still leaves
  // the flash frame.
  if (image.pBaseAddr) {
    const Rect to{r.top, r.left, r.top + image.bounds.Height(), r.left + image.bounds.Width()};
    DrawPixMap(&image, &image.bounds, &to, 0, 0);
  }
  // While flashing, the frame is drawn only in the on phase that the flash timer toggles.
  if (flashOn_[button]) {
    SetForeColorIndex(kFlashColour);
    FrameRect(&r);
  }
}

void BackPane::DrawCentred(const char* text, const Rect& area) {
  if (!text) return;
  // The caller's foreground colour is saved here and restored at the end.
  const uint16_t before = GetForeColor();
  int32_t red = 0, green = 0, blue = 0;
  // A leading digit 0 to 3 followed by a colon selects a palette colour and is not drawn: "2:abc"
  // draws "abc" in colour 2.
  if (text[0] >= '0' && text[0] <= '3' && text[1] == ':') {
    GetIndexColor(text[0] - '0', &red, &green, &blue);
    SetForeColorRGB(static_cast<uint8_t>(red), static_cast<uint8_t>(green), static_cast<uint8_t>(blue));
    text += 2;
  }
  const auto n = static_cast<int32_t>(std::strlen(text));
  // Centring assumes every character is kCellWidth wide; the baseline is the area's bottom edge.
  MovePenTo(area.left + area.Width() / 2 - n * kCellWidth / 2, area.bottom);
  DrawText(text, n, 0, 0);
  SetForeColor(before);
}

void BackPane::DrawClock() {
  PixMap frame;
  ImageLib::GetImage(kBackClockImage, ClockFrame(BackHourSource() ? BackHourSource()() : 0), &frame);
  // A missing frame image leaves the clock area untouched.
  if (!frame.pBaseAddr) return;
  DrawPixMap(&frame, &frame.bounds, &kClockArea, 0, 0);
}

void BackPane::Draw() {
  const MainScreenLayout& L = MainLayout();
  // Layers are drawn in order, so later ones cover earlier ones; the background comes first.
  if (L.backgroundImage.pBaseAddr) {
    const PixMap& back = L.backgroundImage;
    DrawPixMap(&back, &back.bounds, &back.bounds, 0, 0);
  }
  SetForeColorIndex(kTextColour);
  const std::string indicator = IndicatorText();
  if (!indicator.empty()) {
    MovePenTo(kIndicatorArea.left, kIndicatorArea.bottom);
    DrawText(indicator.c_str(), static_cast<int32_t>(indicator.size()), 0, 0);
  }
  // The counter appears only when a user pane exists, and it shows the second further value over
  // the first.
  if (const UserPane* user = UserPane::GetInstance()) {
    const UserStatusValues& v = user->GetStatusValues();
    const std::string counter = CounterText(v.furtherValues[0], v.furtherValues[1]);
    MovePenTo(kCounterArea.left, kCounterArea.bottom);
    DrawText(counter.c_str(), static_cast<int32_t>(counter.size()), 0, 0);
  }
  for (int32_t b = 0; b < 3; ++b) DrawButton(b);
  SetForeColorIndex(kTextColour);
  // The name and world are cut to kNameCap and kWorldNameCap before centring, and the cut texts
  // are kept in shownName_ and shownWorld_.
  shownName_ = panels::CutText(ClientPlayerName(), static_cast<int32_t>(kNameCap));
  DrawCentred(shownName_.c_str(), L.userNameRect);
  shownWorld_ = panels::CutText(pane_roles::WorldName().c_str(), static_cast<int32_t>(kWorldNameCap));
  DrawCentred(shownWorld_.c_str(), L.serverNameRect);
  const std::string position = CoordinatesText(coordinates_);
  // The coordinates area is erased before its text is written; the back colour index is then set
  // to 0.
  EraseRect(&L.coordinatesRect);
  SetForeColorIndex(kTextColour);
  SetBackColorIndex(0);
  MovePenTo(L.coordinatesRect.left, L.coordinatesRect.bottom);
  DrawText(position.c_str(), static_cast<int32_t>(position.size()), 0, 0);
  // The picture shows while open or during either animation.
  if ((portraitOpen_ || portraitPhase_ != 0) && !portrait_.Empty()) {
    const PixMap& picture = portrait_.Map();
    const Rect to{L.portraitPictureRect.top, L.portraitPictureRect.left,
                  L.portraitPictureRect.top + picture.bounds.Height(),
                  L.portraitPictureRect.left + picture.bounds.Width()};
    DrawPixMap(&picture, &picture.bounds, &to, 0, 0);
  }
  // The cover image is drawn whenever portraitOpen_ is false, including during the opening
  // animation, on top of the picture.
  if (!portraitOpen_ && L.portraitImage.pBaseAddr) {
    const Rect to{L.portraitRect.top, L.portraitRect.left, L.portraitRect.top + L.portraitImage.bounds.Height(),
                  L.portraitRect.left + L.portraitImage.bounds.Width()};
    DrawPixMap(&L.portraitImage, &L.portraitImage.bounds, &to, 0, 0);
  }
  // Image 1 while the inventory is expanded, image 0 otherwise.
  const PixMap& expand = L.expandButtonImages[GameWindows::Current().IsInventoryExpanded() ? 1 : 0];
  if (expand.pBaseAddr) {
    const Rect& r = L.expandButtonRect;
    const Rect to{r.top, r.left, r.top + expand.bounds.Height(), r.left + expand.bounds.Width()};
    DrawPixMap(&expand, &expand.bounds, &to, 0, 0);
  }
  DrawClock();
}

// ---------------------------------------------------------------- input

void BackPane::PressButton(int32_t button) {
  // Marks the button pressed; OnMouseEvent ignores clicks on it until its release timer fires.
  pressed_[button] = true;
  const Rect r = ButtonRect(button);
  Invalidate(&r);
  // Any button other than help or group uses the town map's release timer.
  const uint32_t timer = button == kHelp    ? kHelpReleaseTimer
                         : button == kGroup ? kGroupReleaseTimer
                                            : kTownMapReleaseTimer;
  SetTimer(timer, kPressedTime);
}

bool BackPane::OnMouseEvent(Event& event) {
  const MainScreenLayout& L = MainLayout();
  if (event.kind == kMouseMove) {
    // Moves with the left button held neither show nor hide tips.
    if (event.modifiers & kModLeftButton) return false;
    static constexpr int kTips[3] = {kHelpTip, kTownMapTip, kGroupTip};
    for (int32_t b = 0; b < 3; ++b) {
      const Rect r = ButtonRect(b);
      // The first button under the pointer shows its tip; move events always return false, so
      // other panes still see them.
      if (!HasButton(b) || !BackInside(r, event.v, event.h)) continue;
      ToolTipPane::ShowTip(this, Language::GetMessage(kTips[b]), r.top, r.left, nullptr, this);
      return false;
    }
    // Off every button, a tip this pane owns is hidden.
    if (ToolTipPane::GetTipOwner() == this) ToolTipPane::HideTip();
    return false;
  }
  // Only left-button presses act, and each one returns true at the end, even outside every button.
  if (event.kind != kLeftDown) return false;
  if (ToolTipPane::GetTipOwner() == this) ToolTipPane::HideTip();
  GameWindows& windows = GameWindows::Current();
  // The portrait toggles only when no animation is running, at phase 0 or phase 3.
  if (BackInside(L.portraitRect, event.v, event.h) && (portraitPhase_ == 0 || portraitPhase_ == 3)) {
    portraitOpen_ = !portraitOpen_;
    Invalidate(&L.portraitRect);
  }
  if (BackInside(L.helpButtonRect, event.v, event.h) && !pressed_[kHelp]) {
    // When an equipment window exists but the information window does not open, an alert appears
    // over the map pane, or over this pane if there is no map pane; the button is pressed either
    // way.
    if (windows.EquipmentWindowExists() && !windows.OpenInformationWindow()) {
      Pane* over = MapPane::GetInstance();
      new AlertPane(kBackOfflineHelpText, over ? over : this, kOfflineAlertButton, AlertPane::kNoSecondButton, nullptr);
    }
    PressButton(kHelp);
  }
  // The group button reacts only when the layout has one.
  if (HasButton(kGroup) && BackInside(L.groupButtonRect, event.v, event.h) && !pressed_[kGroup]) {
    windows.OpenGroupView(L.groupButtonRect);
    PressButton(kGroup);
  }
  if (BackInside(L.townMapButtonRect, event.v, event.h) && !pressed_[kTownMap]) {
    windows.OpenTownMap();
    PressButton(kTownMap);
  }
  // The expand switch has no pressed state and toggles on every press.
  if (BackInside(L.expandButtonRect, event.v, event.h)) {
    windows.ToggleInventoryExpanded();
    InvalidateExpandSwitch();
  }
  return true;
}

bool BackPane::OnTimer(uint32_t id, uintptr_t a, uintptr_t) {
  const MainScreenLayout& L = MainLayout();
  switch (id) {
    // Each tick advances one phase; the first three ticks reach phase 3, which marks the portrait
    // open and sets no further timer.
    case kPortraitOpenTimer:
      ++portraitPhase_;
      if (portraitPhase_ < 3)
        SetTimer(kPortraitOpenTimer, kPortraitStep);
      else
        portraitOpen_ = true;
      Invalidate(&L.portraitRect);
      return true;
    case kPortraitCloseTimer:
      // Steps back towards 0, where the portrait is marked closed; a phase already at 0 closes at
      // once.
      if (portraitPhase_ > 0) --portraitPhase_;
      if (portraitPhase_ == 0)
        portraitOpen_ = false;
      else
        SetTimer(kPortraitCloseTimer, kPortraitStep);
      Invalidate(&L.portraitRect);
      return true;
    case kHelpReleaseTimer:
    case kGroupReleaseTimer:
    case kTownMapReleaseTimer: {
      // Maps each release timer back to its button.
      const int32_t b = id == kHelpReleaseTimer ? kHelp : id == kGroupReleaseTimer ? kGroup : kTownMap;
      pressed_[b] = false;
      const Rect r = ButtonRect(b);
      Invalidate(&r);
      return true;
    }
    case kFlashTimer:
    case kFlashEndTimer: {
      // The argument is the button index from FlashButton; anything above 2 is ignored.
      if (a > 2) return true;
      const auto b = static_cast<int32_t>(a);
      if (id == kFlashTimer) {
        // A toggle that arrives after the end timer cleared flashing_ stops the cycle.
        if (!flashing_[b]) return true;
        flashOn_[b] = !flashOn_[b];
        SetTimer(kFlashTimer, kFlashInterval, a);
      } else {
        // Ends with the frame off, so the button is redrawn without it.
        flashOn_[b] = false;
        flashing_[b] = false;
      }
      const Rect r = ButtonRect(b);
      Invalidate(&r);
      return true;
    }
    default:
      // Unknown timer ids return false, so other handlers may take them.
      return false;
  }
}

// ---------------------------------------------------------------- packets

bool BackPane::HandlePacket(Event& event) {
  // Only link-data events that carry a decoded packet are handled; the opcode picks the handler.
  if (!event.IsLinkData() || !event.packet) return false;
  switch (event.packet->GetOpcode()) {
    case SRequestPortrait::kOpcode:
      // Sends the profile but returns false, leaving the event to other handlers.
      SendProfile(true);
      return false;
    case SBrowser::kOpcode:
      return OnBrowser(*static_cast<const SBrowser*>(event.packet));
    case SQuit::kOpcode:
      return OnQuit(*static_cast<const SQuit*>(event.packet));
    default:
      return false;
  }
}

bool BackPane::OnRawRequestPortrait(const uint8_t* bytes, size_t size) {
  // The packet lives on the stack and the event points at it only during the HandlePacket call.
  SRequestPortrait request;
  if (!ReadRawPacket(request, bytes, size)) return false;
  Event event;
  event.kind = kLinkData;
  event.packet = &request;
  return HandlePacket(event);
}

bool BackPane::OnRawBrowser(const uint8_t* bytes, size_t size) {
  SBrowser browser;
  // False when the bytes do not decode; otherwise OnBrowser's result, which is true.
  return ReadRawPacket(browser, bytes, size) && OnBrowser(browser);
}

bool BackPane::OnBrowser(const SBrowser& browser) {
  // Types 1 and 2 open a URL alert; type 1 passes 1 to OpenUrlAlert and type 2 passes 0.
  if (browser.browserType == 1 || browser.browserType == 2) {
    // A rejected address is still consumed.
    if (!IsAcceptedAddress(browser.address, browser.addressLength)) return true;
    // Builds a string from exactly addressLength bytes, so a C string can be passed on.
    const std::string address(reinterpret_cast<const char*>(browser.address), browser.addressLength);
    if (ScreenPane* root = ScreenPane::GetInstance()) root->SetCursorShape(0);
    GameWindows::Current().OpenUrlAlert(address.c_str(), browser.browserType == 1 ? 1 : 0);
  } else if (browser.browserType == 3) {
    // The one template store; it keeps only an https address, which is
    // later opened with an account name in it.
    const auto* text = browser.templateText;
    // The length comes from strlen, so templateText must be zero-terminated.
    SetVelkoClubAuthUrl(text, std::strlen(reinterpret_cast<const char*>(text)));
  }
  // Every browser type is consumed, including unknown ones.
  return true;
}

bool BackPane::OnQuit(const SQuit& quit) {
  // Only quit kind 1 acts; other kinds are consumed and ignored.
  if (quit.quitKind != 1) return true;
  // A two-byte leave packet goes out before the screen's tear-down is scheduled.
  const uint8_t leave[2] = {kLeaveOpcode, 0};
  panels::SendPacket(leave, 2);
  game_screen::ScheduleTearDown();
  return true;
}

// These seams report whether the hour source and the key hook are set.
QV_SEAM("BackPane.HourSource", [] { return bool(BackHourSource()); });
QV_SEAM("BackPane.KeyHook", [] { return bool(BackKeyHook()); });
