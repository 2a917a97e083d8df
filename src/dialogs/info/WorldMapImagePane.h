#pragma once
// A town's map on the common town background, centred in its parent: the
// town picture as a pane of its own. A left release or Escape closes it
// on the next pass of the loop.
#include <cstdint>

#include "display/GrafPort.h"
#include "panes/Pane.h"

class WorldMapImagePane : public Pane {
 public:
  DECLARE_CLASSINFO()
  static constexpr uint32_t kCloseTimer = 0;
  static constexpr uint8_t kKeyEscape = 27;
  // Centred in this when opened without a parent.
  static constexpr Rect kScreen{0, 0, 480, 640};

  WorldMapImagePane();
  ~WorldMapImagePane() override;

  // Town n of the town table on "tmap0.epf": false for a town the table
  // does not list or without a background picture.
  bool LoadTown(int32_t n);
  // The background's size, centred in the parent's bounds (or the screen),
  // registered for input and attached; nothing without a background.
  void Open(Pane* parent);
  // Unregisters and detaches; the owner throws the pane away.
  void Close();

  bool OnMouseEvent(Event& event) override;
  bool OnKeyEvent(Event& event) override;
  void Draw() override;
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;

  const PixMap& Background() const { return background_; }
  const PixMap& TownImage() const { return townImage_; }
  int32_t TownTop() const { return townTop_; }
  int32_t TownLeft() const { return townLeft_; }

 private:
  PixMap background_;
  PixMap townImage_;
  int32_t townTop_ = 0;
  int32_t townLeft_ = 0;
  bool closed_ = false;
};
