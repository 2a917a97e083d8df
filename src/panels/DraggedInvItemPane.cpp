// The dragged copies of items, map items, skills and spells.
#include "panels/DraggedInvItemPane.h"

#include "panels/ItemPane.h"
#include "panels/MapItemPane.h"
#include "panels/PanelSupport.h"
#include "panels/SkillInvItemPane.h"
#include "panels/SpellInvItemPane.h"
#include "panes/BlackHole.h"
#include "panes/Screen.h"
#include "world/MapPane.h"

// Each class record names its base's record: the four dragged kinds sit under PanelDraggedPane,
// which sits under DraggedPane.
const ClassInfo PanelDraggedPane::classInfo(nullptr, &DraggedPane::classInfo);
const ClassInfo DraggedInvItemPane::classInfo(nullptr, &PanelDraggedPane::classInfo);
const ClassInfo DraggedMapItemPane::classInfo(nullptr, &PanelDraggedPane::classInfo);
const ClassInfo DraggedSkillInvItemPane::classInfo(nullptr, &PanelDraggedPane::classInfo);
const ClassInfo DraggedSpellInvItemPane::classInfo(nullptr, &PanelDraggedPane::classInfo);

namespace {
// The picture of a dragged thing is composed over what it passes.
constexpr int32_t kDraggedPictureLayer = 3;
}  // namespace

// Shifts bounds by the difference between the screen origins of `at` and of the floating parent,
// giving a frame in the parent's coordinates. Example: `at` at (v 100, h 200), parent at (20, 0)
// and bounds {0, 0, 32, 32} give {80, 200, 112, 232}.
Rect PanelDraggedPane::FrameOver(const Pane* at, const Rect& bounds) {
  Point origin, back;
  // With no screen both points keep their constructed values, and a null `at` leaves its origin
  // that way.
  if (Screen* screen = Screen::GetInstance()) {
    if (at) screen->GetPaneOrigin(origin, at);
    screen->GetPaneOrigin(back, panels::FloatingParent());
  }
  const int32_t dv = origin.v - back.v, dh = origin.h - back.h;
  return Rect{bounds.top + dv, bounds.left + dh, bounds.bottom + dv, bounds.right + dh};
}

void PanelDraggedPane::Place(Pane* picture, const Rect& frame, int32_t grabV, int32_t grabH) {
  if (!picture) return;
  picture->SetCopyMode(kDraggedPictureLayer);
  SetPicture(picture);
  Pane* parent = panels::FloatingParent();
  // Attaching comes before registering input; a fatal error from the attach returns with nothing
  // registered, and a caller going through StartFrom then destroys the pane.
  Attach(frame, nullptr, parent);
  if (GetFatalError()) return;
  RegisterInput(nullptr, parent);
  // A failed registration detaches again, so the pane is never left attached without input; the
  // grab offset is kept only when both steps succeed.
  if (GetFatalError()) {
    Detach();
    return;
  }
  SetGrabOffset(grabV, grabH);
}

// Answers for one target of the drop walk: false for a dead source (after binning this pane) or a
// null target, otherwise the target's own answer. A fatal error raised while the target answers is
// recorded on this pane and reported as taken.
bool PanelDraggedPane::Offer(bool sourceAlive, Pane* target, DropRecord& record, uint8_t hovering) {
  if (!sourceAlive) {
    // The bin takes the pane out of both trees; the walk that called this
    // only goes on asking, and every later offer is refused the same way.
    panels::ThrowAway(this);
    return false;
  }
  if (!target) return false;
  const bool taken = target->AcceptDrop(&record, hovering);
  if (GetFatalError()) {
    RecordFailure();
    return true;
  }
  return taken;
}

// ---------------------------------------------------------------- inventory and container items

DraggedInvItemPane::DraggedInvItemPane(InvItemPane* source, int32_t dragKind)
    : PanelDraggedPane(source, kPressDragRelease), source_(source), dragKind_(dragKind) {
  // Only the inventory kind sets an input level; the other three keep the base's.
  SetInputLevel(1);
}

void DraggedInvItemPane::BeginDrag(int32_t v, int32_t h) {
  InvItemPane* source = source_.Get();
  // A source that has gone leaves the drag without a picture or an attachment.
  if (!source) return;
  InvItemPane* copy = InvItemPane::CopyForDrag(*source);
  if (GetFatalError()) {
    BlackHole::DestroyPaneNow(copy);
    return;
  }
  // The copy's own bounds give the size and FrameOver moves them to the source's place, so the
  // picture starts exactly over the slot it was taken from.
  Place(copy, FrameOver(source, *copy->BoundsRect()), v, h);
}

