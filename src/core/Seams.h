#pragma once
// The registry of seams: every hook, hooks-record member and interface slot
// that a subsystem declares for the layers above it to fill. Each seam is
// registered once, in the file of the subsystem that calls it, with a probe
// that tells whether something is installed; src/app's start-up test walks
// the registry on the game screen and names every seam left empty that the
// application's list of deliberately empty seams does not excuse.
//
// One line registers a seam, at namespace scope of a .cpp:
//   QV_SEAM("pane_roles.worldName", [] { return bool(pane_roles::GetHooks().worldName); });
// Test probes and overrides whose empty state is the program's own working
// answer (a null loader that reads the image libraries) are not seams.
#include <vector>

namespace seams {

using Probe = bool (*)();

struct Seam {
  const char* name;
  Probe installed;
};

// Adds a seam; always true, so that a file-local constant can hold the call.
bool Register(const char* name, Probe installed);
// Every registered seam, in registration order.
const std::vector<Seam>& All();

}  // namespace seams

#define QV_SEAM_JOIN2(a, b) a##b
#define QV_SEAM_JOIN(a, b) QV_SEAM_JOIN2(a, b)
#define QV_SEAM(name, ...) \
  [[maybe_unused]] static const bool QV_SEAM_JOIN(qvSeamRegistered, __COUNTER__) = ::seams::Register(name, __VA_ARGS__)
