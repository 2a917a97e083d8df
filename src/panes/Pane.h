#pragma once
#include <cstdint>

#include "core/EventHandlerList.h"
#include "display/DirectDrawCanvas.h"
#include "display/GrafPort.h"

class Event;
struct DropRecord;

// The base of every on-screen object: its own pixels (the canvas), its
// timers and input (the handler part), and its places in the two trees, the
// pane tree that decides where and in which order it is composed onto the
// screen and the dispatcher's handler tree that decides what it hears.
//
// A pane never draws to the display: it marks dirty areas, and the root pane
// calls Draw inside the paint bracket during its next frame. A pane leaves
// both trees through Shutdown and is deleted only through the BlackHole.
class Pane : public Canvas, public InputHandler {
 public:
  DECLARE_CLASSINFO()

  // Copy mode of panes that own no pixels on the screen.
  static constexpr int32_t kNeverComposed = 7;
  static constexpr uint32_t kInTree = 1;
  static constexpr uint32_t kRegistered = 2;
  static constexpr int32_t kTopInputLevel = 65535;

  // The shared pictures of dialog frames and scroll bars (PaneFrameImages.cpp).
  static constexpr int32_t kFramePieces = 8;
  static constexpr int32_t kScrollPieces = 10;
  static constexpr int32_t kFramePieceSize = 16;
  static constexpr int32_t kDefaultScrollBarThickness = 12;
  static PixMap frameImages[kFramePieces];
  static uint8_t frameImagesOwned;  // the pieces point into a block of ours
  static PixMap scrollBarImages[kScrollPieces];
  static int32_t scrollBarThickness;
  // Loads the eight frame pieces ("DlgFrame.epf", else "DlgFrame.upf") and
  // the ten scroll-bar pieces named by "lscroll.txt"; needs the layout
  // manager.
  static void LoadFrameImages();
  static void ReleaseFrameImages();
  // Draws the eight frame pieces along the pane's bounds: a corner piece at
  // each corner, edge pieces every 16 pixels between them.
  void DrawSharedFrame();

  Pane(int32_t copyMode, uint8_t acceptsDrops);
  ~Pane() override;
  Pane(const Pane&) = delete;
  Pane& operator=(const Pane&) = delete;

  // Canvas::Resize is the first virtual operation after the destructor.
  bool WantsImeInput() const override { return false; }
  bool IsInputTransparent() const override { return false; }
  // A drop target answers true when it takes (hovering 0) or would take
  // (hovering 1) the dragged item.
  virtual bool AcceptDrop(DropRecord* drop, uint8_t hovering);
  // The item went to another target: clear any drop highlighting.
  virtual void EndDropHover() {}
  virtual void Show();
  virtual void Hide();
  virtual Pane* GetParent() const;
  virtual void AddDirtyRegion(const Region& region);
  // The pane-local rectangles the root composes of this pane (0: the whole
  // pane); out, when given, receives them.
  virtual int32_t GetDrawRects(Rect* out);
  virtual void GetFrame(Rect* out) const;
  virtual void SetFrame(const Rect& frame);
  virtual void Attach(const Rect& frame, Pane* sibling, Pane* parent);
  virtual void Detach();
  virtual void RegisterInput(Pane* sibling, Pane* parent);
  virtual void UnregisterInput();
  // OnMouseEvent, OnKeyEvent, HandlePacket and OnImeEvent come from the
  // handler part.
  virtual void Draw() {}
  virtual void Shutdown();

  // What the dispatcher asks.
  bool IsVisible() const override;
  Point GetPositionInParent() const override { return {v_, h_}; }
  Point GetScreenOrigin() const override { return origin_; }
  int32_t GetInputLevel() const override { return inputLevel_; }
  void TrackMouseCapture(const Event& event) override;

  // Position within the parent. Neither invalidates anything: the root
  // notices a changed frame itself.
  void MoveTo(int32_t v, int32_t h) {
    v_ = v;
    h_ = h;
  }
  void MoveToPoint(int32_t x, int32_t y) { MoveTo(y, x); }

  // Repaint r (the whole pane when null) on the next frame.
  void Invalidate(const Rect* r);
  // Copy r to the screen again on the next frame without repainting.
  void InvalidateOnScreen(const Rect& r);
  void GetDirtyRegion(Region& out) const { out.Copy(dirty_); }
  void ValidateRect(const Rect& r);
  void ValidateRegion(const Region& region);
  bool HasDirtyArea() const;
  bool IsInTree() const;

  void BeginPaint();
  void EndPaint();
  bool IsPainting() const { return painting_ != 0; }

  void UpdateScreenOrigin();
  void GetScreenOrigin(Point& out) const { out = origin_; }

  void SetCapture();
  void ReleaseCapture();
  bool HasCapture() const { return hasCapture_ != 0; }

  bool IsShown() const { return shown_ != 0; }
  int32_t GetCopyMode() const { return copyMode_; }
  void SetCopyMode(int32_t mode) { copyMode_ = mode; }
  bool AcceptsDrops() const { return acceptsDrops_ != 0; }
  void SetInputLevel(int32_t level) { inputLevel_ = level; }
  uint32_t TreeFlags() const { return (inTree_ ? kInTree : 0) | (IsRegisteredForInput() ? kRegistered : 0); }

 protected:
  // The pane's own record of a failed tree or handler operation.
  void RecordFailure() { status_ = 2; }
  // Whether dragged panes offer this pane their drops (and the screen picks
  // it as a target under the pointer).
  void SetAcceptsDrops(uint8_t on) { acceptsDrops_ = on ? 1 : 0; }
  // Repaints still due move with pixels that a scroll moved.
  void OffsetDirtyRegion(int32_t dh, int32_t dv) { dirty_.Offset(dh, dv); }

 private:
  friend class Screen;
  friend class ScreenPane;

  int32_t v_ = 0;
  int32_t h_ = 0;
  uint8_t shown_ = 1;
  int32_t copyMode_ = 0;
  uint8_t acceptsDrops_ = 0;
  Region dirty_;
  uint8_t painting_ = 0;
  Region savedValid_;
  uint8_t hasCapture_ = 0;
  Point origin_;
  int32_t inputLevel_ = 0;
  bool inTree_ = false;
  bool hadNode_ = false;  // the tree has held a node of this pane
};