bool DraggedInvItemPane::OfferDrop(Pane* target, int32_t v, int32_t h, uint8_t hovering) {
  InvItemPane* source = source_.Get();
  // The record is built even when the source is null; Offer then ends the drag before any target
  // sees it.
  DropRecord record{static_cast<uint32_t>(dragKind_), static_cast<Pane*>(source), v, h};
  return Offer(source != nullptr, target, record, hovering);
}

// ---------------------------------------------------------------- items on the map

DraggedMapItemPane::DraggedMapItemPane(MapItemPane* source)
    : PanelDraggedPane(source, kPressDragRelease), source_(source) {}

void DraggedMapItemPane::BeginDrag(int32_t v, int32_t h) {
  MapItemPane* source = source_.Get();
  if (!source) return;
  auto* copy = new MapItemPane(source->GetId(), source->GetCellX(), source->GetCellY(), source->GetIcon());
  if (GetFatalError()) {
    BlackHole::DestroyPaneNow(copy);
    return;
  }
  // The copy covers the item exactly where the map view draws it.
  Rect frame;
  // The item's frame is moved by the map view's screen origin, not the item's, so it is taken as
  // relative to the map view.
  source->GetFrame(&frame);
  Place(copy, FrameOver(MapPane::GetInstance(), frame), v, h);
}

bool DraggedMapItemPane::OfferDrop(Pane* target, int32_t v, int32_t h, uint8_t hovering) {
  MapItemPane* source = source_.Get();
  DropRecord record{kDropMapItem, static_cast<Pane*>(source), v, h};
  return Offer(source != nullptr, target, record, hovering);
}

// ---------------------------------------------------------------- skills

DraggedSkillInvItemPane::DraggedSkillInvItemPane(SkillInvItemPane* source)
    : PanelDraggedPane(source, kPressDragRelease), source_(source) {}

void DraggedSkillInvItemPane::BeginDrag(int32_t v, int32_t h) {
  SkillInvItemPane* source = source_.Get();
  if (!source) return;
  auto* copy = new SkillInvItemPane(source->GetSlot(), source->GetIcon(), source->GetName());
  if (GetFatalError()) {
    BlackHole::DestroyPaneNow(copy);
    return;
  }
  Place(copy, FrameOver(source, *copy->BoundsRect()), v, h);
}

bool DraggedSkillInvItemPane::OfferDrop(Pane* target, int32_t v, int32_t h, uint8_t hovering) {
  SkillInvItemPane* source = source_.Get();
  DropRecord record{kDropSkill, static_cast<Pane*>(source), v, h};
  return Offer(source != nullptr, target, record, hovering);
}

// ---------------------------------------------------------------- spells

DraggedSpellInvItemPane::DraggedSpellInvItemPane(SpellInvItemPane* source, uint8_t startedByDragging)
    : PanelDraggedPane(source, startedByDragging ? kPressDragRelease : kToggle),
      source_(source),
      startedByDragging_(startedByDragging ? 1 : 0) {
  // A targeting spell waits for its click while the keys go on working; its
  // icon follows the pointer, so that the player sees the game waits for a
  // target.
  if (!startedByDragging_) {
    SetTakesKeys(false);
    SetShowsPicture(true);
  }
}

void DraggedSpellInvItemPane::BeginDrag(int32_t v, int32_t h) {
  SpellInvItemPane* source = source_.Get();
  if (!source) return;
  auto* copy = new SpellInvItemPane(source->GetSlot(), source->GetIcon(), source->GetKind(), source->GetName(),
                                    source->GetPrompt(), 0);
  if (GetFatalError()) {
    BlackHole::DestroyPaneNow(copy);
    return;
  }
  Place(copy, FrameOver(source, *copy->BoundsRect()), v, h);
}

bool DraggedSpellInvItemPane::OfferDrop(Pane* target, int32_t v, int32_t h, uint8_t hovering) {
  SpellInvItemPane* source = source_.Get();
  // The fifth field tells the target whether the spell was dragged out of its slot (1) or is
  // waiting for a target click (0).
  DropRecord record{kDropSpell, static_cast<Pane*>(source), v, h, startedByDragging_};
  return Offer(source != nullptr, target, record, hovering);
}
