#pragma once
// The application object: creates every subsystem at start-up, wires them
// together, runs the main loop and deletes them again at shutdown. It stands
// above every other folder; nothing below includes it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "core/Geometry.h"
#include "core/LObject.h"
#include "platform/InputScriptPlayer.h"
#include "platform/Window.h"

class Event;

struct AppSettings {
  int32_t width = 640;
  int32_t height = 480;
  int32_t fullScreen = 1;
  const char* name = "Harrowen";
};

// One byte that ends the main loop after the pass in which it is seen; set by
// the window's close, Alt+F4 and the quit commands of the screens.
extern uint8_t QuitFlag;
extern uint64_t MainThreadId;
extern Rect ScreenRect;

// The scheduling classes of RaisePriority, least to most favoured.
enum class PriorityClass { Idle, BelowNormal, Normal, AboveNormal, High, Realtime };

// The program's frame: start-up, the main loop, application events and
// shutdown.
class Canvas;
class QorvinApp : public Singleton<QorvinApp> {
 public:
  // A pre-filter of the main loop's window events: 0 drops the event before
  // it is handled, anything else lets it through.
  using MessageHook = int (*)(const plat::WindowEvent& event);

  QorvinApp();
  ~QorvinApp();

  // 0 when everything was created, -1 when the window or the display could
  // not be; missing data is thrown as GeneralError.
  int Init(const AppSettings& settings);
  int Run();
  int Shutdown();

  void HandleAppEvent(Event& event);
  void SetActive(bool active);
  void OnWindowEvent(const plat::WindowEvent& event);

  // A canvas over the frame being shown, for drawing straight onto it; the
  // same one until ReleaseDC, which every main-loop pass calls before it
  // composes and presents the next frame. Null without a display.
  Canvas* AcquireDC();
  void ReleaseDC();
  bool HasDC() const { return deviceContext_ != nullptr; }

  // Puts the process in the given scheduling class, remembering the one in
  // force before the first change; false when the system refuses (a more
  // favoured class needs the privilege). RestorePriority puts the remembered
  // class back when a change is in force.
  bool RaisePriority(PriorityClass priority);
  void RestorePriority();

  // The window class name: the settings' name, copied by Init. Other windows
  // of the program are named after it.
  const char* ClassName() const { return className_; }

  // Installed by whoever needs to see window events first (null: none).
  MessageHook messageHook = nullptr;

  // Deletes whatever a failed or interrupted start-up made.
  void Abandon();
  int32_t LastAppEvent() const { return lastAppEvent_; }

  // The development settings; the data folder counts from the next Init.
  void SetOptions(const AppOptions& options) { options_ = options; }
  const AppOptions& Options() const { return options_; }

  // Ends Run after this many passes (0: no limit). For unattended runs.
  void SetPassLimit(uint64_t passes) { passLimit_ = passes; }
  bool IsInitialised() const { return initialised_; }

  // A play replayed through the scripted input, one step per main-loop
  // pass: Run ends when it is played out or has failed. While one is set,
  // every pass moves the fake clock on (when that clock is on), so a replay
  // runs alike on every machine. "wait for" asks the pane tree.
  void SetInputScript(std::unique_ptr<plat::InputScriptPlayer> player);
  plat::InputScriptPlayer* InputScript() const { return script_.get(); }
  static constexpr uint32_t kScriptPassMs = 5;
  // The pane tree's dump as it stood when the script failed.
  const std::string& ScriptFailureTree() const { return scriptFailureTree_; }
  // True on a machine of the 10.0.0.0/8 network (found by Init): the map
  // view then never asks for the access code.
  bool IsAccessLockDisabled() const { return onPrivateNetwork_; }
  // Whether the host's first IPv4 address starts with 10.
  static bool HostIsOnPrivateNetwork();
  bool IsFullScreen() const { return fullScreen_ != 0; }
  const char* InitFailure() const { return failure_; }

  // The server's advertisement as the main menu received it: kept for a
  // reader this edition does not have.
  struct PendingMessage {
    std::vector<uint8_t> data;
    uint16_t first = 0;
    uint16_t second = 0;
    uint8_t third = 0;
  };
  void SetPendingMessage(const uint8_t* data, size_t length, uint16_t first, uint16_t second, uint8_t third);
  const PendingMessage& GetPendingMessage() const { return pendingMessage_; }

  // The names of start-up's steps, in start-up order; tear-down undoes the
  // begun ones in reverse.
  static std::vector<const char*> StartStepNames();

 private:
  struct StartSteps;
  // Undoes the begun start-up steps, newest first.
  void TearDown();

  bool initialised_ = false;
  size_t stepsBegun_ = 0;
  bool onPrivateNetwork_ = false;
  bool quitRequested_ = false;
  int32_t fullScreen_ = 0;
  uint64_t passLimit_ = 0;
  int32_t lastAppEvent_ = -1;
  bool terminalOpened_ = false;  // step 5 opens the start terminal once per run
  char className_[256] = {};
  bool priorityChanged_ = false;
  int savedNice_ = 0;
  const char* failure_ = "";
  AppOptions options_;
  std::unique_ptr<plat::InputScriptPlayer> script_;
  std::unique_ptr<Canvas> deviceContext_;
  std::string scriptFailureTree_;
  PendingMessage pendingMessage_;
};

// The name of the lock that keeps a second copy of the program out.
inline constexpr const char* kSingleInstanceName = "Velko.DAZ.SingleInstance";

// The entry routine: the back end and the development settings, single
// instance, Init, Run, Shutdown, and the one handler of every Error. Returns
// the process's exit status (1 too when an input script could not be read
// or failed on the way). A relative data folder or input script counts from
// the folder the program was started in.
int QorvinMain(const AppOptions& options);
