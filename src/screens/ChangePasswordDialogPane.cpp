// The change-password and birth-date dialogs.
#include "screens/ChangePasswordDialogPane.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/Edition.h"
#include "core/Event.h"
#include "core/Language.h"
#include "link/LinkLog.h"
#include "packet/Opcodes.h"
#include "panes/AlertPane.h"
#include "panes/ControlPane.h"
#include "screens/AccountDialog.h"
#include "screens/AccountReply.h"
#include "screens/MainMenu.h"

const ClassInfo ChangePasswordDialogPane::classInfo(nullptr, &DialogPane::classInfo);
const ClassInfo InputBirthdateDialogPane::classInfo(nullptr, &DialogPane::classInfo);

namespace {
constexpr int32_t kPasswordStandardButton = 15;

// Opens a one-button alert over owner; this helper keeps no pointer to it.
void PasswordAlert(const char* text, Pane* owner) {
  new AlertPane(text, owner, kPasswordStandardButton, AlertPane::kNoSecondButton, nullptr);
}

// Only in double-byte editions, and only when the owner really is the main menu pane, does editing
// count as menu activity.
void PasswordNoteActivity(Pane* owner) {
  if (IsDoubleByteEdition())
    if (auto* menu = dynamic_cast<MainMenuPane*>(owner)) menu->NoteActivity();
}

// Matches a binary event whose first byte is the log-in reply opcode; both dialogs filter with it,
// so the birth-date dialog can pass the same event on to the changer.
bool IsPasswordReply(const Event& event) {
  return event.buffer && event.length > 0 && !event.isText && event.buffer[0] == ServerOp::LoginReply;
}

// Layout: the change opcode, then name, old and new password, each written by PutStr8; the
// birth-date dialog appends four more bytes to this.
std::vector<uint8_t> ChangePacket(const char* name, const char* password, const char* newPassword) {
  std::vector<uint8_t> packet{ChangePasswordDialogPane::kChangeOpcode};
  account_dialog::PutStr8(packet, name);
  account_dialog::PutStr8(packet, password);
  account_dialog::PutStr8(packet, newPassword);
  return packet;
}
}  // namespace

// ---------------------------------------------------------------- change password

ChangePasswordDialogPane::ChangePasswordDialogPane(Pane* owner) : DialogPane("Change Password", 1, 1), owner_(owner) {
  using account_dialog::Field;
  constexpr int16_t kLimit = account_dialog::kPasswordBytes;
  // The name field has no length limit, while the three password fields share the password byte
  // limit; Build's result is kept as the dialog's error code.
  errorCode_ = account_dialog::Build(*this, kLayout,
                                     {Field{"Name", false, account_dialog::kNoLimit}, Field{"Password", true, kLimit},
                                      Field{"NewPassword", true, kLimit}, Field{"Confirm", true, kLimit}},
                                     owner);
}

ChangePasswordDialogPane::~ChangePasswordDialogPane() {
  Detach();
  UnregisterInput();
}

void ChangePasswordDialogPane::UpdateControls() {
  PasswordNoteActivity(owner_.Get());
  account_dialog::EnableOkWhenFilled(*this);
}

void ChangePasswordDialogPane::OnControlEvent(int32_t index, int32_t /*code*/) {
  if (index == kOk) Submit();
  if (index == kCancel) Close();
}

// The new password is checked against its confirmation before the name and old password are read,
// so a mismatch never copies them into memory. Both dialogs exit through Close, which runs only
// once.
void ChangePasswordDialogPane::Submit() {
  char newPassword[kPasswordReadBytes + 1] = {};
  char confirm[kPasswordReadBytes + 1] = {};
  account_dialog::ReadField(*this, kNewPassword, newPassword, kPasswordReadBytes);
  account_dialog::ReadField(*this, kConfirm, confirm, kPasswordReadBytes);
  const bool same = std::strcmp(newPassword, confirm) == 0;
  account_dialog::Wipe(confirm, sizeof confirm);
  if (!same) {
    account_dialog::Wipe(newPassword, sizeof newPassword);
    account_dialog::ClearField(*this, kNewPassword);
    account_dialog::ClearField(*this, kConfirm);
    SetFocusControl(kNewPassword);
    PasswordAlert(Language::GetMessage(kMismatchMessage), this);
    // A fatal error raised while the alert opens is kept as this dialog's error code.
    if (GetFatalError()) errorCode_ = GetFatalError();
    return;
  }
  char name[kNameBytes + 1] = {};
  char password[kPasswordReadBytes + 1] = {};
  account_dialog::ReadField(*this, kName, name, kNameBytes);
  account_dialog::ReadField(*this, kPassword, password, kPasswordReadBytes);
  if (IsDoubleByteEdition()) {
    // Only one birth-date dialog is open at a time: an earlier one is closed before the new one
    // replaces it. The new dialog copies the three texts, so the buffers below can be wiped.
    if (InputBirthdateDialogPane* open = birthdate_.Get()) open->Close();
    birthdate_ = new InputBirthdateDialogPane(name, password, newPassword, this, owner_.Get());
  } else {
    SendChangePassword(name, password, newPassword);
  }
  // Both paths reach this point, so the old and new passwords are wiped whether they were sent or
  // handed to the birth-date dialog.
  account_dialog::Wipe(password, sizeof password);
  account_dialog::Wipe(newPassword, sizeof newPassword);
}

void ChangePasswordDialogPane::SendChangePassword(const char* name, const char* password, const char* newPassword) {
  std::vector<uint8_t> packet = ChangePacket(name, password, newPassword);
  account_dialog::SendAndWipe(packet);
}

