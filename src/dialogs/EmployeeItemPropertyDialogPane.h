#pragma once
// One item of the hired-merchant shop: its picture, name, count and price,
// with the choices to set a new price (OK) or take the item back (Clr). A
// price of 0 is never sent: the window stays open. The shop is held by a
// liveness handle: once it has closed, neither choice sends anything.
#include <cstdint>
#include <string>

#include "core/Geometry.h"
#include "core/LObject.h"
#include "panes/DialogPane.h"

class EmployeeDialogPane;

class EmployeeItemPropertyDialogPane : public DialogPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr const char* kLayout = "lshop2.txt";
  enum Control { kOk = 0, kCancel = 1, kClear = 2, kPrice = 3, kName = 4, kCount = 5, kSellLabel = 6 };
  static constexpr int16_t kReadBytes = 128;
  static constexpr int32_t kPriceIndent = 30;

  EmployeeItemPropertyDialogPane(uint32_t itemId, uint16_t icon, const char* name, int32_t count, uint32_t price,
                                 uint32_t thirdValue, EmployeeDialogPane* owner);
  ~EmployeeItemPropertyDialogPane() override;

  void Draw() override;
  void OnControlEvent(int32_t index, int32_t code) override;

  void Close();
  bool IsClosed() const { return closed_; }
  uint32_t ItemId() const { return itemId_; }
  uint32_t Price() const { return price_; }

 private:
  LiveRef<EmployeeDialogPane> owner_;
  uint32_t flag_;
  uint32_t price_;
  int32_t count_;
  std::string name_;
  uint16_t icon_;
  uint32_t itemId_;
  Rect pictureRect_;
  bool closed_ = false;
};
