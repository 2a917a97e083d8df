#pragma once
// The stage of the world, town and album pages' tests: the information
// window's stage (with the pages' layouts), the town pictures and a message
// table in "national.dat", the numbered field maps in "setoa.dat", the
// shared tab layout in use, and the alerts and town cards on the screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "InfoWindowStage.h"
#include "core/FastFile.h"
#include "core/Language.h"
#include "dialogs/info/InfoWindowLayout.h"
#include "dialogs/info/TownInfoPane.h"
#include "dialogs/info/YesNoAlertPane.h"
#include "support/formats/InfoMapsSampleData.h"
#include "support/ScopedArchive.h"
#include "support/formats/TownMapSampleData.h"

namespace info_maps_test {

// Messages 74 to 77 carry text that a C format would misread.
inline std::string MessageText(int i) {
  switch (i) {
    case 74: return "Delete picture %d? 100%s sure";
    case 75: return "Make picture %d your portrait?";
    case 76: return "Move picture %d to %d?";
    case 77: return "Picture %d is taken. Overwrite?";
    case 86: return "No map";
    default: return "Message " + std::to_string(i);
  }
}

inline std::vector<qvfmt::ArchiveEntry> National() {
  std::vector<qvfmt::ArchiveEntry> entries = town_map_sample::Entries("national.dat");
  std::string table;
  for (int i = 0; i < Language::kMessageCount; ++i) table += MessageText(i) + "\r\n";
  entries.push_back({"msg.tbl", std::vector<uint8_t>(table.begin(), table.end())});
  return entries;
}

struct InfoMapsStage {
  explicit InfoMapsStage(std::vector<qvfmt::ArchiveEntry> setoaEntries = info_maps_sample::FieldMapEntries(5, true))
      : national(GetNationalArchive(), National()),
        setoa(GetSetoaArchive(), std::move(setoaEntries)),
        language(std::make_unique<Language>()) {
    Language::SetLanguage(0);
    LoadInfoWindowLayout();
  }
  ~InfoMapsStage() {
    for (TownInfoPane* c : Panes<TownInfoPane>()) BlackHole::DestroyPaneNow(c);
    ReleaseInfoWindowLayout();
  }
  // Every pane of type T in the tree.
  template <class T>
  std::vector<T*> Panes() {
    std::vector<T*> out;
    std::vector<Pane*> todo = {static_cast<Pane*>(s.h.Root())};
    while (!todo.empty()) {
      Pane* p = todo.back();
      todo.pop_back();
      if (auto* t = dynamic_cast<T*>(p)) out.push_back(t);
      for (Pane* c : Screen::GetInstance()->ChildPanes(p)) todo.push_back(c);
    }
    return out;
  }
  std::vector<YesNoAlertPane*> Questions() {
    std::vector<YesNoAlertPane*> out;
    for (YesNoAlertPane* q : Panes<YesNoAlertPane>())
      if (!q->IsClosed()) out.push_back(q);
    return out;
  }

  InfoWindowStage s;
  qvtest::ScopedArchive national;
  qvtest::ScopedArchive setoa;
  std::unique_ptr<Language> language;
};

}  // namespace info_maps_test
