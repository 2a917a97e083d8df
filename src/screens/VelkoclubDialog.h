#pragma once
// The portal account dialog (server message dialog type 9, online only):
// the speaker's portrait and text in the NPC dialog frame, then a caption,
// the portal ID and password entries and a second caption. Confirm checks
// the pair against the portal over HTTP on a worker thread while a waiting
// alert stands and timer 1 polls every second; an accepted ID goes back to
// the server as the text answer (page + 1) and closes the dialog, a refusal
// or a failure leaves it open under an alert. Previous and close send
// their plain answers; new ID opens the portal's registration page.
//
// The dialog owns its one check: confirm is disabled while it runs, and
// the destructor waits for its thread (at most the request's time-out).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/LObject.h"
#include "panes/MessageDialogBase.h"

class AlertPane;
class VelkoClubAuthCheck;

class VelkoclubDialog : public MessageDialogBase {
 public:
  DECLARE_CLASSINFO()

  static constexpr int8_t kType = 9;
  // The style code of the portal dialog: no remembered place.
  static constexpr int32_t kStyle = 6;
  // Controls, in order; the portrait (when the picture gives one) and the
  // texts and entries follow.
  static constexpr int32_t kPrevious = 0;
  static constexpr int32_t kConfirm = 1;
  static constexpr int32_t kClose = 2;
  static constexpr int32_t kNewId = 3;
  static constexpr uint32_t kPollTimer = 1;
  static constexpr uint32_t kPollMs = 1000;
  // The entries' byte limit is kept within these, so that they fit.
  static constexpr uint8_t kMinEntryBytes = 1;
  static constexpr uint8_t kMaxEntryBytes = 63;
  static constexpr int32_t kAlertButton = 15;
  static constexpr const char* kNewIdImage = "newidbtn.epf";

  // Reads the whole packet (opcode first), type 9 only; false, with
  // nothing read, when a length runs past the end or a field is missing.
  // The text, captions and limit land in the packet's text, prompt, note
  // and maxInput (clamped).
  static bool ReadPacket(const uint8_t* packet, size_t length, MessageDialogPacket* out);
  // Builds, places and shows the dialog; null when the packet is refused.
  static VelkoclubDialog* Open(const uint8_t* packet, size_t length);

  ~VelkoclubDialog() override;

  void Draw() override;
  void OnControlEvent(int32_t index, int32_t code) override;
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;

  // Stops polling and takes the waiting alert away, then closes as every
  // message dialog does. A running check is left to the destructor.
  void Close();

  int32_t IdEntry() const { return idEntry_; }
  int32_t PasswordEntry() const { return idEntry_ + 1; }
  bool IsChecking() const { return check_ != nullptr; }
  // The running check (or the finished one not yet polled), else null.
  const VelkoClubAuthCheck* Check() const { return check_.get(); }
  AlertPane* WaitingAlert() const;
  // The last refusal or error alert, while it stands.
  AlertPane* ResultAlert() const;
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }

 private:
  explicit VelkoclubDialog(const MessageDialogPacket& packet);
  void StartCheck();
  void FinishCheck();
  void OpenResultAlert(const char* text);
  void CloseWaitingAlert();
  void EnableConfirm();

  std::unique_ptr<VelkoClubAuthCheck> check_;
  std::string checkedId_;
  LiveRef<AlertPane> waiting_;
  LiveRef<AlertPane> result_;
  int32_t idEntry_ = 0;
  Rect idRect_{}, passwordRect_{};
  int32_t width_ = 0;
  int32_t height_ = 0;
};
