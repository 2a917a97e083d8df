#pragma once
// The information window's help page with its keyboard and interface-guide
// sub-pages.
#include <cstdint>

#include "dialogs/info/SessionLayeredTabPane.h"
#include "panes/DialogPane.h"

class MetaTable;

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
