// The world-half picture: its pictures and points, the point notification
// that opens a town card, and drawing.
#include "dialogs/info/WorldMapInfo_Normal_Pane.h"

#include "core/Event.h"
#include "dialogs/FieldMapInfo.h"
#include "dialogs/info/InfoRect.h"
#include "dialogs/info/TownInfoPane.h"
#include "panes/BlackHole.h"
#include "panes/GUI.h"

const ClassInfo WorldMapPointPane::classInfo(nullptr, &Pane::classInfo);
const ClassInfo WorldMapInfo_Normal_Pane::classInfo(nullptr, &WorldMapInfoPane::classInfo);

WorldMapPointPane::WorldMapPointPane(WorldMapInfo_Normal_Pane* page, int32_t number)
    : Pane(1, 0), page_(page), number_(number) {}

bool WorldMapPointPane::OnMouseEvent(Event& event) {
  // Events outside the point's square pass on as false. Every event inside is consumed, but only a
  // left press does anything.
  if (!InfoRectHolds(*BoundsRect(), event.v, event.h)) return false;
  if (event.kind == kLeftDown)
    if (WorldMapInfo_Normal_Pane* page = page_.Get())
      page->SetTimer(WorldMapInfo_Normal_Pane::kPointTimer, 0, static_cast<uintptr_t>(number_), 0);
  return true;
}

void WorldMapPointPane::Draw() {
  SetForeColorIndex(kColour);
  FillRect(BoundsRect());
}

WorldMapInfo_Normal_Pane::WorldMapInfo_Normal_Pane() = default;

WorldMapInfo_Normal_Pane::~WorldMapInfo_Normal_Pane() { ClearPoints(); }

void WorldMapInfo_Normal_Pane::ClearPoints() {
  // Points are destroyed at once rather than later, so none of them stays attached under this page
  // after a reload or after the page is gone.
  for (WorldMapPointPane* point : pointPanes_) BlackHole::DestroyPaneNow(point);
  pointPanes_.clear();
}

bool WorldMapInfo_Normal_Pane::SetMap(int32_t) {
  // The number passed in is ignored. Which half is shown comes from World(), so SetWorld has to
  // come before SetMap to change it.
  LoadWorld();
  return true;
}

// The layout's background, picture World() of its "Map" control at that
// control's top-left, and one point per entry of the half's table at
// (value 2, value 1) from the picture's origin.
void WorldMapInfo_Normal_Pane::LoadWorld() {
  // Everything from an earlier load is dropped first. A layout that fails to load then leaves an
  // empty page, not the old half's pictures and points.
  ClearPoints();
  pointEntries_.clear();
  background_ = PixMap{};
  worldImage_ = PixMap{};
  GUI* gui = GUI::GetInstance();
  if (!gui || !gui->LoadLayout(kLayout)) return;
  gui->LoadControlImage(0, &background_, "Noname");
  Rect map;
  gui->GetControlRect(&map, "Map");
  worldTop_ = map.top;
  worldLeft_ = map.left;
  gui->LoadControlImage(World(), &worldImage_, "Map");
  const int32_t side = World();
  // A half outside the table keeps its pictures but gets no points.
  if (side < 0 || side >= WorldMapTable::kSides) return;
  const std::vector<WorldMapEntry>& entries = GetWorldMapTable().sides[side];
  for (size_t i = 0; i < entries.size(); ++i) {
    // The number is the count of points made so far. Each earlier point was pushed or loading
    // stopped, so the number equals i and pointEntries_[n] is n. For example, the third entry gets
    // number 2.
    auto* point = new WorldMapPointPane(this, static_cast<int32_t>(pointPanes_.size()));
    // Table values are offsets from the picture's top-left, with value2 as the row. With the Map
    // control at (40, 16) and values (value1 100, value2 30), the 8x8 point's top-left is (70,
    // 116).
    const int32_t top = worldTop_ + entries[i].value2, left = worldLeft_ + entries[i].value1;
    point->Attach(Rect{top, left, top + WorldMapPointPane::kSize, left + WorldMapPointPane::kSize}, nullptr, this);
    // A point that failed to attach is destroyed at once and loading stops. The points made before
    // it stay, and the page is not invalidated.
    if (GetFatalError() != 0) {
      BlackHole::DestroyPaneNow(point);
      return;
    }
    point->RegisterInput(nullptr, this);
    pointPanes_.push_back(point);
    pointEntries_.push_back(static_cast<int32_t>(i));
  }
  Invalidate(nullptr);
}

bool WorldMapInfo_Normal_Pane::OnMouseEvent(Event& event) {
  // Clicks inside the page but between points stop here; clicks outside pass on.
  return InfoRectHolds(*BoundsRect(), event.v, event.h);
}

bool WorldMapInfo_Normal_Pane::OnTimer(uint32_t id, uintptr_t a, uintptr_t b) {
  if (id != kPointTimer) return WorldMapInfoPane::OnTimer(id, a, b);
  // The first value is the point number. A number not among the current points is ignored.
  if (a >= pointEntries_.size()) return true;
  const int32_t side = World();
  if (side < 0 || side >= WorldMapTable::kSides) return true;
  const std::vector<WorldMapEntry>& entries = GetWorldMapTable().sides[side];
  const auto index = static_cast<size_t>(pointEntries_[a]);
  // The table is filled once per run; an entry gone since is ignored.
  if (index >= entries.size()) return true;
  const WorldMapEntry& entry = entries[index];
  auto* card = new TownInfoPane(entry.key.c_str(), entry.text.c_str());
  // The card shows map value3 of this half. When DrawMap fails, the card leaves input and its tree
  // and is destroyed at once. On success nothing here keeps a pointer to it.
  if (!card->DrawMap(side, entry.value3)) {
    card->UnregisterInput();
    card->Detach();
    BlackHole::DestroyPaneNow(card);
  }
  return true;
}

void WorldMapInfo_Normal_Pane::Draw() {
  // The background is drawn first at its own bounds, so the half's picture lies over it.
  if (background_.pBaseAddr) DrawPixMap(&background_, &background_.bounds, &background_.bounds, 0, 0);
  if (!worldImage_.pBaseAddr) return;
  const Rect& w = worldImage_.bounds;
  // The picture's own bounds are shifted by the Map control's top-left. Bounds (0,0,200,300) with
  // origin (40,16) draw into (40,16,240,316).
  const Rect at{w.top + worldTop_, w.left + worldLeft_, w.bottom + worldTop_, w.right + worldLeft_};
  DrawPixMap(&worldImage_, &worldImage_.bounds, &at, 0, 0);
}
