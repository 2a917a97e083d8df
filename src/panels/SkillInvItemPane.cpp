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
  baseLength_ = SplitNameSuffix(name_.c_str(), &first_, &second_);
  Resize(Rect{0, 0, kSlotSize, kSlotSize});
}

void SkillInvItemPane::Draw() {
  PixMap icon;
  IconImageLib::GetIcon(IconImageLib::kSkill, icon_, &icon);
  if (icon.pBaseAddr) DrawPixMap(&icon, &icon.bounds, &icon.bounds, 0, 0);
  if (disabled_) {
    SetForeColorIndex(kDisabledColour);
    BlendRect(nullptr);
  }
}

bool SkillInvItemPane::OnMouseEvent(Event& event) {
  const bool inside = SlotPress::Inside(*BoundsRect(), event.v, event.h);
  switch (event.kind) {
    case kLeftDown:
      if (!inside || disabled_) return false;
      press_.Press(event.v, event.h, *BoundsRect());
      return true;
    case kMouseMove:
      if (!press_.pressed) return false;
      if (press_.IsOutside(event.v, event.h)) {
        press_.pressed = 0;
        StartDrag();
      }
      return true;
    case kLeftUp:
      if (!press_.pressed) return false;
      press_.pressed = 0;
      return true;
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
  if (GetFatalError()) return;
  auto* drag = new DraggedSkillInvItemPane(this);
  if (!GetFatalError()) drag->BeginDrag(press_.at.v, press_.at.h);
  if (GetFatalError()) {
    status_ = GetFatalError();
    BlackHole::DestroyPaneNow(drag);
  }
}

void SkillInvItemPane::Use() {
  if (disabled_) return;
  const std::string base = GetBaseName();
  cast_lines::Read(cast_lines::kSkillBook, cast_lines::kSkillLinePrefix, base, &castLine_);
  if (!castLine_.empty()) {
    uint8_t packet[2 + cast_lines::kCastLineCap] = {ClientOp::SpellLine, static_cast<uint8_t>(castLine_.size())};
    for (size_t i = 0; i < castLine_.size(); ++i) packet[2 + i] = static_cast<uint8_t>(castLine_[i]);
    panels::SendPacket(packet, 2 + static_cast<int32_t>(castLine_.size()));
  }
  if (GameWindows::Current().IsSkillDenied(base.c_str(), panels::CurrentMapNumber())) return;
  const uint8_t packet[2] = {ClientOp::UseSkill, slot_};
  panels::SendPacket(packet, 2);
}

void SkillInvItemPane::Enable() {
  disabled_ = 0;
  Invalidate(nullptr);
}

void SkillInvItemPane::Disable() {
  disabled_ = 1;
  Invalidate(nullptr);
}
