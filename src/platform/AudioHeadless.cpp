// The headless back end of the sound layer: a driver that plays nothing, and
// a log of every request for tests.
#include <mutex>

#include "platform/Audio.h"
#include "platform/BackendParts.h"
#include "platform/Headless.h"

namespace plat::audio {
namespace {
struct HeadlessAudio {
  std::mutex lock;
  HeadlessOptions options;
  std::vector<std::string> log;
};
HeadlessAudio& HA() {
  static HeadlessAudio* h = new HeadlessAudio;  // outlives every static that may still call in at exit
  return *h;
}
}  // namespace

void SetHeadlessOptions(const HeadlessOptions& options) {
  std::lock_guard<std::mutex> l(HA().lock);
  HA().options = options;
}

const std::vector<std::string>& HeadlessLog() { return HA().log; }

void ClearHeadlessLog() {
  std::lock_guard<std::mutex> l(HA().lock);
  HA().log.clear();
}

namespace headless {

void Log(std::string text) {
  std::lock_guard<std::mutex> l(HA().lock);
  // Bounded: a long headless run must not grow without end.
  if (HA().log.size() < 100000) HA().log.push_back(std::move(text));
}

bool StartupSucceeds() {
  std::lock_guard<std::mutex> l(HA().lock);
  return HA().options.startup;
}

bool DriverOpens(uint32_t flags) {
  std::lock_guard<std::mutex> l(HA().lock);
  return flags == 1 ? HA().options.exactFormat : HA().options.anyFormat;
}

}  // namespace headless
}  // namespace plat::audio
