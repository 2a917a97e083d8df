#pragma once
#include <cstdint>

#include "panes/Pane.h"

// What a dragged item hands to a drop target's AcceptDrop: built for the one
// call, the point in the target's own coordinates. A dragged spell adds
// whether it was dragged out of its slot (1) or is a targeting spell (0).
// The source is null or a pane alive when the record was built; nothing is
// freed during the call (panes leave through deferred deletion), so a target
// may ask IsAlive(source) without its address having been reused.
struct DropRecord {
  uint32_t kind = 0;
  const void* source = nullptr;
  int32_t v = 0;
  int32_t h = 0;
  uint32_t startedByDragging = 0;
};

// The stand-in of something the player drags: it holds the mouse capture,
// follows the mouse with the grab point under it, shows the dragged thing's
// picture as its only child, offers the drag to the panes beneath while the
// mouse moves and once more at the release, and then throws itself away.
// Subclasses make the picture, attach and register the pane in BeginDrag and
// build what the targets receive in OfferDrop.
class DraggedPane : public Pane {
 public:
  DECLARE_CLASSINFO()

  enum Mode : uint8_t { kPressDragRelease = 0, kToggle = 1 };

  DraggedPane(const void* source, uint8_t mode);
  ~DraggedPane() override;

  virtual void BeginDrag(int32_t, int32_t) {}
  virtual bool OfferDrop(Pane*, int32_t, int32_t, uint8_t) { return false; }

  bool IsInputTransparent() const override { return true; }
  void Attach(const Rect& frame, Pane* sibling, Pane* parent) override;
  void Detach() override;
  bool OnMouseEvent(Event& event) override;
  bool OnKeyEvent(Event& event) override;

  const void* Source() const { return source_; }
  Pane* Picture() const { return picture_; }
  uint8_t DragMode() const { return mode_; }
  bool IsArmed() const { return armed_ != 0; }

 protected:
  void SetPicture(Pane* picture) { picture_ = picture; }
  void SetGrabOffset(int32_t v, int32_t h) {
    grabV_ = v;
    grabH_ = h;
  }
  void SetTakesKeys(bool on) { takesKeys_ = on ? 1 : 0; }
  void SetOfferToAll(bool on) { offerToAll_ = on ? 1 : 0; }
  // A click-to-drop drag shows its picture under the pointer too.
  void SetShowsPicture(bool on) { showsPicture_ = on ? 1 : 0; }

 private:
  // One walk over the targets beneath the screen point; true when the
  // fatal-error code stopped it.
  bool WalkTargets(int32_t v, int32_t h, uint8_t hovering, bool dropTargetsOnly);

  const void* source_;
  Pane* picture_ = nullptr;
  uint8_t mode_;
  uint8_t armed_;
  int32_t grabV_ = 0;
  int32_t grabH_ = 0;
  uint8_t takesKeys_ = 1;
  uint8_t offerToAll_ = 0;
  uint8_t showsPicture_ = 0;
};
