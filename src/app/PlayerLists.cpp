// The player's personal lists, the panels' hooks to them and to the game
// settings, and the family list dialog's store.
#include "app/PlayerLists.h"

#include <cstring>
#include <memory>
#include <string>

#include "dialogs/FamilyListDialogPane.h"
#include "panels/PanelHooks.h"
#include "screens/Config.h"
#include "screens/FormatScanner.h"
#include "screens/UserInfo.h"

namespace player_lists {
namespace {

// A function-local static, so the holder exists on first use whatever the static initialisation
// order; it holds null until Open.
std::unique_ptr<UserInfo>& PlayerListsHeld() {
  static std::unique_ptr<UserInfo> lists;
  return lists;
}

class PlayerListsFamilyStore : public FamilyListStore {
 public:
  std::string Entry(int32_t index) const override {
    const UserInfo* lists = Get();
    // A missing list or an index outside 0 to kFamilyCount - 1 reads as an empty name instead of
    // indexing out of bounds.
    if (!lists || index < 0 || index >= UserInfo::kFamilyCount) return {};
    // A field read to its end, whether or not it holds its terminator.
    const char* field = lists->familyNames[index];
    return std::string(field, strnlen(field, UserInfo::kFamilySize));
  }
  void SetEntry(int32_t index, const std::string& name) override {
    UserInfo* lists = Get();
    // Out-of-range indices, or no open lists, drop the name without notice.
    if (lists && index >= 0 && index < UserInfo::kFamilyCount) CopyText(lists->familyNames[index], name);
  }
  bool Save() override {
    UserInfo* lists = Get();
    // Reports failure at once when no lists are open, without attempting a save.
    return lists && lists->SaveFamilyList();
  }
};

}  // namespace

void Open() {
  // Closing first destroys the previous lists before the new ones are read, so two sets never
  // exist at once.
  Close();
  PlayerListsHeld() = std::make_unique<UserInfo>();
}

void Close() { PlayerListsHeld().reset(); }

UserInfo* Get() { return PlayerListsHeld().get(); }

void FillPanelHooks(PanelHooks& hooks) {
  // The settings hooks read and write the live configuration rather than a copy; with no
  // configuration the readers give false or 0 and the writers do nothing.
  hooks.groupAnswer = [] {
    const Config* config = Config::Instance();
    return config && config->groupAnswer != 0;
  };
  hooks.setGroupAnswer = [](bool on) {
    if (Config* config = Config::Instance()) config->groupAnswer = on ? 1 : 0;
  };
  hooks.scrollLevel = [] {
    const Config* config = Config::Instance();
    return config ? config->scrollLevel : 0u;
  };
  hooks.setScrollLevel = [](uint32_t level) {
    if (Config* config = Config::Instance()) config->scrollLevel = level;
  };
  hooks.setSkillSpellSelectByToggle = [](bool on) {
    if (Config* config = Config::Instance()) config->skillSpellSelectByToggle = on ? 1 : 0;
  };
  hooks.macro = [](int32_t n) -> std::string {
    const UserInfo* lists = Get();
    // The number is checked against kMacroCount before indexing, so a negative or too-large value
    // returns empty.
    if (!lists || n < 0 || n >= UserInfo::kMacroCount) return {};
    return lists->macros[n];
  };
  hooks.setMacro = [](int32_t n, const std::string& text) {
    UserInfo* lists = Get();
    if (lists && n >= 0 && n < UserInfo::kMacroCount) CopyText(lists->macros[n], text);
  };
  hooks.saveMacros = [] {
    UserInfo* lists = Get();
    return lists && lists->SaveMacros();
  };
  hooks.friendName = [](int32_t n) -> std::string {
    const UserInfo* lists = Get();
    if (!lists || n < 0 || n >= UserInfo::kFriendCount) return {};
    return lists->friendNames[n];
  };
  hooks.setFriendName = [](int32_t n, const std::string& name) {
    UserInfo* lists = Get();
    if (lists && n >= 0 && n < UserInfo::kFriendCount) CopyText(lists->friendNames[n], name);
  };
  hooks.saveFriendList = [] {
    UserInfo* lists = Get();
    return lists && lists->SaveFriendList();
  };
}

FamilyListStore& FamilyStore() {
  // One store serves the whole program; it keeps no lists of its own and reads through Get on
  // every call, so it follows each Open and Close.
  static PlayerListsFamilyStore store;
  return store;
}

}  // namespace player_lists
