#pragma once
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "core/LObject.h"
#include "panes/Pane.h"

class HierList;
struct PaneNode;

// The root of the pane tree: a pane whose canvas is the display's back
// buffer. Every 50 ms (timer 0) it runs one frame: dirty panes repaint, what
// changed is composed back to front and presented, and the software cursor
// is put on the display again. It also owns the cursor and saves
// screenshots.
class ScreenPane : public Pane, public Singleton<ScreenPane> {
 public:
  DECLARE_CLASSINFO()

  static constexpr uint32_t kFrameTimer = 0;
  static constexpr uint32_t kSuspendTimer = 3;
  static constexpr uint32_t kFrameInterval = 50;
  static constexpr int32_t kCursorSize = 32;
  static constexpr int32_t kCursorShapes = 4;
  static constexpr int32_t kHotSpotV = 7;
  static constexpr int32_t kHotSpotH = 12;
  static constexpr uint8_t kScreenshotKey = 0x90;
  static constexpr int32_t kScreenshotLimit = 1000;
  static constexpr int32_t kStampRows = 26;
  static constexpr int32_t kStampTop = 280;
  static constexpr int32_t kStampRight = 614;

  // The third argument is not read. The palette file goes to slot 0.
  ScreenPane(int16_t width, int16_t height, int32_t unused, const char* paletteFile);
  ~ScreenPane() override;

  // False when the constructor gave up (the cursor could not be built).
  bool IsReady() const { return ready_; }

  void Start();
  void Refresh();
  void ForceFullRedraw();
  void SetPalette(const char* paletteFile, int32_t slot);

  // The software cursor. The caller of the first three holds the lock.
  void MoveCursor(Point p);
  void EraseCursor();
  void DrawCursor();
  void SetCursorShape(int8_t shape);
  // The input manager's cursor hook: the root's cursor to (v, h) under the
  // root's lock, erased and drawn again; nothing while no root exists.
  static void FollowMouse(int32_t v, int32_t h);
  // The input manager's hook for a pointer off the picture: the cursor is
  // erased and stays off the display until the next FollowMouse.
  static void LoseMouse();
  // In window mode 1 each copy of the cursor to the display is bracketed by
  // the window access the application holds: acquire (false: no window to
  // draw on, the copy is skipped), the copy, release. Without an installed
  // pair the copies go straight to the display.
  struct WindowAccess {
    std::function<bool()> acquire;
    std::function<void()> release;
  };
  static void SetWindowAccess(WindowAccess access);
  static const WindowAccess& GetWindowAccess();
  void ShowCursor();
  void HideCursor();
  std::recursive_mutex& Lock() { return lock_; }
  // While set, no frame is composed and the cursor is not put on the
  // display (the intro videos draw on the display themselves).
  void SetCursorSuppressed(bool on) { drawingSuspended_ = on ? 1 : 0; }
  bool IsDrawingSuspended() const { return drawingSuspended_ != 0; }

  void SaveScreenshot();

  bool OnKeyEvent(Event& event) override;
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;

  // Program-wide values of the frame.
  static void SetScreenRect(const Rect& r) { screenRect_ = r; }
  static const Rect& GetScreenRect() { return screenRect_; }
  static int32_t FullRedrawCountdown() { return fullRedraw_; }
  static int32_t ScreenshotCounter() { return screenshotCounter_; }
  // Back to the start-up values (tests run many roots in one process).
  static void ResetFrameValues();

  // State, for tests and benchmarks.
  int32_t CurrentShape() const { return shape_; }
  const Rect& CursorRect() const { return cursorRect_; }
  int32_t ShowCount() const { return showCount_; }
  bool PresentPending() const { return presentPending_ != 0; }
  Canvas* CursorShape(int32_t i) const { return i >= 0 && i < kCursorShapes ? shapes_[i] : nullptr; }
  // The 16-bit picture of stamp n (1 to 5), drawn from the world's name.
  static std::vector<uint16_t> StampPicture(int32_t n, int32_t* width);
  // Which stamp a world name selects: 1 to 5, 0 for none.
  static int32_t StampOfWorld(const char* name);

 private:
  bool InitCursor();
  void ComposeNodes(HierList* list, int32_t originV, int32_t originH);
  void RunComposeCopies();
  void PresentFrame();
  // The cursor rectangle cut to the screen, and where the cut part starts
  // in the 32 x 32 pictures; false when nothing of it is on the screen.
  bool CursorOnScreen(Rect* onScreen, Rect* inPicture) const;
  int32_t NextScreenshotNumber();

  Canvas* shapes_[kCursorShapes] = {};
  Point hotSpots_[kCursorShapes];
  Canvas* save_ = nullptr;
  Canvas* work_ = nullptr;
  std::recursive_mutex lock_;
  int32_t shape_ = 0;
  Rect cursorRect_{0, 0, kCursorSize, kCursorSize};
  int16_t showCount_ = 0;
  uint8_t presentPending_ = 0;
  int32_t drawingSuspended_ = 0;
  bool ready_ = false;
  // The cursor's picture is on the display (and the save canvas holds what
  // it covers).
  bool cursorOnDisplay_ = false;
  // The pointer is off the picture, or not yet known to be on it: no cursor
  // is put on the display. Until the first move there is no place to draw it.
  bool pointerAway_ = true;
  // The screen area composed since the last present (windowed display).
  Region changed_;
  // A frame's copies onto the back buffer, gathered back to front and then
  // run, so that what a later copy replaces is not drawn first.
  struct ComposeCopy {
    PaneNode* node;
    Pane* pane;
    Rect clip, source, dest;
    int32_t mode;
  };
  std::vector<ComposeCopy> copies_;
  std::vector<Rect> replaced_;
  std::vector<uint8_t> readsBack_;

  static inline int32_t fullRedraw_ = 0;
  static inline Rect screenRect_{0, 0, 480, 640};
  static inline int16_t screenshotCounter_ = -1;
};
