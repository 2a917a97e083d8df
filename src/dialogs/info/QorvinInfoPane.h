#pragma once
// The information window: one tabbed window with the character's reference
// pages (record of deeds, spells, skills, events, world map, album, monster
// book, help) and a ninth tab that closes it. The full window asks the
// server for its tables whenever it opens and hands each one to its page as
// it arrives; the reduced window has the record of deeds only. Opening and
// closing put the window on and off the screen; the object and its pages
// stay for the next opening.
#include <cstdint>
#include <string>

#include "core/LObject.h"
#include "dialogs/info/EventConstraint.h"
#include "dialogs/info/InfoPages.h"
#include "dialogs/info/SessionLayeredTabPane.h"
#include "dialogs/info/SpellSkillConstraint.h"

class ImagePane;
class MetaTable;

class QorvinInfoPane : public SessionLayeredTabPane {
 public:
  DECLARE_CLASSINFO()

  enum Tab : int32_t {
    kDeedsTab = 0,
    kSpellTab = 1,
    kSkillTab = 2,
    kEventTab = 3,
    kMapTab = 4,
    kAlbumTab = 5,
    kMonsterTab = 6,
    kHelpTab = 7,
    kQuitTab = 8,
  };
  static constexpr int32_t kEscapeKey = 0x1B;
  // The table requests' timer ids.
  static constexpr uint32_t kClassTableId = 0x100000;
  static constexpr uint32_t kFirstEventTableId = 0x100001;
  static constexpr uint32_t kEastWorldTableId = 0x100008;
  static constexpr uint32_t kWestWorldTableId = 0x100009;
  static constexpr uint32_t kFirstMonsterTableId = 0x10000A;
  static constexpr uint32_t kGuideTableId = 0x100017;
  static constexpr int32_t kEventLists = EventInfoPane::kLists;
  static constexpr int32_t kMonsterGroups = MonsterInfoPane::kGroups;
  static constexpr const char* kClassTableMissingText = "skill/spell table not found";
  static constexpr int32_t kAlertButton = 15;

  // full 0 builds the reduced window.
  explicit QorvinInfoPane(uint8_t full);
  ~QorvinInfoPane() override;

  // Puts the window on the screen with tab 0 selected on the next pass and,
  // in the full window, asks for the tables. Nothing while it is open.
  void Open();
  void Close();
  bool IsOpen() const { return open_; }
  // Whether any information window is on the screen.
  static bool IsAnyOpen() { return openWindows_ > 0; }

  // The window the equipment window holds, opened by the bottom bar's help
  // button; none while no window is held.
  static void Hold(QorvinInfoPane* window) { held_ = LiveRef<QorvinInfoPane>(window); }
  static QorvinInfoPane* Held() { return held_.Get(); }

  NewQorvinDialogPane* GetDeedsPage() const { return deedsPage_; }

  void ShowPage(int32_t tab) override;
  void HidePage(int32_t tab) override;
  // The table answers (ids 0x100000 to 0x100017, status 0 ready at entry
  // index, 1 not found) and the deferred tab switches.
  bool OnTimer(uint32_t id, uintptr_t status, uintptr_t index) override;

  void ClearSpellSkillRecords();
  void ClearEventRecords(int32_t n);
  // Rebuilds event list n (0 to 6) from a table.
  void LoadEventTable(int32_t n, const MetaTable& table);

  bool IsFull() const { return full_ != 0; }
  int32_t LoadedClass() const { return loadedClass_; }
  const std::string& ClassTableName() const { return classTableName_; }
  const SpellSkillLists& SpellSkillRecords() const { return spellSkill_; }
  // Empty for n outside 0 to 6.
  const EventList& EventRecords(int32_t n) const;
  Pane* Background() const { return background_; }
  ImagePane* TitlePane() const { return title_; }
  SpellSkillInfoPane* SpellPage() const { return spellPage_; }
  SpellSkillInfoPane* SkillPage() const { return skillPage_; }
  EventInfoPane* EventPage() const { return eventPage_; }
  NewWorldMapInfoPane* MapPage() const { return mapPage_; }
  // The field-map page of the edition with code 1; no tab shows it.
  WorldMapInfo_QV_Pane* AlternativeMapPage() const { return alternativeMapPage_; }
  AlbumInfoPane* AlbumPage() const { return albumPage_; }
  MonsterInfoPane* MonsterPage() const { return monsterPage_; }
  HelpInfoPane* HelpPage() const { return helpPage_; }

 private:
  void RequestTables();
  void OnClassTable(const MetaTable& table);
  // A tabbed page with its view under the background.
  void ShowTabbedPage(InfoTabbedPage* page, const PixMap& title);
  void HideTabbedPage(InfoTabbedPage* page);

  uint8_t full_ = 0;
  bool open_ = false;
  ImagePane* background_ = nullptr;
  ImagePane* title_ = nullptr;
  NewQorvinDialogPane* deedsPage_ = nullptr;
  SpellSkillInfoPane* spellPage_ = nullptr;
  SpellSkillInfoPane* skillPage_ = nullptr;
  EventInfoPane* eventPage_ = nullptr;
  NewWorldMapInfoPane* mapPage_ = nullptr;
  WorldMapInfo_QV_Pane* alternativeMapPage_ = nullptr;
  AlbumInfoPane* albumPage_ = nullptr;
  MonsterInfoPane* monsterPage_ = nullptr;
  HelpInfoPane* helpPage_ = nullptr;
  int32_t loadedClass_ = 0;
  int32_t requestedClass_ = 0;
  std::string classTableName_;
  SpellSkillLists spellSkill_;
  EventList eventLists_[kEventLists];

  static inline int32_t openWindows_ = 0;
  static inline LiveRef<QorvinInfoPane> held_;
};
