#pragma once
// The player as the information window's checks read it, set by the test:
// the own character's values, the equipment window's profile bytes, the
// spells and skills of the side panel's pages and the record of deeds. A
// part left unset answers "none", as when that pane is missing.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "dialogs/info/InfoPlayer.h"

class FakeInfoPlayer : public InfoPlayer {
 public:
  FakeInfoPlayer() { Install(this); }

  std::optional<InfoCharacter> Character() const override { return character; }
  std::optional<InfoProfile> Profile() const override { return profile; }
  std::optional<int32_t> KnownLevel(KnownKind kind, std::string_view name) const override {
    const auto& known = kind == KnownKind::Spell ? spells : skills;
    const auto it = known.find(std::string(name));
    if (it == known.end()) return std::nullopt;
    return it->second;
  }

  std::optional<InfoCharacter> character;
  std::optional<InfoProfile> profile;
  std::map<std::string, int32_t> spells;  // name -> level its slot shows
  std::map<std::string, int32_t> skills;
};

class FakeDeedBook : public DeedBook {
 public:
  FakeDeedBook(std::set<std::string> keys = {}) : deeds(std::move(keys)) {}
  bool HasDeed(std::string_view key) const override { return deeds.count(std::string(key)) != 0; }
  std::set<std::string> deeds;
};
