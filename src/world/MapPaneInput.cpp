// The map view's mouse and keys: objects under the pointer first (topmost
// first), the pointer cell ring, a walk to a right-clicked cell (or while
// the right button is held), the cancel below the map, Shift's turn, and
// the view's two keys; the own figure's double click goes to the panels.
#include <utility>

#include "core/Event.h"
#include "core/Seams.h"
#include "world/LivingObjectPane.h"
#include "world/MapPane.h"
#include "world/ObjectList.h"
#include "world/PlayerPanels.h"

namespace {

std::function<void()>& MapInputGroupViewOpener() {
  static std::function<void()> opener;
  return opener;
}

constexpr uint8_t kMapKeyF8 = 140;

}  // namespace

void MapPane::SetGroupViewOpener(std::function<void()> opener) { MapInputGroupViewOpener() = std::move(opener); }

void MapPane::ToggleEquipmentPanel() {
  if (PlayerPanels* panels = PlayerPanels::Installed()) panels->ToggleEquipmentWindow();
}

bool MapPane::OnMouseEvent(Event& event) {
  if (!objectMouseEnabled_) return false;
  if (!objects_ || !objects_->HasViewWindow()) return false;
  ObjectPane* player = GetPlayer();
  int32_t node = 0;
  for (bool more = objects_->GetLastInView(&node); more; more = objects_->GetPrevInView(&node)) {
    ObjectPane* object = objects_->GetLiveObject(node);
    if (!object) continue;
    if (object != player && (event.modifiers & kModShift) && object->GetObjectKind() != kObjectItem) continue;
    Rect frame;
    object->GetFrame(&frame);
    const int32_t v = event.v;
    const int32_t h = event.h;
    event.v -= frame.top;
    event.h -= frame.left;
    bool taken;
    if (object == player) {
      // The player's figure answers as a living figure; its own click
      // comes through its own registration.
      auto* living = dynamic_cast<LivingObjectPane*>(object);
      taken = living && living->LivingObjectPane::OnMouseEvent(event);
    } else {
      taken = object->OnMouseEvent(event);
    }
    event.v = v;
    event.h = h;
    if (taken) return true;
    if (!objects_) return false;
  }

  SyncGeometry();
  const Cell cell = geometry_.PanePointToCell(Point{event.v, event.h});
  const int64_t canvasRow = int64_t{event.v} + GetPositionInParent().v;
  Rect bounds;
  GetFrame(&bounds);
  const bool inside = event.v >= 0 && event.h >= 0 && event.v < bounds.Height() && event.h < bounds.Width();
  switch (event.kind) {
    case kMouseMove:
      if (pointerCell_.x != -1 && !(pointerCell_ == cell)) {
        AddDirtyCell(pointerCell_.y, pointerCell_.x);
        pointerCell_ = Cell{-1, -1};
      }
      if (!LivingObjectPane::GetSelected() && !(pointerCell_ == cell)) {
        pointerCell_ = cell;
        AddDirtyCell(cell.y, cell.x);
      }
      if ((event.modifiers & kModRightButton) && !(event.modifiers & kModShift) && inside &&
          canvasRow < kMapClickRowLimit)
        StartWalkTo(cell);
      break;
    case kRightDown:
      if (!inside || canvasRow >= kMapClickRowLimit) {
        CancelPath();
      } else if (event.modifiers & kModShift) {
        SendTurnTowards(static_cast<int32_t>(canvasRow), event.h + GetPositionInParent().h);
      } else {
        StartWalkTo(cell);
      }
      break;
    default:
      break;
  }
  return false;
}

bool MapPane::OnKeyEvent(Event& event) {
  if (event.kind == kKeyDown) {
    if (event.keyCode == 'Y' || event.keyCode == 'y') {
      if (MapInputGroupViewOpener()) MapInputGroupViewOpener()();
      return true;
    }
    if (event.keyCode == kMapKeyF8) {
      SaveAlbumSnapshot(false);
      return true;
    }
  }
  return IsWaitingForOwnFigure() || downloadPending_ || enteringMap_;
}

QV_SEAM("MapPane.GroupViewOpener", [] { return bool(MapInputGroupViewOpener()); });
