// The bottom button row.
#include "panels/BtmButtonsPane.h"

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/Language.h"
#include "link/Socket.h"
#include "link/SpecialPacketManager.h"
#include "packet/Opcodes.h"
#include "packet/RawPacket.h"
#include "packet/SSelfLook.h"
#include "packet/SStatus.h"
#include "panels/PanelHooks.h"
#include "panes/AlertPane.h"
#include "panes/MainScreenLayout.h"
#include "panes/ToolTipPane.h"
#include "world/MapPane.h"

// Runs the bottom button row. Mouse clicks and F7 go through HitTest to PressButton, which acts
// for each button and sets pressed_, and Draw picks each button's picture from pressed_. Packets
// feed back in: a status with the notice flags, or OnRawStatus's raw reading, sets mailNotice_,
// which starts a self-rearming blink timer that toggles mailBlink_ until the notice goes off. A
// self-look sets groupMode_ and releases the group button, which stays pressed from its click
// until that reply; the shot button is released by a timer instead.
const ClassInfo BtmButtonsPane::classInfo(nullptr, &Pane::classInfo);

namespace {
// The target takes at's top-left corner and the image's own height and width, so at's size is
// ignored; an image without pixels draws nothing.
void BottomRowDrawAt(Pane& pane, const PixMap& image, const Rect& at) {
  if (!image.pBaseAddr) return;
  const Rect to{at.top, at.left, at.top + image.bounds.Height(), at.left + image.bounds.Width()};
  pane.DrawPixMap(&image, &image.bounds, &to, 1, 0);
}

// Hides the shared tip only when this owner showed it, so another pane's tip stays up.
void BottomRowHideOwnTip(const void* owner) {
  if (ToolTipPane::GetTipOwner() == owner) ToolTipPane::HideTip();
}

// The bytes a raw status payload's groups take before its mail byte.
struct RawStatusGroup {
  uint8_t flag;
  size_t skip;
};
// Checked in this order, each set flag adds its group's bytes: flags 0x21 put the mail byte at 2 +
// 32 = 34, so the payload needs at least 35 bytes.
constexpr RawStatusGroup kRawStatusGroups[] = {{0x20, 32}, {0x10, 8}, {0x08, 24}, {0x04, 5}};
}  // namespace

BtmButtonsPane::BtmButtonsPane(Pane* root) : Pane(1, 0) {
  Attach(MainLayout().bottomButtonRowRect, nullptr, root);
  RegisterInput(nullptr, root);
  // kTipMessages is indexed by button, so its order must match the mail, group and shot indexes.
  for (int32_t i = 0; i < kButtons; ++i) tips_[i] = Language::GetMessage(kTipMessages[i]);
  // Until the profile reply arrives groupMode_ stays 1, which draws groupViewButtonImages.
  RequestSelfLook();
}

BtmButtonsPane::~BtmButtonsPane() {
  // Pending tip and timers are cleared first; leaving the tree and the input registration is
  // undone only where the flags show it was done.
  BottomRowHideOwnTip(this);
  KillAllTimers();
  if (TreeFlags() & kInTree) Detach();
  if (TreeFlags() & kRegistered) UnregisterInput();
}

void BtmButtonsPane::RequestSelfLook() { SendSelfLookRequest(); }

Rect BtmButtonsPane::ButtonRect(int32_t button) {
  const MainScreenLayout& L = MainLayout();
  switch (button) {
    case kMailButton:
      return L.mailButtonRect;
    case kGroupButton:
      return L.groupViewButtonRect;
    case kShotButton:
      return L.shotButtonRect;
    // Any other index gives an empty rect, which HitTest never matches because left equals right.
    default:
      return Rect{};
  }
}

// Returns the first button whose rect holds the point (v vertical, h horizontal), right and bottom
// edges excluded, or -1.
int8_t BtmButtonsPane::HitTest(int32_t v, int32_t h) const {
  for (int8_t i = 0; i < kButtons; ++i) {
    const Rect r = ButtonRect(i);
    if (h >= r.left && h < r.right && v >= r.top && v < r.bottom) return i;
  }
  return -1;
}

