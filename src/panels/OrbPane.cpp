// The orbs and their read-outs.
#include "panels/OrbPane.h"

#include <cstdio>

#include "core/Event.h"
#include "display/ImageLib.h"
#include "packet/RawPacket.h"
#include "packet/SStatus.h"
#include "panels/PanelSupport.h"
#include "panes/BlackHole.h"
#include "panes/MainScreenLayout.h"

// Each of the three pane classes here records Pane's class record as its parent.
const ClassInfo OrbImagePane::classInfo(nullptr, &Pane::classInfo);
const ClassInfo HPMPIndicatorPane::classInfo(nullptr, &Pane::classInfo);
const ClassInfo OrbPane::classInfo(nullptr, &Pane::classInfo);

namespace {
// The read-outs outlive nothing: their pointers are checked for life.
LiveRef<HPMPIndicatorPane>& OrbReadoutSlot(bool hp) {
  // There is one function-local slot per kind. The OrbPane constructor fills a slot and its
  // destructor empties it, so the static accessors below answer null outside that span.
  static LiveRef<HPMPIndicatorPane> hpReadout, mpReadout;
  return hp ? hpReadout : mpReadout;
}

const SStatus* OrbStatusOf(const Event& event) {
  // A null result stops both HandlePacket methods from touching the event. That happens for
  // anything other than link data whose packet carries the status opcode.
  if (!event.IsLinkData() || !event.packet || event.packet->GetOpcode() != SStatus::kOpcode) return nullptr;
  return static_cast<const SStatus*>(event.packet);
}
}  // namespace

// ---------------------------------------------------------------- OrbImagePane

OrbImagePane::OrbImagePane(const Rect& rect, const char* imageName, int32_t firstFrame, int32_t lastFrame)
    : Pane(1, 0), imageName_(imageName ? imageName : ""), firstFrame_(firstFrame), lastFrame_(lastFrame), rect_(rect) {
  // Long names are cut to kImageNameCap (129) characters.
  if (imageName_.size() > kImageNameCap) imageName_.resize(kImageNameCap);
  // The pane's own bounds start at 0,0 and take the size of rect. The placement itself is given
  // later to Attach.
  Resize(Rect{0, 0, rect.Height(), rect.Width()});
}

int16_t OrbImagePane::FrameFor(uint32_t c, uint32_t m, int32_t n) {
  if (m == 0) return 0;
  // The frame runs from 0 when full to n when empty, and the product is taken in 64 bits so that
  // it cannot overflow. For example, c=30, m=100, n=20 gives 20 - 600/100 = 14. A value c above m
  // drives the result below 0, which is caught two lines down.
  const int64_t frame = int64_t{n} - (int64_t{c} * n) / int64_t{m};
  // This case is reached when c*n/m is 0 or less, for example when c is 0. The result is n clamped
  // to 0..INT16_MAX, and a negative n gives 0.
  if (frame >= n) return static_cast<int16_t>(n < 0 ? 0 : (n > INT16_MAX ? INT16_MAX : n));
  if (frame < 0) return 0;
  return static_cast<int16_t>(frame > INT16_MAX ? INT16_MAX : frame);
}

void OrbImagePane::SetValues(uint32_t c, uint32_t m) {
  // The strip is taken from frame 0 to lastFrame_ only.
  frame_ = FrameFor(c, m, lastFrame_);
  Invalidate(nullptr);
}

void OrbImagePane::SetFrame(int32_t frame) {
  // The upper clamp comes first, so a negative lastFrame_ still leaves frame 0. Draw then shows
  // nothing, because 0 lies above lastFrame_.
  if (frame > lastFrame_) frame = lastFrame_;
  if (frame < 0) frame = 0;
  frame_ = static_cast<int16_t>(frame > INT16_MAX ? INT16_MAX : frame);
  Invalidate(nullptr);
}

void OrbImagePane::Draw() {
  EraseAll();
  // An out-of-range frame leaves the pane erased.
  if (frame_ < 0 || frame_ > lastFrame_) return;
  PixMap picture;
  ImageLib::GetGuiImage(imageName_.c_str(), frame_, &picture);
  // When the library has no picture for the name and frame, the pane also stays blank.
  if (!picture.pBaseAddr) return;
  // The whole picture is drawn into the pane's bounds.
  DrawPixMap(&picture, &picture.bounds, BoundsRect(), 0, 0);
}

// ---------------------------------------------------------------- HPMPIndicatorPane

HPMPIndicatorPane::HPMPIndicatorPane(bool isHp) : Pane(1, 0), isHp_(isHp) {}

// Null when no OrbPane has made this read-out, or once it has gone.
HPMPIndicatorPane* HPMPIndicatorPane::HpReadout() { return OrbReadoutSlot(true).Get(); }
HPMPIndicatorPane* HPMPIndicatorPane::MpReadout() { return OrbReadoutSlot(false).Get(); }

bool HPMPIndicatorPane::HandlePacket(Event& event) {
  // OnStatus always returns false, so the status packet also reaches every other pane.
  if (const SStatus* status = OrbStatusOf(event)) return OnStatus(*status);
  return false;
}

