#pragma once
#include <cstddef>
#include <cstdint>

#include "panes/Pane.h"

// One picture on the screen that answers its id when clicked: tab pictures,
// weather particles and similar decorations.
class ImagePane : public Pane {
 public:
  DECLARE_CLASSINFO()

  ImagePane(uint8_t id, int32_t layer) : Pane(layer, 0), id_(id) {}
  ~ImagePane() override;

  // Takes the picture (freeing an owned one first) and sizes the pane to
  // {0, 0, bounds.bottom, bounds.right}.
  void SetPixMap(const PixMap& map, uint8_t owns);
  // Decodes a PCX into an owned 16-bit picture; the height, or the
  // negative result of the decoder (then the pane has no picture). The
  // pane's size stays.
  int32_t LoadPcx(const uint8_t* data, size_t size);

  // The id for a position inside the picture's bounds, else 0.
  uint8_t HitId(int32_t v, int32_t h) const;
  bool OnMouseEvent(Event& event) override;
  // Any key: a pane with id 0 lets keys pass.
  bool OnKeyEvent(Event&) override { return id_ != 0; }
  void Draw() override;

  uint8_t Id() const { return id_; }
  bool OwnsPicture() const { return owns_ != 0; }
  const PixMap& Picture() const { return map_; }

 private:
  void FreeOwned();

  uint8_t id_;
  uint8_t owns_ = 0;
  PixMap map_;
};
