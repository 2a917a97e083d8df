// The headless back end of the clipboard: text held in memory, written and
// read by tests as another program would, with switches for the failures
// the host could report.
#include "platform/BackendParts.h"
#include "platform/Headless.h"

namespace plat {
namespace {
std::string g_clipboardText;
bool g_clipboardHasText = false;
bool g_clipboardRegistrationFails = false;
int g_clipboardWriteFailures = 0;
}  // namespace

namespace headless {
bool SetClipboardText(const std::string& utf8) {
  g_clipboardText = utf8;
  g_clipboardHasText = true;
  return true;
}
bool HasClipboardText() { return g_clipboardHasText && !g_clipboardText.empty(); }
bool GetClipboardText(std::string* utf8) {
  if (!HasClipboardText()) return false;
  *utf8 = g_clipboardText;
  return true;
}
bool ClipboardRegistrationFails() { return g_clipboardRegistrationFails; }
bool TakeClipboardWriteFailure() {
  if (g_clipboardWriteFailures <= 0) return false;
  --g_clipboardWriteFailures;
  return true;
}
}  // namespace headless

void HeadlessSetClipboardText(const std::string& utf8) {
  HeadlessClearClipboard();
  headless::SetClipboardText(utf8);
}

void HeadlessClearClipboard() {
  g_clipboardText.clear();
  g_clipboardHasText = false;
  HeadlessDropClipboardBlocks();
}

const std::string* HeadlessClipboardText() { return g_clipboardHasText ? &g_clipboardText : nullptr; }

void HeadlessFailClipboardRegistration(bool fail) { g_clipboardRegistrationFails = fail; }
void HeadlessFailClipboardWrites(int n) { g_clipboardWriteFailures = n; }

}  // namespace plat
