#pragma once
// The stage of the game panels' tests: the map view's stage (headless
// screen and dispatcher on the fake clock, the recording link, server
// packets through the real factory), icon files for items, skills and
// spells, a stand-in for the game screen's root pane under which panels
// attach, a recording door to the later windows, the world joins of the
// panels, and the player's pane on request. The program's folder is a
// fresh temporary folder, so files of the adventure folder can be written.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/LObject.h"
#include "panels/GameWindows.h"
#include "support/MapViewFixture.h"

class GameButtonsPane;
class Pane;
class SystemMessagePane;
class UserPane;
namespace qvtest {
class ScopedArchive;
}

// The later windows, recorded: each call as one line, e.g. "dropGold 3 4".
// Tests set the trade count, the manufacture window and the denied names.
class RecordingGameWindows : public GameWindows {
 public:
  RecordingGameWindows() { Install(this); }
  ~RecordingGameWindows() override = default;

  void OpenDropGold(uint32_t cellX, uint32_t cellY) override;
  void OpenGiveGold(uint32_t targetId) override;
  void OpenTextSpellInput(SpellInvItemPane& spell) override;
  void OpenNumberSpellInput(SpellInvItemPane& spell, int32_t count) override;
  // Records "cast" and the packet as hex.
  void CastSpell(const uint8_t* packet, int32_t length, uint16_t icon, uint8_t castLineCount,
                 const char* name) override;
  bool IsItemDenied(const char* name, uint16_t map) override;
  bool IsSkillDenied(const char* baseName, uint16_t map) override;
  bool IsSpellDenied(const char* baseName, uint16_t map) override;
  // Record "skillBook ..." and "spellBook ..."; while openBooks is set the
  // books open too, as in the game.
  void OpenSkillBook(uint8_t slot, uint16_t icon, const char* name) override;
  void OpenSpellBook(uint8_t slot, uint16_t icon, uint8_t kind, const char* name, const char* prompt,
                     uint8_t castLineCount) override;
  int32_t TradeOpenCount() override { return tradeOpen; }
  bool ManufactureWindowExists() override { return manufacture; }
  // "describe <text>", "hide description", "container <length>" (opens while
  // containerOpens is set; with realContainer the container window itself
  // opens and answers), "hide equipment", "equipment toggle", "separator".
  // The equipment entries also reach a real equipment window when one
  // exists.
  void ShowPanelDescription(const char* text) override;
  void HidePanelDescriptionSoon() override { calls.push_back("hide description"); }
  bool OpenContainer(const uint8_t* payload, uint32_t length, InventoryPane* inventory) override;
  void HideEquipWindow() override;
  void ToggleEquipWindow() override;
  void ReattachSeparator() override { calls.push_back("separator"); }
  // The bottom bar's doors: "profile <bytes>", "information", "townMap",
  // "groupView", "expand", "url <address> <flag>"; the equipment window's:
  // "deeds profile <bytes>", "deeds <count>", "familyList".
  bool EquipmentWindowExists() override;
  void HandProfileToEquipment(const uint8_t* data, int32_t length) override;
  bool OpenInformationWindow() override;
  void HandProfileToInformationWindow(const uint8_t* data, int32_t length) override;
  void HandDeedsToInformationWindow(const SSelfLook& look) override;
  void OpenFamilyList() override { calls.push_back("familyList"); }
  void OpenTownMap() override { calls.push_back("townMap"); }
  void OpenGroupView(const Rect&) override { calls.push_back("groupView"); }
  bool IsInventoryExpanded() override { return expanded; }
  void ToggleInventoryExpanded() override;
  void OpenUrlAlert(const char* address, uint8_t flag) override;
  // The window row's windows record "options", "macro", "settings",
  // "townMap" (above) and "userCount"; the two dialogs count as open once
  // opened. With realDialogs the macro and settings dialogs open, as in the
  // game, and count as open while they exist.
  void OpenOptionsMenu() override { calls.push_back("options"); }
  bool IsMacroDialogOpen() override;
  void OpenMacroDialog() override;
  bool IsGameSettingDialogOpen() override;
  void OpenGameSettingDialog() override;
  // A stand-in pane, unattached; the row throws it away.
  Pane* CreateUserCountWindow(Pane* root) override;
  // The options menu's dialogs: "fromOptions friends", "fromOptions macro",
  // "fromOptions settings"; with realDialogs the dialog opens beside the
  // menu too.
  void OpenFromOptions(OptionDialog dialog) override;

