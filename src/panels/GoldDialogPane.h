#pragma once
// The gold dialogs: the player dropped the inventory's gold line on a map
// cell or on a character and types how much gold goes there. Both share
// one layout ("lmoney.txt", read once and kept): a coin-purse picture, OK,
// Cancel, a title line and a 20-byte amount edit. OK sends the drop or the
// give request and closes; Cancel closes without sending. Two dialogs may
// stand at once, each for its own cell or character.
#include <cstdint>
#include <string>

#include "core/Geometry.h"
#include "panes/DialogPane.h"

// The shared places, read on the first gold dialog opened.
struct GoldDialogLayout {
  std::string backgroundName;
  Rect background, ok, cancel, title, text;
};
const GoldDialogLayout& LoadGoldDialogLayout();
// Forgets the places (a new data set, tests, shutdown).
void ForgetGoldDialogLayout();

// The amount of a typed text: leading blanks skipped, then decimal digits up
// to the first other byte. A text without digits, a sign, 0 or a value past
// 32 bits gives 0 (no amount).
uint32_t GoldAmountOf(const char* text);

class GoldDialogPane : public DialogPane {
 public:
  DECLARE_CLASSINFO()

  enum Control { kOk = 0, kCancel = 1, kTitle = 2, kText = 3 };
  static constexpr int32_t kOkButton = 15;
  static constexpr int32_t kCancelButton = 21;
  static constexpr int32_t kAmountCap = 20;
  static constexpr int32_t kReadCap = 63;
  static constexpr int32_t kDown = 100;
  static constexpr int32_t kCentreX = 320;
  static constexpr int32_t kTextColour = 20;
  static constexpr int32_t kBackColour = 255;

  void OnControlEvent(int32_t index, int32_t code) override;
  bool IsClosed() const { return closed_; }

 protected:
  // Builds, places and opens the dialog with message number titleMessage.
  GoldDialogPane(const char* title, int32_t titleMessage);
  // Sends the request for the amount (never 0).
  virtual void Send(uint32_t amount) = 0;

 private:
  void Close();

  bool closed_ = false;
};

class DropGoldDialogPane : public GoldDialogPane {
 public:
  DECLARE_CLASSINFO()
  static constexpr int32_t kTitleMessage = 5;
  DropGoldDialogPane(int32_t cellY, int32_t cellX);

 protected:
  void Send(uint32_t amount) override;

 private:
  int32_t cellY_;
  int32_t cellX_;
};

class GiveGoldDialogPane : public GoldDialogPane {
 public:
  DECLARE_CLASSINFO()
  static constexpr int32_t kTitleMessage = 6;
  explicit GiveGoldDialogPane(uint32_t targetId);

 protected:
  void Send(uint32_t amount) override;

 private:
  uint32_t targetId_;
};
