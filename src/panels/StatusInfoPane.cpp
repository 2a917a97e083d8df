// The status pages: their values from the status packets, the level-up
// buttons and their blinking, the hour of the game day, and drawing.
#include "panels/StatusInfoPane.h"

#include <cstdio>
#include <utility>

#include "core/Event.h"
#include "core/Seams.h"
#include "packet/Packet.h"
#include "packet/RawPacket.h"
#include "packet/SChangeHour.h"
#include "packet/SLevelPoint.h"
#include "packet/SStatus.h"
#include "panels/PanelSupport.h"
#include "panels/SidePanelDoor.h"
#include "panes/MainScreenLayout.h"

// Fills two side-panel pages from server packets and draws them. StatusInfoPane copies the status
// packet's base, health and counter parts into its fields and rebuilds all seventeen texts. While
// level-up points remain it blinks the level-up buttons with a timer that is re-armed on each
// tick. A press and release over the same button sends the spend packet with that button's stat
// code. It also keeps the game hour and calls the clock hook when the hour changes.
// ExtraStatusInfoPane reads only the status packet's extra part. Both hooks live in one static
// record that the two static setters fill.
const ClassInfo StatusInfoPane::classInfo(nullptr, &Pane::classInfo);
const ClassInfo ExtraStatusInfoPane::classInfo(nullptr, &Pane::classInfo);

namespace {

struct StatusPageHooks {
  std::function<void()> clockRedraw;
  std::function<void(uint8_t)> settingsByte;
};

// One hook record for the whole run, shared by every StatusInfoPane; a hook left empty is skipped.
StatusPageHooks& StatusHooks() {
  static StatusPageHooks hooks;
  return hooks;
}

std::string StatusUnsigned(uint32_t v) { return std::to_string(v); }
// "%d" of a 32-bit field: the same bits read as signed.
std::string StatusSigned(uint32_t v) { return std::to_string(static_cast<int32_t>(v)); }

// Draws a picture at its own size with its top-left corner at (top, left); a picture that did not
// load draws nothing.
void StatusDrawPicture(Pane& pane, const PixMap& picture, int32_t top, int32_t left) {
  if (!picture.pBaseAddr) return;
  const Rect& b = picture.bounds;
  const Rect dest{top, left, top + (b.bottom - b.top), left + (b.right - b.left)};
  pane.DrawPixMap(&picture, &b, &dest, 0, 0);
}

}  // namespace

namespace status_pages {

// Each text ends at its rectangle's right edge, counting 6 pixels a byte, with the pen on the
// bottom line. For example, "123" in a rectangle whose right edge is 100 starts at x 82.
void DrawTexts(Pane& pane, const std::string* texts, const Rect* rects, int32_t count) {
  pane.SetForeColorIndex(StatusInfoPane::kTextColour);
  pane.SetBackColorIndex(0);
  for (int32_t i = 0; i < count; ++i) {
    const int32_t length = static_cast<int32_t>(texts[i].size());
    pane.MovePenTo(rects[i].right - 6 * length, rects[i].bottom);
    pane.DrawText(texts[i].data(), length, 0, 0);
  }
}

}  // namespace status_pages

// ---------------------------------------------------------------- StatusInfoPane

void StatusInfoPane::SetClockRedraw(std::function<void()> redraw) { StatusHooks().clockRedraw = std::move(redraw); }

void StatusInfoPane::SetSettingsByteSink(std::function<void(uint8_t)> sink) {
  StatusHooks().settingsByte = std::move(sink);
}

// Reads the hour through the singleton instance, so callers need no pane pointer.
int32_t StatusInfoPane::CurrentHour() {
  StatusInfoPane* pane = GetInstance();
  return pane ? pane->hour_ : 0;
}

