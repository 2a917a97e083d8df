#pragma once
// The dragged copies of the panels' things: an inventory or container item,
// an item lying on the map, a skill and a spell. Each builds its picture
// where the thing is shown, attaches under the game screen's root pane and
// hands the drop targets its drop record. The source is held as a LiveRef:
// a drag whose source went away meanwhile ends at the next offer, and
// nothing reaches a target.
#include <cstdint>

#include "core/LObject.h"
#include "panes/BlackHole.h"
#include "panes/DraggedPane.h"

class InvItemPane;
class MapItemPane;
class SkillInvItemPane;
class SpellInvItemPane;

// Drop record kinds beyond the items' own drag kinds (0 and 1).
enum PanelDropKind : uint32_t {
  kDropMapItem = 2,
  kDropSpell = 3,
  kDropSkill = 4,
};

// What the four share: placing the picture, the offer, the cancel.
class PanelDraggedPane : public DraggedPane {
 public:
  DECLARE_CLASSINFO()

  // Makes a slot's dragged copy (make()) and starts its drag at the grab
  // point; a fatal error on the way destroys the copy at once and is
  // returned for the slot to keep (0 when the drag started).
  template <class Make>
  static int32_t StartFrom(Make make, int32_t v, int32_t h) {
    if (GetFatalError()) return 0;
    PanelDraggedPane* drag = make();
    if (!GetFatalError()) drag->BeginDrag(v, h);
    const int32_t error = GetFatalError();
    if (error) BlackHole::DestroyPaneNow(drag);
    return error;
  }

 protected:
  PanelDraggedPane(Pane* source, uint8_t mode) : DraggedPane(source, mode) {}
  // Takes the picture (layer code 3), places it at the screen point given
  // relative to the game screen's root pane, attaches and registers there
  // and keeps the grab point.
  void Place(Pane* picture, const Rect& frameOnScreen, int32_t grabV, int32_t grabH);
  // The target's answer to the record; with a dead source the drag ends
  // and no target is asked.
  bool Offer(bool sourceAlive, Pane* target, DropRecord& record, uint8_t hovering);
  // The frame of a pane of the given size at the screen origin of `at`,
  // relative to the game screen's root pane.
  static Rect FrameOver(const Pane* at, const Rect& bounds);
};

class DraggedInvItemPane : public PanelDraggedPane {
 public:
  DECLARE_CLASSINFO()
  DraggedInvItemPane(InvItemPane* source, int32_t dragKind);
  void BeginDrag(int32_t v, int32_t h) override;
  bool OfferDrop(Pane* target, int32_t v, int32_t h, uint8_t hovering) override;
  int32_t GetDragKind() const { return dragKind_; }

 private:
  LiveRef<InvItemPane> source_;
  int32_t dragKind_;
};

class DraggedMapItemPane : public PanelDraggedPane {
 public:
  DECLARE_CLASSINFO()
  explicit DraggedMapItemPane(MapItemPane* source);
  void BeginDrag(int32_t v, int32_t h) override;
  bool OfferDrop(Pane* target, int32_t v, int32_t h, uint8_t hovering) override;

 private:
  LiveRef<MapItemPane> source_;
};

class DraggedSkillInvItemPane : public PanelDraggedPane {
 public:
  DECLARE_CLASSINFO()
  explicit DraggedSkillInvItemPane(SkillInvItemPane* source);
  void BeginDrag(int32_t v, int32_t h) override;
  bool OfferDrop(Pane* target, int32_t v, int32_t h, uint8_t hovering) override;

 private:
  LiveRef<SkillInvItemPane> source_;
};

// Dragged out of its slot (1): press, drag and release. A targeting spell
// (0): its picture follows the pointer, keys go on to the other panes, and
// the next click on a target casts.
class DraggedSpellInvItemPane : public PanelDraggedPane {
 public:
  DECLARE_CLASSINFO()
  DraggedSpellInvItemPane(SpellInvItemPane* source, uint8_t startedByDragging);
  void BeginDrag(int32_t v, int32_t h) override;
  bool OfferDrop(Pane* target, int32_t v, int32_t h, uint8_t hovering) override;
  uint8_t IsStartedByDragging() const { return startedByDragging_; }

 private:
  LiveRef<SpellInvItemPane> source_;
  uint8_t startedByDragging_;
};
