#pragma once
// Asks how many pieces of a stack the player offers in a trade. OK sends
// the count (at most 255) for the slot and closes; Cancel closes. The
// window belongs to its trade: it closes with it, and on the server's
// cancellation.
#include <cstdint>
#include <string>

#include "core/Geometry.h"
#include "core/LObject.h"
#include "panes/DialogPane.h"

class ExchangeDialog;

class AddItemWithCountDialog : public DialogPane {
 public:
  DECLARE_CLASSINFO()

  enum Control { kOk = 0, kCancel = 1, kTitle = 2, kText = 3 };
  static constexpr const char* kLayout = "litemex.txt";
  static constexpr int32_t kOkButton = 15;
  static constexpr int32_t kCancelButton = 21;
  static constexpr int32_t kTitleMessage = 47;
  static constexpr int32_t kDown = 100;
  static constexpr int32_t kCentreX = 320;
  static constexpr int16_t kReadBytes = 4;
  static constexpr uint32_t kMaxCount = 255;

  // The shared places, read once per run.
  struct Layout {
    bool loaded = false;
    std::string backgroundName;
    Rect background, ok, cancel, title, text;
  };
  static const Layout& LoadLayout();
  static void ForgetLayout();

  AddItemWithCountDialog(ExchangeDialog* trade, uint32_t partnerId, uint8_t slot);
  ~AddItemWithCountDialog() override;

  bool HandlePacket(Event& event) override;
  void OnControlEvent(int32_t index, int32_t code) override;
  void UpdateControls() override;

  // The count typed: the first 4 bytes as whole digits, held at 255;
  // false when they are no number.
  static bool ReadCount(const char* text, uint8_t* out);

  void Close();
  bool IsClosed() const { return closed_; }
  uint8_t Slot() const { return slot_; }

 private:
  LiveRef<ExchangeDialog> trade_;
  uint32_t partnerId_;
  uint8_t slot_;
  bool closed_ = false;
};
