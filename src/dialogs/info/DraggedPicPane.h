#pragma once
// The album picture that follows the mouse while it is dragged, and the
// plain pane that shows the picture's top-left part (at most 48 x 56). The
// drag is offered only to the album view it came from; a release that no
// pane takes is handed to that view as a drop outside its cells.
#include <cstdint>
#include <vector>

#include "panes/DraggedPane.h"

class AlbumViewPane;

class AlbumPicturePane : public Pane {
 public:
  DECLARE_CLASSINFO()
  static constexpr int32_t kMaxWidth = 48;
  static constexpr int32_t kMaxHeight = 56;

  // Copies the top-left part of w x h pixels of the display's format.
  AlbumPicturePane(const uint16_t* pixels, int32_t w, int32_t h);
  void Draw() override;

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  // The part's size: at most 48 x 56.
  static int32_t PartWidth(int32_t w) { return w < kMaxWidth ? w : kMaxWidth; }
  static int32_t PartHeight(int32_t h) { return h < kMaxHeight ? h : kMaxHeight; }

 private:
  std::vector<uint16_t> pixels_;
  int32_t width_ = 0;
  int32_t height_ = 0;
};

class DraggedPicPane : public DraggedPane {
 public:
  DECLARE_CLASSINFO()

  // Owns the picture pane.
  DraggedPicPane(int32_t slot, AlbumViewPane* sourceView, Pane* picture);

  // The source view takes the drag (moving 1 while the mouse moves, 0 at
  // the release); any other pane does not.
  bool OfferDrop(Pane* target, int32_t v, int32_t h, uint8_t moving) override;
  bool OnMouseEvent(Event& event) override;
  // Takes the drag off the screen without a drop.
  void Dismiss();

  int32_t Slot() const { return slot_; }
  AlbumViewPane* SourceView() const { return sourceView_.Get(); }

 private:
  LiveRef<AlbumViewPane> sourceView_;
  int32_t slot_;
  bool dropTaken_ = false;
};
