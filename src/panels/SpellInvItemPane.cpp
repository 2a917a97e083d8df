// The spell slot: drawing, press and drag, the use by kind and the cast at
// a character.
#include "panels/SpellInvItemPane.h"

#include "core/Event.h"
#include "display/ImageLib.h"
#include "link/PacketField.h"
#include "packet/Opcodes.h"
#include "panels/DraggedInvItemPane.h"
#include "panels/GameWindows.h"
#include "panels/ItemPane.h"
#include "panels/PanelSupport.h"
#include "panes/BlackHole.h"
#include "world/MapPane.h"
#include "world/ObjectPane.h"

const ClassInfo SpellInvItemPane::classInfo(nullptr, &Pane::classInfo);

SpellInvItemPane::SpellInvItemPane(uint8_t slot, uint16_t icon, uint8_t kind, const char* name, const char* prompt,
                                   uint8_t castLineCount)
    : Pane(1, 0),
      slot_(slot),
      icon_(icon),
      kind_(kind),
      name_(panels::CutText(name, kNameCap)),
      prompt_(panels::CutText(prompt, kNameCap)),
      castLineCount_(castLineCount) {
  // baseLength_ is the length of the name without its suffix. The split also fills first_ and
  // second_.
  baseLength_ = SplitNameSuffix(name_.c_str(), &first_, &second_);
  Resize(Rect{0, 0, kSlotSize, kSlotSize});
}

int32_t SpellInvItemPane::KindOfDropSource(const void* source) {
  // The source is asked for alive before anything is read from it; a drop
  // record's source cannot be stale (see DropRecord).
  auto* pane = static_cast<Pane*>(const_cast<void*>(source));
  // A null or dead source, or one that is not a spell slot, gives kind 0.
  if (!pane || !LObject::IsAlive(static_cast<InputHandler*>(pane))) return 0;
  if (!pane->IsKindOf(&SpellInvItemPane::classInfo)) return 0;
  return static_cast<SpellInvItemPane*>(pane)->kind_;
}

int32_t SpellInvItemPane::NumberArgumentCount(uint8_t kind) {
  // Kinds other than the four number kinds need no numbers and give 0.
  switch (kind) {
    case kFourNumbers:
      return 4;
    case kThreeNumbers:
      return 3;
    case kTwoNumbers:
      return 2;
    case kOneNumber:
      return 1;
    default:
      return 0;
  }
}

void SpellInvItemPane::Draw() {
  panels::DrawSlotIcon(*this, IconImageLib::kSpell, icon_, disabled_ != 0, kDisabledColour);
}

bool SpellInvItemPane::OnMouseEvent(Event& event) {
  const bool inside = SlotPress::Inside(*BoundsRect(), event.v, event.h);
  switch (event.kind) {
    case kLeftDown:
      // Only a press inside an enabled slot starts a press. Any other press goes on to other
      // handlers.
      if (!inside || disabled_) return false;
      press_.Press(event.v, event.h, *BoundsRect());
      return true;
    case kMouseMove:
      if (!press_.pressed) return false;
      // Moves are taken while a press is held, even inside the square. Leaving the square starts a
      // drag from the press point, marked as started by dragging.
      if (press_.LeavesSquare(event.v, event.h)) StartDrag(1, press_.at.v, press_.at.h);
      return true;
    case kLeftUp:
      // A release is taken only when it ended a press.
      return press_.Release();
    case kLeftDoubleClick:
      if (!inside || disabled_) return false;
      Use();
      return true;
    case kRightUp:
      if (!inside || disabled_) return false;
      // A right release opens the spell book with this slot's data.
      GameWindows::Current().OpenSpellBook(slot_, icon_, kind_, name_.c_str(), prompt_.c_str(), castLineCount_);
      return true;
    default:
      return false;
  }
}

void SpellInvItemPane::StartDrag(uint8_t startedByDragging, int32_t v, int32_t h) {
  // A non-zero error from starting the drag is kept in status_.
  if (const int32_t error =
          PanelDraggedPane::StartFrom([&] { return new DraggedSpellInvItemPane(this, startedByDragging); }, v, h))
    status_ = error;
}

void SpellInvItemPane::Cast(const uint8_t* packet, int32_t length) {
  GameWindows& windows = GameWindows::Current();
  // A spell denied on the current map by its base name is neither cast nor queued.
  if (windows.IsSpellDenied(GetBaseName().c_str(), panels::CurrentMapNumber())) return;
  // Every cast goes to the cast delay through the game windows, with the icon, the line count and
  // the full name.
  windows.CastSpell(packet, length, icon_, castLineCount_, name_.c_str());
}

void SpellInvItemPane::Use() {
  if (disabled_) return;
  GameWindows& windows = GameWindows::Current();
  switch (kind_) {
    case kTextArgument:
      windows.OpenTextSpellInput(*this);
      break;
    case kTargeted:
      // A targeted spell starts a drag from the double click rather than from dragging, with no
      // press point.
      StartDrag(0, 0, 0);
      break;
    case kImmediate: {
      // An immediate spell sends just the opcode and the slot.
      const uint8_t packet[2] = {ClientOp::CastSpell, slot_};
      Cast(packet, 2);
      break;
    }
    case kFourNumbers:
    case kThreeNumbers:
    case kTwoNumbers:
    case kOneNumber:
      // A number kind opens a line for one to four numbers.
      windows.OpenNumberSpellInput(*this, NumberArgumentCount(kind_));
      break;
    default:
      // Kind 8 is kept by the player's records but does nothing here.
      break;
  }
}

bool SpellInvItemPane::OnTimer(uint32_t id, uintptr_t, uintptr_t b) {
  // Other timer ids are swallowed.
  if (id != kTargetedCastTimer) return true;
  MapPane* view = MapPane::GetInstance();
  // The timer's second value carries the target's object id.
  const auto targetId = static_cast<uint32_t>(b);
  ObjectPane* target = view ? view->FindObject(targetId) : nullptr;
  // A target gone meanwhile drops the cast.
  if (!target) return true;
  Point cell;
  target->GetPosition(&cell);
  uint8_t packet[11];  // the field helpers write one byte past each field
  // Layout: opcode, slot, the 32-bit target id at 2, the cell's h at 6 and its v at 8, ten bytes
  // in all.
  PacketPutU8(ClientOp::CastSpell, packet);
  PacketPutU8(slot_, packet + 1);
  PacketPutU32(targetId, packet + 2);
  PacketPutU16(static_cast<uint16_t>(cell.h), packet + 6);
  PacketPutU16(static_cast<uint16_t>(cell.v), packet + 8);
  Cast(packet, 10);
  return true;
}

void SpellInvItemPane::Enable() {
  disabled_ = 0;
  // Redraws so that the disabled colour goes away; Disable redraws so that it shows.
  Invalidate(nullptr);
}

void SpellInvItemPane::Disable() {
  disabled_ = 1;
  Invalidate(nullptr);
}
