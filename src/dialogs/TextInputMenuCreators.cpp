// The creators of the text questions, the spell and skill menus and the
// face menu.
#include "dialogs/TextInputMenuCreators.h"

#include "core/LObject.h"
#include "dialogs/FaceMenuDialog.h"
#include "dialogs/MerchantMenuRegistry.h"
#include "dialogs/ServerSpellMenuDialog.h"
#include "dialogs/TextInputMenuDialog.h"
#include "panes/BlackHole.h"

namespace merchant_menus {
namespace {

// The list menus and the face menu draw the one picture of "lmerd.txt".
constexpr int32_t kInputMenuListStyle = 0;

// Byte 1 of the payload carries the menu type. A null payload or one shorter than 2 bytes is
// refused.
bool InputMenuTypeIs(const uint8_t* payload, uint32_t length, uint8_t type) {
  return payload && length >= 2 && payload[1] == type;
}

// A dialog that could not be built completely is never shown.
template <class D>
MerchantDialogPane* InputMenuChecked(D* d, bool built) {
  // A failed construction returns null, so the caller never gets the dialog.
  if (!d) return nullptr;
  // A fatal error raised during construction rejects the dialog even when its own build succeeded.
  if (built && !GetFatalError()) return d;
  // A rejected dialog is handed to the BlackHole's ThrowPane instead of being returned.
  if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(d);
  return nullptr;
}

template <class D>
MerchantDialogPane* InputMenuList(const uint8_t* payload, uint32_t length, uint8_t type) {
  if (!InputMenuTypeIs(payload, length, type)) return nullptr;
  // The list menus use the NPC menu rectangle and the "lmerd.txt" style.
  D* d = new D(GetNpcMenuDialogRect(), payload, length, kInputMenuListStyle);
  return InputMenuChecked(d, d->IsBuilt());
}

template <class D>
MerchantDialogPane* InputMenuQuestion(const uint8_t* payload, uint32_t length, uint8_t type) {
  if (!InputMenuTypeIs(payload, length, type)) return nullptr;
  // The question dialogs ignore the rectangle; the frame style comes from the dialog's own
  // constant.
  D* d = new D(GetTextInputMenuRect(), payload, length, TextInputMenuDialog::kFrameStyle);
  return InputMenuChecked(d, d->IsBuilt());
}

}  // namespace

MerchantDialogPane* OpenTextInputMenu(const uint8_t* payload, uint32_t length) {
  // Each opener requires the type byte to match its registry slot, here 2.
  return InputMenuQuestion<TextInputMenuDialog>(payload, length, 2);
}

MerchantDialogPane* OpenArgumentedTextInputMenu(const uint8_t* payload, uint32_t length) {
  return InputMenuQuestion<ArgumentedTextInputMenuDialog>(payload, length, 3);
}

MerchantDialogPane* OpenServerSpellMenu(const uint8_t* payload, uint32_t length) {
  return InputMenuList<ServerSpellMenuDialog>(payload, length, 6);
}

MerchantDialogPane* OpenServerSkillMenu(const uint8_t* payload, uint32_t length) {
  return InputMenuList<ServerSkillMenuDialog>(payload, length, 7);
}

MerchantDialogPane* OpenClientSpellMenu(const uint8_t* payload, uint32_t length) {
  return InputMenuList<ClientSpellMenuDialog>(payload, length, 8);
}

MerchantDialogPane* OpenClientSkillMenu(const uint8_t* payload, uint32_t length) {
  return InputMenuList<ClientSkillMenuDialog>(payload, length, 9);
}

MerchantDialogPane* OpenFaceMenu(const uint8_t* payload, uint32_t length) {
  // No type byte is checked, and the payload goes straight to the dialog, which may receive null.
  // Readiness is judged by IsReady rather than IsBuilt.
  auto* d = new FaceMenuDialog(GetNpcMenuDialogRect(), payload, length, kInputMenuListStyle);
  return InputMenuChecked(d, d->IsReady());
}

// The face menu is not registered here, so only direct calls open it.
void RegisterTextInputMenuCreators() {
  Register(2, &OpenTextInputMenu);
  Register(3, &OpenArgumentedTextInputMenu);
  Register(6, &OpenServerSpellMenu);
  Register(7, &OpenServerSkillMenu);
  Register(8, &OpenClientSpellMenu);
  Register(9, &OpenClientSkillMenu);
}

}  // namespace merchant_menus
