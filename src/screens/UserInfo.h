#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// The player's personal lists: ten macro texts, twenty friend names and
// twenty family names, kept in "Macro.cfg", "Friendlist.cfg" and
// "Familylist.cfg" of the adventure folder. Built when the player's
// character pane is, written back when it goes; the dialogs edit the fields
// and save the file they changed.
class UserInfo {
 public:
  static constexpr int kMacroCount = 10;
  static constexpr int kFriendCount = 20;
  static constexpr int kFamilyCount = 20;
  static constexpr size_t kMacroSize = 128;
  static constexpr size_t kFriendSize = 40;
  static constexpr size_t kFamilyLineMax = 40;  // bytes of one family line
  static constexpr size_t kFamilySize = kFamilyLineMax + 1;

  // Reads the three files (creating the adventure folder when missing).
  UserInfo();
  virtual ~UserInfo();
  UserInfo(const UserInfo&) = delete;
  UserInfo& operator=(const UserInfo&) = delete;

  void Load();
  void LoadMacros();
  void LoadFriendList();
  void LoadFamilyList();
  // Each false when its file cannot be written (the old file stays).
  bool SaveMacros();
  bool SaveFriendList();
  bool SaveFamilyList();

  char macros[kMacroCount][kMacroSize] = {};
  char friendNames[kFriendCount][kFriendSize] = {};
  char familyNames[kFamilyCount][kFamilySize] = {};
};

// ".\adventure\" + name, for a plain file name of the adventure folder.
// Empty when the name is empty, holds a path separator, a drive colon or
// "..", or the path would exceed 259 bytes.
std::string PrefixAdventureFolder(std::string_view name);
