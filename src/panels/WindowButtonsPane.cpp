// The window button row.
#include "panels/WindowButtonsPane.h"

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "panels/GameWindows.h"
#include "panels/PanelHooks.h"
#include "panes/AlertPane.h"
#include "panes/BlackHole.h"
#include "panes/MainScreenLayout.h"
#include "world/EmoticonSelectPane.h"
#include "world/MapPane.h"
#include "world/UserPane.h"

// The class info names Pane's class info as its parent.
const ClassInfo WindowButtonsPane::classInfo(nullptr, &Pane::classInfo);

namespace {
// The player's emoticon as the button shows it: 0 without a player or for
// a number outside the eight pictures.
int32_t WindowRowEmoticon() {
  const UserPane* player = UserPane::GetInstance();
  const int32_t n = player ? player->GetEmoticon() : 0;
  // The value indexes the eight-entry emoticon image arrays, so any other number falls back to
  // picture 0.
  return n >= 0 && n < 8 ? n : 0;
}

// A modal window has raised the input level (the screen fade is none).
bool WindowRowModal() {
  const EventDispatcher* d = EventDispatcher::GetInstance();
  return d && d->WindowLevel() > 0;
}

void WindowRowDrawAt(Pane& pane, const PixMap& image, int32_t top, int32_t left) {
  // An image that has no pixels is skipped, and nothing is drawn.
  if (!image.pBaseAddr) return;
  // The image is drawn at its own size, with its top-left corner at (top, left).
  const Rect to{top, left, top + image.bounds.Height(), left + image.bounds.Width()};
  pane.DrawPixMap(&image, &image.bounds, &to, 1, 0);
}
}  // namespace

WindowButtonsPane::WindowButtonsPane(Pane* root) : Pane(1, 0) {
  Attach(MainLayout().windowButtonRowRect, nullptr, root);
  RegisterInput(nullptr, root);
  users_ = LiveRef<Pane>(GameWindows::Current().CreateUserCountWindow(root));
  // The user count window is made hidden.
  if (Pane* users = users_.Get()) users->Hide();
  // Without the emoticon button chooser_ stays empty, so EmoticonChooser returns null and
  // OpenWindow opens nothing for button 3.
  if (MainLayout().hasEmoticonButton) chooser_ = LiveRef<Pane>(new EmoticonSelectPane);
  // The top input level lets the row hear input above modal dialogs.
  SetInputLevel(kTopInputLevel);
}

WindowButtonsPane::~WindowButtonsPane() {
  if (BlackHole* bin = BlackHole::GetInstance()) {
    bin->ThrowPane(chooser_.Get());
    bin->ThrowPane(users_.Get());
  } else {
    // Without the bin (the program's end) nothing can reach them any more.
    BlackHole::DestroyPaneNow(chooser_.Get());
    // The panes are destroyed at once instead of being handed to the bin for later.
    BlackHole::DestroyPaneNow(users_.Get());
  }
  KillAllTimers();
  // The flags are checked so that a row that was never attached or registered is not detached or
  // unregistered.
  if (TreeFlags() & kInTree) Detach();
  if (TreeFlags() & kRegistered) UnregisterInput();
}

Rect WindowButtonsPane::ButtonRect(int32_t button) {
  const MainScreenLayout& L = MainLayout();
  switch (button) {
    case 0:
      return L.optionButtonRect;
    case 1:
      return L.boardButtonRect;
    case 2:
      return L.usersButtonRect;
    case kEmoticonButton:
      // Without the button the rectangle is empty, so HitTest never returns 3.
      return L.hasEmoticonButton ? L.emoticonButtonRect : Rect{};
    default:
      return Rect{};
  }
}

int8_t WindowButtonsPane::HitTest(int32_t v, int32_t h) const {
  for (int8_t i = 0; i < kButtons; ++i) {
    const Rect r = ButtonRect(i);
    // The rectangle is half-open: a point on the bottom or right edge is outside it.
    if (v >= r.top && v < r.bottom && h >= r.left && h < r.right) return i;
  }
  return -1;
}

EmoticonSelectPane* WindowButtonsPane::EmoticonChooser() const {
  return static_cast<EmoticonSelectPane*>(chooser_.Get());
}

void WindowButtonsPane::ClearPressedButton() {
  pressed_ = -1;
  Invalidate(nullptr);
}

void WindowButtonsPane::InvalidateEmoticonButton() {
  if (!MainLayout().hasEmoticonButton) return;
  const Rect r = ButtonRect(kEmoticonButton);
  Invalidate(&r);
}