StatusInfoPane::StatusInfoPane() : Pane(1, 0) {
  const MainScreenLayout& layout = MainLayout();
  for (int32_t i = 0; i < kTextCount; ++i) {
    // A built string: GCC 12 takes the copy of a literal here for an overlap.
    texts_[i] = std::string(1, '0');
    // Every text starts as "0" on its field place from the main layout; the five button places
    // come from the same layout.
    textRects_[i] = layout.statusFieldRects[i];
  }
  for (int32_t k = 0; k < kButtonCount; ++k) buttonRects_[k] = layout.levelUpRects[k];
}

StatusInfoPane::~StatusInfoPane() = default;

void StatusInfoPane::Attach(const Rect& frame, Pane* sibling, Pane* parent) { Pane::Attach(frame, sibling, parent); }

void StatusInfoPane::Detach() { Pane::Detach(); }

bool StatusInfoPane::HandlePacket(Event& event) {
  const server_pck* packet = event.packet;
  if (!packet) return false;
  // Only the level-point packet returns true; the status and hour packets return false even when
  // they have been applied.
  switch (packet->GetOpcode()) {
    case SStatus::kOpcode:
      if (auto* status = dynamic_cast<const SStatus*>(packet)) OnStatus(*status);
      return false;
    case SLevelPoint::kOpcode:
      if (auto* points = dynamic_cast<const SLevelPoint*>(packet)) {
        OnLevelPoint(*points);
        return true;
      }
      return false;
    case SChangeHour::kOpcode:
      if (auto* hour = dynamic_cast<const SChangeHour*>(packet)) OnChangeHour(*hour);
      return false;
    default:
      return false;
  }
}

void StatusInfoPane::OnStatus(const SStatus& s) {
  // Each part is applied only when the packet carries it, so a health-only packet keeps the last
  // base and counters. The texts are rebuilt from all fields either way.
  if (s.hasBase) {
    level_ = s.byte4;
    ability_ = s.byte5;
    maxHealth_ = s.maxHealth;
    maxMana_ = s.maxMana;
    for (int32_t i = 0; i < 5; ++i) attributes_[i] = s.abilities[i];
    levelUpFlag_ = s.levelUpFlag;
    levelUpPoints_ = s.levelUpPoints;
  }
  if (s.hasHealth) {
    health_ = s.health;
    mana_ = s.mana;
  }
  if (s.hasCounters) {
    experience_ = s.counters[0];
    nextExperience_ = s.counters[1];
    abilityExperience_ = s.counters[2];
    nextAbilityExperience_ = s.counters[3];
    gp_ = s.counters[4];
    gold_ = s.counters[5];
  }
  // The extra part's settings byte goes to the sink only when a sink is set; the rest of that part
  // is read by ExtraStatusInfoPane.
  if (s.hasExtra && StatusHooks().settingsByte) StatusHooks().settingsByte(s.settingsByte);
  RebuildTexts();
  // With points to spend the blink restarts. With none, the running timer is not killed here, but
  // it stops at its next tick, because OnTimer re-arms only while points remain.
  if (levelUpPoints_ != 0) {
    KillAllTimers();
    SetTimer(kBlinkTimer, kBlinkInterval);
  }
  Invalidate(nullptr);
}

void StatusInfoPane::OnLevelPoint(const SLevelPoint& points) {
  levelUpFlag_ = points.levelUpFlag;
  levelUpPoints_ = points.levelUpPoints;
  // Unlike OnStatus, this kills all timers first, so zero points ends the blink at once; blink_
  // keeps its last phase.
  KillAllTimers();
  if (levelUpPoints_ != 0) SetTimer(kBlinkTimer, kBlinkInterval);
  Invalidate(nullptr);
}

void StatusInfoPane::OnChangeHour(const SChangeHour& hour) {
  hour_ = hour.hour;
  // The pane itself is not redrawn; only the clock hook is called, when one is set.
  if (StatusHooks().clockRedraw) StatusHooks().clockRedraw();
}

