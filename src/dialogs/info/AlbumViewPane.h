#pragma once
// The album page's scrolling grid: the album's slots seven to a row, each a
// framed picture with a "Del" and a "Save" button; a title tooltip over a
// picture; a picture dragged onto another cell moves there, dragged out of
// the cells it is deleted. Every change is asked first with a yes/no
// question whose answer comes back as one of the view's timers; deletions
// and moves are saved at once and the album read again. "Save" makes the
// picture the player's portrait.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/AlbumFile.h"
#include "display/GrafPort.h"
#include "panes/ScrollablePane.h"

class DraggedPicPane;
class YesNoAlertPane;

class AlbumViewPane : public ScrollablePane {
 public:
  DECLARE_CLASSINFO()

  static constexpr const char* kLayout = "llalbum.txt";
  static constexpr int32_t kColumns = 7;
  static constexpr size_t kOwnerBytes = 128;
  // Parts of a hit: the slot in the low 24 bits, the part in the high byte.
  static constexpr int32_t kPartDelete = 0x01;
  static constexpr int32_t kPartSave = 0x02;
  static constexpr int32_t kPartPicture = 0x03;
  static constexpr int32_t kNoPart = -1;
  // The answers of the view's questions.
  static constexpr uint32_t kDeleteTimer = 0x1000;
  static constexpr uint32_t kExportTimer = 0x1001;
  static constexpr uint32_t kMoveTimer = 0x1002;
  static constexpr uint32_t kMoveConfirmedTimer = 0x1003;
  static constexpr int32_t kDeleteMessage = 74;
  static constexpr int32_t kExportMessage = 75;
  static constexpr int32_t kMoveMessage = 76;
  static constexpr int32_t kOverwriteMessage = 77;
  static constexpr uint8_t kHighlightColour = 92;
  static constexpr int32_t kTipDrop = 16;

  // Reads "llalbum.txt"; the album stays closed until ReloadAlbum.
  explicit AlbumViewPane(const char* owner);
  ~AlbumViewPane() override;

  static int32_t PartCode(int32_t part, int32_t slot) { return (part << 24) | (slot & 0xFFFFFF); }
  static int32_t PartOf(int32_t code) { return code < 0 ? kNoPart : code >> 24; }
  static int32_t SlotOf(int32_t code) { return code & 0xFFFFFF; }

  // The part under a point of the content (vertical first), or -1.
  int32_t HitTest(int32_t y, int32_t x) const;
  // The rectangle of a part in content coordinates; empty for no part.
  Rect GetPartRect(int32_t code) const;
  Rect GetCellFrame(int32_t slot) const;
  Rect GetPictureRect(int32_t slot) const;
  void InvalidateCell(int32_t slot);

  void DeletePicture(int32_t slot);
  void MovePicture(int32_t source, int32_t target);
  // Writes the slot's picture as the portrait file (the old one kept as
  // ".bak") and has the own profile rebuilt; the album is not changed.
  void ExportPicture(int32_t slot);
  // Opens the album again from the owner's folder and repaints.
  void ReloadAlbum();
  // A dragged picture over the view (moving 1) or released on it (0).
  bool OnPictureDrop(int32_t sourceSlot, Point p, uint8_t moving);

  int32_t GetContentRange(uint8_t axis) override;
  int32_t GetContentPosition(uint8_t axis) override;
  int32_t GetPageStep(uint8_t) override { return 1; }
  int32_t StepsToPixels(uint8_t axis, int32_t steps) override;
  Point GetContentSize() override;
  Point GetScrollDelta(uint8_t axis, int32_t from, int32_t to) override;
  bool OnContentMouseEvent(Event& event) override;
  bool OnContentKeyEvent(Event&) override { return false; }
  void DrawContent() override;
  bool OnTimer(uint32_t id, uintptr_t value, uintptr_t yes) override;

  AlbumFile& Album() const { return *album_; }
  bool IsAlbumOpen() const { return albumOpen_ != 0; }
  const std::string& Owner() const { return owner_; }
  int32_t Rows() const;
  int32_t StepX() const { return stepX_; }
  int32_t StepY() const { return stepY_; }
  const Rect& CellRect() const { return cellRect_; }
  const Rect& PictureRect() const { return pictureRect_; }
  const Rect& DeleteRect() const { return deleteRect_; }
  const Rect& SaveRect() const { return saveRect_; }
  bool IsDragPending() const { return dragPending_ != 0; }
  bool IsTargetShown() const { return targetShown_ != 0; }
  int32_t TargetSlot() const { return targetSlot_; }
  int32_t PressedPart() const { return pressedPart_; }
  bool IsPressedInside() const { return pressedInside_ != 0; }
  DraggedPicPane* Drag() const;

 private:
  // The vertical offset of the content: rows scrolled past in pixels.
  int32_t ScrollOffset();
  bool InGrid(int32_t y, int32_t x) const;
  bool SlotHasPicture(int32_t slot) const;
  void Ask(const std::string& text, uint32_t timerId, uint32_t value);
  void StartDrag(const Event& event);

  Rect cellRect_;
  Rect pictureRect_;
  Rect deleteRect_;
  Rect saveRect_;
  PixMap cellImage_;
  PixMap deleteImage_;
  PixMap saveImage_;
  std::string owner_;
  std::unique_ptr<AlbumFile> album_;
  int32_t albumOpen_ = 0;
  int32_t stepX_ = 1;
  int32_t stepY_ = 1;
  int32_t columns_ = kColumns;
  int32_t dragPending_ = 0;
  int32_t dragSlot_ = 0;
  int32_t targetShown_ = 0;
  int32_t targetSlot_ = 0;
  int32_t pressedPart_ = kNoPart;
  int32_t pressed_ = 0;
  int32_t pressedInside_ = 0;
  // What the view opened, closed with it.
  std::vector<LiveRef<YesNoAlertPane>> questions_;
  LiveRef<DraggedPicPane> drag_;
};
