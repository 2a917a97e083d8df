// The skill slot: drawing, press and drag, the use with its cast line.
#include "panels/SkillInvItemPane.h"

#include "core/Event.h"
#include "display/ImageLib.h"
#include "packet/Opcodes.h"
#include "panels/CastLineBook.h"
#include "panels/DraggedInvItemPane.h"
#include "panels/GameWindows.h"
#include "panels/ItemPane.h"
#include "panels/PanelSupport.h"
#include "panes/BlackHole.h"

const ClassInfo SkillInvItemPane::classInfo(nullptr, &Pane::classInfo);

SkillInvItemPane::SkillInvItemPane(uint8_t slot, uint16_t icon, const char* name)
    : Pane(1, 0), icon_(icon), name_(panels::CutText(name, kNameCap)), slot_(slot) {
  // The name has already been cut to kNameCap bytes; baseLength_ is the length GetBaseName keeps,
  // and that base name is the key for the cast line and the map denial check.
  baseLength_ = SplitNameSuffix(name_.c_str(), &first_, &second_);
  // The slot is a 32-pixel square at its own origin; the page gives it its cell when it attaches
  // it.
  Resize(Rect{0, 0, kSlotSize, kSlotSize});
}

void SkillInvItemPane::Draw() {
  panels::DrawSlotIcon(*this, IconImageLib::kSkill, icon_, disabled_ != 0, kDisabledColour);
}

bool SkillInvItemPane::OnMouseEvent(Event& event) {
  // Inside is worked out once for every kind of event; presses outside the slot or on a disabled
  // slot answer false, so the event can go on to other panes.
  const bool inside = SlotPress::Inside(*BoundsRect(), event.v, event.h);
  switch (event.kind) {
    case kLeftDown:
      if (!inside || disabled_) return false;
      press_.Press(event.v, event.h, *BoundsRect());
      return true;
    case kMouseMove:
      if (!press_.pressed) return false;
      // A move starts the drag only once the pointer leaves the press square; small jitter after
      // the press does not.
      if (press_.LeavesSquare(event.v, event.h)) StartDrag();
      return true;
    case kLeftUp:
      return press_.Release();
    case kLeftDoubleClick:
      if (!inside || disabled_) return false;
      Use();
      return true;
    case kRightDown:
      if (!inside || disabled_) return false;
      GameWindows::Current().OpenSkillBook(slot_, icon_, name_.c_str());
      return true;
    default:
      return false;
  }
}

void SkillInvItemPane::StartDrag() {
  // The drag starts from the press point rather than the current pointer, and a nonzero error from
  // StartFrom is kept in status_.
  if (const int32_t error =
          PanelDraggedPane::StartFrom([&] { return new DraggedSkillInvItemPane(this); }, press_.at.v, press_.at.h))
    status_ = error;
}

void SkillInvItemPane::Use() {
  if (disabled_) return;
  const std::string base = GetBaseName();
  // The cast line is sent before the use: opcode, length, then the line's bytes, so a 5-byte line
  // makes a 7-byte packet.
  cast_lines::Read(cast_lines::kSkillBook, cast_lines::kSkillLinePrefix, base, &castLine_);
  if (!castLine_.empty()) {
    uint8_t packet[2 + cast_lines::kCastLineCap] = {ClientOp::SpellLine, static_cast<uint8_t>(castLine_.size())};
    for (size_t i = 0; i < castLine_.size(); ++i) packet[2 + i] = static_cast<uint8_t>(castLine_[i]);
    panels::SendPacket(packet, 2 + static_cast<int32_t>(castLine_.size()));
  }
  // A denial on the current map stops only the use request; a cast line found above has already
  // gone out.
  if (GameWindows::Current().IsSkillDenied(base.c_str(), panels::CurrentMapNumber())) return;
  const uint8_t packet[2] = {ClientOp::UseSkill, slot_};
  panels::SendPacket(packet, 2);
}

void SkillInvItemPane::Enable() {
  disabled_ = 0;
  // The whole slot is redrawn so the disabled blend appears or goes.
  Invalidate(nullptr);
}

void SkillInvItemPane::Disable() {
  disabled_ = 1;
  Invalidate(nullptr);
}
