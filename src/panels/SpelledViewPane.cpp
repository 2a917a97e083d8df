// The active spell strip.
#include "panels/SpelledViewPane.h"

#include "core/Event.h"
#include "display/ImageLib.h"
#include "packet/RawPacket.h"
#include "packet/SSpelled.h"

// Keeps a list of up to ten timed effects, each a spell icon with a level, and draws them as a
// strip. Each effect packet passes through three steps. Apply changes the list. ShowByList then
// shows the pane while any entry is listed and hides it when none is. Finally the pane is redrawn.
// Draw paints the background, then for each listed entry a bar and the half-size icon.
const ClassInfo SpelledViewPane::classInfo(nullptr, &Pane::classInfo);

// Every entry starts as the empty mark. The frame takes the background picture's size at kTop,
// kLeft, and the pane stays hidden until an effect is listed.
SpelledViewPane::SpelledViewPane(Pane* root) : Pane(0, 0) {
  for (int32_t i = 0; i < kEntries; ++i) {
    icons_[i] = kEmptyIcon;
    levels_[i] = 0;
  }
  PixMap background;
  ImageLib::GetGuiImage(kBackground, 0, &background);
  const Rect frame{kTop, kLeft, kTop + background.bounds.Height(), kLeft + background.bounds.Width()};
  Attach(frame, nullptr, root);
  RegisterInput(nullptr, root);
  Hide();
}

SpelledViewPane::~SpelledViewPane() = default;

// Each entry sits 23 pixels below the previous one and has a 15-pixel icon square: for i 2 it runs
// from y 49 to 64 and from x 3 to 18.
Rect SpelledViewPane::IconCell(int32_t i) { return Rect{kRowHeight * i + 3, 3, kRowHeight * i + 18, 18}; }

// A 2-pixel bar under the icon, from x 4 to 2*level + 6: level 3 ends at x 12, making the bar 8
// pixels long.
Rect SpelledViewPane::Bar(int32_t i, int8_t level) {
  return Rect{kRowHeight * i + 19, 4, kRowHeight * i + 21, 2 * level + 6};
}

void SpelledViewPane::Apply(uint16_t icon, int8_t level) {
  // The empty mark stands for a free entry, never for an effect.
  if (icon == kEmptyIcon) return;
  // An icon that is already listed is updated in place, or freed when the level is 0.
  for (int32_t i = 0; i < kEntries; ++i) {
    if (icons_[i] != icon) continue;
    if (level == 0) {
      icons_[i] = kEmptyIcon;
      levels_[i] = 0;
    } else {
      levels_[i] = level;
    }
    return;
  }
  // A level of 0 for an unlisted icon changes nothing. A new icon takes the first free entry; when
  // all ten are taken it is dropped.
  if (level == 0) return;
  for (int32_t i = 0; i < kEntries; ++i) {
    if (icons_[i] != kEmptyIcon) continue;
    icons_[i] = icon;
    levels_[i] = level;
    return;
  }
}

void SpelledViewPane::ShowByList() {
  shown_ = 0;
  for (int32_t i = 0; i < kEntries; ++i)
    if (icons_[i] != kEmptyIcon) shown_ = 1;
  // A hidden pane is never drawn, so the list decides here, not in Draw.
  if (shown_) {
    Show();
  } else if (IsShown()) {
    Hide();
  }
}

bool SpelledViewPane::HandlePacket(Event& event) {
  const SSpelled* packet = dynamic_cast<const SSpelled*>(event.packet);
  if (!packet) return false;
  OnSpelled(*packet);
  return true;
}

void SpelledViewPane::OnSpelled(const SSpelled& packet) {
  // The packet's time level is cut to a signed byte.
  Apply(packet.icon, static_cast<int8_t>(packet.timeLevel));
  ShowByList();
  Invalidate(nullptr);
}

bool SpelledViewPane::OnRawSpelled(const uint8_t* bytes, size_t size) {
  SSpelled packet;
  if (!ReadRawPacket(packet, bytes, size)) return false;
  OnSpelled(packet);
  return true;
}

void SpelledViewPane::Draw() {
  SetBackColor(0);
  EraseAll();
  PixMap background;
  ImageLib::GetGuiImage(kBackground, 0, &background);
  if (background.pBaseAddr) {
    const Rect to{0, 0, background.bounds.Height(), background.bounds.Width()};
    DrawPixMap(&background, &background.bounds, &to, 0, 0);
  }
  const Rect* bounds = BoundsRect();
  for (int32_t i = 0; i < kEntries; ++i) {
    if (icons_[i] == kEmptyIcon) continue;
    const int8_t level = levels_[i];
    // For levels outside 1 to 6 the fore colour is left as it was, so the bar takes whatever
    // colour is current.
    if (level >= 1 && level <= 6) SetForeColorIndex(kLevelColours[level - 1]);
    // A level from the wire may run past the strip: the bar stops at its edge.
    Rect bar = Bar(i, level);
    if (bar.right > bounds->right) bar.right = bounds->right;
    if (!bar.IsEmpty()) FillRect(&bar);
    PixMap icon;
    IconImageLib::GetIcon(IconImageLib::kSpell, icons_[i], &icon);
    if (!icon.pBaseAddr) continue;
    // The half-size copy is made and freed again for each entry on every draw.
    PixMap half = icon.CreateHalfSize();
    if (half.pBaseAddr) {
      const Rect cell = IconCell(i);
      DrawPixMap(&half, &half.bounds, &cell, 1, 0);
    }
    half.Free();
  }
}

bool SpelledViewPane::OnTimer(uint32_t, uintptr_t, uintptr_t) {
  // Each tick re-applies the shown state taken from the list and redraws the pane.
  if (shown_) {
    Show();
  } else {
    Hide();
  }
  Invalidate(nullptr);
  return true;
}
