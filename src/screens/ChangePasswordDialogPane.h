#pragma once
// The password change over the main menu (client packet 0x26) and, in the
// editions with double-byte text, the birth-date dialog it opens first,
// which adds the account holder's birth date to the change. The server's
// answer (raw 0x02) is read by the change-password dialog; the birth-date
// dialog hands it on.
#include <cstddef>
#include <cstdint>

#include "core/LObject.h"
#include "panes/DialogPane.h"

class InputBirthdateDialogPane;

class ChangePasswordDialogPane : public DialogPane {
 public:
  DECLARE_CLASSINFO()

  enum Control : int32_t { kOk = 0, kCancel = 1, kName = 2, kPassword = 3, kNewPassword = 4, kConfirm = 5 };
  static constexpr uint8_t kChangeOpcode = 0x26;
  static constexpr int16_t kNameBytes = 15;
  static constexpr int16_t kPasswordReadBytes = 13;
  static constexpr int kMismatchMessage = 20;
  static constexpr int kChangedMessage = 21;
  static constexpr uint8_t kWrongPassword = 15;
  static constexpr const char* kLayout = "lpasswd.txt";

  // owner is the main menu pane.
  explicit ChangePasswordDialogPane(Pane* owner);
  ~ChangePasswordDialogPane() override;

  bool HandlePacket(Event& event) override;
  void OnControlEvent(int32_t index, int32_t code) override;
  void UpdateControls() override;

  void Submit();
  void OnReply(const uint8_t* bytes, size_t size);
  static void SendChangePassword(const char* name, const char* password, const char* newPassword);

  InputBirthdateDialogPane* BirthdateDialog() const { return birthdate_.Get(); }
  Pane* Owner() const { return owner_.Get(); }
  int32_t ErrorCode() const { return errorCode_; }
  // Detaches, unregisters and throws the dialog away, once.
  void Close();

 private:
  LiveRef<Pane> owner_;
  LiveRef<InputBirthdateDialogPane> birthdate_;
  int32_t errorCode_ = 0;
  bool closed_ = false;
};

class InputBirthdateDialogPane : public DialogPane {
 public:
  DECLARE_CLASSINFO()

  enum Control : int32_t { kOk = 0, kCancel = 1, kBirth = 2 };
  static constexpr int16_t kBirthBytes = 15;
  static constexpr const char* kLayout = "lpasswd1.txt";

  // Copies the three texts (at most 15 bytes each) and remembers changer.
  InputBirthdateDialogPane(const char* name, const char* password, const char* newPassword,
                           ChangePasswordDialogPane* changer, Pane* owner);
  ~InputBirthdateDialogPane() override;

  bool HandlePacket(Event& event) override;
  void OnControlEvent(int32_t index, int32_t code) override;
  void UpdateControls() override;

  void Submit();
  void SendChangePassword(int32_t birthDate);
  // The signed decimal value of the text: leading blanks, an optional sign,
  // the digits up to the first other byte; 0 without a digit; saturated to
  // the 32-bit range.
  static int32_t ParseBirthDate(const char* text);

  int32_t ErrorCode() const { return errorCode_; }
  void Close();

 private:
  char name_[16] = {};
  char password_[16] = {};
  char newPassword_[16] = {};
  char birthDate_[16] = {};
  LiveRef<ChangePasswordDialogPane> changer_;
  bool sent_ = false;
  int32_t errorCode_ = 0;
  bool closed_ = false;
};