void StatusInfoPane::RebuildTexts() {
  // Texts 0 to 4 are the attributes. Text 12, the gp counter, is shown signed, so 0xFFFFFFFF reads
  // as -1; the other counters are shown unsigned.
  for (int32_t i = 0; i < 5; ++i) texts_[i] = std::to_string(attributes_[i]);
  texts_[5] = StatusUnsigned(health_);
  texts_[6] = StatusUnsigned(maxHealth_);
  texts_[7] = StatusUnsigned(mana_);
  texts_[8] = StatusUnsigned(maxMana_);
  texts_[9] = StatusUnsigned(experience_);
  texts_[10] = StatusUnsigned(abilityExperience_);
  texts_[11] = StatusUnsigned(gold_);
  texts_[12] = StatusSigned(gp_);
  texts_[13] = std::to_string(level_);
  texts_[14] = StatusUnsigned(nextExperience_);
  texts_[15] = std::to_string(ability_);
  texts_[16] = StatusUnsigned(nextAbilityExperience_);
}

bool StatusInfoPane::OnTimer(uint32_t id, uintptr_t a, uintptr_t b) {
  if (id != kBlinkTimer) return Pane::OnTimer(id, a, b);
  // Flips between level-up pictures 0 and 1 and re-arms while points remain; other timer ids go to
  // Pane.
  blink_ = blink_ ? 0 : 1;
  Invalidate(nullptr);
  if (levelUpPoints_ != 0) SetTimer(kBlinkTimer, kBlinkInterval);
  return true;
}

// A page that is not in the pane tree, or not visible there, takes no clicks.
bool StatusInfoPane::Visible() const { return IsInTree() && IsVisible(); }

// A half-open test in which the first matching button wins; -1 means no button.
int32_t StatusInfoPane::ButtonAt(int32_t v, int32_t h) const {
  for (int32_t k = 0; k < kButtonCount; ++k) {
    const Rect& r = buttonRects_[k];
    if (v >= r.top && v < r.bottom && h >= r.left && h < r.right) return k;
  }
  return -1;
}

bool StatusInfoPane::OnMouseEvent(Event& event) {
  switch (event.kind) {
    case kMouseMove: {
      Rect frame;
      GetFrame(&frame);
      // The hover text shows while the pointer is inside the frame, points remain and the pane is
      // visible; the move event is never consumed.
      const bool inside = event.v >= 0 && event.v < frame.Height() && event.h >= 0 && event.h < frame.Width();
      if (inside && Visible() && levelUpPoints_ != 0) {
        char text[48];
        std::snprintf(text, sizeof text, kPointsText, static_cast<int>(levelUpPoints_));
        side_panel_door::ShowDescription(text);
      }
      return false;
    }
    case kLeftDown: {
      if (!Visible()) return false;
      const int32_t k = ButtonAt(event.v, event.h);
      if (k < 0) return false;
      // The pressed button is kept until the next left release, wherever that release lands.
      pressed_ = static_cast<int8_t>(k);
      Invalidate(nullptr);
      return true;
    }
    case kLeftUp:
      // A spend is sent only when the release lands on the pressed button: pressing and releasing
      // button 1 sends {0x47, 0x04}. Any release clears the press.
      if (pressed_ >= 0 && Visible() && ButtonAt(event.v, event.h) == pressed_) {
        const uint8_t packet[2] = {kSpendOpcode, kStatCodes[pressed_]};
        panels::SendPacket(packet, 2);
      }
      pressed_ = -1;
      Invalidate(nullptr);
      return false;
    default:
      return false;
  }
}

void StatusInfoPane::Draw() {
  const MainScreenLayout& layout = MainLayout();
  StatusDrawPicture(*this, layout.statusPanelImage, 0, 0);
  status_pages::DrawTexts(*this, texts_, textRects_, kTextCount);
  // Buttons are drawn only while the level-up flag is set. The pressed one uses picture 2; the
  // others use the current blink phase, 0 or 1.
  if (!levelUpFlag_) return;
  for (int32_t k = 0; k < kButtonCount; ++k) {
    const PixMap& look = layout.levelUpImages[k == pressed_ ? 2 : blink_];
    StatusDrawPicture(*this, look, buttonRects_[k].top, buttonRects_[k].left);
  }
}

