/*
 * Reads the starting character text into ZA_HumanData records. Parse walks it line by line as a
 * small state machine. Outside a block it waits for _START_HUMAN. Inside a block it sets fields by
 * key, opens one of four named sections or ends the block on _END_HUMAN; inside a section each
 * line becomes a numbered, named entry of the matching list until that section's close. Each
 * finished block is copied into a newly owned record at the end of the list, and the two loaders
 * only fetch bytes and hand them to Parse.
 */
#include "Adventure/ZA_HumanData.h"

#include "Adventure/ZA_TextColumns.h"
#include "core/FastFile.h"
#include "platform/File.h"

namespace {
// kOutside waits for a block, kInBlock reads fields, and the other four collect one list each.
enum State { kOutside, kInBlock, kSpells, kSkills, kInventory, kEquipment };

struct Section {
  const char* open;
  const char* close;
  State state;
};
// Each section's open and close keys and the state it sets; Parse opens sections and SectionOf
// closes them from this one table.
constexpr Section kSections[] = {
    {"spell", "spell_end", kSpells},
    {"skill", "skill_end", kSkills},
    {"inventory", "inventory_end", kInventory},
    {"equipment", "equipment_end", kEquipment},
};

// Only called with a section state; any other state falls back to the first row.
const Section& SectionOf(State state) {
  for (const Section& s : kSections)
    if (s.state == state) return s;
  return kSections[0];
}

// kEquipment and any state not listed land on the equipment list.
std::vector<ZA_HumanDataEntry>& ListOf(ZA_HumanData& r, State state) {
  switch (state) {
    case kSpells: return r.spells;
    case kSkills: return r.skills;
    case kInventory: return r.inventory;
    default: return r.equipment;
  }
}

// "hit" and "mana": "%d,%d"; a number that is not there leaves its field.
void ScanTwo(std::string_view value, int32_t out[2]) {
  // "12,30" sets out[0] to 12 and out[1] to 30; "12" sets only out[0]; no leading number leaves
  // both.
  int32_t v;
  size_t used;
  if (!ZA_ScanInt(value, v, used)) return;
  out[0] = v;
  value.remove_prefix(used);
  if (!value.starts_with(',')) return;
  value.remove_prefix(1);
  if (ZA_ScanInt(value, v, used)) out[1] = v;
}

// The first word of a value, kept to the entry's room without splitting a
// double-byte character.
std::string FirstWord(std::string_view value, size_t maxBytes) {
  // Quotes are off, so a quote character is part of the word, not a delimiter.
  ZA_TextColumns words(value);
  words.SetQuotes(false);
  return words.NextToken(maxBytes);
}

// Sets a field of the block from a field line; false when the key names none.
bool SetField(ZA_HumanData& r, std::string_view key, std::string_view value) {
  auto is = [&](const char* k) { return ZA_EqualsNoCase(key, k); };
  auto number = [&] { return ZA_TextToInt(value); };
  if (is("name")) {
    ZA_TextColumns tokens(value);
    // Only the first token of the value is kept, at most 31 bytes.
    r.name = tokens.NextToken(ZA_HumanData::kMaxNameBytes);
  } else if (is("gender")) {
    // Number fields are truncated to their width: "gender 300" stores 44.
    r.gender = static_cast<uint8_t>(number());
  } else if (is("class")) {
    r.charClass = static_cast<uint8_t>(number());
  } else if (is("hair")) {
    r.hair = static_cast<uint16_t>(number());
  } else if (is("color")) {
    r.color = static_cast<uint8_t>(number());
  } else if (is("str")) {
    r.strength = static_cast<uint8_t>(number());
  } else if (is("dex")) {
    r.dexterity = static_cast<uint8_t>(number());
  } else if (is("int")) {
    r.intelligence = static_cast<uint8_t>(number());
  } else if (is("con")) {
    r.constitution = static_cast<uint8_t>(number());
  } else if (is("wis")) {
    r.wisdom = static_cast<uint8_t>(number());
  } else if (is("hit")) {
    ScanTwo(value, r.hit);
  } else if (is("mana")) {
    ScanTwo(value, r.mana);
  } else if (is("exp")) {
    r.experience = static_cast<uint32_t>(number());
  } else if (is("lev")) {
    r.level = static_cast<uint8_t>(number());
  } else if (is("levupPt")) {
    r.levelUpPoints = static_cast<uint16_t>(number());
  } else {
    return false;
  }
  return true;
}
}  // namespace

