#pragma once
// What the shared file of each platform concern (X.cpp) and its back ends
// (XSdl.cpp, XHeadless.cpp) say to each other. Only src/platform includes
// this header; the types of SDL stay in platform/SdlState.h.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Display.h"
#include "platform/Midi.h"

namespace plat {

struct WindowConfig;
struct WindowEvent;

// ---- Process ----
namespace sdl {
// The texts are UTF-8.
void ShowMessageBox(const std::string& title, const std::string& text);
}  // namespace sdl

// ---- Window ----
namespace sdl {
bool OpenWindow(const WindowConfig& config, bool fullScreen, std::string* error);
void CloseWindow();
bool IsWindowOpen();
bool PollWindowEvent(WindowEvent* out);
void StartTextInput(int x, int y, int w, int h);
void StopTextInput();
void ShowSystemCursor(bool show);
bool MinimiseWindow();
// The window's full-screen mode on or off.
bool SetFullScreen(bool on);
}  // namespace sdl
namespace headless {
void OpenWindow();
void CloseWindow();
bool IsWindowOpen();
// The next scripted event; false when none is left.
bool TakeScriptedEvent(WindowEvent* out);
// The system cursor's show count after a change.
void RecordSystemCursor(int32_t count);
// A minimising or a change of the full-screen mode; false without a window.
bool RecordWindowAction(const char* action);
}  // namespace headless

// ---- The main loop's rest ----
namespace sdl {
// Main thread, before each rest in the window's queue.
void PrepareRest();
// True when an event, input or a wake, ended the rest.
bool RestInWindow(uint32_t ms);
// Any thread: a wake event into the window's queue while it is open.
void PostWake();
// Before the window's queue goes.
void EndWakes();
}  // namespace sdl
namespace headless {
// Whether scripted input waits to be taken.
bool HasScriptedEvent();
void RecordRest(uint32_t ms, bool woken);
}  // namespace headless

// ---- Display ----
// The display as both back ends have it: the shown frame is kept in memory.
struct DisplayState {
  bool open = false;
  int width = 640, height = 480;
  PixelFormat format = PixelFormat::Rgb565;
  int depth = 16;
  std::vector<uint16_t> front;
  uint64_t presents = 0;
};
DisplayState& DisplayShared();
namespace sdl {
bool OpenDisplay(int width, int height, PixelFormat format, std::string* error);
void CloseDisplay();
bool DisplayReady();
// A rectangle of the shown frame (DisplayState::front) changed; it is
// compared with what the window shows by the next FlushShownBlocks.
void MarkShown(const PixelRect& rect);
// Draws the rows that changed into the window and puts the areas they
// cover on the screen, or the whole window when it asked to be drawn
// again. Nothing while held, or while the window is minimised or hidden.
void FlushShownBlocks();
void HoldShowing(bool hold);
// The window changed size, was uncovered or shows again: the next
// FlushShownBlocks draws it whole.
void ShowFrameAgain();
}  // namespace sdl
namespace headless {
// Failures a test injected; each call takes one.
bool TakeSurfaceFailure();
bool TakeLockFailure();
// False while the primary is lost and cannot be restored yet.
bool PrimaryReady();
}  // namespace headless

// ---- Clipboard ----
// The back ends hold the host's UTF-8 text only; private blocks live in the
// shared layer on both.
namespace sdl {
bool SetClipboardText(const std::string& utf8);
bool HasClipboardText();
bool GetClipboardText(std::string* utf8);
}  // namespace sdl
namespace headless {
bool SetClipboardText(const std::string& utf8);
bool HasClipboardText();
bool GetClipboardText(std::string* utf8);
bool ClipboardRegistrationFails();
// True (and one failure used up) when the next write is to fail.
bool TakeClipboardWriteFailure();
}  // namespace headless

// The system's HTTP client (HttpCurl.cpp); the address is already checked.
struct HttpResult;
namespace curl {
HttpResult HttpGet(const std::string& url, size_t maxBytes, uint32_t timeoutMs);
}  // namespace curl

// The web-address opener of a desktop session (UrlOpenerPosix.cpp).
namespace desktop {
bool LaunchUrlOpener(const std::string& url);
}  // namespace desktop

}  // namespace plat

namespace plat::audio {
namespace sdl {
bool StartAudio(std::string* error);
void QuitAudio();
// The device calls Mix from its own thread.
bool OpenAudioDevice(std::string* error);
void ResumeAudioDevice();
// Waits for a callback in progress.
void CloseAudioDevice();
}  // namespace sdl
namespace headless {
void Log(std::string text);
bool StartupSucceeds();
bool DriverOpens(uint32_t flags);
}  // namespace headless
}  // namespace plat::audio

namespace plat::midi {

struct MidiSynth;  // the synthesiser back end's

struct MidiStream {
  bool headless = true;
  Callback callback = nullptr;
  uintptr_t instance = 0;
  uint32_t division = 96;
  uint32_t tempo = 500000;
  bool running = false;
  std::deque<StreamHeader*> queue;
  // Synthesiser back end.
  MidiSynth* synth = nullptr;
  uint32_t source = 0;
  uint32_t eventOffset = 0;  // in the buffer at the head of the queue
  bool waiting = false;      // the delta of that event is being waited out
  double waitFrames = 0;
};

struct MidiPending {
  uint32_t message;
  StreamHeader* header;
  uint32_t offset;
};

struct MidiStreams {
  std::mutex lock;
  std::map<StreamHandle, std::unique_ptr<MidiStream>> streams;
  StreamHandle next = 1;
};
MidiStreams& Streams();
MidiStream* FindStream(MidiStreams& g, StreamHandle h);
// Calls the stream's callback for each message, outside the lock.
void DeliverPending(StreamHandle h, Callback cb, uintptr_t instance, const std::vector<MidiPending>& pending);
// Whether streams opened now are headless.
bool MidiHeadless();
// Into the headless log, when that back end is chosen.
void LogRequest(std::string text);
std::string HexWord(uint32_t v);

namespace sdl {
// A synthesiser for a new stream, or null; handed back when the stream closes.
MidiSynth* TakeSynth();
void GiveBackSynth(MidiSynth* synth);
void SendToSynth(MidiSynth* synth, uint32_t message);
void AllNotesOff(MidiSynth* synth);
// The audio thread's work for one stream.
void Render(StreamHandle h, int32_t* mix, size_t frames);
}  // namespace sdl
namespace headless {
void Log(std::string text);
}  // namespace headless

}  // namespace plat::midi
