// The account dialogs' shared building, fields and packets.
#include "screens/AccountDialog.h"

#include <algorithm>
#include <cstring>

#include "core/KeyboardMan.h"
#include "core/LObject.h"
#include "link/Socket.h"
#include "panes/BlackHole.h"
#include "panes/ButtonControlPane.h"
#include "panes/DialogPane.h"
#include "panes/GUI.h"
#include "panes/TextEditControlPane.h"
#include "screens/MainMenu.h"

namespace account_dialog {
namespace {
// A field's text colour and background, passed to each text field as it is built.
constexpr int32_t kFieldTextColour = 255;
constexpr int32_t kFieldBackColour = 31;

// Reads the fatal-error code before anything is removed, then takes the controls off from the last
// one down, so the count shrinks by one on each pass and every index asked for still exists.
int32_t Stop(DialogPane& dialog) {
  const int32_t code = GetFatalError();
  while (dialog.GetControlCount() > 0) dialog.RemoveControl(dialog.GetControlCount() - 1);
  return code;
}
}  // namespace

// Controls go in by index: OK at 0, Cancel at 1, then the fields from 2 in the order given,
// matching kOk, kCancel and kFirstField. After each step a fatal error stops the building and
// leaves the dialog with no controls.
int32_t Build(DialogPane& dialog, const char* layout, std::initializer_list<Field> fields, Pane* owner) {
  GUI* gui = GUI::GetInstance();
  Rect frame{0, 0, 0, 0};
  const bool loaded = gui && gui->LoadLayout(layout);
  if (loaded) {
    if (gui->GetImageName(0, "Noname")) dialog.SetGuiBackground(GUI::ImageName.c_str());
    gui->GetControlRect(&frame, "Noname");
  }
  const Point anchor = MainMenuPane::LoginAnchor;
  // The layout's frame moved by the menu's log-in anchor: a frame top of 10 and left of 20 with an
  // anchor of v 100 and h 50 gives a top of 110 and a left of 70.
  const Rect placed{frame.top + anchor.v, frame.left + anchor.h, frame.bottom + anchor.v, frame.right + anchor.h};
  for (const char* name : {"OK", "Cancel"}) {
    if (loaded && gui->HasControl(name)) {
      dialog.AddControl(gui->CreateImageButton(name));
    } else {
      // A blank button with an empty rect stands in when there is no layout or no such control, so
      // OK and Cancel still keep their indices.
      const Rect none{0, 0, 0, 0};
      dialog.AddControl(
          new ImageButtonControlPane(ImageButtonControlPane::kNoStandard, &none, nullptr, nullptr, nullptr));
    }
    if (GetFatalError()) return Stop(dialog);
  }
  for (const Field& field : fields) {
    Rect r{0, 0, 0, 0};
    // Without the layout or the named control the field keeps an empty rect.
    if (loaded && gui->HasControl(field.name)) gui->GetControlRect(&r, field.name);
    auto* edit = new TextEditControlPane("", 0, kFieldTextColour, kFieldBackColour, &r, 0, 0);
    edit->SetMaxLines(1);
    if (field.password) edit->SetPasswordMode();
    // With kNoLimit the field keeps its own limit.
    if (field.maxLength != kNoLimit) edit->SetMaxLength(field.maxLength);
    dialog.AddControl(edit);
    if (GetFatalError()) return Stop(dialog);
  }
  dialog.SetFocusControl(kFirstField);
  dialog.SetDefaultControl(kOk);
  dialog.SetCancelControl(kCancel);
  if (KeyboardMan* keyboard = KeyboardMan::Instance()) keyboard->SetHangulMode(1);
  dialog.Attach(placed, nullptr, owner);
  if (GetFatalError()) return Stop(dialog);
  dialog.RegisterInput(nullptr, owner);
  if (GetFatalError()) return Stop(dialog);
  // The fields start with no text, so with any field at all OK starts disabled.
  EnableOkWhenFilled(dialog);
  return 0;
}

TextEditControlPane* FieldAt(const DialogPane& dialog, int32_t index) {
  // Null when the control at index is not a text field, as for kOk or kCancel.
  return dynamic_cast<TextEditControlPane*>(dialog.GetControl(index));
}

bool IsFieldEmpty(const DialogPane& dialog, int32_t index) {
  const TextEditControlPane* field = FieldAt(dialog, index);
  // A missing field counts as empty, which keeps OK disabled.
  return !field || field->IsEmpty();
}

void ReadField(const DialogPane& dialog, int32_t index, char* buffer, int16_t max) {
  if (const TextEditControlPane* field = FieldAt(dialog, index)) {
    field->GetText(buffer, max);
  } else {
    buffer[0] = 0;
  }
}

void ClearField(const DialogPane& dialog, int32_t index) {
  if (TextEditControlPane* field = FieldAt(dialog, index)) field->ClearText();
}

void EnableOkWhenFilled(DialogPane& dialog) {
  // With no fields the count is at most 2, so filled starts false and stays false. With two fields
  // the count is 4, and the loop checks indices 2 and 3.
  bool filled = dialog.GetControlCount() > kFirstField;
  for (int32_t i = kFirstField; i < dialog.GetControlCount(); ++i) filled = filled && !IsFieldEmpty(dialog, i);
  if (ControlPane* ok = dialog.GetControl(kOk)) filled ? ok->Enable() : ok->Disable();
}

void PutStr8(std::vector<uint8_t>& packet, const char* text) {
  // The length has one byte, so the text is cut to 255. A 300-byte text gives the byte 255 and its
  // first 255 bytes, and null text gives a single 0 byte.
  const size_t n = text ? std::min<size_t>(std::strlen(text), 255) : 0;
  packet.push_back(static_cast<uint8_t>(n));
  if (n) packet.insert(packet.end(), text, text + n);
}

void SendAndWipe(std::vector<uint8_t>& packet) {
  if (Socket* link = Socket::GetLink()) link->SendPacket(packet.data(), static_cast<int16_t>(packet.size()));
  // The packet is wiped even when there is no link to send it on.
  Wipe(packet.data(), packet.size());
}

void Wipe(void* bytes, size_t n) {
  // Writes through volatile are not dropped as dead stores, even though the bytes are never read
  // again.
  volatile auto* p = static_cast<volatile uint8_t*>(bytes);
  for (size_t i = 0; i < n; ++i) p[i] = 0;
}

void Close(DialogPane& dialog) {
  dialog.Detach();
  dialog.UnregisterInput();
  if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(&dialog);
}

}  // namespace account_dialog
