#pragma once
// What the game panels need of neighbours they may not include: the
// player's settings (kept by the start screens' configuration) and the
// emoticon chooser of the world view, which is still to come. The
// application fills the entries it can; tests fill their own. An empty
// entry answers false and does nothing.
#include <cstdint>
#include <functional>

class Pane;

struct PanelHooks {
  // ---- settings ----
  // "Chatting Mode": typed characters go to the chat line.
  std::function<bool()> chatMode;
  // "SkillSpellSelectByToggle": S and D flip the page's halves.
  std::function<bool()> skillSpellSelectByToggle;

  // ---- the window row's emoticon chooser ----
  // The emoticon chooser, made once by the row and opened on the player's
  // current emoticon; the row throws it away.
  std::function<Pane*()> createEmoticonChooser;
  std::function<void(Pane* chooser, int32_t current)> openEmoticonChooser;
};

PanelHooks& GetPanelHooks();
// Every entry empty again (shutdown and tests).
void ResetPanelHooks();

// The entries read with their empty answers.
namespace panel_hooks {
bool ChatMode();
bool SkillSpellSelectByToggle();
}  // namespace panel_hooks
