// The options menu and its leave alert.
#include "panels/OptionPane.h"

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/Language.h"
#include "packet/RawPacket.h"
#include "packet/SBlockInput.h"
#include "packet/SQuit.h"
#include "packet/SSelfSaveOK.h"
#include "panels/GameScreenPanes.h"
#include "panels/GameWindows.h"
#include "panels/PanelHooks.h"
#include "panels/PanelSupport.h"
#include "panels/SoundLevels.h"
#include "panels/WindowButtonsPane.h"
#include "panes/ButtonControlPane.h"
#include "panes/ControlPane.h"
#include "panes/GUI.h"
#include "panes/MainScreenLayout.h"
#include "panes/TextEditControlPane.h"
#include "world/BlindPane.h"

const ClassInfo OptionPane::classInfo(nullptr, &DialogPane::classInfo);
const ClassInfo SafeQuitAlert::classInfo(nullptr, &AlertPane::classInfo);

namespace {

// While a modal dialog has raised the input level, only closing and leaving
// stay reachable; the screen fade is no modal dialog.
bool OptionMenuModal() {
  const EventDispatcher* d = EventDispatcher::GetInstance();
  return d && d->WindowLevel() > 0;
}

bool OptionMenuHits(const Rect& r, int32_t v, int32_t h) {
  // The test is half-open: a point on the right or bottom edge misses.
  return v >= r.top && v < r.bottom && h >= r.left && h < r.right;
}

// A level outside 0 to 10 shows as 0, not as the nearest end: 12 and -1 both give 0.
int32_t OptionMenuLevel(int32_t level) { return level < 0 || level > OptionPane::kMaxLevel ? 0 : level; }

void OptionMenuReleaseRow() {
  if (WindowButtonsPane* row = WindowButtonsPane::GetInstance()) row->ClearPressedButton();
}

}  // namespace

// ---------------------------------------------------------------- OptionPane

OptionPane::OptionPane()
    : DialogPane("Option", 1, 1),
      slide_(*this, SlideAnimator::Rules{
                        [this](int8_t step) { return SlideAnimator::WholeThirdsFrame(slide_.FullFrame(), step); },
                        [this] { Dispose(); }}) {
  GUI* gui = GUI::GetInstance();
  if (!gui) {
    // Without a GUI the menu is neither attached nor registered, and no slide starts.
    RecordFailure();
    return;
  }
  {
    // Built while the game screen's layout is current, which must stay so.
    LayoutScope scope(kLayout);
    Rect menu;
    gui->GetControlRect(&menu, "Noname");
    width_ = menu.Width();
    height_ = menu.Height();
    if (gui->GetImageName(0, "Noname")) SetGuiBackground(GUI::ImageName.c_str());
    // Buttons get indices in this order, matching Control: CLOSE 0 through ExitGame 4.
    for (const char* name : {"CLOSE", "Friends", "Macro", "Setting", "ExitGame"})
      AddControl(gui->CreateImageButton(name));

    Rect s, m;
    gui->GetControlRect(&s, "SoundRect");
    gui->GetControlRect(&m, "MusicRect");
    gui->GetControlRect(&tickRect_, "Tick");
    gui->LoadControlImage(0, &tick_, "Tick");
    const Rect& t = tickRect_;
    // The sound track is the Tick rectangle widened right by SoundRect's width: Tick left 20 and
    // right 28 with SoundRect 100 to 200 give a track from 20 to 128 and a travel of 100.
    soundTrack_ = Rect{t.top, t.left, t.bottom, t.right + s.right - s.left};
    soundTravel_ = s.right - s.left;
    // The music track is Tick shifted by MusicRect's offset from SoundRect and widened by
    // MusicRect's width instead.
    musicTrack_ =
        Rect{t.top + m.top - s.top, t.left + m.left - s.left, t.bottom + m.top - s.top, t.right + m.right - s.left};
    musicTravel_ = m.right - m.left;
  }
  SetDefaultControl(kClose);
  SetCancelControl(kClose);

  const Rect r = MainLayout().optionsDialogRect;
  // The frame keeps the menu's size and sits against the right edge of the layout's options
  // rectangle.
  const Rect frame{r.top, r.right - width_, r.top + height_, r.right};
  Pane* parent = panels::FloatingParent();
  Attach(frame, nullptr, parent);
  RegisterInput(nullptr, parent);
  SetDragRect(frame);
  game_screen::Record(this);

  // The slide's full frame puts the right edge at 618 and the top at 2.
  slide_.SetFullFrame(Rect{kTop, kRightEdge - width_, height_, kRightEdge});
  StartSlideIn();
  soundDragged_ = false;
  musicDragged_ = false;
  UpdateKnobs();
  SetInputLevel(kTopInputLevel);
}