  std::vector<std::string> calls;
  int32_t tradeOpen = 0;
  bool manufacture = false;
  bool containerOpens = true;
  bool realContainer = false;
  bool equipment = false;
  bool informationWindow = false;
  bool expanded = false;
  std::set<std::string> deniedItems, deniedSkills, deniedSpells;
  bool openBooks = false;
  Pane* book = nullptr;  // the book opened last
  bool macroOpen = false;
  bool settingsOpen = false;
  bool realDialogs = false;
  Pane* userCountWindow = nullptr;
};

class PanelHarness {
 public:
  // Item icon frames of "item001.epf" (frame 135 is the gold line's icon),
  // skill and spell icons of "skill001.epf" and "spell001.epf".
  static constexpr int32_t kItemIconFrames = 136;
  static constexpr int32_t kSkillSpellIconFrames = 8;

  struct Options {
    // The player's pane, entered in the map view's object list.
    bool player = true;
    MapViewFixture::Options map;
  };

  PanelHarness();
  explicit PanelHarness(Options options);
  ~PanelHarness();
  PanelHarness(const PanelHarness&) = delete;
  PanelHarness& operator=(const PanelHarness&) = delete;

  MapViewFixture& Map() { return *map_; }
  PaneHarness& Panes() { return map_->Harness(); }
  FakeLink& Link() { return map_->Link(); }
  RecordingGameWindows& Windows() { return windows_; }
  MapPane* View() const { return map_->View(); }
  UserPane* Player() const { return player_; }
  // The stand-in for the game screen's root pane (full screen, takes no
  // input itself): floating panes and panels attach under it.
  Pane* GameScreen() const { return gameScreen_; }

  // Attaches the pane under the stand-in at the frame and registers it for
  // input there.
  void Attach(Pane* pane, const Rect& frame);
  // Takes the pane out of both trees and hands it to the bin.
  void Throw(Pane* pane);
  // Dispatcher passes, each after moving the fake clock by ms.
  void Run(int passes = 1, uint32_t ms = 0);
  // A server packet through the real factory and the dispatcher.
  bool Feed(const std::vector<uint8_t>& bytes) { return map_->Feed(bytes); }

  // Every client packet sent, as hex ("1C 05"), in order; and forgetting them.
  std::vector<std::string> Sent() const;
  void ClearSent();
  static std::string Hex(const uint8_t* bytes, size_t length);

  // Shows the player's own figure on the map (appearance, position and the
  // human packet), after which the player's pane takes keys.
  void PlacePlayer(uint32_t id, uint16_t x, uint16_t y, const std::string& name);
  // Fills the player's inventory records with server 0x0F packets.
  void AddInventoryItem(uint8_t slot, uint16_t icon, const std::string& name);
  // The message box and the side panel as the game screen's builder makes
  // them (under the stand-in root, from the main screen layout loaded by
  // the test), the panel published and on its default page. Both go with
  // the harness unless the test threw them away first.
  GameButtonsPane* MakeSidePanel();
  SystemMessagePane* MessageBox() const;

  // A file of the adventure folder, written for the test.
  void WriteAdventureFile(const std::string& name, const std::string& bytes);

  // The icon files.
  static std::vector<uint8_t> ItemIcons();
  static std::vector<uint8_t> SkillSpellIcons();

 private:
  RecordingGameWindows windows_;
  std::unique_ptr<MapViewFixture> map_;
  std::unique_ptr<qvtest::ScopedArchive> setoa_;
  Pane* gameScreen_ = nullptr;
  UserPane* player_ = nullptr;
  LiveRef<Pane> sidePanel_;
  LiveRef<Pane> messageBox_;
};
