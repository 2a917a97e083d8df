// The writing dialogs' shared keys, buttons and write result.
#include "bulletin/BulletinWritingDialog.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "bulletin/BulletinProtocol.h"
#include "bulletin/BulletinSession.h"
#include "core/Event.h"
#include "panes/ControlPane.h"
#include "panes/ScreenPane.h"
#include "panes/TextEditControlPane.h"

// Handles the writing dialogs' keys, the Send and Cancel buttons, and the server's write result.
// Tab, Enter and Escape go to DialogPane's form handling. Every other key goes to the focused
// control and is then held, except F12 when passesScreenshotKey_ is set. Send shows the wait
// indicator and calls the derived Send with the owner's current list number. A type-6 reply throws
// the indicator away and goes to OnWriteResult.
const ClassInfo BulletinWritingDialog::classInfo(nullptr, &BulletinDialogPane::classInfo);

BulletinWritingDialog::BulletinWritingDialog(bool passesScreenshotKey)
    : BulletinDialogPane(0), passesScreenshotKey_(passesScreenshotKey) {}

BulletinWritingDialog::~BulletinWritingDialog() = default;

bool BulletinWritingDialog::OnKeyEvent(Event& event) {
  if (event.kind == kKeyDown) {
    switch (event.keyCode) {
      case kKeyTab:
      case kKeyEnter:
      case kKeyEscape:
        // The framework's form keys: the live Shift state for Tab, Enter
        // to a field that takes it, else the default control (none here).
        return DialogPane::OnKeyEvent(event);
      default:
        break;
    }
  }
  // Only an enabled focused control gets the key, and the default button is refreshed after each
  // key it gets.
  if (ControlPane* focused = GetControl(GetFocusControl()); focused && focused->IsEnabled()) {
    focused->OnKeyEvent(event);
    RefreshDefaultButton();
  }
  // F12 reaches the focused field first, and only then goes on to the base handler for the
  // screenshot.
  if (passesScreenshotKey_ && event.kind == kKeyDown && event.keyCode == ScreenPane::kScreenshotKey)
    return BulletinDialogPane::OnKeyEvent(event);
  return true;
}

void BulletinWritingDialog::OnControlEvent(int32_t index, int32_t) {
  if (index == kSend) {
    BulletinSession* owner = Owner();
    // Without an owner the text is sent to list 0.
    const int16_t list = owner ? owner->CurrentListNumber() : 0;
    // Shown first: the answer may come inside the send.
    ShowWaitIndicator();
    Send(list);
  } else if (index == kCancel) {
    GoBack();
  }
}

bool BulletinWritingDialog::OnReply(const uint8_t* payload, uint32_t length) {
  uint8_t type = 0;
  const uint8_t* body = nullptr;
  size_t size = 0;
  // Other types return false, so the session still sees them.
  if (!bulletin::SplitReply(payload, length, &type, &body, &size) || type != bulletin::kWriteResultReply) return false;
  uint8_t result = 0;
  std::string text;
  // The indicator is thrown before the body is read, so a malformed result still ends the wait.
  ThrowWaitIndicator();
  if (!bulletin::ReadWriteResult(body, size, &result, &text)) {
    bulletin::LogRefusedReply(type, size);
    return true;
  }
  OnWriteResult(result, text);
  return true;
}

std::string BulletinWritingDialog::ControlText(int32_t index, size_t max) const {
  // A label's text is cut on a character boundary so that no double-byte character is split.
  if (const auto* label = dynamic_cast<const StaticTextControlPane*>(GetControl(index)))
    return std::string(bulletin::CutOnCharacter(label->Text(), max));
  const auto* field = dynamic_cast<const TextEditControlPane*>(GetControl(index));
  if (!field) return {};
  // The field's buffer holds at most INT16_MAX bytes plus one; for example, max 4095 gives a
  // 4096-byte buffer. A negative count from GetText yields an empty string.
  const int16_t most = static_cast<int16_t>(std::min<size_t>(max, INT16_MAX));
  std::vector<char> buffer(static_cast<size_t>(most) + 1);
  const int16_t n = field->GetText(buffer.data(), most);
  return std::string(buffer.data(), static_cast<size_t>(n > 0 ? n : 0));
}

BulletinDialogPane* BulletinWritingDialog::PreviousDialog() const {
  const BulletinSession* owner = Owner();
  return owner ? owner->GetPreviousDialog(this) : nullptr;
}
