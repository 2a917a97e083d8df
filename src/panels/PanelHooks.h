#pragma once
// What the game panels need of a neighbour they may not include: the
// player's settings, kept by the start screens' configuration, and the
// player's personal lists (macros, friends), kept beside it. The
// application fills the entries; tests fill their own. An empty entry
// answers false (0, an empty text) and does nothing.
#include <cstdint>
#include <functional>
#include <string>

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

  // "GroupAnswer" and "ScrollLevel", read and changed in memory by the game
  // settings dialog (like the page choice above); saveSettings writes them.
  std::function<bool()> groupAnswer;
  std::function<void(bool)> setGroupAnswer;
  std::function<uint32_t()> scrollLevel;
  std::function<void(uint32_t)> setScrollLevel;
  std::function<void(bool)> setSkillSpellSelectByToggle;

  // Chat macros 0 to 9 and friends 0 to 19, read and changed in place; a
  // text longer than its entry is cut there. Each save writes its file and
  // answers false when it could not.
  std::function<std::string(int32_t n)> macro;
  std::function<void(int32_t n, const std::string& text)> setMacro;
  std::function<bool()> saveMacros;
  std::function<std::string(int32_t n)> friendName;
  std::function<void(int32_t n, const std::string& name)> setFriendName;
  std::function<bool()> saveFriendList;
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
bool GroupAnswer();
void SetGroupAnswer(bool on);
uint32_t ScrollLevel();
void SetScrollLevel(uint32_t level);
void SetSkillSpellSelectByToggle(bool on);
std::string Macro(int32_t n);
void SetMacro(int32_t n, const std::string& text);
bool SaveMacros();
std::string FriendName(int32_t n);
void SetFriendName(int32_t n, const std::string& name);
bool SaveFriendList();
}  // namespace panel_hooks
