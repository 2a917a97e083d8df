#pragma once
// The overview map: a small pane that draws the whole current map as tiny
// diamonds centred on the player - walls, monsters and other humans in
// colours, the borders between walled and open ground as thin lines. Its
// picture of the map is the map view's cell classification; at night it
// shows only the cells that some light source reaches. Tab or Escape close
// it; Page Up and Page Down zoom when its flags allow.
#include <cstdint>
#include <vector>

#include "core/Geometry.h"
#include "core/LObject.h"
#include "panes/Pane.h"

class MapViewPane : public Pane, public Singleton<MapViewPane> {
 public:
  DECLARE_CLASSINFO()

  // Flags.
  static constexpr uint8_t kShowWalls = 0x01;
  static constexpr uint8_t kShowHumans = 0x02;
  static constexpr uint8_t kShowMonsters = 0x04;
  static constexpr uint8_t kZoomKeys = 0x08;
  // Cell classes of MapPane::ClassifyCell.
  enum CellClass : int32_t {
    kFree = 0,
    kWalled = 1,
    kMonster = 2,
    kHuman = 3,
    kOutside = 4,
    kMonsterClass1 = 5,
    kMonsterClass2 = 6,
    kMonsterClass3 = 7,
  };
  // Colours (default palette) of the drawing.
  static constexpr uint8_t kWallColour = 22;
  static constexpr uint8_t kMonsterColour = 40;
  static constexpr uint8_t kHumanColour = 88;
  static constexpr uint8_t kMonsterClass2Colour = 128;
  static constexpr uint8_t kMonsterClass3Colour = 255;
  static constexpr uint8_t kBorderColour = 255;
  // Keys.
  static constexpr uint8_t kTabKey = 9;
  static constexpr uint8_t kEscapeKey = 27;
  static constexpr uint8_t kPageUpKey = 147;
  static constexpr uint8_t kPageDownKey = 148;
  // The scale is a byte: one more step past the largest would be 0.
  static constexpr uint8_t kMinScale = 1;
  static constexpr uint8_t kMaxScale = 255;
  // Maps are smaller than this in each direction.
  static constexpr int32_t kMaxCells = 256;
  // Where the game screen shows it: over the map area.
  static constexpr Rect kDefaultFrame{2, 2, 310, 618};

  // Attaches under the parent and registers for input; a scale below 1
  // counts as 1.
  MapViewPane(Pane* parent, uint8_t flags, uint8_t scale, const Rect& frame = kDefaultFrame);
  ~MapViewPane() override;

  // The open overview: the instance unless it has been thrown away.
  static MapViewPane* Current();
  // Repaints the overview when it is open.
  static void RedrawIfOpen();
  void Redraw();
  bool OnKeyEvent(Event& event) override;
  void Draw() override;
  // Takes the map's size, the player's cell and the cell classes without
  // painting.
  void Refresh();
  // The two border lines of a cell centred at (y, x).
  void DrawLeftEdge(int32_t y, int32_t x);
  void DrawRightEdge(int32_t y, int32_t x);

  uint8_t GetScale() const { return scale_; }
  uint8_t GetFlags() const { return flags_; }
  // The class of a cell as the last refresh found it (kOutside off the map).
  int32_t CellAttribute(int32_t x, int32_t y) const;
  // The centre of a cell's diamond in the pane, as the last refresh placed it.
  Point CellCentre(int32_t x, int32_t y) const;

 private:
  void MarkLitCells();
  void DrawCell(int32_t x, int32_t y);

  uint16_t mapWidth_ = 0, mapHeight_ = 0;
  int32_t playerY_ = 0, playerX_ = 0;
  uint8_t scale_ = kMinScale;
  uint8_t flags_ = 0;
  std::vector<int32_t> attributes_;
  std::vector<uint8_t> lit_;
};
