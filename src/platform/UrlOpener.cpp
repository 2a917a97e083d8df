// The address check both back ends share, and the choice between them.
#include "platform/UrlOpener.h"

#include <cstddef>

#include "platform/Backend.h"
#include "platform/BackendParts.h"
#include "platform/Headless.h"

namespace plat {
namespace {
std::vector<std::string> g_openedUrls;

bool StartsWithNoCase(const std::string& s, const char* prefix) {
  size_t i = 0;
  for (; prefix[i]; ++i) {
    if (i >= s.size()) return false;
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}
}  // namespace

bool IsOpenableUrl(const std::string& url) {
  size_t rest = 0;
  if (StartsWithNoCase(url, "https://")) {
    rest = 8;
  } else if (StartsWithNoCase(url, "http://")) {
    rest = 7;
  } else {
    return false;
  }
  // A host must follow; blanks, control bytes and non-ASCII bytes never reach
  // the opener.
  if (url.size() <= rest || url.size() > 2048) return false;
  for (char c : url) {
    const auto b = static_cast<unsigned char>(c);
    if (b <= 0x20 || b >= 0x7F) return false;
  }
  return true;
}

bool OpenUrl(const std::string& url) {
  if (!IsOpenableUrl(url)) return false;
  if (CurrentBackend() == Backend::Headless) {
    g_openedUrls.push_back(url);
    return true;
  }
  return desktop::LaunchUrlOpener(url);
}

const std::vector<std::string>& HeadlessOpenedUrls() { return g_openedUrls; }
void ClearHeadlessOpenedUrls() { g_openedUrls.clear(); }

}  // namespace plat
