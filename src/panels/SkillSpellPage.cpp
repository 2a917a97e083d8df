// The skill and spell pages: the halves, the slot panes from the server's
// packets, the action delays, the pointer's slot name and the moves.
#include "panels/SkillSpellPage.h"

#include <algorithm>
#include <string>

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/LObject.h"
#include "packet/AllPackets.h"
#include "packet/Opcodes.h"
#include "packet/RawPacket.h"
#include "panels/DraggedInvItemPane.h"
#include "panels/GameWindows.h"
#include "panels/PanelSupport.h"
#include "panels/SkillInvItemPane.h"
#include "panels/SpellDelayControlPane.h"
#include "panels/SpellInvItemPane.h"
#include "panes/DraggedPane.h"
#include "panes/MainScreenLayout.h"

const ClassInfo SkillSpellPage::classInfo(nullptr, &Pane::classInfo);
// Both twins chain their class info through SkillSpellPage, and it chains through Pane.
const ClassInfo SkillInventoryPane::classInfo(nullptr, &SkillSpellPage::classInfo);
const ClassInfo SpellInventoryPane::classInfo(nullptr, &SkillSpellPage::classInfo);

namespace {
// Two pixels is how far Draw's outermost highlight frame reaches outside a cell, so a redraw grown
// by this much erases or paints all three frames.
constexpr int32_t kSkillSpellPageGrowth = 2;

// Each side moves out by `by`: {10, 20, 42, 52} grown by 2 is {8, 18, 44, 54}.
Rect SkillSpellPageGrown(const Rect& r, int32_t by) { return Rect{r.top - by, r.left - by, r.bottom + by, r.right + by}; }

// A name field of a parsed packet as text, cut at its buffer.
template <size_t N>
std::string SkillSpellPageText(const uint8_t (&bytes)[N], uint32_t length) {
  // The N-1 cap leaves the buffer's last byte out: a length of 200 in a 128-byte field gives 127
  // characters.
  return std::string(reinterpret_cast<const char*>(bytes), std::min<size_t>(length, N - 1));
}

// The slot of a live dragged source of the class, 0 otherwise. The record's
// source cannot be stale (see DropRecord).
template <class Slot>
uint8_t SkillSpellPageSource(const DropRecord& drop) {
  const auto* pane = static_cast<const Pane*>(drop.source);
  // Liveness is checked before the dynamic_cast, so a dead pane is never cast; a live pane of
  // another class also gives 0.
  if (!LObject::IsAlive(pane)) return 0;
  const auto* slot = dynamic_cast<const Slot*>(pane);
  return slot ? slot->GetSlot() : 0;
}
}  // namespace

SkillSpellPage::SkillSpellPage(uint8_t actionDelayKind, uint8_t pageByte, uint32_t dropKind)
    : Pane(1, 1), actionDelayKind_(actionDelayKind), pageByte_(pageByte), dropKind_(dropKind) {}

SkillSpellPage::~SkillSpellPage() {
  // Each of the 72 slots is detached and handed to panels::ThrowAway, whether or not its half is
  // shown.
  for (int32_t i = 0; i < kSlotCount; ++i) ThrowSlot(i);
}

// ---- Geometry ----------------------------------------------------------------------

bool SkillSpellPage::GetSlotRect(int32_t index, Rect* out) const {
  if (!IsShown(index)) {
    if (out) *out = Rect{};
    return false;
  }
  // Worked case: with the second half shown (36), index 50 gives k 14, so row 1 and column 2; top
  // is 33+3 = 36 and left is 72+5 = 77, both plus the layout offsets.
  const int32_t k = index - firstShown_;
  const MainScreenLayout& layout = MainLayout();
  const int32_t top = kRowStep * (k / kColumns) + kCellTop + layout.inventoryOffsetY;
  const int32_t left = kColumnStep * (k % kColumns) + kCellLeft + layout.inventoryOffsetX;
  if (out) *out = Rect{top, left, top + kCellSize, left + kCellSize};
  return true;
}

int32_t SkillSpellPage::SlotAt(int32_t y, int32_t x) const {
  const MainScreenLayout& layout = MainLayout();
  // Integer division truncates toward zero, so points up to 32 pixels above or 35 left of the
  // origin still give row or column 0; the final containment check rejects them and the gap
  // pixels. For example, y-offsetY 35 gives row 1, but the cell starts at 36, so the answer is -1.
  const int32_t row = (y - layout.inventoryOffsetY - kHitTop) / kRowStep;
  const int32_t column = (x - layout.inventoryOffsetX - kHitLeft) / kColumnStep;
  if (row < 0 || row >= kRows || column < 0 || column >= kColumns) return -1;
  const int32_t index = firstShown_ + kColumns * row + column;
  Rect cell;
  if (!GetSlotRect(index, &cell)) return -1;
  return y >= cell.top && y < cell.bottom && x >= cell.left && x < cell.right ? index : -1;
}

