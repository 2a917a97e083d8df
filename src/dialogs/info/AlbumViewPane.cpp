// The album view: its layout, scrolling, drawing, hit testing, the mouse,
// the drop of a dragged picture, the answers of its questions and the
// portrait export.
#include "dialogs/info/AlbumViewPane.h"

#include <algorithm>
#include <vector>

#include "core/Event.h"
#include "core/Language.h"
#include "dialogs/info/AlbumPortraitDoor.h"
#include "dialogs/info/DraggedPicPane.h"
#include "dialogs/info/InfoRect.h"
#include "dialogs/info/YesNoAlertPane.h"
#include "display/jpegutil.h"
#include "panes/BlackHole.h"
#include "panes/GUI.h"
#include "panes/Screen.h"
#include "panes/ScreenPane.h"
#include "panes/ToolTipPane.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "world/GameMessage.h"

const ClassInfo AlbumViewPane::classInfo(nullptr, &ScrollablePane::classInfo);

namespace {

Rect AlbumMoved(const Rect& r, int32_t dv, int32_t dh) {
  return Rect{r.top + dv, r.left + dh, r.bottom + dv, r.right + dh};
}

// A 16-bit picture of the album as a pixel map to draw from.
PixMap AlbumPictureMap(const uint16_t* pixels, int32_t w, int32_t h) {
  // Wraps the album's pixels without copying them: the map stays usable only while the album holds
  // that picture. Two bytes per pixel give the row bytes.
  PixMap map;
  map.pBaseAddr = reinterpret_cast<uint8_t*>(const_cast<uint16_t*>(pixels));
  map.rowBytes = w * 2;
  map.bounds = Rect{0, 0, h, w};
  map.paletteId = -1;
  return map;
}

}  // namespace

AlbumViewPane::AlbumViewPane(const char* owner) : ScrollablePane(0, 1), album_(std::make_unique<AlbumFile>()) {
  std::string name = owner ? owner : "";
  // The owner name is cut to fewer than kOwnerBytes characters.
  if (name.size() >= kOwnerBytes) name.resize(kOwnerBytes - 1);
  owner_ = name;
  SetAcceptsDrops(1);
  GUI* gui = GUI::GetInstance();
  // Without a GUI or the layout, every rectangle and step keeps its initial value.
  if (!gui || !gui->LoadLayout(kLayout)) return;
  Rect list, base, baseX, baseY;
  gui->GetControlRect(&list, "List");
  gui->GetControlRect(&base, "AlbumBase");
  gui->LoadControlImage(0, &cellImage_, nullptr);
  gui->GetControlRect(&baseX, "AlbumBaseX");
  gui->GetControlRect(&baseY, "AlbumBaseY");
  gui->GetControlRect(&pictureRect_, "Portrait");
  gui->GetControlRect(&deleteRect_, "Del");
  gui->LoadControlImage(0, &deleteImage_, nullptr);
  gui->GetControlRect(&saveRect_, "Save");
  gui->LoadControlImage(0, &saveImage_, nullptr);
  // A layout whose cells do not advance would divide by zero: one pixel.
  stepX_ = std::max(baseX.left - base.left, 1);
  stepY_ = std::max(baseY.top - base.top, 1);
  // The part rectangles become relative to a cell's corner and the cell rectangle relative to the
  // list. One cell's layout then repeats at every step: AlbumBase left 10 and AlbumBaseX left 110
  // give a stepX_ of 100.
  pictureRect_ = AlbumMoved(pictureRect_, -base.top, -base.left);
  deleteRect_ = AlbumMoved(deleteRect_, -base.top, -base.left);
  saveRect_ = AlbumMoved(saveRect_, -base.top, -base.left);
  cellRect_ = AlbumMoved(base, -list.top, -list.left);
}

AlbumViewPane::~AlbumViewPane() {
  // Hides the tip only if this view owns it. It then dismisses every question still live and the
  // drag, all made with this view as their target, and closes the album if it is open.
  if (ToolTipPane::GetTipOwner() == this) ToolTipPane::HideTip();
  for (const LiveRef<YesNoAlertPane>& q : questions_)
    if (YesNoAlertPane* alert = q.Get()) alert->Dismiss();
  if (DraggedPicPane* drag = drag_.Get()) drag->Dismiss();
  if (albumOpen_) album_->Close();
}

DraggedPicPane* AlbumViewPane::Drag() const { return drag_.Get(); }

// ---------------------------------------------------------------- geometry

