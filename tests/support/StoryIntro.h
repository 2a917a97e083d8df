#pragma once
// The sample adventure's new game opens with its intro story, which a
// player cannot cut short the first time it runs. Tests of the game behind
// it wait for the intro and end it as its own last step does.
#include <functional>

namespace story_intro {

// Runs pass() until a story movie stands on the screen, at most passes
// times; whether one does.
bool WaitUntilShown(const std::function<void()>& pass, int passes);

// Ends every story movie on the screen as its last step does: the pane
// goes and the server hears of the end.
void EndShown();

}  // namespace story_intro
