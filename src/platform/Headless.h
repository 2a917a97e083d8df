#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Backend.h"
#include "platform/Display.h"
#include "platform/Http.h"
#include "platform/Midi.h"
#include "platform/Window.h"

// What tests read and control of the platform layer: the headless back end's
// memory, logs and injected failures, scripted input, and the choice of back
// end per concern. The program itself never includes this header.
namespace plat {

// Display: the shown frame and the number of presentations.
const std::vector<uint16_t>& HeadlessFrontBuffer();
uint64_t HeadlessPresentCount();
void HeadlessSetFormat(PixelFormat format, int depth);
// The next n surface creations fail.
void HeadlessFailSurfaceCreation(int n);
// The next n locks fail.
void HeadlessFailLocks(int n);
// The primary is lost; it can be restored after `failedRestores` attempts.
void HeadlessLosePrimary(int failedRestores);

// Window: scripted input, taken before any event of the window.
void PushScriptedEvent(const WindowEvent& event);
void ClearScriptedEvents();
// The system cursor's show count as the last ShowSystemCursor left it (the
// cursor is visible while it is 0 or more), and how many calls changed it.
int32_t HeadlessSystemCursorCount();
uint64_t HeadlessSystemCursorChanges();
// What was done to the window in order: "minimise", "leave full screen",
// "restore full screen".
const std::vector<std::string>& HeadlessWindowActions();
void ClearHeadlessWindowActions();

// The main loop's rests (EventWait.h): how many were asked for, and the
// last one's length in ms and whether input or a wake ended it.
struct HeadlessRest {
  uint64_t count = 0;
  uint32_t ms = 0;
  bool woken = false;
};
HeadlessRest HeadlessLastRest();

// The SDL back end's window as a test drives it (nothing without that
// window): its size, and pointer events put in SDL's queue as the system
// puts them there, at window points: MouseMove, MouseDown and MouseUp
// (button 0 left, 1 right), Wheel (the notches in `wheel`, 120 each, at x,
// y), and MouseLeave for the pointer leaving the window. A warp moves the
// system's pointer itself.
bool SdlSetWindowSize(int width, int height);
void SdlPushPointerEvent(const WindowEvent& event);
void SdlWarpPointer(int x, int y);
// SDL shows the system's cursor over the window now.
bool SdlSystemCursorShown();
// The window's pixels taken to be a surface of width x height pixels of
// `bytesPerPixel` bytes (2: RGB565, 3: RGB24, else XRGB8888), as on a
// high-density display where the window has more pixels than points, or on
// a desktop of another depth: the picture is laid out and drawn in it, the
// pointer finds the picture there and SdlWindowRow reads it; nothing of it
// goes to the screen. 0, 0 for the window's own again.
void SdlPretendWindowSurface(int width, int height, int bytesPerPixel = 4);
// The next n puts of drawn window areas on the screen fail, as the system's
// can.
void SdlFailWindowPuts(int n);
// The window hidden, or shown again, as the system hides a minimised one
// (the dummy video driver cannot minimise).
bool SdlHideWindow(bool hidden);
// What the SDL back end did with the frames given to it: how many times it
// put the window on the screen, how many frame rows it drew into the
// window, where the last drawing put the picture and which part of the
// window (the bounds of its areas) it last put on the screen, in the
// window's pixels.
struct SdlFrameCounters {
  uint64_t presents = 0;
  uint64_t rowsUploaded = 0;
  PixelRect lastPicture;
  PixelRect lastArea;
};
SdlFrameCounters SdlFrames();
// One row of the window's pixels as 0xRRGGBB each, as the window shows
// them; empty without a window or outside it.
std::vector<uint32_t> SdlWindowRow(int y);

// PC set-1 scan code (extended keys + 0x80) of an SDL scancode; 0 when the key
// has none.
uint16_t ScanCodeOfSdl(int sdlScancode);
// The SDL back end's own queue, filled as the system's keyboard and input
// method fill it: a key (SDL scancode) pressed or released, text finished or
// being composed (UTF-8). False while the window is not open on SDL.
enum class SdlInput : uint8_t { KeyDown, KeyUp, Text, Editing };
bool PushSdlInput(SdlInput kind, int sdlScancode, const std::string& utf8);

// Calendar clock (LocalTime.h): fixed at a moment, seconds since 1970 UTC,
// with the local time that many seconds east of UTC; it moves only when
// advanced. Until set, and after HeadlessUseHostWallClock, the host's.
void HeadlessSetWallClock(int64_t utcSeconds, int32_t utcOffsetSeconds = 0);
void HeadlessAdvanceWallClock(int64_t seconds);
void HeadlessUseHostWallClock();

// Clipboard. Another program puts UTF-8 text on it (our private blocks go
// with it, as the host's clipboard is emptied first).
void HeadlessSetClipboardText(const std::string& utf8);
// Another copy of the program puts a private block under a format name
// beside the text already there.
void HeadlessSetClipboardBlock(std::string_view format, const std::vector<uint8_t>& block);
void HeadlessClearClipboard();
void HeadlessDropClipboardBlocks();
// The UTF-8 text held, or null; the private block under a format name that
// would be offered now, or null.
const std::string* HeadlessClipboardText();
const std::vector<uint8_t>* HeadlessClipboardBlock(std::string_view format);
// Registration of private formats fails while set.
void HeadlessFailClipboardRegistration(bool fail);
// The next n writes fail as if the host could not take the data.
void HeadlessFailClipboardWrites(int n);

// Web addresses: what OpenUrl would have opened, in order.
const std::vector<std::string>& HeadlessOpenedUrls();
void ClearHeadlessOpenedUrls();

// Other programs and the program's own end. While recording, StartProcess
// starts nothing: it records the program and its arguments and answers
// `starts`; EndProgram records its status and returns; message boxes are
// recorded as "title|text". Clearing stops the recording.
void HeadlessRecordProcesses(bool starts = true);
void ClearHeadlessProcesses();
const std::vector<std::vector<std::string>>& HeadlessStartedProcesses();
const std::vector<int>& HeadlessProgramEnds();
const std::vector<std::string>& HeadlessMessageBoxes();

}  // namespace plat

