// The information window's door to the own character pane, the equipment
// window, the side panel and the bottom bar.
#include "app/InfoPlayerJoin.h"

#include <string>

#include "panels/BackPane.h"
#include "panels/EquipPane.h"
#include "panels/GameButtonsPane.h"
#include "panels/PortraitProfile.h"
#include "panels/SidePanel.h"
#include "world/UserPane.h"

// Empty until the player pane exists; otherwise copies its status values, with secondLevel taken
// from fifthByte.
std::optional<InfoCharacter> PanelInfoPlayer::Character() const {
  const UserPane* user = UserPane::GetInstance();
  if (!user) return std::nullopt;
  const UserStatusValues& v = user->GetStatusValues();
  InfoCharacter c;
  c.level = v.level;
  c.secondLevel = v.fifthByte;
  c.strength = v.strength;
  c.intelligence = v.intelligence;
  c.wisdom = v.wisdom;
  c.dexterity = v.dexterity;
  c.constitution = v.constitution;
  return c;
}

// Empty without the equipment window, whose three profile values fill the result.
std::optional<InfoProfile> PanelInfoPlayer::Profile() const {
  const EquipPane* equipment = EquipPane::GetInstance();
  if (!equipment) return std::nullopt;
  return InfoProfile{equipment->ClassNumber(), equipment->SecondProfileByte(), equipment->ThirdProfileByte()};
}

// Skill searches list 0 and any other kind list 1; the view is copied into a std::string to give a
// terminated name. A failed search returns empty, never the -1 start value.
std::optional<int32_t> PanelInfoPlayer::KnownLevel(KnownKind kind, std::string_view name) const {
  const GameButtonsPane* panel = side_panel::Get();
  if (!panel) return std::nullopt;
  int32_t level = -1;
  if (!panel->FindSkillOrSpell(kind == KnownKind::Skill ? 0 : 1, std::string(name).c_str(), &level))
    return std::nullopt;
  return level;
}

bool PanelInfoPlayer::ReadPortraitAndProfile(const uint8_t* data, size_t length, PixMap* portrait, std::string* text,
                                             size_t maxText) {
  // The reader keeps its picture in its own owner; the page's map moves in
  // and back out.
  portrait::Picture picture;
  // The caller's map moves into the reader's picture and back afterwards, and the picture is then
  // emptied so it keeps nothing; a null portrait reads only the text.
  if (portrait) {
    picture.Map() = *portrait;
    *portrait = PixMap{};
  }
  const bool ok = portrait::ReadPortraitAndProfile(data, length, portrait ? &picture : nullptr, text, maxText);
  if (portrait) {
    *portrait = picture.Map();
    picture.Map() = PixMap{};
  }
  return ok;
}

bool PanelInfoPlayer::StoreProfile(const std::string& text) { return portrait::WriteProfileText(text); }

// The edited text itself is ignored: the bar is only told that an edit happened, and nothing
// happens without a bar.
void PanelInfoPlayer::OnProfileEdited(const std::string&) {
  if (BackPane* bar = BackPane::GetInstance()) bar->OnProfileEdited();
}

void PanelInfoPlayer::SendProfile() {
  if (BackPane* bar = BackPane::GetInstance()) bar->SendProfile(true);
}
