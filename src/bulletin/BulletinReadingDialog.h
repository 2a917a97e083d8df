#pragma once
// What the article and mail reading dialogs share: the item's number, its
// labels (author or sender, title, date) and read-only content view, and
// the step to the next newer or older item of the list they came from.
// Both are transient: any dialog pushed while one is current takes its
// place in the history.
#include <cstdint>
#include <string>

#include "bulletin/BulletinDialogPane.h"

namespace bulletin {
struct ItemBody;
}

class BulletinReadingDialog : public BulletinDialogPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr uint8_t kKeyDelete = 0x84;
  static constexpr uint8_t kKeyPageUp = 0x93;
  static constexpr uint8_t kKeyPageDown = 0x94;
  static constexpr int16_t kNewest = 0x7FFF;

  ~BulletinReadingDialog() override;

  // Asks for the item after this one (newer: number + 1, at most 0x7FFF;
  // older: number - 1, at least 1) in the owner's current list; the owner's
  // wait indicator stands until the answer. The answer may replace this
  // dialog before the call returns.
  void ShowNeighbour(bool newer);
  // A delete answer (type 7) goes to OnDeleteResult; other replies are
  // left to the session.
  bool OnReply(const uint8_t* payload, uint32_t length) override;
  virtual void OnDeleteResult(const std::string& text) = 0;

  int16_t Number() const { return number_; }

 protected:
  explicit BulletinReadingDialog(int16_t number);

  // The "Author", "Title", content ("Content") and "Mmdd" controls, in that
  // order; false when the fatal-error code stopped them.
  bool AddItemControls(GUI& gui, const bulletin::ItemBody& item);
  // The owner's current list number, 0 without an owner.
  int16_t ListNumber() const;

 private:
  int16_t number_;
};
