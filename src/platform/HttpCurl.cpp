// The HTTP client on libcurl: one easy handle per request, no signals (it
// runs on worker threads), no redirects, the body cut at the caller's limit.
#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/BackendParts.h"
#include "platform/Http.h"

namespace plat::curl {
namespace {

struct CurlBody {
  std::string* body = nullptr;
  size_t max = 0;
  bool full = false;
};

size_t CurlTakeBody(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<CurlBody*>(user);
  const size_t n = size * count;
  const size_t room = sink->max - sink->body->size();
  const size_t take = std::min(n, room);
  sink->body->append(data, take);
  // Enough: a short count makes the client stop reading.
  if (take < n) sink->full = true;
  return take;
}

void CurlGlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

HttpResult HttpGet(const std::string& url, size_t maxBytes, uint32_t timeoutMs) {
  HttpResult result;
  CurlGlobalInit();
  CURL* handle = curl_easy_init();
  if (!handle) {
    result.error = "the HTTP client could not start";
    return result;
  }
  char errorText[CURL_ERROR_SIZE] = {};
  CurlBody sink{&result.body, maxBytes, false};
  curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
#if LIBCURL_VERSION_NUM >= 0x075500
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
#else
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
  curl_easy_setopt(handle, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs));
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeoutMs));
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &CurlTakeBody);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &sink);
  const CURLcode code = curl_easy_perform(handle);
  long status = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  // A body cut at the limit ends the transfer with a write error on purpose.
  if (code == CURLE_OK || (code == CURLE_WRITE_ERROR && sink.full)) {
    result.ok = status != 0;
    result.status = static_cast<int32_t>(status);
    if (!result.ok) result.error = "no status line in the answer";
  } else {
    result.body.clear();
    result.error = errorText[0] ? errorText : curl_easy_strerror(code);
  }
  curl_easy_cleanup(handle);
  return result;
}

}  // namespace plat::curl
