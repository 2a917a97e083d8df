// The platform layer's one choice of back end.
#include "platform/Backend.h"

#include <atomic>

namespace plat {
namespace {
std::atomic<Backend> g_platformBackend{Backend::Headless};
}  // namespace

void SelectBackend(Backend backend) { g_platformBackend = backend; }
Backend CurrentBackend() { return g_platformBackend; }

}  // namespace plat
