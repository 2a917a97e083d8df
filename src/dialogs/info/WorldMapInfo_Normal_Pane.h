#pragma once
// The world page's picture of one world half: the background and the
// half's picture from "llmap.txt", with one point per place of that half's
// world-map table. A click on a point opens the place's town card.
#include <cstdint>
#include <vector>

#include "dialogs/info/WorldMapInfoPane.h"
#include "display/GrafPort.h"

class WorldMapInfo_Normal_Pane;

// One place on the world picture; a left press reports its number to the
// page by the page's point timer.
class WorldMapPointPane : public Pane {
 public:
  DECLARE_CLASSINFO()
  static constexpr int32_t kSize = 8;
  static constexpr uint8_t kColour = 92;

  WorldMapPointPane(WorldMapInfo_Normal_Pane* page, int32_t number);
  bool OnMouseEvent(Event& event) override;
  void Draw() override;

  int32_t Number() const { return number_; }

 private:
  LiveRef<WorldMapInfo_Normal_Pane> page_;
  int32_t number_;
};

class WorldMapInfo_Normal_Pane : public WorldMapInfoPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr const char* kLayout = "llmap.txt";
  // The point notification: first value the point number.
  static constexpr uint32_t kPointTimer = 0x404040;

  WorldMapInfo_Normal_Pane();
  ~WorldMapInfo_Normal_Pane() override;

  // Loads the current world half (World()) with its points; the number is
  // not read. Always true.
  bool SetMap(int32_t n) override;
  // Destroys every point pane at once.
  void ClearPoints();

  bool OnMouseEvent(Event& event) override;
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;
  void Draw() override;

  const std::vector<WorldMapPointPane*>& PointPanes() const { return pointPanes_; }
  const std::vector<int32_t>& PointEntries() const { return pointEntries_; }
  const PixMap& WorldImage() const { return worldImage_; }
  Point WorldOrigin() const { return Point{worldTop_, worldLeft_}; }

 private:
  void LoadWorld();

  PixMap background_;
  PixMap worldImage_;
  int32_t worldTop_ = 0;
  int32_t worldLeft_ = 0;
  std::vector<WorldMapPointPane*> pointPanes_;
  std::vector<int32_t> pointEntries_;
};
