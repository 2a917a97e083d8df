#pragma once
// The door through which the information window's checks read the player:
// the own character's values, the equipment window's profile bytes, the
// spells and skills the side panel's pages hold, and the record of deeds;
// and through which the record-of-deeds page reaches the portrait and
// profile that the bottom bar keeps.
// Those stand in the world view and the game panels; the application
// installs the door that asks them, tests install a fake. Each part that is
// missing on the screen (no own character pane, no equipment window, no side
// panel) answers "none", and the checks say what that means.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct PixMap;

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

  // The portrait and profile (a door without the bottom bar reads and
  // stores nothing). Reads a portrait-and-profile block from its
  // rest-length field on into portrait (the caller's, freed when the block
  // has none) and text (at most maxText bytes, never half a character);
  // false, with both as they were, when the block's lengths do not fit.
  virtual bool ReadPortraitAndProfile(const uint8_t* /*data*/, size_t /*length*/, PixMap* /*portrait*/,
                                      std::string* /*text*/, size_t /*maxText*/) {
    return false;
  }
  // Stores the edited profile text where the packet is built from; false
  // when it was not written.
  virtual bool StoreProfile(const std::string& /*text*/) { return false; }
  // The bar is told of the edit, then sends the portrait and profile.
  virtual void OnProfileEdited(const std::string& /*text*/) {}
  virtual void SendProfile() {}
};

// The record of deeds of the information window: which deed keys it holds
// (compared byte for byte).
class DeedBook {
 public:
  virtual ~DeedBook() = default;
  virtual bool HasDeed(std::string_view key) const = 0;
};
