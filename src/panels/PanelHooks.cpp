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
bool IsFriend(const char* name) {
  const PanelHooks& h = GetPanelHooks();
  return name && h.isFriend && h.isFriend(name);
}
bool IsFamily(const char* name) {
  const PanelHooks& h = GetPanelHooks();
  return name && h.isFamily && h.isFamily(name);
}
}  // namespace panel_hooks
