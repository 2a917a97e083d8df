// The address check of the HTTP client and the choice between the system's
// client and the headless recorder.
#include "platform/Http.h"

#include <mutex>
#include <vector>

#include "platform/Backend.h"
#include "platform/BackendParts.h"
#include "platform/Headless.h"

namespace plat {
namespace {

// Shared by HttpGet and the plat::http test controls, each of which touches it only under lock.
// While backendChosen is false, CurrentBackend() decides.
struct HttpState {
  std::mutex lock;
  bool backendChosen = false;
  Backend backend = Backend::Headless;
  std::vector<std::string> requests;
  HttpResult answer;
  bool answerSet = false;
};

HttpState& HttpShared() {
  static HttpState state;
  return state;
}

// Lowercases ASCII only, without regard to locale.
char HttpLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool SplitHttpUrl(const std::string& url, std::string* scheme, std::string* host) {
  const size_t colon = url.find("://");
  if (colon == std::string::npos) return false;
  std::string s;
  for (size_t i = 0; i < colon; ++i) s += HttpLower(url[i]);
  if (s != "http" && s != "https") return false;
  const size_t start = colon + 3;
  size_t end = url.find_first_of("/?#", start);
  if (end == std::string::npos) end = url.size();
  const std::string authority = url.substr(start, end - start);
  if (authority.find('@') != std::string::npos) return false;
  std::string h;
  for (char c : authority.substr(0, authority.find(':'))) h += HttpLower(c);
  if (h.empty()) return false;
  if (scheme) *scheme = s;
  if (host) *host = h;
  return true;
}

HttpResult HttpGet(const std::string& url, size_t maxBytes, uint32_t timeoutMs) {
  HttpResult refused;
  // A malformed address is refused before any back end is chosen, so the headless recorder never
  // logs it.
  if (!SplitHttpUrl(url, nullptr, nullptr)) {
    refused.error = "not an http or https address";
    return refused;
  }
  HttpState& g = HttpShared();
  {
    std::lock_guard<std::mutex> hold(g.lock);
    const Backend backend = g.backendChosen ? g.backend : CurrentBackend();
    if (backend == Backend::Headless) {
      g.requests.push_back(url);
      // The address is recorded even when no answer is set. A set answer's body is cut to
      // maxBytes: a 10-byte body with maxBytes 4 returns its first 4 bytes.
      if (g.answerSet) {
        HttpResult r = g.answer;
        if (r.body.size() > maxBytes) r.body.resize(maxBytes);
        return r;
      }
      refused.error = "no network in a headless run";
      return refused;
    }
  }
  // The lock is already released here, so a slow transfer holds up neither other requests nor the
  // test controls.
  return curl::HttpGet(url, maxBytes, timeoutMs);
}

namespace http {

void SelectHttpBackend(Backend backend) {
  HttpState& g = HttpShared();
  std::lock_guard<std::mutex> hold(g.lock);
  g.backendChosen = true;
  g.backend = backend;
}

void FollowProcessBackend() {
  HttpState& g = HttpShared();
  std::lock_guard<std::mutex> hold(g.lock);
  g.backendChosen = false;
}

// Returns a copy, so the caller reads a snapshot while requests keep arriving.
std::vector<std::string> HeadlessRequests() {
  HttpState& g = HttpShared();
  std::lock_guard<std::mutex> hold(g.lock);
  return g.requests;
}

void SetHeadlessAnswer(const HttpResult& answer) {
  HttpState& g = HttpShared();
  std::lock_guard<std::mutex> hold(g.lock);
  g.answer = answer;
  g.answerSet = true;
}

// Empties the log and the answer; the back end choice stays as it was.
void ClearHeadless() {
  HttpState& g = HttpShared();
  std::lock_guard<std::mutex> hold(g.lock);
  g.requests.clear();
  g.answer = HttpResult{};
  g.answerSet = false;
}

}  // namespace http
}  // namespace plat