// ---- Trees -------------------------------------------------------------------------

void SkillSpellPage::AttachSlot(int32_t index) {
  Rect cell;
  // A pane is attached only when it exists, its index is shown and the page itself is in the tree.
  if (!slots_[index] || !GetSlotRect(index, &cell) || !IsInTree()) return;
  slots_[index]->Attach(cell, nullptr, this);
  slots_[index]->RegisterInput(nullptr, this);
}

void SkillSpellPage::SetFirstShownSlot(bool secondHalf) {
  const int32_t first = secondHalf ? kHalf : 0;
  if (first == firstShown_) return;
  // The old half is detached before firstShown_ changes, because these loop bounds read it.
  for (int32_t i = firstShown_; i < firstShown_ + kHalf; ++i) {
    if (!slots_[i]) continue;
    slots_[i]->Detach();
    slots_[i]->UnregisterInput();
  }
  // The highlight is cleared while the old half is still shown, so RedrawSlot can still find the
  // old cell to erase.
  SetHighlight(-1);
  firstShown_ = first;
  for (int32_t i = firstShown_; i < firstShown_ + kHalf; ++i) AttachSlot(i);
  Invalidate(nullptr);
}

void SkillSpellPage::PlaceSlot(int32_t index, Pane* slot) {
  slots_[index] = slot;
  AttachSlot(index);
  // If attaching left a fatal error, the new pane is thrown away at once and the slot stays empty.
  if (GetFatalError() != 0) ThrowSlot(index);
}

void SkillSpellPage::ThrowSlot(int32_t index) {
  Pane* slot = slots_[index];
  if (!slot) return;
  // The entry is cleared before the pane is detached and thrown away, so no slot keeps pointing at
  // it.
  slots_[index] = nullptr;
  slot->Detach();
  slot->UnregisterInput();
  panels::ThrowAway(slot);
}

// ---- Packets and the delay timer ------------------------------------------------------

bool SkillSpellPage::HandlePacket(Event& event) {
  const server_pck* packet = event.packet;
  if (!packet) return false;
  // Only the action delay's result is returned; add and remove packets answer false, so the event
  // still reaches other handlers.
  if (packet->GetOpcode() == SActionDelay::kOpcode) return HandleActionDelay(*packet);
  OnSlotPacket(*packet);
  return false;
}

void SkillSpellPage::OnSlotPacket(const server_pck& packet) {
  if (IsAddPacket(packet.GetOpcode())) {
    int32_t index = -1;
    if (Pane* slot = MakeSlotPane(packet, &index)) {
      // A repeated add for a filled index throws the old pane away first, so the new pane replaces
      // it.
      ThrowSlot(index);
      PlaceSlot(index, slot);
    }
    return;
  }
  // RemovedIndex answers -1 for any packet that is not this page's removal, so other packets fall
  // through with no effect.
  const int32_t removed = RemovedIndex(packet);
  if (removed >= 0) ThrowSlot(removed);
}

bool SkillSpellPage::OnRawActionDelay(const uint8_t* bytes, size_t size) {
  SActionDelay delay;
  // A payload that does not parse as an action delay answers false without touching any slot.
  return ReadRawPacket(delay, bytes, size) && HandleActionDelay(delay);
}

void SkillInventoryPane::OnRawAddSkill(const uint8_t* bytes, size_t size) {
  SAddSkill packet;
  if (ReadRawPacket(packet, bytes, size)) OnSlotPacket(packet);
}

void SkillInventoryPane::OnRawRemoveSkill(const uint8_t* bytes, size_t size) {
  SRemoveSkill packet;
  if (ReadRawPacket(packet, bytes, size)) OnSlotPacket(packet);
}

void SpellInventoryPane::OnRawAddSpell(const uint8_t* bytes, size_t size) {
  SAddSpell packet;
  if (ReadRawPacket(packet, bytes, size)) OnSlotPacket(packet);
}

void SpellInventoryPane::OnRawRemoveSpell(const uint8_t* bytes, size_t size) {
  SRemoveSpell packet;
  if (ReadRawPacket(packet, bytes, size)) OnSlotPacket(packet);
}

