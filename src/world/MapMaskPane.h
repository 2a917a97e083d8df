#pragma once
// A solid cover over the map area that shows only once a named mask picture
// exists; hidden while there is none. The map view never enables the mask
// in this edition, so the game screen does not create it.
#include "core/LObject.h"
#include "display/GrafPort.h"
#include "panes/Pane.h"

class MapMaskPane : public Pane, public Singleton<MapMaskPane> {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kMaskCopyMode = 1;
  static constexpr uint8_t kMaskColourIndex = 31;

  MapMaskPane();
  ~MapMaskPane() override;

  // Frame 0 of that EPF picture of the national archive; without one the
  // pane hides itself, with one it shows itself and is repainted whole.
  void SetMask(const char* imageName);
  const PixMap& GetMask() const { return mask_; }
  void Draw() override;

 private:
  PixMap mask_;
};
