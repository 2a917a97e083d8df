// The registry of seams, filled during static initialisation.
#include "core/Seams.h"

namespace seams {
namespace {
std::vector<Seam>& SeamList() {
  static std::vector<Seam> list;
  return list;
}
}  // namespace

bool Register(const char* name, Probe installed) {
  SeamList().push_back({name, installed});
  return true;
}

const std::vector<Seam>& All() { return SeamList(); }

}  // namespace seams