OptionPane::~OptionPane() = default;

void OptionPane::StartSlideIn() { slide_.SlideIn(); }

void OptionPane::StartSlideOut() {
  slide_.SlideOut();
  OptionMenuReleaseRow();
}

void OptionPane::SaveAndClose() {
  panel_hooks::SaveSettings();
  StartSlideOut();
}

Rect OptionPane::KnobAt(int32_t which, int32_t level) const {
  const Rect& track = Track(which);
  const int32_t travel = Travel(which);
  // Level 7 on a travel of 100 puts the knob 70 right of the track's left; with no travel the knob
  // stays at the track's left.
  const int32_t left = track.left + (travel > 0 ? level * travel / kMaxLevel : 0);
  // Without its picture the knob keeps the layout's size.
  const int32_t h = tick_.pBaseAddr ? tick_.bounds.Height() : tickRect_.Height();
  const int32_t w = tick_.pBaseAddr ? tick_.bounds.Width() : tickRect_.Width();
  return Rect{track.top, left, track.top + h, left + w};
}

void OptionPane::UpdateKnobs() {
  SoundLevels& levels = SoundLevels::Current();
  soundKnob_ = KnobAt(kSound, OptionMenuLevel(levels.GetSoundVolume()));
  musicKnob_ = KnobAt(kMusic, OptionMenuLevel(levels.GetMusicVolume()));
}

int32_t OptionPane::LevelAt(const Rect& track, int32_t travel, int32_t x) {
  if (travel <= 0) return -1;
  // The travel is centred in the track: a 108-wide track with a travel of 100 leaves 4 on each
  // side, so lo is left + 4 and x at left + 54 gives level 5.
  const int32_t half = (track.right - track.left - travel) / 2;
  const int32_t lo = track.left + half;
  if (x >= lo + travel) return kMaxLevel;
  if (x < lo) return 0;
  return (x - lo) * kMaxLevel / travel;
}

void OptionPane::SetVolumeFromPoint(int32_t which, int32_t x) {
  const int32_t level = LevelAt(Track(which), Travel(which), x);
  if (level < 0) return;
  SoundLevels& levels = SoundLevels::Current();
  if (which == kSound) {
    // Sound is switched on or off by the level even when the volume is unchanged; music has no
    // such switch.
    if (level == 0)
      levels.DisableSound();
    else
      levels.EnableSound();
    // An unchanged level stops here, with no sound and no repaint.
    if (level == levels.GetSoundVolume()) return;
    levels.SetSoundVolume(level);
  } else {
    if (level == levels.GetMusicVolume()) return;
    levels.SetMusicVolume(level);
  }
  // A changed level plays sound 3, moves the knobs and repaints the whole menu.
  levels.PlaySound(kLevelSound);
  UpdateKnobs();
  Invalidate(nullptr);
}

void OptionPane::ShowSavedAlert() {
  new AlertPane(kSavedText, this, kAlertButton, AlertPane::kNoSecondButton, nullptr);
}

void OptionPane::OpenLeaveAlert() { new SafeQuitAlert(this); }

void OptionPane::ArmLeave() {
  leavePending_ = true;
  // leavePending_ is set before the timer, so a Dispose in between leaves at once.
  SetTimer(kLeaveTimer, kLeaveDelay);
}

void OptionPane::Dispose() {
  // disposed_ makes a second call do nothing, so the pane is thrown away only once.
  if (disposed_) return;
  // A menu that slides away while a confirmed leave waits for its timer
  // leaves now: its timer goes with it.
  if (leavePending_) {
    LeaveGame();
    return;
  }
  disposed_ = true;
  // Only what was done is undone: a menu built without a GUI is neither in the tree nor
  // registered.
  if (TreeFlags() & kInTree) Detach();
  if (TreeFlags() & kRegistered) UnregisterInput();
  panels::ThrowAway(this);
}

