// The clipboard's shared layer: private formats, the private blocks kept
// beside the text this program wrote, and the code-page conversions. The
// back ends only hold the host's UTF-8 text.
#include "platform/Clipboard.h"

#include <map>
#include <new>

#include "platform/Backend.h"
#include "platform/BackendParts.h"
#include "platform/CodePage.h"
#include "platform/Headless.h"

namespace plat {
namespace {

// Identifiers in the range the host systems use for registered formats.
constexpr uint32_t kFirstClipboardFormat = 0xC000;

// One private block under its format identifier; both writers below leave the list with at most
// one entry.
struct ClipboardKeptBlock {
  uint32_t format = 0;
  std::vector<uint8_t> block;
};

// The transparent comparator lets lookups take a string_view without building a string.
std::map<std::string, uint32_t, std::less<>> g_clipboardFormats;
std::vector<ClipboardKeptBlock> g_clipboardBlocks;
std::string g_clipboardKeptText;  // the UTF-8 text the blocks were written with

bool HeadlessClipboard() { return CurrentBackend() == Backend::Headless; }

bool BackendSetText(const std::string& utf8) {
  return HeadlessClipboard() ? headless::SetClipboardText(utf8) : sdl::SetClipboardText(utf8);
}

bool BackendGetText(std::string* utf8) {
  return HeadlessClipboard() ? headless::GetClipboardText(utf8) : sdl::GetClipboardText(utf8);
}

// Identifiers follow the order of first use: the first name gets 0xC000, the second 0xC001, and a
// repeated name gets its first identifier back.
uint32_t FormatOfName(std::string_view name) {
  auto it = g_clipboardFormats.find(name);
  if (it != g_clipboardFormats.end()) return it->second;
  const uint32_t id = kFirstClipboardFormat + static_cast<uint32_t>(g_clipboardFormats.size());
  g_clipboardFormats.emplace(std::string(name), id);
  return id;
}

// The kept block of a format, while the host still holds the text it went
// with; a different text means another program wrote since.
const ClipboardKeptBlock* OfferedBlock(uint32_t format) {
  // No kept block is ever stored under format 0, so it is refused at once.
  if (format == 0) return nullptr;
  std::string now;
  // Host text that cannot be read counts as empty for the comparison.
  if (!BackendGetText(&now)) now.clear();
  if (now != g_clipboardKeptText) return nullptr;
  for (const ClipboardKeptBlock& b : g_clipboardBlocks)
    if (b.format == format) return &b;
  return nullptr;
}

}  // namespace

uint32_t RegisterClipboardFormat(std::string_view name) {
  if (name.empty()) return 0;
  // A test can make registration fail; the name is then not recorded.
  if (HeadlessClipboard() && headless::ClipboardRegistrationFails()) return 0;
  return FormatOfName(name);
}

bool WriteClipboard(std::string_view text, uint32_t format, const std::vector<uint8_t>* block) {
  if (HeadlessClipboard() && headless::TakeClipboardWriteFailure()) return false;
  try {
    const std::string utf8 = ToUtf8(text);
    // The block is copied before the host is written, so running out of memory there leaves the
    // host text and the kept blocks as they were.
    std::vector<ClipboardKeptBlock> blocks;
    if (format != 0 && block) blocks.push_back(ClipboardKeptBlock{format, *block});
    if (!BackendSetText(utf8)) return false;
    // The blocks and their text are replaced only after the host took the text; a write without a
    // block drops the old one.
    g_clipboardBlocks.swap(blocks);
    g_clipboardKeptText = utf8;
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool ClipboardHasText() { return HeadlessClipboard() ? headless::HasClipboardText() : sdl::HasClipboardText(); }

bool ClipboardHasFormat(uint32_t format) { return OfferedBlock(format) != nullptr; }

bool ReadClipboardFormat(uint32_t format, std::vector<uint8_t>* out) {
  const ClipboardKeptBlock* b = OfferedBlock(format);
  if (!b) return false;
  *out = b->block;
  return true;
}

// Invalid UTF-8 is refused here rather than letting FromUtf8 replace its bytes with question
// marks.
bool ReadClipboardText(std::string* out) {
  std::string utf8;
  if (!BackendGetText(&utf8) || !IsValidUtf8(utf8)) return false;
  *out = FromUtf8(utf8);
  return true;
}

bool IsValidUtf8(std::string_view bytes) {
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  const size_t n = bytes.size();
  for (size_t i = 0; i < n;) {
    const uint8_t c = p[i];
    size_t len = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    // A sequence cut off by the end of the input fails.
    if (n - i < len) return false;
    for (size_t k = 1; k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return false;
      cp = cp << 6 | (p[i + k] & 0x3F);
    }
    // E0 80 80 decodes to 0 in three bytes (overlong), ED A0 80 to 0xD800 (a surrogate) and F4 90
    // 80 80 to 0x110000; each fails.
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += len;
  }
  return true;
}

// ---- Headless controls that reach the shared layer ----

void HeadlessSetClipboardBlock(std::string_view format, const std::vector<uint8_t>& block) {
  // The test's block is tied to whatever host text is there now, so it is offered until that text
  // changes; the registration-failure switch is not consulted.
  std::string now;
  if (!BackendGetText(&now)) now.clear();
  g_clipboardKeptText = now;
  g_clipboardBlocks.clear();
  g_clipboardBlocks.push_back(ClipboardKeptBlock{FormatOfName(format), block});
}

void HeadlessDropClipboardBlocks() {
  g_clipboardBlocks.clear();
  g_clipboardKeptText.clear();
}

// Looks the name up without registering it, so an unknown name gives null.
const std::vector<uint8_t>* HeadlessClipboardBlock(std::string_view format) {
  auto it = g_clipboardFormats.find(format);
  if (it == g_clipboardFormats.end()) return nullptr;
  const ClipboardKeptBlock* b = OfferedBlock(it->second);
  return b ? &b->block : nullptr;
}

}  // namespace plat