namespace plat::http {

// Chooses the client of the requests made from now on (Sdl: the system's
// client, libcurl, which the tests run against loopback peers); by default
// it follows plat::CurrentBackend().
void SelectHttpBackend(Backend backend);
void FollowProcessBackend();
// The headless recorder: the addresses asked for, in order, and the one
// answer every request gets (until set: none, "no network in a headless
// run"; a body longer than asked for is cut).
std::vector<std::string> HeadlessRequests();
void SetHeadlessAnswer(const HttpResult& answer);
void ClearHeadless();

}  // namespace plat::http

namespace plat::audio {

// Chooses the back end of the next Startup; by default it follows
// plat::CurrentBackend().
void SelectAudioBackend(Backend backend);
void FollowProcessBackend();

struct HeadlessOptions {
  bool startup = true;       // Startup succeeds
  bool exactFormat = true;   // an open with flags 1 succeeds
  bool anyFormat = true;     // an open with flags 0 succeeds
};
void SetHeadlessOptions(const HeadlessOptions& options);
// Requests in order, e.g. "open_driver 22050 16 2 1", "sample_file 3 12.mp3",
// "sample_volume 3 200", "start_sample 3", "open_stream 1 .\music\3.mp3".
const std::vector<std::string>& HeadlessLog();
void ClearHeadlessLog();

}  // namespace plat::audio

namespace plat::midi {

// Chooses the back end of streams opened from now on (Sdl: the
// synthesiser); by default it follows plat::CurrentBackend().
void SelectMidiBackend(Backend backend);
void FollowProcessBackend();

// The log reads "open", "division 480", "out <bytes>", "restart", "pause",
// "stop", "reset", "close", "short <hex>", and for each event a buffer plays
// "play <delta> <hex event>".
const std::vector<std::string>& HeadlessLog();
void ClearHeadlessLog();
// Plays the oldest queued buffer of a running stream at once; false when
// the stream is paused or has none.
bool HeadlessPlayBuffer(StreamHandle stream);
size_t HeadlessQueued(StreamHandle stream);

}  // namespace plat::midi
