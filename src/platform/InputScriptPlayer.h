#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/InputScript.h"

// Plays an input script into the main window's scripted input, one main-loop
// pass at a time: each pass carries out the steps up to the next wait, and
// the events go out stamped with the clock of that pass. Both back ends take
// scripted input before their own, so a play can be replayed in a window too.
namespace plat {

class InputScriptPlayer {
 public:
  enum class State { Running, Finished, Failed };

  struct Hooks {
    // Whether a pane of the named class is on the screen (the application
    // answers from its pane tree); without it every "wait for" fails.
    std::function<bool(const std::string& paneClass)> paneExists;
    // A "step" line was reached (after the steps before it were played).
    std::function<void(const std::string& name, int line)> stepReached;
  };

  // Relative screenshot names are taken from shotFolder (the folder the
  // program was started in; the program moves to its data folder later).
  InputScriptPlayer(std::vector<InputStep> steps, std::string shotFolder);

  void SetHooks(Hooks hooks) { hooks_ = std::move(hooks); }
  Hooks& GetHooks() { return hooks_; }

  // Called once at the start of every main-loop pass.
  State Pass();
  State GetState() const { return state_; }
  // "step NAME, line N: ..." once Failed.
  const std::string& Error() const { return error_; }
  const std::string& StepName() const { return stepName_; }
  uint64_t Passes() const { return passes_; }
  // The screenshot files written, as host paths.
  const std::vector<std::string>& Screenshots() const { return shots_; }

 private:
  // Carries out one step; false when the pass ends here (a wait).
  bool Play(const InputStep& step);
  void Type(const std::string& utf8);
  void Fail(const InputStep& step, const std::string& why);

  std::vector<InputStep> steps_;
  std::string shotFolder_;
  Hooks hooks_;
  size_t next_ = 0;
  State state_ = State::Running;
  std::string error_;
  std::string stepName_;
  uint64_t passes_ = 0;
  uint64_t waitLeft_ = 0;  // passes of the current wait still to run
  bool waiting_ = false;
  std::vector<std::string> shots_;
};

}  // namespace plat
