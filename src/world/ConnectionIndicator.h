#pragma once
// The link-quality icon of the game screen: a running average of how long
// the server takes to answer the player's walk requests, shown as one of
// the four icons of the main screen layout's "Ping" control. The game
// screen's builder makes it; the player's own pane feeds it after every
// move answer.
#include <cstdint>

#include "core/LObject.h"
#include "panes/Pane.h"

class ConnectionIndicator : public Pane, public Singleton<ConnectionIndicator> {
 public:
  DECLARE_CLASSINFO()

  static constexpr uint32_t kStartAverage = 300;
  static constexpr int32_t kSize = 32;

  // 32 by 32 at the layout's ping rectangle under parent, registered for
  // input there.
  explicit ConnectionIndicator(Pane* parent);
  ~ConnectionIndicator() override;

  // Folds the last answer time (ms) into the average, in unsigned
  // arithmetic rounded down, and repaints.
  void UpdateLatency(uint32_t answerMs);
  void Draw() override;

  uint32_t Average() const { return average_; }
  int32_t CurrentIcon() const { return IconFor(average_); }
  // The icon (0 worst to 3 best) for an average: 1-249 is 3, 0 and
  // 250-349 are 2, 350-449 is 1, above is 0.
  static int32_t IconFor(uint32_t average);

 private:
  uint32_t average_ = kStartAverage;
};