// ---------------------------------------------------------------- ExtraStatusInfoPane

const char* ExtraStatusInfoPane::ElementName(int32_t index) {
  static const char* const kNames[kElementCount] = {"None",  "Fire", "Water", "Wind",  "Earth",
                                                    "Light", "Dark", "Wood",  "Metal", "Undead"};
  // Element values from the status packet index this table directly, so a value outside 0 to 9
  // shows as "?".
  return index >= 0 && index < kElementCount ? kNames[index] : "?";
}

ExtraStatusInfoPane::ExtraStatusInfoPane() : Pane(1, 0) {
  const MainScreenLayout& layout = MainLayout();
  for (int32_t i = 0; i < kTextCount; ++i) {
    // Every text starts as "0" until a status packet with the extra part arrives.
    texts_[i] = std::string(1, '0');
    textRects_[i] = layout.extraStatusFieldRects[i];
  }
}

ExtraStatusInfoPane::~ExtraStatusInfoPane() = default;

void ExtraStatusInfoPane::Attach(const Rect& frame, Pane* sibling, Pane* parent) {
  Pane::Attach(frame, sibling, parent);
}

void ExtraStatusInfoPane::Detach() { Pane::Detach(); }

void StatusInfoPane::OnRawStatus(const uint8_t* bytes, size_t size) {
  SStatus packet;
  // A payload that does not parse is dropped without touching any fields.
  if (ReadRawPacket(packet, bytes, size)) OnStatus(packet);
}

void StatusInfoPane::OnRawLevelPoint(const uint8_t* bytes, size_t size) {
  SLevelPoint packet;
  if (ReadRawPacket(packet, bytes, size)) OnLevelPoint(packet);
}

void StatusInfoPane::OnRawChangeHour(const uint8_t* bytes, size_t size) {
  SChangeHour packet;
  if (ReadRawPacket(packet, bytes, size)) OnChangeHour(packet);
}

void ExtraStatusInfoPane::OnRawStatus(const uint8_t* bytes, size_t size) {
  SStatus packet;
  if (ReadRawPacket(packet, bytes, size)) OnStatus(packet);
}

bool ExtraStatusInfoPane::HandlePacket(Event& event) {
  const server_pck* packet = event.packet;
  if (packet && packet->GetOpcode() == SStatus::kOpcode)
    if (auto* status = dynamic_cast<const SStatus*>(packet)) OnStatus(*status);
  return false;
}

void ExtraStatusInfoPane::OnStatus(const SStatus& s) {
  // Without the extra part nothing changes. Otherwise the values are stored and turned into texts,
  // with the resistance times ten plus a percent sign: a rate of 3 shows as "30%".
  if (!s.hasExtra) return;
  attackElement_ = static_cast<int16_t>(s.element1);
  defenceElement_ = static_cast<int16_t>(s.element2);
  resistance_ = static_cast<int16_t>(s.rate);
  ac_ = s.signedValues[0];
  dmg_ = s.signedValues[1];
  hit_ = s.signedValues[2];
  texts_[0] = ElementName(attackElement_);
  texts_[1] = ElementName(defenceElement_);
  texts_[2] = std::to_string(resistance_ * 10) + "%";
  texts_[3] = std::to_string(ac_);
  texts_[4] = std::to_string(dmg_);
  texts_[5] = std::to_string(hit_);
}

void ExtraStatusInfoPane::Draw() {
  StatusDrawPicture(*this, MainLayout().extraStatusImage, 0, 0);
  status_pages::DrawTexts(*this, texts_, textRects_, kTextCount);
}

// Each seam reports whether its hook is currently set.
QV_SEAM("StatusInfoPane.clockRedraw", [] { return bool(StatusHooks().clockRedraw); });
QV_SEAM("StatusInfoPane.settingsByte", [] { return bool(StatusHooks().settingsByte); });