bool SkillSpellPage::HandleActionDelay(const server_pck& packet) {
  const auto* delay = dynamic_cast<const SActionDelay*>(&packet);
  // The book byte must match the page (1 for skills, 0 for spells), and slots are 1-based, so slot
  // 1 is slots_[0].
  if (!delay || delay->book != actionDelayKind_ || delay->slot < 1 || delay->slot > kSlotCount) return false;
  // The timer is set even for an empty slot; when it fires it enables whatever pane holds that
  // slot by then.
  if (Pane* slot = slots_[delay->slot - 1]) SetSlotEnabled(slot, false);
  // Seconds as milliseconds in 64 bits: the longest delay the clock can
  // hold, not a wrapped short one.
  const uint64_t ms = std::min<uint64_t>(uint64_t{delay->seconds} * 1000, kLongestDelayMs);
  // 5 seconds become 5000 ms; 4,000,000 seconds would be 4,000,000,000 ms and is held to
  // 2,147,483,647.
  SetTimer(kDelayTimer, static_cast<uint32_t>(ms), delay->slot);
  return true;
}

bool SkillSpellPage::OnTimer(uint32_t id, uintptr_t a, uintptr_t) {
  // The timer's first value carries the 1-based slot; every timer id answers true.
  if (id == kDelayTimer && a >= 1 && a <= kSlotCount)
    if (Pane* slot = slots_[a - 1]) SetSlotEnabled(slot, true);
  return true;
}

// ---- Pointer, drops and moves -----------------------------------------------------------

bool SkillSpellPage::OnMouseEvent(Event& event) {
  const int32_t index = SlotAt(event.v, event.h);
  // Off every cell nothing changes; a filled cell shows its name, and an empty cell asks the box
  // to close soon. The event is always passed on.
  if (index < 0) return false;
  if (Pane* slot = slots_[index])
    GameWindows::Current().ShowPanelDescription(SlotName(slot));
  else
    GameWindows::Current().HidePanelDescriptionSoon();
  return false;
}

void SkillSpellPage::RedrawSlot(int32_t index) {
  Rect cell;
  // A hidden index, or -1, redraws nothing.
  if (!GetSlotRect(index, &cell)) return;
  const Rect r = SkillSpellPageGrown(cell, kSkillSpellPageGrowth);
  Invalidate(&r);
}

void SkillSpellPage::SetHighlight(int32_t index) {
  const int32_t old = GetHighlightedSlot();
  if (old == index) return;
  RedrawSlot(old);
  RedrawSlot(index);
  // Stored as index+1 so that 0 means no highlight; both the old and new cells are redrawn first.
  highlighted_ = static_cast<uint8_t>(index + 1);
}

void SkillSpellPage::EndDropHover() { SetHighlight(-1); }

bool SkillSpellPage::AcceptDrop(DropRecord* drop, uint8_t hovering) {
  if (!drop || drop->kind != dropKind_) return false;
  const uint8_t from = DraggedSlot(*drop);
  if (from == 0) return false;
  const int32_t index = SlotAt(drop->v, drop->h);
  if (hovering) {
    SetHighlight(index);
    const Rect* b = BoundsRect();
    // While hovering, the answer is whether the point lies inside the page, and the cell under it
    // is highlighted (or none is).
    return drop->v >= b->top && drop->v < b->bottom && drop->h >= b->left && drop->h < b->right;
  }
  // On release the target is made 1-based like the source; a drop off every cell sends nothing but
  // still answers true and clears the highlight.
  if (index >= 0) MoveSlot(from, static_cast<uint8_t>(index + 1));
  SetHighlight(-1);
  return true;
}

void SkillSpellPage::MoveSlot(uint8_t from, uint8_t to) {
  if (panels::ItemRequestsHeld()) return;
  // Both ends are checked: cell 36 or 72, or a disabled pane at either end, stops the request; an
  // empty target is allowed.
  for (uint8_t slot : {from, to}) {
    if (slot == kReservedSlotA || slot == kReservedSlotB) return;
    if (slot >= 1 && slot <= kSlotCount && slots_[slot - 1] && IsDisabled(slots_[slot - 1])) return;
  }
  // The page byte is 2 for skills and 1 for spells, and both slot numbers are 1-based.
  const uint8_t packet[4] = {ClientOp::SwapSlots, pageByte_, from, to};
  panels::SendPacket(packet, 4);
}

// ---- Drawing -------------------------------------------------------------------------

void SkillSpellPage::Draw() {
  const Rect* bounds = BoundsRect();
  // The bounds are cleared with colour 0 and the background picture is laid over them only when it
  // is loaded.
  SetForeColor(0);
  FillRect(bounds);
  const PixMap& picture = MainLayout().inventoryBackgroundImage;
  if (picture.pBaseAddr) DrawPixMap(&picture, &picture.bounds, &picture.bounds, 1, 0);
  Rect cell;
  if (!GetSlotRect(GetHighlightedSlot(), &cell)) return;
  SetForeColorIndex(kHighlightColour);
  // Three frames at 2, 1 and 0 pixels out make a 3-pixel border ending exactly where RedrawSlot's
  // growth of 2 reaches.
  for (int32_t by : {2, 1, 0}) {
    const Rect r = SkillSpellPageGrown(cell, by);
    FrameRect(&r);
  }
}

