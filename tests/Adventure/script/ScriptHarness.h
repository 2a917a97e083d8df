#pragma once
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "Adventure/script/ZA_Script.h"
#include "Adventure/script/ZA_Script_Context.h"
#include "support/RecordingScriptInterface.h"

// Stands in for the local server: owns the script manager and the recording
// interface, advances the script tick, queues posted events for the next
// pass and drops them while a fade runs, and dispatches movie ends and
// world-map choices at once.
class ScriptHarness {
 public:
  ZA_Script_Manager manager;
  RecordingScriptInterface game;
  int32_t tick = 0;     // the script tick counter
  bool fading = false;  // a screen fade is in progress
  std::vector<std::string> failures;
  int32_t scriptId = -1;

  ScriptHarness() {
    manager.SetFailureHandler([this](const ZA_SCRIPT_EXCEPTION& e, const char*) {
      failures.push_back(std::to_string(e.GetLine()) + ": " + e.GetMessage());
    });
  }

  // Compiles and starts a script; the id, or -1.
  int32_t Run(std::string_view text, const char* name = "main") {
    manager.LoadScript(name, text.data(), static_cast<int32_t>(text.size()));
    manager.SetScriptTick(tick);
    scriptId = manager.Start(name, &game);
    return scriptId;
  }

  // One script tick: the tick event (not during a fade), then the events
  // posted before it.
  void Tick() {
    if (!fading) {
      game.tick = tick;
      const ZA_SCRIPT_EVENT e = ZA_SCRIPT_EVENT::Tick(tick);
      manager.DispatchEvent(&e);
      ++tick;
      manager.SetScriptTick(tick);
    }
    Pump();
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) Tick();
  }
  // Dispatches the events posted so far (later postings wait for the next
  // pass); dropped during a fade.
  void Pump() {
    std::deque<ZA_SCRIPT_EVENT> queue;
    queue.swap(game.posted);
    for (const ZA_SCRIPT_EVENT& e : queue)
      if (!fading) manager.DispatchEvent(&e);
  }
  void Post(const ZA_SCRIPT_EVENT& e) {
    game.posted.push_back(e);
    Pump();
  }
  void Click(uint32_t id) { Post(ZA_SCRIPT_EVENT::Clicked(id)); }
  void Answer(int32_t menuId, int32_t answer) { Post(ZA_SCRIPT_EVENT::Menu(menuId, answer)); }
  void WindowClosed(int32_t windowId) { Post(ZA_SCRIPT_EVENT::HelperWindow(windowId, 2)); }
  void Death(uint32_t id) { Post(ZA_SCRIPT_EVENT::Died(id)); }
  void Spell(uint32_t id, const char* spell) { Post(ZA_SCRIPT_EVENT::Spelled(id, spell)); }
  void FadeDone(int32_t code) {
    fading = false;
    Post(ZA_SCRIPT_EVENT::Fade(code));
  }
  void MovieEnd(uint32_t movie) {
    const ZA_SCRIPT_EVENT e = ZA_SCRIPT_EVENT::MovieEnded(movie);
    manager.DispatchEvent(&e);
  }
  void WorldMap(int32_t choice) {
    const ZA_SCRIPT_EVENT e = ZA_SCRIPT_EVENT::WorldMap(choice);
    manager.DispatchEvent(&e);
  }

  // Game calls other than the posting of events, as "tick:Call(...)".
  std::vector<std::string> Transcript() const {
    std::vector<std::string> out;
    for (const auto& c : game.calls)
      if (c.op != ScriptOp::PostScriptEvent) out.push_back(std::to_string(c.tick) + ":" + c.text);
    return out;
  }
  std::string Joined() const {
    std::string out;
    for (const std::string& s : Transcript()) out += (out.empty() ? "" : " ") + s;
    return out;
  }
  int32_t Global(const char* name) {
    ZA_SCRIPT_VALUE v;
    manager.GetGlobalScope()->FindVariable(name, v);
    return v.GetInteger();
  }
  std::string GlobalText(const char* name) {
    ZA_SCRIPT_VALUE v;
    manager.GetGlobalScope()->FindVariable(name, v);
    return v.GetType() == ZA_SCRIPT_VALUE::kString && v.GetString() ? v.GetString() : "";
  }
  bool Running() const { return !manager.IsIdle(); }
};
