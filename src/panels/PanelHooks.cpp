// The game panels' hooks into their neighbours.
#include "panels/PanelHooks.h"

PanelHooks& GetPanelHooks() {
  static PanelHooks hooks;
  return hooks;
}

void ResetPanelHooks() { GetPanelHooks() = PanelHooks{}; }

namespace panel_hooks {
bool ChatMode() {
  const PanelHooks& h = GetPanelHooks();
  return h.chatMode && h.chatMode();
}
bool SkillSpellSelectByToggle() {
  const PanelHooks& h = GetPanelHooks();
  return h.skillSpellSelectByToggle && h.skillSpellSelectByToggle();
}
void SaveSettings() {
  const PanelHooks& h = GetPanelHooks();
  if (h.saveSettings) h.saveSettings();
}
}  // namespace panel_hooks
