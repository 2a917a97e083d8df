#pragma once
// What the game panels need of a neighbour they may not include: the
// player's settings, kept by the start screens' configuration. The
// application fills the entries; tests fill their own. An empty entry
// answers false and does nothing.
#include <functional>

struct PanelHooks {
  // ---- settings ----
  // "Chatting Mode": typed characters go to the chat line.
  std::function<bool()> chatMode;
  // "SkillSpellSelectByToggle": S and D flip the page's halves.
  std::function<bool()> skillSpellSelectByToggle;
  // Writes the configuration file with the current values (the volumes
  // among them).
  std::function<void()> saveSettings;
  // ---- the player's lists ----
  // Whether a name equals a non-empty entry of the player's friend list or
  // family list.
  std::function<bool(const char* name)> isFriend;
  std::function<bool(const char* name)> isFamily;
};

PanelHooks& GetPanelHooks();
// Every entry empty again (shutdown and tests).
void ResetPanelHooks();

// The entries read with their empty answers.
namespace panel_hooks {
bool ChatMode();
bool SkillSpellSelectByToggle();
void SaveSettings();
bool IsFriend(const char* name);
bool IsFamily(const char* name);
}  // namespace panel_hooks
