#pragma once
// The door through which the information window's checks read the player:
// the own character's values, the equipment window's profile bytes, the
// spells and skills the side panel's pages hold, and the record of deeds.
// Those stand in the world view and the game panels; the application
// installs the door that asks them, tests install a fake. Each part that is
// missing on the screen (no own character pane, no equipment window, no side
// panel) answers "none", and the checks say what that means.
#include <cstdint>
#include <optional>
#include <string_view>

// The own character's values as the last status packet left them.
struct InfoCharacter {
  int32_t level = 0;
  int32_t secondLevel = 0;
  int32_t strength = 0;
  int32_t intelligence = 0;
  int32_t wisdom = 0;
  int32_t dexterity = 0;
  int32_t constitution = 0;
};

// The bytes of the own-look packet that the window compares.
struct InfoProfile {
  int32_t characterClass = 0;
  int32_t grade = 0;
  int32_t secondPath = 0;  // the second-path flag, not 0 when set
};

enum class KnownKind : uint8_t { Skill, Spell };

class InfoPlayer {
 public:
  InfoPlayer() = default;
  virtual ~InfoPlayer();
  InfoPlayer(const InfoPlayer&) = delete;
  InfoPlayer& operator=(const InfoPlayer&) = delete;

  // The installed door, or null.
  static InfoPlayer* Installed();
  static void Install(InfoPlayer* player);
  // Uninstalling a door that is not the installed one changes nothing.
  static void Uninstall(InfoPlayer* player);

  // None without an own character pane.
  virtual std::optional<InfoCharacter> Character() const = 0;
  // None without an equipment window.
  virtual std::optional<InfoProfile> Profile() const = 0;
  // The level that the first slot of that name shows (-1 when it shows
  // none); none when no slot of the kind holds the name, or without the
  // side panel.
  virtual std::optional<int32_t> KnownLevel(KnownKind kind, std::string_view name) const = 0;
};

// The record of deeds of the information window: which deed keys it holds
// (compared byte for byte).
class DeedBook {
 public:
  virtual ~DeedBook() = default;
  virtual bool HasDeed(std::string_view key) const = 0;
};
