#pragma once
// The one door through which the slot panes and the window button row reach
// the windows of the game that stand apart from them: the gold dialogs, the
// spell argument inputs and the cast delay, the denied lists, the books, the
// trade and manufacture windows whose presence holds item requests back,
// what the pages ask of the side panel, the container and the equipment
// windows, and the options menu, the macro and settings dialogs, the town
// map and the user count window. Each entry
// is empty until its window exists: an empty entry opens nothing and sends
// nothing, and the questions answer "none". The application installs its
// object at start-up; tests install a recording one.
#include <cstdint>

#include "core/Geometry.h"

class InventoryPane;
class Pane;
class SSelfLook;
class SpellInvItemPane;

class GameWindows {
 public:
  GameWindows() = default;
  virtual ~GameWindows();
  GameWindows(const GameWindows&) = delete;
  GameWindows& operator=(const GameWindows&) = delete;

  // The installed object, or a built-in empty one while none is installed.
  static GameWindows& Current();
  // Null goes back to the built-in one.
  static void Install(GameWindows* windows);
  // Uninstalling an object that is not the installed one changes nothing.
  static void Uninstall(GameWindows* windows);

  // Gold: the gold line dropped on a cell, or given to a character.
  virtual void OpenDropGold(uint32_t /*cellX*/, uint32_t /*cellY*/) {}
  virtual void OpenGiveGold(uint32_t /*targetId*/) {}

  // Spell arguments: a text (kind 1), or count numbers (kinds 3, 4, 6, 7).
  virtual void OpenTextSpellInput(SpellInvItemPane& /*spell*/) {}
  virtual void OpenNumberSpellInput(SpellInvItemPane& /*spell*/, int32_t /*count*/) {}
  // Every cast goes through the cast delay: the whole client packet, the
  // spell's icon, its cast-line count and its whole name.
  virtual void CastSpell(const uint8_t* /*packet*/, int32_t /*length*/, uint16_t /*icon*/, uint8_t /*castLineCount*/,
                         const char* /*name*/) {}

  // The denied lists of a map (names as the slots keep them: an item's
  // kept name, a skill's or spell's base name).
  virtual bool IsItemDenied(const char* /*name*/, uint16_t /*map*/) { return false; }
  virtual bool IsSkillDenied(const char* /*baseName*/, uint16_t /*map*/) { return false; }
  virtual bool IsSpellDenied(const char* /*baseName*/, uint16_t /*map*/) { return false; }

  // The skill and spell books, opened for one slot.
  virtual void OpenSkillBook(uint8_t /*slot*/, uint16_t /*icon*/, const char* /*name*/) {}
  virtual void OpenSpellBook(uint8_t /*slot*/, uint16_t /*icon*/, uint8_t /*kind*/, const char* /*name*/,
                             const char* /*prompt*/, uint8_t /*castLineCount*/) {}

  // Trade and manufacture: while a trade window is open (count above 0) or
  // the manufacture window exists, requests that move items are not sent.
  virtual int32_t TradeOpenCount() { return 0; }
  virtual bool ManufactureWindowExists() { return false; }

  // The side panel's one-line description: the name under the pointer, and
  // closing it on the next dispatcher pass.
  virtual void ShowPanelDescription(const char* /*text*/) {}
  virtual void HidePanelDescriptionSoon() {}
  // The container window opened by the inventory's container mark (the
  // payload); false when none opened.
  virtual bool OpenContainer(const uint8_t* /*payload*/, uint32_t /*length*/, InventoryPane* /*inventory*/) {
    return false;
  }
  // Hiding the inventory hides the player's equipment window.
  virtual void HideEquipWindow() {}
  // A second request for the inventory page shown: the equipment window
  // comes to the front with the player's profile, or goes when shown.
  virtual void ToggleEquipWindow() {}
  // The side panel puts its separator in front again after the inventory
  // changed its size.
  virtual void ReattachSeparator() {}
  // The bottom bar's doors. The equipment window takes the portrait and
  // profile packet from its rest-length field on; the help button opens
  // the information window the equipment window holds (false when it
  // holds none).
  virtual bool EquipmentWindowExists() { return false; }
  virtual void HandProfileToEquipment(const uint8_t* /*data*/, int32_t /*length*/) {}
  virtual bool OpenInformationWindow() { return false; }
  // The information window's record of deeds, while one exists: the
  // portrait and profile packet the equipment window was handed, and the
  // deeds of the own profile packet.
  virtual void HandProfileToInformationWindow(const uint8_t* /*data*/, int32_t /*length*/) {}
  virtual void HandDeedsToInformationWindow(const SSelfLook& /*look*/) {}
  // Whether an information window is open, and the pane the equipment
  // window records for it: a lost link's alert then covers the screen
  // beside that pane.
  virtual bool IsInformationWindowOpen() { return false; }
  virtual Pane* InformationWindowAlertOwner() { return nullptr; }
  // The equipment window's family list button.
  virtual void OpenFamilyList() {}
  virtual void OpenTownMap() {}
  virtual void OpenGroupView(const Rect& /*buttonRect*/) {}
  // The side panel's expanded inventory.
  virtual bool IsInventoryExpanded() { return false; }
  virtual void ToggleInventoryExpanded() {}
  // Asks before opening a web address (flag 1 for a server's type 1).
  virtual void OpenUrlAlert(const char* /*address*/, uint8_t /*flag*/) {}
  // The window button row's windows: the options menu, the macro and game
  // settings dialogs (opened only while not open), the town map (above), and the
  // user count window, made hidden under the game screen's root pane and
  // thrown away by the row.
  virtual void OpenOptionsMenu() {}
  virtual bool IsMacroDialogOpen() { return false; }
  virtual void OpenMacroDialog() {}
  virtual bool IsGameSettingDialogOpen() { return false; }
  virtual void OpenGameSettingDialog() {}
  virtual Pane* CreateUserCountWindow(Pane* /*root*/) { return nullptr; }
  // The options menu's dialogs: each press builds a new one that slides
  // out beside the menu.
  enum class OptionDialog { kFriendList, kMacro, kGameSetting };
  virtual void OpenFromOptions(OptionDialog /*dialog*/) {}
};