int32_t AlbumViewPane::Rows() const {
  // Rounds up: 7 slots in 3 columns give 6 / 3 + 1 = 3 rows. An empty album still counts as one
  // row.
  if (!albumOpen_) return 0;
  const auto slots = static_cast<int32_t>(album_->SlotCount());
  return slots <= 0 ? 1 : (slots - 1) / columns_ + 1;
}

int32_t AlbumViewPane::GetContentRange(uint8_t axis) {
  if (axis != kVertical || !albumOpen_) return 0;
  // Only whole rows count as visible. Three rows in a view 250 high with stepY_ 100 show two,
  // leaving a range of 1.
  const int32_t visible = view_.Height() > 0 ? view_.Height() / stepY_ : 0;
  return std::max(Rows() - visible, 0);
}

int32_t AlbumViewPane::GetContentPosition(uint8_t axis) {
  if (axis != kVertical) return 0;
  // The clamp keeps a shrunken album from leaving the position past the end.
  return std::clamp(GetScrollPosition(kVertical), 0, GetContentRange(kVertical));
}

int32_t AlbumViewPane::StepsToPixels(uint8_t axis, int32_t steps) {
  // The added cellRect_.top cancels the cell rectangle's own top in drawing and hit testing. With
  // position 2, stepY_ 100 and top 8 the offset is 208, so row 2's frame top, 208, is drawn at 0.
  return axis == kVertical ? steps * stepY_ + cellRect_.top : 0;
}

Point AlbumViewPane::GetContentSize() { return Point{view_.Height(), columns_ * stepX_}; }

Point AlbumViewPane::GetScrollDelta(uint8_t axis, int32_t from, int32_t to) {
  return axis == kVertical ? Point{-(to - from) * stepY_, 0} : Point{};
}

int32_t AlbumViewPane::ScrollOffset() { return StepsToPixels(kVertical, GetContentPosition(kVertical)); }

// Takes view coordinates, before the scroll offset is added. x must fall short of the grid's right
// edge and y of the view's height.
bool AlbumViewPane::InGrid(int32_t y, int32_t x) const {
  return x >= 0 && y >= 0 && x < cellRect_.left + columns_ * stepX_ && y < view_.Height();
}

// Row is slot / columns_ and column is slot % columns_: with 3 columns, slot 4 is row 1, column 1.
Rect AlbumViewPane::GetCellFrame(int32_t slot) const {
  return AlbumMoved(cellRect_, (slot / columns_) * stepY_, (slot % columns_) * stepX_);
}

Rect AlbumViewPane::GetPictureRect(int32_t slot) const {
  const Rect cell = GetCellFrame(slot);
  return AlbumMoved(pictureRect_, cell.top, cell.left);
}

Rect AlbumViewPane::GetPartRect(int32_t code) const {
  // Gives content coordinates without the scroll offset, to be compared with a point that has
  // ScrollOffset added.
  const Rect cell = GetCellFrame(SlotOf(code));
  switch (PartOf(code)) {
    case kPartDelete: return AlbumMoved(deleteRect_, cell.top, cell.left);
    case kPartSave: return AlbumMoved(saveRect_, cell.top, cell.left);
    case kPartPicture: return AlbumMoved(pictureRect_, cell.top, cell.left);
    default: return Rect{};
  }
}

// Worked example with cellRect_ left 5 and top 8, steps of 100 across and 120 down, and 3 columns.
// y 250, x 215 gives dy 242 and dx 210, so row 2, column 2, slot 8, at cell point (2, 10).
int32_t AlbumViewPane::HitTest(int32_t y, int32_t x) const {
  const int32_t dx = x - cellRect_.left, dy = y - cellRect_.top;
  // The grid's right edge itself belongs to no cell.
  if (dx < 0 || dy < 0 || dx >= columns_ * stepX_) return kNoPart;
  const int32_t row = dy / stepY_, column = dx / stepX_;
  const int32_t slot = row * columns_ + column;
  const int32_t cy = dy - row * stepY_, cx = dx - column * stepX_;
  // Delete is tested first, so it wins wherever it overlaps save or the picture.
  if (InfoRectHolds(deleteRect_, cy, cx)) return PartCode(kPartDelete, slot);
  if (InfoRectHolds(saveRect_, cy, cx)) return PartCode(kPartSave, slot);
  if (InfoRectHolds(pictureRect_, cy, cx)) return PartCode(kPartPicture, slot);
  return kNoPart;
}

void AlbumViewPane::InvalidateCell(int32_t slot) {
  // Takes off the scroll offset to turn the content frame into view coordinates for Invalidate.
  const Rect frame = AlbumMoved(GetCellFrame(slot), -ScrollOffset(), 0);
  Invalidate(&frame);
}