void OptionPane::LeaveGame() {
  leavePending_ = false;
  // This repeats Dispose's steps without its leave check, then schedules the teardown even when
  // the menu was already disposed.
  if (!disposed_) {
    disposed_ = true;
    if (TreeFlags() & kInTree) Detach();
    if (TreeFlags() & kRegistered) UnregisterInput();
    panels::ThrowAway(this);
  }
  // The screen goes down from the registry's own timer, never inside a
  // handler of a pane it destroys; the main menu opens after it.
  game_screen::ScheduleTearDown();
}

bool OptionPane::OnMouseEvent(Event& event) {
  // A knob's drag is the slider's alone: the menu does not move with it.
  switch (event.kind) {
    case kLeftDown:
      // Sound is tested first, so where the knobs overlap the sound knob wins.
      if (OptionMenuHits(soundKnob_, event.v, event.h)) {
        soundDragged_ = true;
        return true;
      }
      if (OptionMenuHits(musicKnob_, event.v, event.h)) {
        musicDragged_ = true;
        return true;
      }
      break;
    case kMouseMove:
      // Moves and the release set the volume from the pointer's x; only the release ends the drag.
      if (soundDragged_) {
        SetVolumeFromPoint(kSound, event.h);
        return true;
      }
      if (musicDragged_) {
        SetVolumeFromPoint(kMusic, event.h);
        return true;
      }
      break;
    case kLeftUp:
      if (soundDragged_) {
        soundDragged_ = false;
        SetVolumeFromPoint(kSound, event.h);
        return true;
      }
      if (musicDragged_) {
        musicDragged_ = false;
        SetVolumeFromPoint(kMusic, event.h);
        return true;
      }
      break;
    default:
      break;
  }
  // Presses off the knobs and all other events go to the dialog.
  return DialogPane::OnMouseEvent(event);
}

bool OptionPane::OnKeyEvent(Event& event) {
  const bool keyDown = event.kind == kKeyDown;
  const uint8_t key = event.keyCode;
  // While modal, only a Q or X key-down gets through; everything else, key-ups included, is left
  // untaken.
  if (OptionMenuModal() && !(keyDown && (key == 'q' || key == 'Q' || key == 'x' || key == 'X'))) return false;
  if (!keyDown) return DialogPane::OnKeyEvent(event);
  switch (key) {
    case '1':
      // Opens the game settings, as the Setting button does.
      GameWindows::Current().OpenFromOptions(GameWindows::OptionDialog::kGameSetting);
      return true;
    case 'E':
    case 'e':
    case 'R':
    case 'r':
    case 'W':
    case 'w':
      // The row opens the window of the key as if it had heard it.
      SaveAndClose();
      // The row gets the same event after the menu starts sliding out.
      if (WindowButtonsPane* row = WindowButtonsPane::GetInstance()) row->OnKeyEvent(event);
      return true;
    case 'Q':
    case 'q':
      SaveAndClose();
      return true;
    case 'X':
    case 'x':
      // X opens the leave alert without closing the menu, and the row's pressed button is released
      // first.
      OptionMenuReleaseRow();
      OpenLeaveAlert();
      return true;
    case kKeyF7:
      // Not taken: the bottom row sees F7 too.
      SaveAndClose();
      return false;
    default:
      return DialogPane::OnKeyEvent(event);
  }
}

bool OptionPane::HandlePacket(Event& event) {
  // Only link data carrying a packet is looked at.
  if (!event.IsLinkData() || !event.packet) return false;
  switch (event.packet->GetOpcode()) {
    case SSelfSaveOK::kOpcode:
      ShowSavedAlert();
      return true;
    case SBlockInput::kOpcode: {
      const auto* block = static_cast<const SBlockInput*>(event.packet);
      // Not taken: the other windows close on the same packet.
      if (block->mode == SBlockInput::kLock && IsShown() && !disposed_) SaveAndClose();
      return false;
    }
    default:
      return false;
  }
}

