#pragma once
// The territory world map of a server of the special kind: a full-screen
// pane showing the territories on a background picture in the colours and
// flags of the sides that hold them, a thick red outline around the region
// the player's side holds around the current territory, and the current
// territory blinking. In travel mode (server 0x2E) the player picks a
// destination in that region: the pane sends the travel request 0x3F and
// closes. In view mode (server 0x24) Escape, "t" or "T" closes it. Every
// such packet opens a new pane.
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/TerritoryMap.h"
#include "panes/Pane.h"

class SFieldMap;

// What the server's territory list gives the pane, one array per field,
// entry i of each array describing entry i of the list.
struct BSWorldMapList {
  static constexpr int32_t kMaxEntries = 255;

  struct Id {
    uint32_t second = 0;  // the entry's second u16; not used by the pane
    uint32_t id = 0;      // the territory id
  };
  struct LaterValues {
    uint32_t value4 = 0;  // travel value 4
    uint32_t value3 = 0;  // travel value 3
  };
  std::string name;  // not used by the pane
  std::vector<Id> ids;
  std::vector<std::string> texts;  // not used by the pane
  std::vector<uint16_t> travel1;
  std::vector<uint16_t> travel2;
  std::vector<LaterValues> travel43;
  std::vector<uint8_t> sides;  // the holder's side, 0 to 3
  std::vector<uint8_t> held;   // nonzero: the territory is held by that side
  int16_t count = 0;           // N, at most 255
  int16_t currentIndex = 0;    // the entry naming the player's territory
  uint8_t travelMode = 0;      // 1 for server 0x2E, 0 for server 0x24

  // The list of a field-map packet read while the special-server flag was
  // set: the destination's first value is the territory id, its four
  // values are travel values 1 to 4 in the server's order, its two extra
  // bytes the side and the held flag; the packet's first header value is
  // the current index.
  static BSWorldMapList FromFieldMap(const SFieldMap& packet, uint8_t travelMode);
};

class BSWorldMapPane : public Pane {
 public:
  DECLARE_CLASSINFO()

  static constexpr const char* kLayoutName = "lbworld.txt";
  static constexpr int32_t kWidth = 640;
  static constexpr int32_t kHeight = 480;
  static constexpr int32_t kOwnerColours = 5;
  static constexpr int32_t kFlagImages = 16;
  static constexpr int32_t kSideButtons = 4;
  // Timers: the current territory's blink, and the flags' animation, which
  // nothing arms.
  static constexpr uint32_t kBlinkTimer = 0;
  static constexpr uint32_t kFlagTimer = 1;
  static constexpr uint32_t kBlinkInterval = 300;
  static constexpr uint8_t kEscapeKey = 0x1B;
  // Edge bits of DrawCell: towards (x - 1, y), (x + 1, y), (x, y - 1),
  // (x, y + 1), and a second line inside every drawn edge.
  static constexpr int32_t kEdgeUpperLeft = 1;
  static constexpr int32_t kEdgeLowerRight = 2;
  static constexpr int32_t kEdgeUpperRight = 4;
  static constexpr int32_t kEdgeLowerLeft = 8;
  static constexpr int32_t kEdgeThick = 16;
  // A cell is a diamond 56 pixels wide and 27 rows high; the next cell in
  // x lies 28 right and 14 down, the next in y 28 left and 14 down.
  static constexpr int32_t kCellWidth = 56;
  static constexpr int32_t kCellRows = 27;
  static constexpr int32_t kHalfWidth = 28;
  static constexpr int32_t kHalfHeight = 14;
  // The hit test's centre of cell (0, 0) for a cell box at the pane's
  // top-left corner moved down by 18.
  static constexpr int32_t kDefaultCentreX = 28;
  static constexpr int32_t kDefaultCentreY = 31;

  // The remembered toggles: flags on and colours off at start-up, then
  // whatever the last pane left (not saved).
  static uint8_t rememberedShowFlags;
  static uint8_t rememberedShowColours;
  static void ResetRememberedToggles();

  // Creates the pane over the whole screen under the root pane, shown and
  // taking input, with the blink running. Null when there is no root pane.
  // A missing layout or control throws the layout manager's error.
  static BSWorldMapPane* Open(const BSWorldMapList& list);
  // The travel request 0x3F with the four values, through the link.
  static void SendTravelRequest(uint16_t value1, uint16_t value2, uint16_t value3, uint16_t value4);
  // The cell under a pane position when cell (0, 0)'s centre lies at
  // (centreX, centreY).
  static TerritoryCell PointToCell(int32_t x, int32_t y, int32_t centreX = kDefaultCentreX,
                                   int32_t centreY = kDefaultCentreY);
  static int32_t GetFixedOwner(int32_t id) { return TerritoryMap::GetFixedOwner(id); }

