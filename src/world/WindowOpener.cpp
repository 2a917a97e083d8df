// The window opener seam and its built-in form.
#include "world/WindowOpener.h"

#include "core/Seams.h"
#include "world/WindowMessageDialogPane.h"

namespace {
WindowOpener*& InstalledWindowOpener() {
  static WindowOpener* opener = nullptr;
  return opener;
}

WindowOpener& BuiltInWindowOpener() {
  static WindowOpener opener;
  return opener;
}
}  // namespace

WindowOpener::~WindowOpener() { Uninstall(this); }

WindowOpener& WindowOpener::Current() {
  WindowOpener* installed = InstalledWindowOpener();
  return installed ? *installed : BuiltInWindowOpener();
}

void WindowOpener::Install(WindowOpener* opener) { InstalledWindowOpener() = opener; }

void WindowOpener::Uninstall(WindowOpener* opener) {
  if (InstalledWindowOpener() == opener) InstalledWindowOpener() = nullptr;
}

void WindowOpener::OpenMessageWindow(uint8_t style, const uint8_t* text, uint32_t length) {
  // The window attaches and registers itself and leaves through the bin
  // when it is closed.
  new WindowMessageDialogPane(WindowMessageDialogPane::kMapFrame, text, length, style);
}

QV_SEAM("WindowOpener", [] { return InstalledWindowOpener() != nullptr; });
