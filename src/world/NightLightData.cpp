// The night's shared masks, alphas and overview list.
#include "world/NightLightData.h"

#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ByteCursor.h"
#include "display/DirectDrawCanvas.h"
#include "display/GrafPort.h"
#include "display/HalfEncodedAlpha.h"
#include "core/FastFile.h"
#include "display/ImageLib.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "world/WorldLog.h"

namespace nightlight {
namespace {

// Masks are cached per class here, filled lazily by GetLightMask and emptied by FreeLightMasks;
// the array lives until program exit.
std::array<std::unique_ptr<Canvas>, kMaskCount>& NightMasks() {
  static std::array<std::unique_ptr<Canvas>, kMaskCount> masks;
  return masks;
}

struct NightAlphas {
  // Index 0 holds class 1 and index 1 class 2, matching the lightClass - 1 lookup in
  // GetLightAlpha.
  std::unique_ptr<HalfEncodedAlpha> byClass[2];
  bool loaded = false;
};

NightAlphas& SharedNightAlphas() {
  static NightAlphas alphas;
  return alphas;
}

}  // namespace

Canvas* GetLightMask(int32_t lightClass) {
  if (lightClass < 0 || lightClass >= kMaskCount) return nullptr;
  std::unique_ptr<Canvas>& slot = NightMasks()[static_cast<size_t>(lightClass)];
  // A cached canvas is returned as is; a failed load leaves the slot empty, so the next call tries
  // the file again.
  if (slot) return slot.get();
  char name[32];
  std::snprintf(name, sizeof name, "mask%03d.epf", static_cast<int>(lightClass));
  PixMap image;
  ImageLib::LoadEpfFrame(name, 0, &image, GetMainArchive());
  const int32_t width = image.bounds.right - image.bounds.left;
  const int32_t height = image.bounds.bottom - image.bounds.top;
  if (!image.pBaseAddr || width <= 0 || height <= 0) return nullptr;
  auto mask = std::make_unique<Canvas>();
  if (mask->Create(width, height) != 0) return nullptr;
  mask->SetColorKey(1);
  // Rect fields run top, left, bottom, right, so a 64 by 48 frame gives {0, 0, 48, 64}.
  const Rect whole{0, 0, height, width};
  mask->BeginDraw();
  mask->EraseRect(&whole);
  mask->DrawPixMap(&image, &image.bounds, &whole, 1, 0);
  mask->EndDraw();
  // The slot is filled only after the canvas was created and drawn, so a failed Create never
  // caches a canvas.
  slot = std::move(mask);
  return slot.get();
}

void FreeLightMasks() {
  for (std::unique_ptr<Canvas>& mask : NightMasks()) mask.reset();
}

bool ReadHalfAlpha(const uint8_t* data, size_t size, HalfEncodedAlpha* alpha) {
  if (!alpha) return false;
  alpha->Clear();
  ByteReader<ByteOrder::kLittle> in(data, size);
  // Only the low 16 bits of each u32 count, so a stored 0x00010200 gives a width of 0x0200, which
  // is 512.
  const int32_t width = static_cast<int32_t>(in.ReadU32() & 0xFFFF);
  const int32_t height = static_cast<int32_t>(in.ReadU32() & 0xFFFF);
  if (!in.Ok() || width <= 0 || height <= 0 || width > kMaxAlphaSide || height > kMaxAlphaSide) return false;
  // Bounded by the bytes read: no row is looked for past the data's end.
  if (!alpha->CreateFromData(width, height, in.Current(), in.Remaining())) {
    // Cleared again so that a refused file never leaves a partly built map behind.
    alpha->Clear();
    return false;
  }
  return true;
}

bool LoadHalfAlpha(HalfEncodedAlpha* alpha, const char* fileName) {
  if (!alpha || !fileName) return false;
  std::vector<uint8_t> bytes;
  const std::optional<std::string> path = plat::FindFile(fileName);
  if (!path || !plat::ReadFileUpTo(*path, kMaxAlphaFileBytes, bytes)) {
    WorldLog(WorldLogLevel::Trace, "no light alpha %s", fileName);
    alpha->Clear();
    return false;
  }
  if (!ReadHalfAlpha(bytes.data(), bytes.size(), alpha)) {
    // No Clear is needed here because ReadHalfAlpha has already emptied the map on refusal.
    WorldLog(WorldLogLevel::Warning, "light alpha %s refused", fileName);
    return false;
  }
  return true;
}

void LoadLightAlphas() {
  NightAlphas& alphas = SharedNightAlphas();
  if (alphas.loaded) return;
  // The flag is set before reading, so a missing file is not retried until FreeLightAlphas resets
  // it.
  alphas.loaded = true;
  for (std::unique_ptr<HalfEncodedAlpha>& alpha : alphas.byClass) {
    auto read = std::make_unique<HalfEncodedAlpha>();
    // Each class reads its own copy of the same file; on failure its slot stays null.
    if (LoadHalfAlpha(read.get(), kAlphaFileName)) alpha = std::move(read);
  }
}

void FreeLightAlphas() {
  NightAlphas& alphas = SharedNightAlphas();
  for (std::unique_ptr<HalfEncodedAlpha>& alpha : alphas.byClass) alpha.reset();
  alphas.loaded = false;
}

bool LightAlphasLoaded() { return SharedNightAlphas().loaded; }

const HalfEncodedAlpha* GetLightAlpha(int32_t lightClass) {
  if (lightClass != 1 && lightClass != 2) return nullptr;
  return SharedNightAlphas().byClass[lightClass - 1].get();
}

OverviewLight* OverviewLights() {
  static std::array<OverviewLight, kMaxOverviewLights> lights{};
  return lights.data();
}

// The count is returned by reference, so callers set it directly next to the fixed array above.
int32_t& OverviewLightCount() {
  static int32_t count = 0;
  return count;
}

}  // namespace nightlight
