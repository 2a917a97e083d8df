/*
 * Implements RecordingPane, which paints itself one colour and logs its draws and events, and
 * PaneHarness, which builds the pane test stage in a set order. The order is the clock, a
 * temporary program folder, the archives, video and palettes, the display hooks, the bin, the
 * dispatcher and event managers with their hooks, and last the screen and the root pane. The
 * destructor purges the bin first and then takes these down in close to reverse order. Input
 * helpers feed window events to the input manager or key events to the event manager, and pixel
 * helpers read the headless front buffer or a pane's canvas.
 */
#include "support/PaneHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "core/EventDispatcher.h"
#include "core/EventMan.h"
#include "core/FastFile.h"
#include "core/InputMan.h"
#include "display/DirectDrawCanvas.h"
#include "display/ImageServicesBinding.h"
#include "display/PaletteMan.h"
#include "display/VideoSystem.h"
#include "panes/BlackHole.h"
#include "panes/PaneRoles.h"
#include "panes/PaneTreeDump.h"
#include "panes/Screen.h"
#include "panes/ScreenPane.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Headless.h"
#include "platform/Path.h"
#include "FontConverter.h"
#include "support/formats/CaptionWriter.h"
#include "support/formats/GuiSampleData.h"
#include "support/formats/PaletteWriter.h"
#include "support/HookSetter.h"

// ---------------------------------------------------------------- RecordingPane

RecordingPane::RecordingPane(std::string name, int32_t copyMode, uint16_t colour, uint8_t acceptsDrops)
    : Pane(copyMode, acceptsDrops), name(std::move(name)), colour(colour) {}

// Lets a test see the moment the pane is deleted, for instance after it was thrown into the bin.
RecordingPane::~RecordingPane() {
  if (onDestroy) onDestroy();
}

// Each draw fills the whole bounds, whatever rects GetDrawRects answered, and then the handler may
// paint over the fill.
void RecordingPane::Draw() {
  ++draws;
  SetForeColor(colour);
  FillRect(BoundsRect());
  // The handler is copied before the call, so it stays whole even if it replaces onDraw or the
  // pane is thrown away inside it.
  if (auto fn = onDraw) fn(*this);
}

// With a null out only the count is returned, so a caller can size its array first.
int32_t RecordingPane::GetDrawRects(Rect* out) {
  if (out) std::copy(drawRects.begin(), drawRects.end(), out);
  return static_cast<int32_t>(drawRects.size());
}

bool RecordingPane::OnMouseEvent(Event& event) {
  log.push_back("mouse " + std::to_string(event.kind) + " " + std::to_string(event.v) + "," + std::to_string(event.h));
  // The answer is read before the handler runs, so a handler that changes takesEvents affects only
  // later events.
  const bool result = takesEvents;
  if (auto fn = onEvent) fn(*this, event);
  return result;
}

bool RecordingPane::OnKeyEvent(Event& event) {
  log.push_back("key " + std::to_string(event.keyCode));
  const bool result = takesEvents;
  if (auto fn = onEvent) fn(*this, event);
  return result;
}

// Ignores the drop itself and answers from the flag given at construction.
bool RecordingPane::AcceptDrop(DropRecord*, uint8_t) { return AcceptsDrops(); }

// ---------------------------------------------------------------- PaneHarness

namespace {
// The ASSERTs return from this helper only; the archive is closed first so that it can be opened
// again on the new bytes.
void OpenArchive(FastFile* archive, std::vector<qvfmt::ArchiveEntry> entries, std::vector<uint8_t>& bytes) {
  std::string error;
  ASSERT_TRUE(qvfmt::BuildArchive(std::move(entries), qvfmt::ArchiveLayout::Plain, bytes, &error)) << error;
  archive->Close();
  ASSERT_EQ(archive->OpenMemory(bytes.data(), bytes.size()), 1) << archive->LastError();
}

// A palette in which every index is a distinct, visible colour.
std::vector<uint8_t> TestPalette() {
  // A grey ramp: index 10 becomes 0x0A0A0A.
  return qvfmt::BuildPalette([](int i) { return static_cast<uint32_t>(i * 0x010101); });
}
// The interface share of the sample data, drawn once per test program.
const std::vector<qvfmt::ArchiveEntry>& SampleEntries(const char* archive) {
  // Entries are cached by archive name; the caption font is set once, before the first entries are
  // built.
  static std::map<std::string, std::vector<qvfmt::ArchiveEntry>> cache;
  auto it = cache.find(archive);
  if (it != cache.end()) return it->second;
  if (!qvfmt::HasCaptionFont()) qvfmt::SetCaptionFont(fontconv::SampleGlyphs(fontconv::kLatinFontPath, "", nullptr));
  return cache[archive] = gui_sample::Entries(archive);
}
}  // namespace

