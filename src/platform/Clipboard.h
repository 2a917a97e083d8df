#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The system clipboard as the text editor uses it: plain text in the
// edition's code page, and beside it private blocks under formats of our
// own. The host clipboard carries UTF-8 text only, so this layer keeps the
// last private block it wrote together with the text it wrote, and offers
// the block again only while the host still holds that same text: other
// programs see plain text, our editors get their styles back.
namespace plat {

// A private format's identifier (never 0), the same for the same name for
// the whole run; 0 when registration fails.
uint32_t RegisterClipboardFormat(std::string_view name);

// Empties the clipboard and puts the text (code-page bytes) on it, with the
// private block under `format` when that is not 0 and the block is given.
// False, with the clipboard as it was, when nothing could be written.
bool WriteClipboard(std::string_view text, uint32_t format, const std::vector<uint8_t>* block);

bool ClipboardHasText();
bool ClipboardHasFormat(uint32_t format);

// The private block under `format`; false when there is none.
bool ReadClipboardFormat(uint32_t format, std::vector<uint8_t>* out);
// The plain text in the code page; false when there is none or when it is
// not valid UTF-8 (such text is not guessed at).
bool ReadClipboardText(std::string* out);

// Whether bytes form valid UTF-8 (no overlongs, surrogates or values past
// U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

}  // namespace plat
