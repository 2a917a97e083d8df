#pragma once
// The pages of the information window as far as the window needs them: each
// stands in its tab, takes what the window hands it (the spell and skill
// records, the event lists, the monster and interface-guide tables) and
// keeps it for the page's own drawing, which the page issues add. The
// window owns the pages; a tabbed page owns its content panes.
#include <cstdint>
#include <vector>

#include "dialogs/info/EventConstraint.h"
#include "dialogs/info/SessionLayeredTabPane.h"
#include "panes/DialogPane.h"
#include "panes/Pane.h"

class MetaTable;
class SpellSkillConstraint;

// Takes a pane out of both trees and hands it to the bin.
void ThrowInfoPane(Pane* pane);

// The record of deeds and the profile (tab 0, in both builds).
class NewQorvinDialogPane : public DialogPane {
 public:
  DECLARE_CLASSINFO()
  NewQorvinDialogPane(const char* title, uint8_t full);
  // Shows the stored profile text again.
  void ShowProfileText() {}
};

// A tabbed page with one content pane that the window attaches at the
// content rectangle.
class InfoTabbedPage : public SessionLayeredTabPane {
 public:
  DECLARE_CLASSINFO()
  explicit InfoTabbedPage(const char* title);
  ~InfoTabbedPage() override;
  Pane* View() const { return view_; }

 protected:
  // The page owns its view from here on.
  void SetView(Pane* view) { view_ = view; }

 private:
  Pane* view_ = nullptr;
};

// The spell or the skill page with its three sub-tabs.
class SpellSkillInfoPane : public InfoTabbedPage {
 public:
  DECLARE_CLASSINFO()
  SpellSkillInfoPane(const char* title, const char* imagePrefix, uint8_t spell);
  // Empties the sub-tab lists and clears the loaded flag.
  void ClearLists();
  void AddConstraint(SpellSkillConstraint* record) { records_.push_back(record); }
  void SetLoaded(uint8_t loaded) { loaded_ = loaded; }
  bool IsLoaded() const { return loaded_ != 0; }
  bool IsSpellPage() const { return spell_ != 0; }
  // The window's records, not owned.
  const std::vector<SpellSkillConstraint*>& Records() const { return records_; }

 private:
  uint8_t spell_ = 0;
  uint8_t loaded_ = 0;
  std::vector<SpellSkillConstraint*> records_;
};

// The event page with its seven sub-tabs, one per event table.
class EventInfoPane : public InfoTabbedPage {
 public:
  DECLARE_CLASSINFO()
  static constexpr int32_t kLists = 7;
  explicit EventInfoPane(const char* title);
  // The window's records of list n (0 to 6), not owned; other n change
  // nothing.
  void SetEvents(int32_t n, const EventList& list);
  const std::vector<EventConstraint*>& Events(int32_t n) const;

 private:
  std::vector<EventConstraint*> events_[kLists];
};

// The world-map page's view opens under a parent and closes again.
class WorldMapInfoPane : public Pane {
 public:
  DECLARE_CLASSINFO()
  WorldMapInfoPane();
  void Open(Pane* parent) { parent_ = parent; }
  void Close() { parent_ = nullptr; }
  Pane* OpenUnder() const { return parent_; }

 private:
  Pane* parent_ = nullptr;
};

class NewWorldMapInfoPane : public InfoTabbedPage {
 public:
  DECLARE_CLASSINFO()
  explicit NewWorldMapInfoPane(const char* title);
  WorldMapInfoPane* MapView() const { return static_cast<WorldMapInfoPane*>(View()); }
};

// The screenshot album (a plain pane).
class AlbumInfoPane : public Pane {
 public:
  DECLARE_CLASSINFO()
  AlbumInfoPane();
};

// The monster book, one table per group.
class MonsterInfoPane : public DialogPane {
 public:
  DECLARE_CLASSINFO()
  static constexpr int32_t kGroups = 13;
  MonsterInfoPane();
  // Group 0 to 12; other groups change nothing.
  void LoadMonsterTable(int32_t group, const MetaTable& table);
  // How many tables the group was given.
  int32_t LoadCount(int32_t group) const;

 private:
  int32_t loads_[kGroups] = {};
};

// The help page's keyboard and interface-guide sub-pages.
class KeyboardInfoPane : public DialogPane {
 public:
  DECLARE_CLASSINFO()
  KeyboardInfoPane();
};
class GUIInfoPane : public DialogPane {
 public:
  DECLARE_CLASSINFO()
  GUIInfoPane();
  void ReadTable(const MetaTable&) { ++reads_; }
  int32_t TableReads() const { return reads_; }

 private:
  int32_t reads_ = 0;
};

class HelpInfoPane : public SessionLayeredTabPane {
 public:
  DECLARE_CLASSINFO()
  explicit HelpInfoPane(const char* title);
  ~HelpInfoPane() override;
  KeyboardInfoPane* KeyboardPage() const { return keyboard_; }
  GUIInfoPane* GuidePage() const { return guide_; }

 private:
  KeyboardInfoPane* keyboard_ = nullptr;
  GUIInfoPane* guide_ = nullptr;
};
