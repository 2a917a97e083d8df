#pragma once
// What the article and mail writing dialogs share: Send (0) and Cancel (1),
// the keys of a form (Tab and Shift+Tab move the focus, Enter breaks a line
// in the content and does nothing elsewhere, Escape cancels, every other
// key types into the focused field, so the window hotkeys type letters
// here), and the write result, whose alert refreshes the list before this
// dialog and, when the text was taken, goes back to it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "bulletin/BulletinDialogPane.h"

class BulletinWritingDialog : public BulletinDialogPane {
 public:
  DECLARE_CLASSINFO()

  enum Control : int32_t { kSend = 0, kCancel = 1 };
  // The write result that means done.
  static constexpr uint8_t kDone = 1;

  ~BulletinWritingDialog() override;

  bool OnKeyEvent(Event& event) override;
  void OnControlEvent(int32_t index, int32_t code) override;
  bool OnReply(const uint8_t* payload, uint32_t length) override;

  // The list before this dialog in the history asks for its newest page.
  virtual void RefreshList() = 0;
  // A control's text (a field's or a label's), at most max bytes, never
  // half of a double-byte character.
  std::string ControlText(int32_t index, size_t max) const;

 protected:
  // passesScreenshotKey: F12, after the focused field, still takes a
  // screenshot.
  explicit BulletinWritingDialog(bool passesScreenshotKey);

  // Sends the texts to the list (board or mailbox).
  virtual void Send(int16_t list) = 0;
  // Opens the result alert of the write.
  virtual void OnWriteResult(uint8_t result, const std::string& text) = 0;
  // The dialog before this one in the history (the list); null without an
  // owner.
  BulletinDialogPane* PreviousDialog() const;

 private:
  bool passesScreenshotKey_;
};
