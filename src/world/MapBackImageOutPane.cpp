// The background picture's window indicator: its scaling and its painting.
#include "world/MapBackImageOutPane.h"

#include <algorithm>

#include "panes/BlackHole.h"
#include "world/MapBackImagePane.h"
#include "world/MapPane.h"
#include "world/ObjectPane.h"

const ClassInfo MapBackImageOutPane::classInfo(nullptr, &Pane::classInfo);

// Update divides by both picture sizes, so each is floored at 1; a width of 0 or -5 scales as a
// width of 1.
MapBackImageOutPane::MapBackImageOutPane(int32_t pictureWidth, int32_t pictureHeight)
    : Pane(0, 0), pictureWidth_(std::max(pictureWidth, 1)), pictureHeight_(std::max(pictureHeight, 1)) {}

MapBackImageOutPane::~MapBackImageOutPane() {
  // With no followed pane, Get gives null and nothing is thrown away. Otherwise the pane goes to
  // the black hole when one exists, or is destroyed at once.
  if (MapBackImagePane* background = background_.Get()) {
    if (BlackHole* bin = BlackHole::GetInstance())
      bin->ThrowPane(background);
    else
      BlackHole::DestroyPaneNow(background);
  }
}

void MapBackImageOutPane::SetBackground(MapBackImagePane* background) {
  background_ = LiveRef<MapBackImagePane>(background);
}

void MapBackImageOutPane::Update(int32_t offsetY, int32_t offsetX) {
  MapBackImagePane* background = background_.Get();
  MapPane* map = MapPane::GetInstance();
  // Without a followed pane or a map view, the old indicator stays as it is.
  if (!background || !map) return;
  background->SetMapSize(map->GetGrid().GetWidth(), map->GetGrid().GetHeight());
  int32_t cellX = 0, cellY = 0;
  // With no player, the window is taken for cell 0,0.
  if (const ObjectPane* player = map->GetPlayer()) {
    cellX = static_cast<int32_t>(player->GetCellX());
    cellY = static_cast<int32_t>(player->GetCellY());
  }
  const Rect window = background->GetViewRect(cellY, cellX, offsetY, offsetX);
  // The sizes are 64-bit so the products cannot overflow before the division. For example, window
  // left 400, pane width 100 and picture width 1600 give an indicator left of 400*100/1600 = 25.
  const int64_t w = Width(), h = Height();
  indicator_ = Rect{
      static_cast<int32_t>(window.top * h / pictureHeight_), static_cast<int32_t>(window.left * w / pictureWidth_),
      static_cast<int32_t>(window.bottom * h / pictureHeight_), static_cast<int32_t>(window.right * w / pictureWidth_)};
  Invalidate(nullptr);
}

void MapBackImageOutPane::Draw() {
  EraseAll();
  SetForeColorIndex(kIndicatorColour);
  FillRect(&indicator_);
}
