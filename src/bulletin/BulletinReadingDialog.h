#pragma once
// What the article and mail reading dialogs share: the item's number, its
// labels (author or sender, title, date) and read-only content view, the
// step to the next newer or older item of the list they came from, and the
// buttons and keys for that step, Delete, Up and Close (or Quit); the
// dialogs' own buttons (New, Reply) stand between Next and Delete.
// Both are transient: any dialog pushed while one is current takes its
// place in the history.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "bulletin/BulletinDialogPane.h"

namespace bulletin {
struct ItemBody;
}

class BulletinReadingDialog : public BulletinDialogPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr uint8_t kKeyPageUp = 0x93;
  static constexpr uint8_t kKeyPageDown = 0x94;
  static constexpr int16_t kNewest = 0x7FFF;
  static constexpr int32_t kPrevButton = 0;
  static constexpr int32_t kNextButton = 1;

  ~BulletinReadingDialog() override;

  void OnControlEvent(int32_t index, int32_t code) override;
  void ConfirmDelete();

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
  // The indices of the buttons this base answers besides Prev (0) and
  // Next (1).
  struct Buttons {
    int32_t remove;
    int32_t up;
    int32_t close;
  };
  BulletinReadingDialog(int16_t number, Buttons buttons);

  // The layout's background, its buttons, then the "Author", "Title",
  // content ("Content") and "Mmdd" controls; Prev is disabled at the newest
  // item, Close (or Quit) cancels and the frame is set. False when the
  // fatal-error code stopped them.
  bool AddControls(GUI& gui, std::initializer_list<const char*> buttons, const bulletin::ItemBody& item,
                   const Rect& frame);
  // Delete, PgUp, PgDn and Escape; false for any other key.
  bool OnReadingKey(const Event& event);
  // A button of the dialog's own (New, Reply).
  virtual void OnOwnControl(int32_t index) = 0;
  // The owner's current list number, 0 without an owner.
  int16_t ListNumber() const;

 private:
  int16_t number_;
  Buttons buttons_;
};