void BtmButtonsPane::ReleaseButton(int8_t button) {
  if (button < 0 || button >= kButtons) return;
  pressed_[button] = 0;
  Invalidate(nullptr);
}

void BtmButtonsPane::PressButton(int8_t button) {
  Invalidate(nullptr);
  switch (button) {
    case kMailButton:
      pressed_[kMailButton] = 0;
      Invalidate(nullptr);
      // Mail only shows the online-only notice over the map view; its button never stays drawn
      // pressed.
      new AlertPane(kMailNotice, MapPane::GetInstance(), kAlertStyle, AlertPane::kNoSecondButton, nullptr);
      break;
    case kGroupButton: {
      pressed_[kGroupButton] = 1;
      const uint8_t request[1] = {static_cast<uint8_t>(ClientOp::PanelRequest)};
      // The one-byte request is sent only while a link exists; the profile request follows, and
      // its reply releases the button and updates the picture.
      if (Socket* link = Socket::GetLink()) link->SendPacket(request, 1);
      RequestSelfLook();
      break;
    }
    case kShotButton:
      pressed_[kShotButton] = 1;
      // The timer's first argument carries the button index, which OnTimer bounds-checks before
      // clearing it.
      SetTimer(kReleaseTimer, kShotPressedMs, kShotButton);
      if (MapPane* view = MapPane::GetInstance()) view->SaveAlbumSnapshot(false);
      break;
    default:
      break;
  }
}

bool BtmButtonsPane::OnMouseEvent(Event& event) {
  const int8_t hit = HitTest(event.v, event.h);
  if (event.kind == kLeftDown && hit >= 0) {
    // The tip is hidden before the press so it does not stay over a pressed button.
    BottomRowHideOwnTip(this);
    PressButton(hit);
    return true;
  }
  // Tips change only on moves with the left button up and only when the pointed button changes, so
  // moving within one button does not reshow the tip.
  if (event.kind == kMouseMove && !(event.modifiers & kModLeftButton) && hit != pointed_) {
    pointed_ = hit;
    if (hit < 0) {
      BottomRowHideOwnTip(this);
    } else {
      Rect frame;
      GetFrame(&frame);
      // The tip sits 12 pixels above the row's frame, at the button's left edge within the row.
      ToolTipPane::ShowTip(GetParent(), tips_[hit], frame.top - 12, frame.left + ButtonRect(hit).left, nullptr, this);
    }
  }
  const Rect* b = BoundsRect();
  // Any other event is claimed whenever its point lies inside the row's bounds.
  return event.v >= b->top && event.v < b->bottom && event.h >= b->left && event.h < b->right;
}

bool BtmButtonsPane::OnKeyEvent(Event& event) {
  if (event.kind != kKeyDown) return false;
  const uint8_t key = event.keyCode;
  // In chat mode printable keys without Alt are left for typing; F7 (0x8B) lies outside 0x20 to
  // 0x7E and still reaches the check below.
  if (panel_hooks::ChatMode() && !(event.modifiers & kModAlt) && key >= 0x20 && key < 0x7F) return false;
  if (key != kKeyF7) return false;
  PressButton(kMailButton);
  return true;
}

void BtmButtonsPane::OnStatus(const SStatus& packet) {
  const uint8_t wanted = SStatus::kFlagMasks[SStatus::kNoticeB] | SStatus::kFlagMasks[SStatus::kExtra];
  // The notice goes on only with both flags set, the extra section present and its high notice
  // set; anything else turns it off.
  SetMailNotice((packet.flags & wanted) == wanted && packet.hasExtra && packet.highNotice);
}

