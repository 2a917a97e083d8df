#pragma once
// What the three account dialogs over the main menu share: their building
// from a layout (background, OK and Cancel, the text fields, placed at the
// menu's log-in anchor), reading and clearing their fields, the str8 fields
// of their packets, closing, and wiping the password copies they held.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

class DialogPane;
class Pane;
class TextEditControlPane;

namespace account_dialog {

enum Control : int32_t { kOk = 0, kCancel = 1, kFirstField = 2 };
// A password field takes printable ASCII keys only and no input-method text.
inline constexpr int16_t kPasswordBytes = 8;
inline constexpr int16_t kNoLimit = 0;

struct Field {
  const char* name;
  bool password;
  int16_t maxLength;  // kNoLimit: the field's own limit
};

// Builds the dialog over owner: layout, background, OK, Cancel, the fields
// in order, focus on the first field, Hangul input, attached and
// registered. Returns the fatal-error code that stopped it, else 0; the
// controls added so far are removed then.
int32_t Build(DialogPane& dialog, const char* layout, std::initializer_list<Field> fields, Pane* owner);

TextEditControlPane* FieldAt(const DialogPane& dialog, int32_t index);
bool IsFieldEmpty(const DialogPane& dialog, int32_t index);
// At most max bytes of the field into buffer (max + 1 bytes).
void ReadField(const DialogPane& dialog, int32_t index, char* buffer, int16_t max);
void ClearField(const DialogPane& dialog, int32_t index);
// OK is enabled exactly when every field from kFirstField on holds text.
void EnableOkWhenFilled(DialogPane& dialog);

// u8 length (at most 255) and the bytes, no terminator.
void PutStr8(std::vector<uint8_t>& packet, const char* text);
// Sends and then wipes the packet's bytes.
void SendAndWipe(std::vector<uint8_t>& packet);
// Overwrites bytes that held a password, in a way the compiler keeps.
void Wipe(void* bytes, size_t n);

// Detaches, unregisters and throws the dialog away.
void Close(DialogPane& dialog);

}  // namespace account_dialog