bool HPMPIndicatorPane::OnStatus(const SStatus& status) {
  // Only part B (current values) moves the read-out. A status without it changes nothing and does
  // not redraw.
  if (!status.hasHealth) return false;
  value_ = static_cast<int32_t>(isHp_ ? status.health : status.mana);
  Invalidate(nullptr);
  return false;
}

// Returns false both when the payload does not parse and when it does, because OnStatus never
// answers true.
bool HPMPIndicatorPane::OnRawStatus(const uint8_t* bytes, size_t size) {
  SStatus packet;
  return ReadRawPacket(packet, bytes, size) && OnStatus(packet);
}

std::string HPMPIndicatorPane::TextFor(int32_t value, int32_t width) {
  char text[16];
  // Sixteen bytes hold any int32 in decimal: 11 characters at most with the sign, plus the
  // terminator.
  std::snprintf(text, sizeof text, "%d", value);
  std::string out(text);
  // Each character takes kCellWidth (6) pixels, and the leading characters are dropped to fit. For
  // example, width 20 gives room 3, so 12345 shows as 345. A width of 0 or less shows nothing.
  const auto room = static_cast<size_t>(width > 0 ? width / kCellWidth : 0);
  if (out.size() > room) out.erase(0, out.size() - room);
  return out;
}

void HPMPIndicatorPane::Draw() {
  EraseAll();
  const Rect& bounds = *BoundsRect();
  const std::string text = TextFor(value_, bounds.Width());
  const auto n = static_cast<int32_t>(text.size());
  SetForeColorIndex(kTextColour);
  // The text is right-aligned with its baseline on the bottom edge. For example, right 40 with 3
  // characters puts the pen at 40 - 18 = 22.
  MovePenTo(bounds.right - kCellWidth * n, bounds.bottom);
  DrawText(text.c_str(), n, 0, 0);
}

// ---------------------------------------------------------------- OrbPane

OrbPane::OrbPane(const Rect& hpRect, const char* hpImage, int32_t hpFirst, int32_t hpLast, const Rect& mpRect,
                 const char* mpImage, int32_t mpFirst, int32_t mpLast)
    : Pane(kNeverComposed, 0) {
  // The orbs and read-outs hang under the game screen's root pane, or under the screen's root
  // while the game screen's root does not yet exist.
  Pane* bar = panels::FloatingParent();
  // Both orbs are owned by this pane and destroyed in its destructor.
  hpOrb_ = new OrbImagePane(hpRect, hpImage, hpFirst, hpLast);
  hpOrb_->Attach(hpRect, nullptr, bar);
  mpOrb_ = new OrbImagePane(mpRect, mpImage, mpFirst, mpLast);
  mpOrb_->Attach(mpRect, nullptr, bar);
  const MainScreenLayout& layout = MainLayout();
  for (const bool hp : {true, false}) {
    const Rect& at = hp ? layout.hpTextRect : layout.mpTextRect;
    // A layout rectangle whose top is -1 means there is no read-out for that kind. Its slot is
    // left as it was, and its accessor keeps answering null.
    if (at.top == -1) continue;
    auto* readout = new HPMPIndicatorPane(hp);
    readout->Resize(Rect{0, 0, at.Height(), at.Width()});
    readout->Attach(at, nullptr, bar);
    readout->RegisterInput(nullptr, bar);
    // Storing the pane in the slot is what lets HpReadout and MpReadout find it.
    OrbReadoutSlot(hp) = LiveRef<HPMPIndicatorPane>(readout);
  }
}

OrbPane::~OrbPane() {
  for (const bool hp : {true, false}) {
    // The slot is emptied before teardown, so the accessors already answer null while the read-out
    // is being removed.
    HPMPIndicatorPane* readout = OrbReadoutSlot(hp).Get();
    OrbReadoutSlot(hp) = LiveRef<HPMPIndicatorPane>();
    // Skips a read-out that was never made (layout top -1) or is no longer live.
    if (!readout) continue;
    readout->UnregisterInput();
    readout->Detach();
    // The read-out is unregistered and detached first, then handed to the bin.
    panels::ThrowAway(readout);
  }
  // Unlike the read-outs, the orbs are destroyed at once rather than through the bin.
  BlackHole::DestroyPaneNow(hpOrb_);
  BlackHole::DestroyPaneNow(mpOrb_);
}

bool OrbPane::HandlePacket(Event& event) {
  if (const SStatus* status = OrbStatusOf(event)) return OnStatus(*status);
  return false;
}

bool OrbPane::OnRawStatus(const uint8_t* bytes, size_t size) {
  SStatus packet;
  return ReadRawPacket(packet, bytes, size) && OnStatus(packet);
}

bool OrbPane::OnStatus(const SStatus& status) {
  // Part A (maxima) and part B (current values) are kept apart. A packet with only one part leaves
  // the other pair as last stored.
  if (status.hasBase) {
    maxHp_ = status.maxHealth;
    maxMp_ = status.maxMana;
  }
  if (status.hasHealth) {
    hp_ = status.health;
    mp_ = status.mana;
  }
  // Both orbs are reset on every status, even one with neither part. While maxHp_ is still 0,
  // FrameFor answers 0, so the orb shows full until part A arrives.
  hpOrb_->SetValues(hp_, maxHp_);
  mpOrb_->SetValues(mp_, maxMp_);
  // Returns false so that the read-outs and other panes see the same packet.
  return false;
}