bool AlbumViewPane::SlotHasPicture(int32_t slot) const {
  int32_t w = 0, h = 0;
  // A slot counts as filled only while the album is open and the picture has a positive width and
  // height.
  return albumOpen_ && album_->GetSlotPicture(slot, &w, &h) && w > 0 && h > 0;
}

// ---------------------------------------------------------------- drawing

void AlbumViewPane::DrawContent() {
  // The whole view is erased first, so a closed album leaves it blank.
  EraseRect(&view_);
  const int32_t dy = ScrollOffset();
  if (!albumOpen_) return;
  const auto slots = static_cast<int32_t>(album_->SlotCount());
  for (int32_t i = 0; i < slots; ++i) {
    const Rect cell = GetCellFrame(i);
    const int32_t ox = cell.left, oy = cell.top - dy;
    if (cellImage_.pBaseAddr) {
      const Rect at = AlbumMoved(cellImage_.bounds, oy, ox);
      DrawPixMap(&cellImage_, &cellImage_.bounds, &at, 1, 0);
    }
    const Rect picture = AlbumMoved(pictureRect_, oy, ox);
    // The drop target is highlighted: a picture is blended and an empty slot is filled in the
    // highlight colour.
    const bool target = targetShown_ && targetSlot_ == i;
    int32_t w = 0, h = 0;
    const uint16_t* pixels = album_->GetSlotPicture(i, &w, &h);
    SetForeColorIndex(kHighlightColour);
    if (pixels && w > 0 && h > 0) {
      const PixMap map = AlbumPictureMap(pixels, w, h);
      // Only the part sized by AlbumPicturePane's PartHeight and PartWidth is drawn into the slot.
      const Rect part{0, 0, AlbumPicturePane::PartHeight(h), AlbumPicturePane::PartWidth(w)};
      const Rect at = AlbumMoved(part, picture.top, picture.left);
      DrawPixMap(&map, &part, &at, 0, 0);
      if (target) BlendRect(&picture);
    } else if (target) {
      FillRect(&picture);
    }
    // The pressed button picture shows only while the press stays inside its part. For the picture
    // part image is null, so nothing is drawn.
    if (pressed_ && pressedInside_ && SlotOf(pressedPart_) == i) {
      const int32_t part = PartOf(pressedPart_);
      const PixMap* image = part == kPartDelete ? &deleteImage_ : part == kPartSave ? &saveImage_ : nullptr;
      const Rect& place = part == kPartDelete ? deleteRect_ : saveRect_;
      if (image && image->pBaseAddr) {
        const Rect at = AlbumMoved(image->bounds, oy + place.top, ox + place.left);
        DrawPixMap(image, &image->bounds, &at, 0, 0);
      }
    }
  }
}

// ---------------------------------------------------------------- mouse

void AlbumViewPane::StartDrag(const Event& event) {
  // Clears the pending drag first, so a start that fails is not tried again on every move.
  dragPending_ = 0;
  int32_t w = 0, h = 0;
  const uint16_t* pixels = albumOpen_ ? album_->GetSlotPicture(dragSlot_, &w, &h) : nullptr;
  if (!pixels || w <= 0 || h <= 0) return;
  auto* picture = new AlbumPicturePane(pixels, w, h);
  auto* drag = new DraggedPicPane(dragSlot_, this, picture);
  Point origin;
  if (Screen* screen = Screen::GetInstance()) screen->GetPaneOrigin(origin, this);
  // The drag pane starts at the pointer in screen coordinates: the pane's origin plus the view's
  // offset plus the event point.
  const int32_t top = origin.v + view_.top + event.v, left = origin.h + view_.left + event.h;
  ScreenPane* root = ScreenPane::GetInstance();
  drag->Attach(Rect{top, left, top + picture->Height(), left + picture->Width()}, nullptr, root);
  // On a fatal error the drag is destroyed at once and drag_ is left unset.
  if (GetFatalError() != 0) {
    BlackHole::DestroyPaneNow(drag);
    return;
  }
  drag->RegisterInput(nullptr, root);
  drag_ = LiveRef<DraggedPicPane>(drag);
}