void OptionPane::Draw() {
  DialogPane::Draw();
  // Knobs are recomputed on every draw, so levels changed elsewhere show here.
  UpdateKnobs();
  // Without the tick picture the knobs are not drawn, but their rectangles still catch presses.
  if (!tick_.pBaseAddr) return;
  DrawPixMap(&tick_, &tick_.bounds, &soundKnob_, 0, 0);
  DrawPixMap(&tick_, &tick_.bounds, &musicKnob_, 0, 0);
}

void OptionPane::OnControlEvent(int32_t index, int32_t) {
  if (disposed_) return;
  // While modal, only Close and ExitGame act.
  if (OptionMenuModal() && index != kClose && index != kExitGame) return;
  GameWindows& windows = GameWindows::Current();
  switch (index) {
    case kClose:
      SaveAndClose();
      break;
    case kFriends:
      windows.OpenFromOptions(GameWindows::OptionDialog::kFriendList);
      break;
    case kMacro:
      windows.OpenFromOptions(GameWindows::OptionDialog::kMacro);
      break;
    case kSetting:
      windows.OpenFromOptions(GameWindows::OptionDialog::kGameSetting);
      break;
    case kExitGame:
      OpenLeaveAlert();
      break;
    default:
      break;
  }
  // Every index that passes the checks above repaints the menu, unknown ones included.
  Invalidate(nullptr);
}

bool OptionPane::OnTimer(uint32_t id, uintptr_t a, uintptr_t) {
  if (id == kLeaveTimer) {
    LeaveGame();
    return true;
  }
  // Any other timer goes to the slide animator.
  slide_.OnTimer(id, a);
  return true;
}

// ---------------------------------------------------------------- SafeQuitAlert

SafeQuitAlert::SafeQuitAlert(OptionPane* owner)
    : AlertPane(Language::GetMessage(kAskMessage), owner, OptionPane::kAlertButton, kNoSecondButton, nullptr) {
  // An alert not registered for input sends no request.
  if (!IsRegisteredForInput()) return;
  // Disabled before the request goes out: a server that answers inside
  // the send enables it again.
  if (ControlPane* button = GetControl(0)) button->Disable();
  const uint8_t ask[2] = {kLeaveOpcode, 1};
  panels::SendPacket(ask, 2);
}

SafeQuitAlert::~SafeQuitAlert() = default;

bool SafeQuitAlert::HandlePacket(Event& event) {
  // The base class sees every packet first; only quit packets reach OnQuitPacket, and none do once
  // the alert is closed.
  AlertPane::HandlePacket(event);
  if (IsClosed() || !event.IsLinkData() || !event.packet) return false;
  if (event.packet->GetOpcode() != SQuit::kOpcode) return false;
  return OnQuitPacket(*static_cast<const SQuit*>(event.packet));
}

bool SafeQuitAlert::OnRawQuitPacket(const uint8_t* bytes, size_t size) {
  SQuit quit;
  // A payload that ReadRawPacket cannot read gives false and changes nothing.
  return ReadRawPacket(quit, bytes, size) && OnQuitPacket(quit);
}

bool SafeQuitAlert::OnQuitPacket(const SQuit& quit) {
  // Other quit kinds are taken but change nothing.
  if (quit.quitKind != 1) return true;
  const uint8_t leave[2] = {kLeaveOpcode, 0};
  panels::SendPacket(leave, 2);
  // allowed_ is set after the answer is sent and before the text and button change.
  allowed_ = true;
  // The text is changed only when control 1 is static text.
  if (auto* text = dynamic_cast<StaticTextControlPane*>(GetControl(1)))
    text->SetText(Language::GetMessage(kAllowedMessage));
  if (ControlPane* button = GetControl(0)) button->Enable();
  // The server has ended the game: a story's fade under way has nobody
  // left to lighten it, and would keep this alert (and a notice of the
  // game's end, a save that could not be written) behind a black screen.
  BlindPane::FadeOut(nullptr, 0);
  return true;
}

void SafeQuitAlert::OnFirstButton() {
  // The button does nothing until the server has allowed leaving.
  if (!allowed_) return;
  // While the owner is still an OptionPane, the button arms the menu's leave timer.
  if (auto* menu = dynamic_cast<OptionPane*>(Owner())) {
    menu->ArmLeave();
    return;
  }
  // The menu went while the alert waited.
  game_screen::ScheduleTearDown();
}
