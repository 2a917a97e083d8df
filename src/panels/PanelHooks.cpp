// The game panels' hooks into their neighbours.
#include "panels/PanelHooks.h"
#include "core/Seams.h"

// One shared instance, created on first use; the application or a test fills its entries in place.
PanelHooks& GetPanelHooks() {
  static PanelHooks hooks;
  return hooks;
}

// Assigning a default-built struct empties every std::function entry at once.
void ResetPanelHooks() { GetPanelHooks() = PanelHooks{}; }

namespace panel_hooks {
bool ChatMode() {
  const PanelHooks& h = GetPanelHooks();
  // Each accessor first tests that the entry is set. An empty entry gives the stated default
  // without a call, as with false here.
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
  // A null name answers false without calling the hook.
  return name && h.isFriend && h.isFriend(name);
}
bool IsFamily(const char* name) {
  const PanelHooks& h = GetPanelHooks();
  return name && h.isFamily && h.isFamily(name);
}
bool GroupAnswer() {
  const PanelHooks& h = GetPanelHooks();
  return h.groupAnswer && h.groupAnswer();
}
void SetGroupAnswer(bool on) {
  const PanelHooks& h = GetPanelHooks();
  if (h.setGroupAnswer) h.setGroupAnswer(on);
}
uint32_t ScrollLevel() {
  const PanelHooks& h = GetPanelHooks();
  // Answers 0 when no hook is set.
  return h.scrollLevel ? h.scrollLevel() : 0;
}
void SetScrollLevel(uint32_t level) {
  const PanelHooks& h = GetPanelHooks();
  if (h.setScrollLevel) h.setScrollLevel(level);
}
void SetSkillSpellSelectByToggle(bool on) {
  const PanelHooks& h = GetPanelHooks();
  if (h.setSkillSpellSelectByToggle) h.setSkillSpellSelectByToggle(on);
}
std::string Macro(int32_t n) {
  const PanelHooks& h = GetPanelHooks();
  // Answers an empty text when no hook is set. Any index n goes to the hook unchecked.
  return h.macro ? h.macro(n) : std::string();
}
void SetMacro(int32_t n, const std::string& text) {
  const PanelHooks& h = GetPanelHooks();
  if (h.setMacro) h.setMacro(n, text);
}
bool SaveMacros() {
  const PanelHooks& h = GetPanelHooks();
  // Answers false both when no hook is set and when the hook reports that saving failed.
  return h.saveMacros && h.saveMacros();
}
std::string FriendName(int32_t n) {
  const PanelHooks& h = GetPanelHooks();
  return h.friendName ? h.friendName(n) : std::string();
}
void SetFriendName(int32_t n, const std::string& name) {
  const PanelHooks& h = GetPanelHooks();
  if (h.setFriendName) h.setFriendName(n, name);
}
bool SaveFriendList() {
  const PanelHooks& h = GetPanelHooks();
  return h.saveFriendList && h.saveFriendList();
}
}  // namespace panel_hooks

// Each lambda reads the entry when it is called, not when it is registered. It answers whether
// that named entry is set at that moment, so a ResetPanelHooks call shows up as false.
QV_SEAM("PanelHooks.chatMode", [] { return bool(GetPanelHooks().chatMode); });
QV_SEAM("PanelHooks.skillSpellSelectByToggle", [] { return bool(GetPanelHooks().skillSpellSelectByToggle); });
QV_SEAM("PanelHooks.saveSettings", [] { return bool(GetPanelHooks().saveSettings); });
QV_SEAM("PanelHooks.isFriend", [] { return bool(GetPanelHooks().isFriend); });
QV_SEAM("PanelHooks.isFamily", [] { return bool(GetPanelHooks().isFamily); });
QV_SEAM("PanelHooks.groupAnswer", [] { return bool(GetPanelHooks().groupAnswer); });
QV_SEAM("PanelHooks.setGroupAnswer", [] { return bool(GetPanelHooks().setGroupAnswer); });
QV_SEAM("PanelHooks.scrollLevel", [] { return bool(GetPanelHooks().scrollLevel); });
QV_SEAM("PanelHooks.setScrollLevel", [] { return bool(GetPanelHooks().setScrollLevel); });
QV_SEAM("PanelHooks.setSkillSpellSelectByToggle", [] { return bool(GetPanelHooks().setSkillSpellSelectByToggle); });
QV_SEAM("PanelHooks.macro", [] { return bool(GetPanelHooks().macro); });
QV_SEAM("PanelHooks.setMacro", [] { return bool(GetPanelHooks().setMacro); });
QV_SEAM("PanelHooks.saveMacros", [] { return bool(GetPanelHooks().saveMacros); });
QV_SEAM("PanelHooks.friendName", [] { return bool(GetPanelHooks().friendName); });
QV_SEAM("PanelHooks.setFriendName", [] { return bool(GetPanelHooks().setFriendName); });
QV_SEAM("PanelHooks.saveFriendList", [] { return bool(GetPanelHooks().saveFriendList); });