bool AlbumViewPane::OnContentMouseEvent(Event& event) {
  const int32_t y = event.v, x = event.h;
  switch (event.kind) {
    case kMouseMove: {
      // Every move hides the tip; it is shown again below when the pointer is over a titled
      // picture.
      ToolTipPane::HideTip();
      // A press on a picture only arms the drag; the first move starts it, so a plain click never
      // makes one.
      if (dragPending_) {
        StartDrag(event);
        return true;
      }
      if (pressed_) {
        const bool inside = InfoRectHolds(GetPartRect(pressedPart_), y + ScrollOffset(), x);
        // The cell is repainted only when the pointer crosses into or out of the pressed part.
        if (inside != (pressedInside_ != 0)) {
          pressedInside_ = inside ? 1 : 0;
          InvalidateCell(SlotOf(pressedPart_));
        }
        return true;
      }
      if (!InGrid(y, x)) return false;
      const int32_t code = HitTest(y + ScrollOffset(), x);
      if (PartOf(code) == kPartPicture && albumOpen_)
        if (const char* title = album_->GetSlotTitle(SlotOf(code)))
          ToolTipPane::ShowTip(this, title, y + view_.top + kTipDrop, x + view_.left, nullptr, this);
      return true;
    }
    case kLeftDown: {
      if (!InGrid(y, x)) return false;
      const int32_t code = HitTest(y + ScrollOffset(), x);
      const int32_t part = PartOf(code);
      if (part == kPartPicture && SlotHasPicture(SlotOf(code))) {
        dragPending_ = 1;
        dragSlot_ = SlotOf(code);
      } else if (part == kPartDelete || part == kPartSave) {
        pressedPart_ = code;
        pressed_ = 1;
        pressedInside_ = 1;
        InvalidateCell(SlotOf(code));
      }
      return true;
    }
    case kLeftUp: {
      // A release with nothing pressed only clears the press state.
      if (pressedPart_ == kNoPart || !pressed_) {
        pressedPart_ = kNoPart;
        dragPending_ = 0;
        pressed_ = 0;
        return true;
      }
      // Outside the grid the button stays held until a release inside.
      if (!InGrid(y, x)) return false;
      const int32_t code = HitTest(y + ScrollOffset(), x);
      const int32_t slot = SlotOf(pressedPart_);
      // Asks only when the release lands on the part that was pressed. The message numbers slots
      // from 1, so slot 0 shows as 1.
      if (code == pressedPart_) {
        const bool del = PartOf(code) == kPartDelete;
        Ask(FormatMessageNumber(Language::GetMessage(del ? kDeleteMessage : kExportMessage), slot + 1),
            del ? kDeleteTimer : kExportTimer, static_cast<uint32_t>(slot));
      }
      // The cell is repainted only if the button was drawn pressed at the release.
      const bool repaint = pressedInside_ != 0;
      pressedPart_ = kNoPart;
      dragPending_ = 0;
      pressed_ = 0;
      if (repaint) InvalidateCell(slot);
      return true;
    }
    default: return false;
  }
}

void AlbumViewPane::Ask(const std::string& text, uint32_t timerId, uint32_t value) {
  // Questions already answered are forgotten.
  std::erase_if(questions_, [](const LiveRef<YesNoAlertPane>& q) { return !q.Get() || q.Get()->IsClosed(); });
  // Each question carries its timer id and value, which OnTimer reads back.
  auto* alert = new YesNoAlertPane(text.c_str(), this, timerId, value);
  questions_.emplace_back(alert);
}

// ---------------------------------------------------------------- dropping

bool AlbumViewPane::OnPictureDrop(int32_t sourceSlot, Point p, uint8_t moving) {
  // With moving set, only the target highlight changes. Without it, the drop is decided and every
  // highlight is cleared.
  const int32_t previous = targetShown_ ? targetSlot_ : -1;
  targetShown_ = 0;
  const int32_t offset = ScrollOffset();
  const auto slots = static_cast<int32_t>(albumOpen_ ? album_->SlotCount() : 0);
  const bool inGrid = InGrid(p.v, p.h);
  const int32_t code = inGrid ? HitTest(p.v + offset, p.h) : kNoPart;
  const int32_t slot = SlotOf(code);
  // Empty space, slots past the album's count and the dragged slot itself are not targets.
  const bool onOther = PartOf(code) == kPartPicture && slot < slots && slot != sourceSlot;
  if (moving && onOther) {
    targetSlot_ = slot;
    targetShown_ = 1;
    // Repaints the new and old targets' pictures only when the target changes.
    if (slot != previous) {
      const Rect now = AlbumMoved(GetPictureRect(slot), -offset, 0);
      Invalidate(&now);
      if (previous >= 0 && previous < slots) {
        const Rect before = AlbumMoved(GetPictureRect(previous), -offset, 0);
        Invalidate(&before);
      }
    }
    return true;
  }
  // A release outside the grid asks to delete the dragged picture.
  if (!moving && !inGrid) {
    Ask(FormatMessageNumber(Language::GetMessage(kDeleteMessage), sourceSlot + 1), kDeleteTimer,
        static_cast<uint32_t>(sourceSlot));
  } else if (!moving && onOther) {
    const std::string first = FormatMessageNumber(Language::GetMessage(kMoveMessage), sourceSlot + 1);
    // The move message is formatted twice: the first number is the source + 1, the second the
    // target + 1. The value packs the source into the high part: source 2, target 5 gives 131077.
    Ask(FormatMessageNumber(first.c_str(), slot + 1), kMoveTimer,
        static_cast<uint32_t>(sourceSlot) * 65536u + static_cast<uint32_t>(slot));
    Invalidate(nullptr);
    return true;
  }
  // Every other case, such as moving over empty space or releasing on the source slot, clears the
  // old highlight.
  if (previous != -1) {
    const Rect before = AlbumMoved(GetPictureRect(previous), -offset, 0);
    Invalidate(&before);
  }
  return true;
}