void WindowButtonsPane::Press(int8_t button) {
  pressed_ = button;
  OpenWindow(button);
}

void WindowButtonsPane::OpenWindow(int8_t button) {
  Invalidate(nullptr);
  switch (button) {
    case 0:
      GameWindows::Current().OpenOptionsMenu();
      break;
    case 1:
    case 2:
      // The mark is cleared at once, so the button is not drawn pressed while the notice is shown.
      pressed_ = -1;
      Invalidate(nullptr);
      new AlertPane(button == 1 ? kBoardNotice : kUsersNotice, MapPane::GetInstance(), kAlertStyle,
                    AlertPane::kNoSecondButton, nullptr);
      break;
    case kEmoticonButton: {
      const UserPane* player = UserPane::GetInstance();
      EmoticonSelectPane* chooser = EmoticonChooser();
      if (player && chooser && MainLayout().hasEmoticonButton) {
        // The chooser opens showing the player's current emoticon.
        chooser->SetCurrent(player->GetEmoticon());
        chooser->Open();
      }
      break;
    }
    default:
      break;
  }
}

bool WindowButtonsPane::OnMouseEvent(Event& event) {
  if (event.kind != kLeftDown) return false;
  const int8_t hit = HitTest(event.v, event.h);
  if (WindowRowModal()) {
    // Above a modal dialog only the options menu opens, unmarked.
    if (hit != 0) return false;
    OpenWindow(0);
    return true;
  }
  // A press outside every button sets pressed_ to -1, which clears the previous mark.
  pressed_ = hit;
  if (hit < 0) return false;
  OpenWindow(hit);
  return true;
}

bool WindowButtonsPane::OnKeyEvent(Event& event) {
  if (event.kind != kKeyDown) return false;
  const uint8_t key = event.keyCode;
  // Keys are lowered, so Q and q act alike.
  const uint8_t lower = key >= 'A' && key <= 'Z' ? static_cast<uint8_t>(key - 'A' + 'a') : key;
  if (WindowRowModal()) {
    if (lower != 'q') return false;
    // Unlike a click, the key path goes through Press, which marks the options button as pressed.
    Press(0);
    return true;
  }
  const bool printable = key >= 0x20 && key < 0x7F;
  // In chat mode, printable keys go to the chat unless Alt is held; F3 (0x87) and F4 (0x88) are
  // not printable, so they still reach the switch.
  if (panel_hooks::ChatMode() && !(event.modifiers & kModAlt) && printable) return false;
  GameWindows& windows = GameWindows::Current();
  switch (lower) {
    case 'q':
      Press(0);
      return true;
    case 'w':
      Press(1);
      return true;
    case 'e':
      Press(2);
      return true;
    case 'r':
      Press(kEmoticonButton);
      return true;
    case 't':
      windows.OpenTownMap();
      return true;
    case kKeyF3:
      // The key is taken even when the dialog is already open, so it reaches nothing behind the
      // row.
      if (!windows.IsMacroDialogOpen()) windows.OpenMacroDialog();
      return true;
    case kKeyF4:
      if (!windows.IsGameSettingDialogOpen()) windows.OpenGameSettingDialog();
      return true;
    default:
      return false;
  }
}

void WindowButtonsPane::Draw() {
  SetBackColor(0);
  EraseAll();
  const MainScreenLayout& L = MainLayout();
  // Each entry is a pair: index 0 is the normal picture and index 1 the pressed one.
  const PixMap* pairs[3] = {L.optionButtonImages, L.boardButtonImages, L.usersButtonImages};
  for (int32_t i = 0; i < 3; ++i) {
    const Rect r = ButtonRect(i);
    WindowRowDrawAt(*this, pairs[i][pressed_ == i ? 1 : 0], r.top, r.left);
  }
  if (!L.hasEmoticonButton) return;
  const int32_t n = WindowRowEmoticon();
  const PixMap& image = pressed_ == kEmoticonButton ? L.emoticonPressedImages[n] : L.emoticonImages[n];
  if (!image.pBaseAddr) return;
  const Rect& at = L.emoticonButtonRect;
  // The image's own bounds offset is added to the button's corner, so a picture whose origin is
  // not zero keeps its place.
  const Rect to{image.bounds.top + at.top, image.bounds.left + at.left, image.bounds.bottom + at.top,
                image.bounds.right + at.left};
  DrawPixMap(&image, &image.bounds, &to, 1, 0);
}