PaneHarness::PaneHarness() : PaneHarness(Options{}) {}

PaneHarness::PaneHarness(Options options) { Build(std::move(options)); }

void PaneHarness::Build(Options options) {
  // Without runningDispatcher the harness makes, and later ends, its own dispatcher, event manager
  // and fake clock, which starts at 1000.
  ownsDispatcher_ = !options.runningDispatcher;
  if (ownsDispatcher_) plat::UseFakeClock(1000);
  // The folder in use is kept so that the destructor can put it back.
  oldFolder_ = plat::ProgramFolder();
  plat::SetProgramFolder(folder_.Path());
  ScreenPane::ResetFrameValues();
  pane_roles::Reset();
  // The clipboard outlives a test; a paste must not find what an earlier
  // test copied.
  plat::HeadlessClearClipboard();

  // A copy of the cached entries, so the overrides below never change the cache.
  std::vector<qvfmt::ArchiveEntry> main = SampleEntries("Qorvin.dat");
  main.push_back({"Qorvin.pal", TestPalette()});
  for (auto& e : options.mainEntries) {
    // An override drops any entry of the same name and is appended, so an option named
    // "Qorvin.pal" replaces the test palette.
    main.erase(std::remove_if(main.begin(), main.end(), [&e](const auto& a) { return a.name == e.name; }), main.end());
    main.push_back(std::move(e));
  }
  OpenArchive(GetMainArchive(), std::move(main), mainBytes_);
  std::vector<qvfmt::ArchiveEntry> advg = SampleEntries("advg.dat");
  for (auto& e : options.advgEntries) {
    advg.erase(std::remove_if(advg.begin(), advg.end(), [&e](const auto& a) { return a.name == e.name; }), advg.end());
    advg.push_back(std::move(e));
  }
  OpenArchive(GetAdvGArchive(), std::move(advg), advgBytes_);

  video_ = new VideoSystem;
  video_->Init(640, 480, options.windowMode);
  video_->SetActive(true);
  palettes_ = new PaletteMan;
  // The harness wires the display's services as start-up does.
  SetImageServices(DisplayImageServices());
  Canvas::SetHooks(DisplayCanvasHooks());
  bin_ = new BlackHole;
  // The event manager and the dispatcher come from the same switch, so both are owned or neither
  // is.
  dispatcher_ = ownsDispatcher_ ? new EventDispatcher : EventDispatcher::GetInstance();
  // Purges asked for by the dispatcher go to the bin.
  SetHook(*dispatcher_, &EventDispatcher::Hooks::purge, &BlackHole::PurgeInstance);
  events_ = ownsDispatcher_ ? new EventMan : EventMan::GetInstance();
  input_ = new InputMan;
  InputMan::Hooks inputHooks;
  inputHooks.moveCursor = &ScreenPane::FollowMouse;
  inputHooks.pointerLeft = &ScreenPane::LoseMouse;
  input_->SetHooks(std::move(inputHooks));
  EventMan::Hooks eventHooks;
  // The root is looked up at each call, so a cursor change before the root exists or after it is
  // gone does nothing.
  eventHooks.setCursorShape = [](int32_t shape) {
    if (ScreenPane* root = ScreenPane::GetInstance()) root->SetCursorShape(static_cast<int8_t>(shape));
  };
  events_->SetHooks(std::move(eventHooks));

  screen_ = new Screen;
  root_ = new ScreenPane(640, 480, 8, "Qorvin.pal");
  root_->MoveCursor(Point{0, 0});
  root_->ShowCursor();
  // Rects are given top, left, bottom, right, so this covers the 640 by 480 picture, with no
  // sibling or parent.
  root_->Attach(Rect{0, 0, 480, 640}, nullptr, nullptr);
  root_->RegisterInput(nullptr, nullptr);
  ScreenPane::SetScreenRect(Rect{0, 0, 480, 640});
  // With startRoot off, the test decides when the root starts and its first frame runs.
  if (options.startRoot) root_->Start();
}

PaneHarness::~PaneHarness() {
  // What tests threw away goes first, while everything it may touch exists.
  if (bin_) bin_->Purge();
  // The root goes before the screen and the managers it is wired to.
  BlackHole::DestroyPaneNow(root_);
  delete screen_;
  delete input_;
  // Managers that belong to a running dispatcher are left to their owner.
  if (ownsDispatcher_) {
    delete events_;
    delete dispatcher_;
  }
  delete bin_;
  delete palettes_;
  // Image services and canvas hooks are cleared before the video system they draw on is deleted.
  SetImageServices(nullptr);
  Canvas::SetHooks(Canvas::Hooks{});
  delete video_;
  GetMainArchive()->Close();
  GetAdvGArchive()->Close();
  pane_roles::Reset();
  ScreenPane::ResetFrameValues();
  plat::SetProgramFolder(oldFolder_);
  if (ownsDispatcher_) plat::UseFakeClock(0);
}