ZA_HumanData::ZA_HumanData() {
  inventory.reserve(10);
  skills.reserve(10);
  spells.reserve(10);
  equipment.reserve(10);
}

const ZA_HumanData* ZA_HumanDataList::At(int32_t index) const {
  if (index < 0 || index >= Size()) return nullptr;
  return records_[static_cast<size_t>(index)].get();
}

int32_t ZA_HumanDataList::Parse(std::string_view text) {
  int32_t added = 0;
  // nation and money have no key, so every record keeps their defaults of 1 and 0.
  State state = kOutside;
  ZA_HumanData working;
  // Lines are split on CR and LF, so both line endings work and empty lines are skipped below.
  ZA_TextColumns lines(text, "\r\n");
  lines.SetQuotes(false);
  std::string_view line;
  while (lines.NextTokenRef(line)) {
    // Lines are texts: a zero byte ends one.
    line = line.substr(0, line.find('\0'));
    ZA_TextColumns tokens(line);
    std::string_view key;
    // A line with no token carries nothing and changes no state.
    if (!tokens.NextTokenRef(key)) continue;
    std::string_view value = tokens.Rest();

    if (state == kOutside) {
      if (ZA_EqualsNoCase(key, "_START_HUMAN")) {
        // A fresh record per block keeps fields and lists of the previous block from carrying
        // over; lines before the first _START_HUMAN are ignored.
        working = ZA_HumanData();
        state = kInBlock;
      }
      continue;
    }
    if (state == kInBlock) {
      // Field keys are tried before _END_HUMAN; a key that matches nothing here and opens no
      // section is ignored.
      if (SetField(working, key, value)) continue;
      if (ZA_EqualsNoCase(key, "_END_HUMAN")) {
        // The record is copied from the working one; a block still open when the text ends adds
        // nothing.
        records_.push_back(std::make_unique<ZA_HumanData>(working));
        ++added;
        state = kOutside;
        continue;
      }
      for (const Section& s : kSections)
        if (ZA_EqualsNoCase(key, s.open)) state = s.state;
      continue;
    }
    // Inside a section only its own close returns to the block; every other line, _END_HUMAN
    // included, becomes an entry.
    if (ZA_EqualsNoCase(key, SectionOf(state).close)) {
      state = kInBlock;
      continue;
    }
    ZA_HumanDataEntry entry;
    // "3 Sword" gives number 3 and name "Sword"; the number is cut to 8 bits.
    entry.number = static_cast<uint8_t>(ZA_TextToInt(key));
    entry.name = FirstWord(value, ZA_HumanDataEntry::kMaxNameBytes);
    ListOf(working, state).push_back(std::move(entry));
  }
  return added;
}

int32_t ZA_HumanDataList::LoadFromFile(const std::string& hostPath) {
  std::vector<uint8_t> bytes;
  // An unreadable file adds nothing and leaves the list as it was.
  if (!plat::ReadWholeFile(hostPath, bytes)) return 0;
  return Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

int32_t ZA_HumanDataList::LoadFromArchive(const char* entryName) {
  FastFile* archive = GetAdvArchive();
  if (!entryName || !archive || !archive->IsOpen()) return 0;
  FastFileHandle* entry = archive->OpenEntry(entryName);
  if (!entry) return 0;
  const uint8_t* data = archive->GetData(entry);
  const int32_t size = FastFile::GetSize(entry);
  int32_t added = 0;
  if (data && size > 0) added = Parse(std::string_view(reinterpret_cast<const char*>(data), static_cast<size_t>(size)));
  // Parse copies every name into strings, so the entry's bytes can be released here.
  FastFile::CloseEntry(entry);
  return added;
}