  explicit BSWorldMapPane(const BSWorldMapList& list);
  ~BSWorldMapPane() override;

  bool OnMouseEvent(Event& event) override;
  bool OnKeyEvent(Event& event) override;
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;
  void Draw() override;

  // The box of a cell on the pane: the "TOPPOS" box moved (x + y) * 14 down
  // and (x - y) * 28 right.
  Rect GetCellRect(int32_t x, int32_t y) const;
  // The cell under a pane position, with the centre the cells are drawn at.
  TerritoryCell CellAt(int32_t x, int32_t y) const;
  // The centre of cell (0, 0) on the pane: the centre of the diamond drawn
  // in the "TOPPOS" box.
  Point CellCentre() const { return Point{originRect_.top + 13, originRect_.left + kHalfWidth}; }

  void DrawCell(int32_t x, int32_t y, uint16_t fill, int32_t edges, uint16_t edgeColour);
  void DrawTerritory(int32_t id, uint16_t fill, uint8_t withEdges, uint16_t edgeColour, int32_t extraFlags);
  void DrawTerritoryByMask(int32_t id, uint16_t fill, uint8_t withEdges, uint16_t edgeColour, int32_t extraFlags);
  void DrawTerritoryFills();
  void DrawFlags();
  void DrawReachableOutline();
  void DrawTerritoryNumbers();
  void InvalidateTerritory(int32_t id);
  void UpdateHover(int32_t y, int32_t x);
  int32_t RequestTravel(int32_t id);
  void SetOwnerFilter(int32_t owner);

  // The territory model's operations, on this pane's territories.
  void UpdateReachable(int32_t currentId);
  void AddReachable(int32_t wantedOwner, int32_t id) { territories_.AddReachable(wantedOwner, id); }
  void SetTerritoryCell(int32_t x, int32_t y, int32_t id) { territories_.SetTerritoryCell(x, y, id); }
  int32_t GetTerritoryAt(int32_t x, int32_t y) const { return territories_.GetTerritoryAt(x, y); }
  void SetReachableCell(int32_t x, int32_t y, int32_t v) { territories_.SetReachableCell(x, y, v); }
  int32_t GetReachableAt(int32_t x, int32_t y) const { return territories_.GetReachableAt(x, y); }

  // What tests and the gallery read.
  const TerritoryMap& Territories() const { return territories_; }
  int32_t CurrentTerritory() const { return current_; }
  int32_t HoveredTerritory() const { return hovered_; }
  int32_t HoveredSideButton() const { return hoveredSideButton_; }
  int32_t OwnerFilter() const { return ownerFilter_; }
  uint8_t ShowFlags() const { return showFlags_; }
  uint8_t ShowColours() const { return showColours_; }
  uint8_t TravelMode() const { return travelMode_; }
  int32_t BlinkPhase() const { return blink_; }
  uint16_t OwnerColour(int32_t owner) const;
  const Rect& SideButtonRect(int32_t n) const { return sideButtons_[n - 1]; }
  const Rect& FlagToggleRect() const { return flagToggle_; }
  const Rect& ColourToggleRect() const { return colourToggle_; }
  const Rect& CellOriginRect() const { return originRect_; }
  // True when a click can travel: the current territory is on the map.
  bool HasCurrentTerritory() const;

 private:
  void LoadLayout();
  void ApplyList(const BSWorldMapList& list);
  void Close();
  int32_t SideButtonAt(int32_t y, int32_t x) const;
  // Draws a territory with edges where the given map of values ends.
  void DrawTerritoryEdges(int32_t id, uint16_t fill, uint8_t withEdges, uint16_t edgeColour, int32_t extraFlags,
                          bool byMask);

  int32_t pressedControl_ = 0;  // 0 none, 1 flag toggle, 2 colour toggle, 3 a territory
  int32_t pressedTerritory_ = 0;
  TerritoryMap territories_;
  PixMap background_;
  Rect originRect_;
  Rect flagTick_, colourTick_;
  PixMap flagTickImage_, colourTickImage_;
  Rect flagToggle_, colourToggle_;
  uint8_t showFlags_ = 1;
  uint8_t showColours_ = 0;
  int32_t hovered_ = 0;
  int32_t current_ = 0;
  uint16_t ownerColours_[kOwnerColours] = {};
  PixMap flagImages_[kFlagImages];
  Rect flagImageRect_, flagPosRect_;
  int32_t blink_ = 0;
  Rect sideButtons_[kSideButtons];
  int32_t ownerFilter_ = -1;
  int32_t hoveredSideButton_ = -1;
  uint8_t travelMode_ = 0;
};