// ---------------------------------------------------------------- changes

bool AlbumViewPane::OnTimer(uint32_t id, uintptr_t value, uintptr_t yes) {
  // Only the question timers, kDeleteTimer through kMoveConfirmedTimer, are handled here; every
  // other id goes to the scrollable pane.
  if (id < kDeleteTimer || id > kMoveConfirmedTimer) return ScrollablePane::OnTimer(id, value, yes);
  // A "no" answer does nothing.
  if (!yes) return true;
  const auto v = static_cast<uint32_t>(value);
  switch (id) {
    case kDeleteTimer:
      DeletePicture(static_cast<int32_t>(v));
      break;
    case kExportTimer:
      ExportPicture(static_cast<int32_t>(v));
      break;
    case kMoveTimer: {
      const auto target = static_cast<int32_t>(v % 65536);
      // An occupied target asks to overwrite, carrying the same packed value. An empty one arms
      // the confirmed timer at once with yes set, so both ways end in MovePicture.
      if (SlotHasPicture(target))
        Ask(FormatMessageNumber(Language::GetMessage(kOverwriteMessage), target + 1), kMoveConfirmedTimer, v);
      else
        SetTimer(kMoveConfirmedTimer, 0, v, 1);
      break;
    }
    default:
      // Unpacks the value: 131077 gives source 2 and target 5.
      MovePicture(static_cast<int32_t>(v / 65536), static_cast<int32_t>(v % 65536));
      break;
  }
  return true;
}

void AlbumViewPane::DeletePicture(int32_t slot) {
  album_->DeleteSlot(slot);
  // Saves and then reopens the album from the file, so the view shows exactly what was saved.
  album_->Save();
  ReloadAlbum();
}

void AlbumViewPane::MovePicture(int32_t source, int32_t target) {
  const auto slots = static_cast<int32_t>(album_->SlotCount());
  // The slot count is read before the open check. Unpacked slots are never negative, so only the
  // upper bound needs testing.
  if (!albumOpen_ || source >= slots || target >= slots) return;
  album_->MoveSlot(source, target);
  album_->Save();
  ReloadAlbum();
}

void AlbumViewPane::ReloadAlbum() {
  // Reopening reads the file anew; what the album held goes first.
  album_->Close();
  // The row count may have changed, so the scroll bars are updated before the repaint.
  albumOpen_ = static_cast<int32_t>(album_->Open(owner_));
  UpdateScrollBars();
  Invalidate(nullptr);
}

void AlbumViewPane::ExportPicture(int32_t slot) {
  int32_t w = 0, h = 0;
  const uint16_t* pixels = albumOpen_ ? album_->GetSlotPicture(slot, &w, &h) : nullptr;
  AlbumPortraitDoor* door = AlbumPortraitDoor::Installed();
  // Export needs a picture and an installed door; an empty portrait path stops it too.
  if (!pixels || w <= 0 || h <= 0 || !door) return;
  const std::string portrait = door->PortraitPath(owner_.c_str());
  if (portrait.empty()) return;
  // The old portrait survives in the ".bak" copy.
  if (const auto found = plat::FindFile(portrait)) {
    std::vector<uint8_t> old;
    if (plat::ReadWholeFile(*found, old)) {
      const std::string backup = plat::PathForWrite(portrait + ".bak");
      // The backup is written only when the old file reads and a write path exists; a failed
      // backup does not stop the export.
      if (!backup.empty()) plat::AtomicWriteFile(backup, old.data(), old.size());
    }
  }
  const std::string target = plat::PathForWrite(portrait);
  // Rows are w * 2 bytes. The door hears of the change only after the JPEG is saved, which is when
  // SaveJpegFile returns 0.
  if (target.empty() || SaveJpegFile(pixels, w, h, w * 2, target) != 0) return;
  door->PortraitChanged();
}
