#pragma once
// The base of everything drawn on a map cell: items, humans, monsters,
// effects, static objects, health gauges and name labels. It carries the
// object's kind (which also orders the objects of one cell), its id and
// cell, a tint, the four slots of panes that ride on it, the shade band of
// the tile it stands on, and the operations with which the map view places,
// redraws and picks it.
#include <cstdint>

#include "core/Geometry.h"
#include "panes/Pane.h"

// The kind byte of every map object; also its draw order inside one cell.
enum ObjectKind : uint8_t {
  kObjectItem = 0,
  kObjectHuman = 1,
  kObjectMonster = 2,
  kObjectEffect = 3,
  kObjectStatic = 4,
  kObjectHealthGauge = 5,
  kObjectNameLabel = 6,
  kObjectStaticEffect = 7,
};

class ObjectPane : public Pane {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kSlotCount = 4;
  static constexpr int32_t kEffectSlot = 0;
  static constexpr int32_t kNameLabelSlot = 1;
  static constexpr int32_t kHealthGaugeSlot = 2;
  static constexpr int32_t kObjectLayer = 1;
  static constexpr int32_t kObjectHeight = 28;
  // The shade band starts this far above the depth it is given.
  static constexpr int32_t kShadeBandExtra = 14;

  ObjectPane(uint8_t kind, uint32_t id, uint32_t x, uint32_t y);
  // Leaves the owner's slot, and lets the panes riding on it forget it.
  ~ObjectPane() override;

  // The cell as a point, vertical first.
  void GetPosition(Point* out) const { *out = Point{static_cast<int32_t>(cellY_), static_cast<int32_t>(cellX_)}; }
  uint32_t GetCellX() const { return cellX_; }
  uint32_t GetCellY() const { return cellY_; }
  void SetCell(uint32_t x, uint32_t y) {
    cellX_ = x;
    cellY_ = y;
  }
  uint32_t GetId() const { return id_; }
  uint8_t GetObjectKind() const { return kind_; }
  // The object's liveness part (the one the registry and the bin know).
  LObject* AsObject() { return static_cast<InputHandler*>(this); }
  const LObject* AsObject() const { return static_cast<const InputHandler*>(this); }

  // Tint: on unless all three are 0. ApplyTint blends the colour half over
  // the whole canvas.
  void SetTint(uint8_t red, uint8_t green, uint8_t blue);
  bool IsTinted() const { return tintOn_ != 0; }
  void ApplyTint();

  // Attachment slots 0 to 3.
  bool AttachChild(int32_t slot, ObjectPane* child);
  bool DetachChild(ObjectPane* child);
  ObjectPane* GetChild(int32_t slot) const;
  ObjectPane* GetOwner() const { return owner_; }

  // The light class at night: the weather pane hears of every change.
  void SetOverlayValue(uint32_t value);
  uint32_t GetOverlayValue() const { return overlayValue_; }
  void SetMapRedraw(uint32_t on) { mapRedraw_ = on; }
  uint32_t GetMapRedraw() const { return mapRedraw_; }
  void SetAttachmentDrawMask(uint32_t mask) { attachmentDrawMask_ = mask; }
  uint32_t GetAttachmentDrawMask() const { return attachmentDrawMask_; }

  // The shade of the tile under the object: colour, level 0..255 (kept as
  // 0..31) and the depth of the band at the figure's foot.
  void SetShade(uint8_t red, uint8_t green, uint8_t blue, uint8_t level, int32_t depth);
  void SetShadeRect(const Rect& rect, bool redraw);
  const Rect& GetShadeRect() const { return shadeRect_; }
  uint16_t GetShadeColour() const { return shadeColour_; }
  uint16_t GetShadeLevel() const { return shadeLevel_; }
  // Mixes the shade colour into the band; figures call it after drawing.
  void InvalidateBounds();

  // The map view's questions. Figures override what differs.
  virtual int32_t GetPartCount() { return 1; }
  virtual void GetPartRect(int32_t part, Rect* out);
  virtual void GetBounds(Rect* out) { GetPartRect(0, out); }
  virtual bool Die() { return false; }
  virtual void SetShadeDepth(int32_t depth);
  virtual void DetachFromOwner();
  virtual bool SetHighlight(uint8_t /*on*/) { return true; }
  // The figure's width and height, with which the map view places it.
  virtual void GetDrawOffset(int32_t* x, int32_t* y) {
    *x = 0;
    *y = 0;
  }
  virtual int32_t GetHeight() { return kObjectHeight; }
  // Marks r (the bounds when null) on the map view without repainting.
  virtual void InvalidateMapArea(const Rect* r);
  // Repaints the pane at once and marks r (the bounds when null) on the map
  // view. Every change of an object pane ends here.
  virtual void InvalidateOnMap(const Rect* r);
  virtual void OnRemove() {}
  virtual void RefreshImages() {}
  virtual bool UpdateFrames() { return true; }
  // Living figures (humans and monsters) answer true; gauges and labels
  // only ride on those.
  virtual bool IsLiving() const { return false; }
  // A human shown as a creature sprite instead of its composed figure.
  virtual bool HasCreatureShape() const { return false; }

  // The timer-handler part answers and does nothing.
  bool OnTimer(uint32_t, uintptr_t, uintptr_t) override { return false; }

 protected:
  void SetKind(uint8_t kind) { kind_ = kind; }
  void SetId(uint32_t id) { id_ = id; }

 private:
  uint8_t tintOn_ = 0;
  uint8_t tintRed_ = 0, tintGreen_ = 0, tintBlue_ = 0;
  uint8_t kind_;
  uint32_t id_;
  uint32_t cellX_, cellY_;
  ObjectPane* slots_[kSlotCount] = {};
  ObjectPane* owner_ = nullptr;
  uint32_t mapRedraw_ = 1;
  uint32_t overlayValue_ = 0;
  uint32_t attachmentDrawMask_ = 0;
  Rect shadeRect_{};
  uint16_t shadeColour_ = 0;
  uint16_t shadeLevel_ = 0;
};