// ---- The skill page -----------------------------------------------------------------

SkillInventoryPane::SkillInventoryPane() : SkillSpellPage(kActionDelayKind, kPageByte, kDropSkill) {}

SkillInvItemPane* SkillInventoryPane::GetSlot(int32_t index) const {
  // The static_cast holds because this page's MakeSlotPane only ever places SkillInvItemPane
  // panes.
  return static_cast<SkillInvItemPane*>(GetSlotPane(index));
}

bool SkillInventoryPane::IsAddPacket(uint32_t opcode) const { return opcode == SAddSkill::kOpcode; }

Pane* SkillInventoryPane::MakeSlotPane(const server_pck& packet, int32_t* index) {
  const auto* p = dynamic_cast<const SAddSkill*>(&packet);
  if (!p || p->slot < 1 || p->slot > kSlotCount) return nullptr;
  *index = p->slot - 1;
  return new SkillInvItemPane(p->slot, p->icon, SkillSpellPageText(p->name, p->nameLength).c_str());
}

int32_t SkillInventoryPane::RemovedIndex(const server_pck& packet) const {
  // The opcode is compared before the dynamic_cast, so other packets give -1 cheaply.
  const auto* p = packet.GetOpcode() == SRemoveSkill::kOpcode ? dynamic_cast<const SRemoveSkill*>(&packet) : nullptr;
  return p && p->slot >= 1 && p->slot <= kSlotCount ? p->slot - 1 : -1;
}

bool SkillInventoryPane::IsDisabled(const Pane* slot) const {
  // Like the other twin hooks, this cast relies on every pane in slots_ having been made by this
  // page.
  return static_cast<const SkillInvItemPane*>(slot)->IsDisabled();
}

void SkillInventoryPane::SetSlotEnabled(Pane* slot, bool enabled) {
  auto* skill = static_cast<SkillInvItemPane*>(slot);
  if (enabled)
    skill->Enable();
  else
    skill->Disable();
}

const char* SkillInventoryPane::SlotName(const Pane* slot) const {
  return static_cast<const SkillInvItemPane*>(slot)->GetName();
}

uint8_t SkillInventoryPane::DraggedSlot(const DropRecord& drop) const { return SkillSpellPageSource<SkillInvItemPane>(drop); }

// ---- The spell page -----------------------------------------------------------------

// Every cast of the page goes through the cast delay, made with the first
// spell page.
SpellInventoryPane::SpellInventoryPane() : SkillSpellPage(kActionDelayKind, kPageByte, kDropSpell) {
  // The cast delay pane is made only when none exists yet, so a second spell page reuses it.
  SpellDelayControlPane::EnsureExists();
}

SpellInvItemPane* SpellInventoryPane::GetSlot(int32_t index) const {
  return static_cast<SpellInvItemPane*>(GetSlotPane(index));
}

bool SpellInventoryPane::IsAddPacket(uint32_t opcode) const { return opcode == SAddSpell::kOpcode; }

Pane* SpellInventoryPane::MakeSlotPane(const server_pck& packet, int32_t* index) {
  const auto* p = dynamic_cast<const SAddSpell*>(&packet);
  if (!p || p->slot < 1 || p->slot > kSlotCount) return nullptr;
  *index = p->slot - 1;
  return new SpellInvItemPane(p->slot, p->icon, p->spellType, SkillSpellPageText(p->name, p->nameLength).c_str(),
                              SkillSpellPageText(p->prompt, p->promptLength).c_str(), static_cast<uint8_t>(p->lastByte));
}

int32_t SpellInventoryPane::RemovedIndex(const server_pck& packet) const {
  const auto* p = packet.GetOpcode() == SRemoveSpell::kOpcode ? dynamic_cast<const SRemoveSpell*>(&packet) : nullptr;
  return p && p->slot >= 1 && p->slot <= kSlotCount ? p->slot - 1 : -1;
}

bool SpellInventoryPane::IsDisabled(const Pane* slot) const {
  return static_cast<const SpellInvItemPane*>(slot)->IsDisabled();
}

void SpellInventoryPane::SetSlotEnabled(Pane* slot, bool enabled) {
  auto* spell = static_cast<SpellInvItemPane*>(slot);
  if (enabled)
    spell->Enable();
  else
    spell->Disable();
}

const char* SpellInventoryPane::SlotName(const Pane* slot) const {
  return static_cast<const SpellInvItemPane*>(slot)->GetName();
}

uint8_t SpellInventoryPane::DraggedSlot(const DropRecord& drop) const {
  // A spell being aimed at a target passes the page by.
  return drop.startedByDragging == 1 ? SkillSpellPageSource<SpellInvItemPane>(drop) : 0;
}
