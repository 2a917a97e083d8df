#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The characters the adventure starts with, as described by the starting
// character file ("human1.txt"): one record per "_START_HUMAN" ...
// "_END_HUMAN" block, the player's own character first.

struct ZA_HumanDataEntry {
  static constexpr size_t kMaxNameBytes = 127;

  uint8_t number = 0;  // the slot (unused in the equipment list)
  std::string name;    // of an item, skill or spell definition
};

struct ZA_HumanData {
  static constexpr size_t kMaxNameBytes = 31;

  ZA_HumanData();

  std::string name;
  uint8_t nation = 1;
  uint8_t gender = 0;
  uint8_t charClass = 0;
  uint16_t hair = 0;
  uint8_t color = 0;
  uint8_t strength = 0;
  uint8_t dexterity = 0;
  uint8_t intelligence = 0;
  uint8_t wisdom = 0;
  uint8_t constitution = 0;
  int32_t hit[2] = {0, 0};   // [1] is the base maximum HP
  int32_t mana[2] = {0, 0};  // [1] is the base maximum MP
  uint32_t experience = 0;
  uint8_t level = 0;
  uint16_t levelUpPoints = 0;
  uint32_t money = 0;
  std::vector<ZA_HumanDataEntry> inventory;
  std::vector<ZA_HumanDataEntry> skills;
  std::vector<ZA_HumanDataEntry> spells;
  std::vector<ZA_HumanDataEntry> equipment;
};

// Owns its records, in the order of their blocks.
class ZA_HumanDataList {
 public:
  ZA_HumanDataList() { records_.reserve(128); }

  int32_t Size() const { return static_cast<int32_t>(records_.size()); }
  // Null for a negative index or one not below Size().
  const ZA_HumanData* At(int32_t index) const;

  // Appends a record for each block that ends; returns how many.
  int32_t Parse(std::string_view text);
  // Parses the named entry of the adventure archive; 0 (and the list as it
  // was) when the archive is not open or has no such entry.
  int32_t LoadFromArchive(const char* entryName);
  // The same over a loose file; 0 when it cannot be read.
  int32_t LoadFromFile(const std::string& hostPath);

 private:
  std::vector<std::unique_ptr<ZA_HumanData>> records_;
};
