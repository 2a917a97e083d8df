/*
 * Holds the edition's active code page and classifies its lead and trail bytes. It cuts text on
 * character boundaries and converts to and from UTF-8 through iconv, replacing bad bytes instead
 * of failing.
 */
#include "platform/CodePage.h"

#include <iconv.h>

#include <atomic>
#include <cerrno>

namespace plat {
namespace {
std::atomic<int> g_codePage{kCodePageKorean};

// Any code page other than 932 is converted as CP949.
const char* IconvName(int codePage) { return codePage == kCodePageJapanese ? "CP932" : "CP949"; }

std::string Convert(std::string_view in, const char* from, const char* to, std::string_view replacement) {
  iconv_t cd = iconv_open(to, from);
  // When iconv has no such conversion, the input comes back unchanged.
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
  std::string out;
  out.reserve(in.size() * 2);
  char buf[256];
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  while (srcLeft > 0) {
    char* dst = buf;
    size_t dstLeft = sizeof buf;
    size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buf, dst - buf);
    if (r == static_cast<size_t>(-1)) {
      // E2BIG only means buf filled up; its bytes are already appended, so the loop keeps
      // converting.
      if (errno == E2BIG) continue;
      // An invalid or cut sequence: replace one byte and go on. Some
      // converters take the whole bad sequence before they refuse it.
      out.append(replacement);
      // Skip one byte and reset the converter's shift state, then resume; when iconv already took
      // the rest of the input, stop instead.
      if (srcLeft == 0) break;
      ++src;
      --srcLeft;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  char* dst = buf;
  size_t dstLeft = sizeof buf;
  // A null input asks iconv to write any closing shift sequence it still owes.
  iconv(cd, nullptr, nullptr, &dst, &dstLeft);
  out.append(buf, dst - buf);
  iconv_close(cd);
  return out;
}
}  // namespace

void SetActiveCodePage(int codePage) {
  // Only 932 is kept; any other value selects 949.
  g_codePage = codePage == kCodePageJapanese ? kCodePageJapanese : kCodePageKorean;
}
int ActiveCodePage() { return g_codePage; }

bool IsLeadByte(int codePage, uint8_t b) {
  if (codePage == kCodePageJapanese) return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
  return b >= 0x81 && b <= 0xFE;
}

bool IsTrailByte(int codePage, uint8_t b) {
  if (codePage == kCodePageJapanese) return b >= 0x40 && b <= 0xFC && b != 0x7F;
  return (b >= 0x41 && b <= 0x5A) || (b >= 0x61 && b <= 0x7A) || (b >= 0x81 && b <= 0xFE);
}

bool IsDoubleByteAt(std::string_view text, size_t i) {
  const int cp = ActiveCodePage();
  return i + 1 < text.size() && IsLeadByte(cp, static_cast<uint8_t>(text[i])) &&
         IsTrailByte(cp, static_cast<uint8_t>(text[i + 1]));
}

size_t CharLength(std::string_view text, size_t i) {
  if (i >= text.size()) return 0;
  // In CP949, bytes B0 A1 give 2 at 0, but B0 followed by NUL or the end gives 1; the trail byte's
  // range is not checked here.
  if (IsLeadByte(text[i]) && i + 1 < text.size() && text[i + 1] != '\0') return 2;
  return 1;
}

// Take "A" followed by a two-byte character with maxBytes 2: end moves from 0 to 1, then 1 + 2 > 2
// stops it, giving "A".
std::string_view CutText(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  size_t end = 0;
  while (end < text.size()) {
    size_t n = CharLength(text, end);
    if (end + n > maxBytes) break;
    end += n;
  }
  return text.substr(0, end);
}

std::string ToUtf8(std::string_view bytes, int codePage) {
  return Convert(bytes, IconvName(codePage), "UTF-8", "?");
}
std::string ToUtf8(std::string_view bytes) { return ToUtf8(bytes, ActiveCodePage()); }
std::string FromUtf8(std::string_view utf8, int codePage) {
  return Convert(utf8, "UTF-8", IconvName(codePage), "?");
}
std::string FromUtf8(std::string_view utf8) { return FromUtf8(utf8, ActiveCodePage()); }

}  // namespace plat
