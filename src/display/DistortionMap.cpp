/*
 * Turns marker images into per-row horizontal displacements and keeps them by map number and frame
 * number. Create makes the one manager, which registers itself in instance_. It then loads
 * dist000.epf, dist001.epf and so on through two hook functions and stops at the first failure.
 * Load reads the header and each frame through the hooks, and SetFrame rebuilds one
 * DistortionFrame from each pixel map. The hooks live in a function-local static, so they can be
 * set before the manager exists. The manager owns its maps, and each map owns its frames.
 */
#include "display/DistortionMap.h"

#include <cstdio>
#include <utility>

#include "core/FastFile.h"
#include "core/Seams.h"

namespace {
DistortionMapMan::Hooks& TheDistortionMapHooks() {
  static DistortionMapMan::Hooks hooks;
  return hooks;
}
}  // namespace

void DistortionFrame::BuildFromPixMap(const PixMap& pm) {
  rows_.clear();
  const int32_t rows = pm.bounds.Height(), cols = pm.bounds.Width();
  // An unusable pixel map leaves the frame with no rows, so its count is 0.
  if (!pm.pBaseAddr || rows <= 0 || cols <= 0 || pm.rowBytes < cols) return;
  rows_.resize(static_cast<size_t>(rows));
  // The reference column carries over from row to row. A marker 10 at column 0 leaves it 0, so a
  // later row can still set it. Example: 10 at x=5 and then 11 at x=8 give 3; a row without 11
  // gives 0.
  int32_t reference = 0;
  for (int32_t y = 0; y < rows; ++y) {
    const uint8_t* row = pm.pBaseAddr + static_cast<ptrdiff_t>(y) * pm.rowBytes;
    int32_t displaced = -1;
    for (int32_t x = 0; x < cols; ++x) {
      if (row[x] == kReferenceMarker && reference == 0) reference = x;
      if (row[x] == kDisplacedMarker) displaced = x;
    }
    rows_[static_cast<size_t>(y)] = displaced < 0 ? 0 : displaced - reference;
  }
}

DistortionMap::~DistortionMap() {
  for (DistortionFrame* f : frames_) delete f;
}

void DistortionMap::SetFrame(int32_t f, const PixMap& pixmap) {
  if (f < 0) return;
  if (static_cast<size_t>(f) >= frames_.size())
    frames_.resize((static_cast<size_t>(f) / kGrowStep + 1) * kGrowStep, nullptr);
  DistortionFrame*& frame = frames_[static_cast<size_t>(f)];
  if (!frame) frame = new DistortionFrame();
  // The frame count is highest+1, even when lower slots are still null.
  if (f > highest_) highest_ = f;
  frame->BuildFromPixMap(pixmap);
}

DistortionFrame* DistortionMap::GetFrame(int32_t f) const {
  return f >= 0 && static_cast<size_t>(f) < frames_.size() ? frames_[static_cast<size_t>(f)] : nullptr;
}

DistortionMapMan::DistortionMapMan() { instance_ = this; }

DistortionMapMan::~DistortionMapMan() {
  for (DistortionMap* m : maps_) delete m;
  maps_.clear();
  if (instance_ == this) instance_ = nullptr;
}

void DistortionMapMan::SetHooks(Hooks hooks) { TheDistortionMapHooks() = std::move(hooks); }
const DistortionMapMan::Hooks& DistortionMapMan::GetHooks() { return TheDistortionMapHooks(); }

void DistortionMapMan::Create() {
  // A second call does nothing. The new manager is reached only through the instance_ that its
  // constructor set.
  if (instance_) return;
  DistortionMapMan* man = new DistortionMapMan();
  for (int32_t n = 0; n < kMaxMaps; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "dist%03d.epf", n);
    // Loading stops at the first missing or invalid file; maps loaded before it are kept.
    if (man->Load(n, name, GetNationalArchive()) != 0) break;
  }
}

int32_t DistortionMapMan::Load(int32_t n, const char* name, FastFile* archive) {
  const Hooks& reader = TheDistortionMapHooks();
  // Returns -1 while either hook is unset.
  if (n < 0 || !name || !reader.readHeader || !reader.loadFrame) return -1;
  int32_t width = 0, height = 0, count = 0;
  if (!reader.readHeader(name, archive, &width, &height, &count)) return -1;
  if (count < 1 || width <= 0 || height <= 0) return -1;
  if (static_cast<size_t>(n) >= maps_.size()) maps_.resize((static_cast<size_t>(n) / kGrowStep + 1) * kGrowStep, nullptr);
  DistortionMap*& map = maps_[static_cast<size_t>(n)];
  if (!map) map = new DistortionMap();
  for (int32_t f = 0; f < count; ++f) {
    PixMap pm;
    // A frame that fails to load becomes an empty frame, so frame numbers still match the file.
    if (!reader.loadFrame(name, f, archive, &pm)) pm = PixMap{};
    map->SetFrame(f, pm);
  }
  return 0;
}

DistortionFrame* DistortionMapMan::GetFrame(int32_t m, int32_t f) const {
  if (m < 0 || static_cast<size_t>(m) >= maps_.size() || !maps_[static_cast<size_t>(m)]) return nullptr;
  return maps_[static_cast<size_t>(m)]->GetFrame(f);
}

int32_t DistortionMapMan::GetFrameCount(int32_t m) const {
  if (m < 0 || static_cast<size_t>(m) >= maps_.size() || !maps_[static_cast<size_t>(m)]) return 0;
  return maps_[static_cast<size_t>(m)]->GetFrameCount();
}

QV_SEAM("DistortionMapMan.readHeader", [] { return bool(DistortionMapMan::GetHooks().readHeader); });
QV_SEAM("DistortionMapMan.loadFrame", [] { return bool(DistortionMapMan::GetHooks().loadFrame); });
