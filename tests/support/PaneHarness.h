#pragma once
// The stage of every pane test: the headless display on the fake clock, the
// palette and the interface archives, the bin, the dispatcher, the event and
// input managers, the pane tree and its root, wired as the application wires
// them. Tests add their panes to the root and run frames or dispatcher
// passes one at a time.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Event.h"
#include "panes/Pane.h"
#include "support/formats/ArchiveWriter.h"
#include "support/TempDir.h"

class BlackHole;
class EventDispatcher;
class EventMan;
class InputMan;
class PaletteMan;
class Screen;
class ScreenPane;
class VideoSystem;

// A pane that fills what it repaints with one colour and records what
// happens to it.
class RecordingPane : public Pane {
 public:
  explicit RecordingPane(std::string name = "pane", int32_t copyMode = 1, uint16_t colour = 0x1234,
                         uint8_t acceptsDrops = 0);
  ~RecordingPane() override;

  void Draw() override;
  int32_t GetDrawRects(Rect* out) override;
  bool OnMouseEvent(Event& event) override;
  bool OnKeyEvent(Event& event) override;
  bool AcceptDrop(DropRecord* drop, uint8_t hovering) override;

  void SetColour(uint16_t c) { colour = c; }

  std::string name;
  uint16_t colour;
  int32_t draws = 0;
  bool takesEvents = false;
  std::vector<Rect> drawRects;  // what GetDrawRects answers (none: the whole pane)
  std::vector<std::string> log;
  // Run inside Draw and the event handlers; they may throw the pane away.
  std::function<void(RecordingPane&)> onDraw;
  std::function<void(RecordingPane&, Event&)> onEvent;
  std::function<void()> onDestroy;
};

class PaneHarness {
 public:
  struct Options {
    bool startRoot = true;  // Start the root pane (first frame and timer)
    int32_t windowMode = 0;  // VideoSystem::WindowMode
    std::vector<qvfmt::ArchiveEntry> mainEntries;  // added to the main archive
    std::vector<qvfmt::ArchiveEntry> advgEntries;  // added to "advg.dat"
    // The display and the pane tree on a dispatcher, event manager and clock
    // that another harness runs (the in-process server's); the harness then
    // neither makes nor ends them.
    bool runningDispatcher = false;
  };

  PaneHarness();
  explicit PaneHarness(Options options);
  ~PaneHarness();
  PaneHarness(const PaneHarness&) = delete;
  PaneHarness& operator=(const PaneHarness&) = delete;

  ScreenPane* Root() const { return root_; }
  Screen* Tree() const { return screen_; }
  EventDispatcher* Dispatcher() const { return dispatcher_; }
  BlackHole* Bin() const { return bin_; }
  EventMan* Events() const { return events_; }
  InputMan* Input() const { return input_; }
  const std::string& Folder() const { return folder_.Path(); }

  // Attaches the pane under the root (or the given parent) and shows it.
  void Add(Pane* pane, const Rect& frame, Pane* parent = nullptr, Pane* sibling = nullptr);

  // Moves the clock on to the frame timer and runs the pass that fires it.
  void RunFrame();
  // n dispatcher passes, each after moving the clock by ms.
  void RunPasses(int n, uint32_t ms = 0);

  // Input as the window gives it: through the input manager (and the
  // software cursor) to the event manager.
  void MouseMove(int32_t v, int32_t h);
  void MouseDown(int32_t v, int32_t h, bool left = true);
  void MouseUp(int32_t v, int32_t h, bool left = true);
  // The pointer leaves the picture.
  void MouseLeave();
  // A key event with the program's own key code, through the event manager.
  void Key(uint8_t code, uint8_t modifiers = 0);
  // A PC scan code through the input manager (modifiers are tracked).
  void ScanDown(uint16_t scan);
  void ScanUp(uint16_t scan);

  // What the display shows, and a pane's own pixels.
  uint16_t FrontPixel(int32_t v, int32_t h) const;
  static uint16_t PanePixel(Pane* pane, int32_t v, int32_t h);
  // The back buffer.
  uint16_t BackPixel(int32_t v, int32_t h) const;
  uint64_t Presents() const;
  // The files of the program's folder, sorted.
  std::vector<std::string> WrittenFiles() const;
  // The pane tree as indented lines: class, frame, shown.
  std::string DumpTree() const;

 private:
  void Build(Options options);

  TempDir folder_;
  std::string oldFolder_;
  std::vector<uint8_t> mainBytes_, advgBytes_;
  VideoSystem* video_ = nullptr;
  PaletteMan* palettes_ = nullptr;
  BlackHole* bin_ = nullptr;
  EventDispatcher* dispatcher_ = nullptr;
  EventMan* events_ = nullptr;
  InputMan* input_ = nullptr;
  bool ownsDispatcher_ = true;
  Screen* screen_ = nullptr;
  ScreenPane* root_ = nullptr;
};
