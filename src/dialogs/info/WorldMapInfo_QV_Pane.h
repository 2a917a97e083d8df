#pragma once
// The world-map tab's content of the edition with code 1: one numbered
// field map at a time over the page's background, paged by a left click
// from 0 up to the first number without a picture and round to 0 again.
#include <cstdint>

#include "dialogs/info/WorldMapInfoPane.h"
#include "display/GrafPort.h"

class WorldMapInfo_QV_Pane : public WorldMapInfoPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr const char* kLayout = "llmap.txt";
  static constexpr size_t kPaletteBytes = 768;

  // Reads "llmap.txt" and shows field map 0.
  WorldMapInfo_QV_Pane();

  // Frame 0 of "field<n>.epf" (three digits) with the colours of
  // "field<n>.pal" from "setoa.dat" when that entry exists. False, with
  // the picture emptied and the number kept, when the picture is missing.
  bool SetMap(int32_t n) override;

  bool OnMouseEvent(Event& event) override;
  void Draw() override;

  int32_t MapNumber() const { return mapNumber_; }
  const PixMap& FieldImage() const { return fieldImage_; }
  // The palette id every field map uses once one was shown; -1 before.
  static int32_t PaletteId();

 private:
  int32_t mapNumber_ = 0;
  PixMap background_;
  PixMap fieldImage_;
  int32_t mapTop_ = 0;
  int32_t mapLeft_ = 0;
};