bool ChangePasswordDialogPane::HandlePacket(Event& event) {
  if (!IsPasswordReply(event)) return false;
  OnReply(event.buffer, static_cast<size_t>(event.length));
  return true;
}

void ChangePasswordDialogPane::OnReply(const uint8_t* bytes, size_t size) {
  // A reply too short to read is logged and dropped, and the dialog stays as it is.
  const std::optional<AccountReply> reply = ReadAccountReply(bytes, size);
  if (!reply) {
    LinkLog("password answer of %zu bytes ignored: too short", size);
    return;
  }
  const uint8_t result = reply->result;
  const std::string& text = reply->text;
  // Any readable reply closes the birth-date dialog and drops the reference, so the next Submit
  // opens a fresh one.
  if (InputBirthdateDialogPane* birthdate = birthdate_.Get()) birthdate->Close();
  birthdate_ = LiveRef<InputBirthdateDialogPane>();
  if (result == 0) {
    // On success the alert goes over the owner, because this dialog closes straight after.
    PasswordAlert(Language::GetMessage(kChangedMessage), owner_.Get());
    Close();
  } else if (result == kWrongPassword) {
    account_dialog::ClearField(*this, kPassword);
    PasswordAlert(text.c_str(), this);
    SetFocusControl(kPassword);
  } else {
    account_dialog::ClearField(*this, kNewPassword);
    account_dialog::ClearField(*this, kConfirm);
    PasswordAlert(text.c_str(), this);
    SetFocusControl(kNewPassword);
  }
}

void ChangePasswordDialogPane::Close() {
  // The closed_ flag makes repeated calls harmless, for example Cancel in the birth-date dialog
  // followed by a later reply.
  if (closed_) return;
  closed_ = true;
  account_dialog::Close(*this);
}

// ---------------------------------------------------------------- birth date

InputBirthdateDialogPane::InputBirthdateDialogPane(const char* name, const char* password, const char* newPassword,
                                                   ChangePasswordDialogPane* changer, Pane* owner)
    : DialogPane("Input Birthdate", 1, 1), changer_(changer) {
  // Each text is cut to 15 bytes plus the terminator, and a null pointer becomes an empty string.
  std::snprintf(name_, sizeof name_, "%s", name ? name : "");
  std::snprintf(password_, sizeof password_, "%s", password ? password : "");
  std::snprintf(newPassword_, sizeof newPassword_, "%s", newPassword ? newPassword : "");
  using account_dialog::Field;
  errorCode_ = account_dialog::Build(*this, kLayout, {Field{"Birth", true, account_dialog::kNoLimit}}, owner);
}

InputBirthdateDialogPane::~InputBirthdateDialogPane() {
  // Wiping here as well clears the passwords when the dialog closes without sending.
  account_dialog::Wipe(password_, sizeof password_);
  account_dialog::Wipe(newPassword_, sizeof newPassword_);
  Detach();
  UnregisterInput();
}

void InputBirthdateDialogPane::UpdateControls() {
  account_dialog::EnableOkWhenFilled(*this);
  // The passwords went with the first change; a second one would carry
  // none.
  if (sent_)
    if (ControlPane* ok = GetControl(kOk)) ok->Disable();
}

void InputBirthdateDialogPane::OnControlEvent(int32_t index, int32_t /*code*/) {
  if (index == kOk) Submit();
  if (index == kCancel) {
    // Cancel closes the change-password dialog too, so neither dialog stays open.
    if (ChangePasswordDialogPane* changer = changer_.Get()) changer->Close();
    Close();
  }
}

int32_t InputBirthdateDialogPane::ParseBirthDate(const char* text) {
  if (!text) return 0;
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  // Accumulated towards the sign so that the lowest value fits too.
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
  int64_t value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    value = value * 10 + (*text - '0');
    // The value is capped at 2147483648, so value * 10 never overflows. For "99999999999" it stops
    // there; without a sign the result becomes 2147483647, and with "-" it becomes -2147483648.
    if (value > -kMin) value = -kMin;
  }
  if (negative) return static_cast<int32_t>(-value < kMin ? kMin : -value);
  return static_cast<int32_t>(value > kMax ? kMax : value);
}

void InputBirthdateDialogPane::Submit() {
  // sent_ is set before sending, so a second OK does nothing; UpdateControls also keeps OK
  // disabled afterwards.
  if (sent_) return;
  sent_ = true;
  account_dialog::ReadField(*this, kBirth, birthDate_, kBirthBytes);
  SendChangePassword(ParseBirthDate(birthDate_));
}

void InputBirthdateDialogPane::SendChangePassword(int32_t birthDate) {
  std::vector<uint8_t> packet = ChangePacket(name_, password_, newPassword_);
  const auto date = static_cast<uint32_t>(birthDate);
  // The date is appended as four bytes, high byte first: 258 gives 00 00 01 02, and -1 gives FF FF
  // FF FF.
  for (int shift = 24; shift >= 0; shift -= 8) packet.push_back(static_cast<uint8_t>(date >> shift));
  account_dialog::SendAndWipe(packet);
  account_dialog::Wipe(password_, sizeof password_);
  account_dialog::Wipe(newPassword_, sizeof newPassword_);
}

bool InputBirthdateDialogPane::HandlePacket(Event& event) {
  if (!IsPasswordReply(event)) return false;
  ChangePasswordDialogPane* changer = changer_.Get();
  // The changer reads the reply. When it is gone, false lets the event go elsewhere.
  return changer ? changer->HandlePacket(event) : false;
}

void InputBirthdateDialogPane::Close() {
  if (closed_) return;
  closed_ = true;
  account_dialog::Close(*this);
}
