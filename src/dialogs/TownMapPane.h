#pragma once
// The town map: a picture of the town the player stands in, opened over the
// game screen by the bottom bar's button, the side panel's button or the T
// key. It unrolls in five steps, then shows the town with a marker that
// blinks at the player's place. Twenty-eight maps are known by a fixed
// table; on any other map one alert says there is no map and the town map
// closes. A left click, Escape, T or t closes it.
#include <cstdint>
#include <string>

#include "core/Geometry.h"
#include "core/LObject.h"
#include "display/GrafPort.h"
#include "panes/Pane.h"

// One row of the town table: where the town picture and its diamond sit in
// the pane and how many cells the map has along x and y. The last two
// values are read by no operation.
struct TownMapEntry {
  int32_t map = 0;
  int32_t town = 0;
  int32_t left = 0, top = 0;
  int32_t width = 0, height = 0;
  int32_t cellsX = 0, cellsY = 0;
  int32_t value9 = 0, value10 = 0;
};

class TownMapPane : public Pane, public Singleton<TownMapPane> {
 public:
  DECLARE_CLASSINFO()

  static constexpr Rect kFrame{21, 23, 289, 593};
  static constexpr uint32_t kStepTimer = 0;
  static constexpr uint32_t kCloseTimer = 1;
  static constexpr uint32_t kFirstStepMs = 100;
  static constexpr uint32_t kStepMs = 50;
  static constexpr int32_t kMarkerFrames = 7;
  static constexpr int32_t kOpeningFrames = 5;
  static constexpr int32_t kNoMapMessage = 35;
  static constexpr int32_t kAlertButton = 15;
  static constexpr uint8_t kKeyEscape = 0x1B;
  static constexpr uint8_t kKeyUpperT = 0x54;
  static constexpr uint8_t kKeyLowerT = 0x74;
  static constexpr int32_t kTownCount = 28;
  static constexpr const char* kBackImage = "tmap0.epf";
  static constexpr const char* kOpeningImage = "tmapa.epf";
  static constexpr const char* kMarkerImage = "tmuser.epf";

  // Opens the town map unless one is open; nothing without a pane tree and
  // a bin to leave through. The open town map, or null.
  static TownMapPane* Open();

  // Builds, attaches under the game screen and starts the town map; the
  // town is decided here from the map view's current map.
  TownMapPane();
  ~TownMapPane() override;

  // The row of a map; false for a map the table does not list.
  static bool FindTown(int32_t map, TownMapEntry* row);
  // The first row of a town number; false for a town the table does not
  // list.
  static bool FindTownNumber(int32_t town, TownMapEntry* row);
  // The row at an index of the table (0 to 27); false outside it.
  static bool TownAt(int32_t index, TownMapEntry* row);
  // Where the marker of a player on cell (py, px) stands in the pane: cell
  // (0, 0) at the diamond's top corner, (X, 0) at its right corner and
  // (0, Y) at its left corner. Zero cells give the top corner.
  static Point MarkerAt(const TownMapEntry& row, int32_t py, int32_t px);

  // Reads the player's cell from the player's pane, when it exists.
  void UpdatePlayerCell();
  // Kills the timers, leaves both trees and goes to the bin.
  void Close();

  bool OnMouseEvent(Event& event) override;
  bool OnKeyEvent(Event& event) override;
  bool HandlePacket(Event&) override { return false; }
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;
  void Draw() override;

  int32_t Phase() const { return phase_; }
  int32_t FrameCounter() const { return frameCounter_; }
  bool KnowsTown() const { return hasTown_; }
  const TownMapEntry& Town() const { return town_; }
  const std::string& TownPictureName() const { return townPictureName_; }
  Point Marker() const { return Point{markerY_, markerX_}; }
  bool IsClosed() const { return closed_; }

 private:
  // Decides the town from the map view's current map: a known map loads
  // its pictures, an unknown one opens the one alert and arms the close.
  void ShowTown(int32_t map);
  void DrawTown();
  void LoadPictures();

  int32_t phase_ = 0;
  int32_t frameCounter_ = 0;
  std::string townPictureName_;
  int32_t cellY_ = 0, cellX_ = 0;
  int32_t markerX_ = 0, markerY_ = 0;
  bool hasTown_ = false;
  bool closed_ = false;
  TownMapEntry town_;
  // Loaded once when the town is decided; they point into the archive.
  PixMap back_;
  PixMap opening_[kOpeningFrames];
  PixMap townPicture_;
  PixMap marker_[kMarkerFrames];
};
