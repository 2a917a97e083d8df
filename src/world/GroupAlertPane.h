#pragma once
// The alert that asks the player to answer a group invitation. Its inviting
// name stays in the group ask list while the alert lives, so that one name
// opens one alert at a time.
#include <cstdint>
#include <string>

#include "panes/AlertPane.h"

class GroupAlertPane : public AlertPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kAcceptButton = 15;
  static constexpr int32_t kDeclineButton = 21;
  // The longest name kept (the invitation carries a one-byte length).
  static constexpr int32_t kMaxNameBytes = 255;

  GroupAlertPane(const char* text, const uint8_t* name, int32_t length, Pane* owner);
  ~GroupAlertPane() override;

  void OnFirstButton() override;

  const std::string& Name() const { return name_; }
  bool HasName() const { return hasName_; }

 private:
  std::string name_;
  bool hasName_ = false;
};
