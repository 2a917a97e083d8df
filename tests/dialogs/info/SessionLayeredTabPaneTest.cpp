// The tabbed pages' base: which pages a switch, a plain show and a hide
// ask for, and which tab each leaves current and shown.
#include "dialogs/info/SessionLayeredTabPane.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RecordingTabPane : public SessionLayeredTabPane {
 public:
  RecordingTabPane() : SessionLayeredTabPane("Recording") {}
  void ShowPage(int32_t tab) override { calls.push_back("show " + std::to_string(tab)); }
  void HidePage(int32_t tab) override { calls.push_back("hide " + std::to_string(tab)); }
  std::vector<std::string> calls;
};

TEST(SessionTabs, ShowTabShowsWithoutHidingThePageBefore) {
  RecordingTabPane tabs;
  tabs.SetCurrentTab(1, 1);
  EXPECT_EQ(tabs.calls, (std::vector<std::string>{"hide -1", "show 1"}));
  tabs.calls.clear();
  tabs.ShowTab(2);
  EXPECT_EQ(tabs.calls, (std::vector<std::string>{"show 2"}));
  EXPECT_EQ(tabs.CurrentTab(), 2);
  EXPECT_EQ(tabs.ShownTab(), 2);
  tabs.calls.clear();
  tabs.HideCurrentPage();
  EXPECT_EQ(tabs.calls, (std::vector<std::string>{"hide 2"}));
  EXPECT_EQ(tabs.CurrentTab(), -1);
  EXPECT_EQ(tabs.ShownTab(), 2);
}

}  // namespace