void PaneHarness::Add(Pane* pane, const Rect& frame, Pane* parent, Pane* sibling) {
  pane->Attach(frame, sibling, parent ? parent : root_);
}

void PaneHarness::RunFrame() {
  // Moving the clock by exactly one frame interval makes the frame timer due in this pass.
  plat::AdvanceFakeClock(ScreenPane::kFrameInterval);
  dispatcher_->RunOnce();
}

void PaneHarness::RunPasses(int n, uint32_t ms) {
  for (int i = 0; i < n; ++i) {
    // With ms of 0 the passes run with the clock standing still.
    if (ms) plat::AdvanceFakeClock(ms);
    dispatcher_->RunOnce();
  }
}

namespace {
// v is the row and h the column, so they map to y and x; a left press is button 0 and any other is
// button 1.
void Window(InputMan* input, plat::WindowEventKind kind, int32_t v, int32_t h, bool left) {
  plat::WindowEvent e;
  e.kind = kind;
  e.x = h;
  e.y = v;
  e.button = left ? 0 : 1;
  e.time = plat::TickCount();
  input->HandleWindowEvent(e);
}
}  // namespace

void PaneHarness::MouseMove(int32_t v, int32_t h) { Window(input_, plat::WindowEventKind::MouseMove, v, h, true); }
void PaneHarness::MouseDown(int32_t v, int32_t h, bool left) {
  Window(input_, plat::WindowEventKind::MouseDown, v, h, left);
}
void PaneHarness::MouseUp(int32_t v, int32_t h, bool left) { Window(input_, plat::WindowEventKind::MouseUp, v, h, left); }
void PaneHarness::MouseLeave() { Window(input_, plat::WindowEventKind::MouseLeave, 0, 0, true); }

// Posted straight to the event manager as a key-down, so the input manager and its modifier
// tracking are skipped.
void PaneHarness::Key(uint8_t code, uint8_t modifiers) {
  Event e;
  e.kind = kKeyDown;
  e.keyCode = code;
  e.modifiers = modifiers;
  e.time = plat::TickCount();
  events_->PostEvent(e);
}

// Goes through the input manager, which keeps track of modifier keys across ScanDown and ScanUp.
void PaneHarness::ScanDown(uint16_t scan) {
  plat::WindowEvent e;
  e.kind = plat::WindowEventKind::KeyDown;
  e.scan = scan;
  e.time = plat::TickCount();
  input_->HandleWindowEvent(e);
}

void PaneHarness::ScanUp(uint16_t scan) {
  plat::WindowEvent e;
  e.kind = plat::WindowEventKind::KeyUp;
  e.scan = scan;
  e.time = plat::TickCount();
  input_->HandleWindowEvent(e);
}

uint16_t PaneHarness::FrontPixel(int32_t v, int32_t h) const {
  const std::vector<uint16_t>& front = plat::HeadlessFrontBuffer();
  // Row-major at 640 pixels a row: v=2, h=5 reads element 1285; anything past the buffer reads 0.
  const size_t at = static_cast<size_t>(v) * 640 + static_cast<size_t>(h);
  return at < front.size() ? front[at] : 0;
}

uint16_t PaneHarness::PanePixel(Pane* pane, int32_t v, int32_t h) {
  // Points outside the pane read 0 without touching its canvas.
  if (v < 0 || h < 0 || v >= pane->Height() || h >= pane->Width()) return 0;
  int32_t pitch = 0;
  const uint16_t* px = pane->GetPixels(&pitch);
  // The pitch is in bytes and pixels are 16 bits, so a row spans pitch/2 entries.
  const uint16_t p = px ? px[static_cast<size_t>(v) * (pitch / 2) + h] : 0;
  pane->EndDraw();
  return p;
}

// The root's own canvas is the back buffer.
uint16_t PaneHarness::BackPixel(int32_t v, int32_t h) const { return PanePixel(root_, v, h); }

uint64_t PaneHarness::Presents() const { return plat::HeadlessPresentCount(); }

std::vector<std::string> PaneHarness::WrittenFiles() const {
  std::vector<std::string> names;
  // folder_ is the program folder set in Build, so these are the files the code under test wrote.
  for (const auto& entry : std::filesystem::directory_iterator(folder_.Path()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string PaneHarness::DumpTree() const { return DumpPaneTree(*screen_); }
