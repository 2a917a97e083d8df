#pragma once
// The moderator's confirmation of a sanction run: the question over the
// report lines, OK and CANCEL, centred on the screen from the layout
// "lbang.txt". OK lets the sanction queue run its jobs, CANCEL drops them
// (timer 4096 of the queue, first value 1 or 0); either closes the dialog.
// Enter is OK; there is no cancel key.
#include <cstdint>
#include <string>
#include <vector>

#include "core/LObject.h"
#include "panes/DialogPane.h"

class BulletinBangUserBatchSession;
class StringListPane;

class BulletinBangNotifyDialog : public DialogPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr const char* kLayout = "lbang.txt";
  static constexpr int32_t kMaxLineBytes = 127;
  enum Control : int32_t { kQuestion = 0, kList = 1, kOk = 2, kCancel = 3 };
  static constexpr uint8_t kTextColour = 255;
  static constexpr uint8_t kBackColour = 0;

  // Builds the dialog, attaches it and registers it for input. The queue
  // is the one the answer goes to (none when it has gone meanwhile).
  BulletinBangNotifyDialog(const char* question, const std::vector<std::string>& lines,
                           BulletinBangUserBatchSession* queue);
  ~BulletinBangNotifyDialog() override;

  void OnControlEvent(int32_t index, int32_t code) override;

  StringListPane* List() const { return list_; }
  bool IsClosed() const { return closed_; }

 private:
  LiveRef<BulletinBangUserBatchSession> queue_;
  StringListPane* list_ = nullptr;
  bool closed_ = false;
};
