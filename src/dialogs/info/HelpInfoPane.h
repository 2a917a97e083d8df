#pragma once
// The information window's help page with its two sub-pages: the keyboard
// guide and the interface guide. The window attaches the sub-pages at its
// content rectangle; the page shows the one its sub-tab names.
#include <cstdint>

#include "dialogs/info/GUIInfoPane.h"
#include "dialogs/info/KeyboardInfoPane.h"
#include "dialogs/info/SessionLayeredTabPane.h"

class MetaTable;

class HelpInfoPane : public SessionLayeredTabPane {
 public:
  DECLARE_CLASSINFO()
  enum SubTab : int32_t { kKeyboardTab = 0, kGuideTab = 1 };

  explicit HelpInfoPane(const char* title);
  ~HelpInfoPane() override;
  KeyboardInfoPane* KeyboardPage() const { return keyboard_; }
  GUIInfoPane* GuidePage() const { return guide_; }
  // The "SGUIInfo" table for the guide page; false without one.
  bool LoadGuideTable(const MetaTable& table);

  void ShowPage(int32_t tab) override;
  void HidePage(int32_t tab) override;

 private:
  Pane* SubPage(int32_t tab) const;

  KeyboardInfoPane* keyboard_ = nullptr;
  GUIInfoPane* guide_ = nullptr;
};