void BtmButtonsPane::SetMailNotice(bool on) {
  // Only an off-to-on change starts the blink. Turning it off leaves the timer armed, and its next
  // tick sees mailNotice_ at 0, clears mailBlink_ and does not rearm.
  const bool was = mailNotice_ != 0;
  mailNotice_ = on ? 1 : 0;
  if (on && !was) {
    // A chain still armed from a notice that just went off would blink on
    // beside the new one: one chain only.
    if (EventDispatcher* d = EventDispatcher::GetInstance()) d->KillTimers(this, kBlinkTimer);
    SetTimer(kBlinkTimer, kBlinkMs);
  }
  Invalidate(nullptr);
}

void BtmButtonsPane::OnSelfLook(const SSelfLook& packet) {
  groupMode_ = packet.groupFlag != 0 ? 1 : 0;
  pressed_[kGroupButton] = 0;
  Invalidate(nullptr);
}

bool BtmButtonsPane::HandlePacket(Event& event) {
  // Both are left unhandled: the other panels read the same packets.
  if (const SStatus* status = dynamic_cast<const SStatus*>(event.packet)) {
    OnStatus(*status);
  } else if (const SSelfLook* look = dynamic_cast<const SSelfLook*>(event.packet)) {
    OnSelfLook(*look);
  }
  return false;
}

bool BtmButtonsPane::OnRawStatus(const uint8_t* bytes, size_t size) {
  // At least the opcode and flags bytes are needed.
  if (!bytes || size < 2 || bytes[0] != SStatus::kOpcode) return false;
  const uint8_t flags = bytes[1];
  if (!(flags & SStatus::kFlagMasks[SStatus::kNoticeB])) {
    SetMailNotice(false);
    return true;
  }
  // The mail byte lies behind the groups the flags announce, the last of
  // them counted only up to its sixth byte: a payload walked this way needs
  // the notice flag alone, whichever groups come before.
  size_t at = 2;
  for (const RawStatusGroup& group : kRawStatusGroups)
    if (flags & group.flag) at += group.skip;
  // With flags 0x3D all four groups count: at = 2 + 32 + 8 + 24 + 5 = 71, so size must be at least
  // 72, or nothing changes.
  if (at >= size) return false;
  // Any bit in the byte's high nibble counts as new mail.
  SetMailNotice((bytes[at] & 0xF0) != 0);
  return true;
}

void BtmButtonsPane::OnRawSelfLook(const uint8_t* bytes, size_t size) {
  SSelfLook packet;
  // A payload the reader rejects is ignored.
  if (ReadRawPacket(packet, bytes, size)) OnSelfLook(packet);
}

bool BtmButtonsPane::OnTimer(uint32_t id, uintptr_t a, uintptr_t) {
  if (id == kBlinkTimer) {
    Invalidate(nullptr);
    // While the notice is on, each tick toggles the outline and rearms, blinking every 500 ms;
    // once it is off the chain ends with the outline hidden.
    if (mailNotice_) {
      mailBlink_ = mailBlink_ ? 0 : 1;
      SetTimer(kBlinkTimer, kBlinkMs);
    } else {
      mailBlink_ = 0;
    }
    return true;
  }
  // The bound keeps pressed_ indexed in range whatever argument the timer carries.
  if (id == kReleaseTimer && a < static_cast<uintptr_t>(kButtons)) {
    pressed_[a] = 0;
    Invalidate(nullptr);
    return true;
  }
  return false;
}

void BtmButtonsPane::Draw() {
  SetBackColor(0);
  EraseAll();
  const MainScreenLayout& L = MainLayout();
  // Each image table holds the up picture at 0 and the pressed one at 1; groupMode_ 0 takes the
  // alternate set.
  const PixMap* group = groupMode_ ? L.groupViewButtonImages : L.groupViewButtonAltImages;
  const PixMap* pairs[kButtons] = {L.mailButtonImages, group, L.shotButtonImages};
  for (int32_t i = 0; i < kButtons; ++i) BottomRowDrawAt(*this, pairs[i][pressed_[i] ? 1 : 0], ButtonRect(i));
  // The blink is an outline frame drawn over the mail button's picture.
  if (mailBlink_) {
    const Rect r = ButtonRect(kMailButton);
    SetForeColorIndex(kOutlineColour);
    FrameRect(&r);
  }
}
