// The start-up logo of the Japanese edition.
#include "screens/LogoPane.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/EventDispatcher.h"
#include "core/memoryman.h"
#include "display/VideoSystem.h"
#include "display/epfutil.h"
#include "display/pcxutil.h"
#include "panes/ScreenPane.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "screens/RegionalProfile.h"

const ClassInfo LogoPane::classInfo(nullptr, &Pane::classInfo);
// Set by the constructor and cleared by the destructor only while it still names that pane.
LogoPane* LogoPane::instance_ = nullptr;

namespace {
// A file of the program's folder, at most capacity bytes of it.
size_t LogoReadFile(const char* name, uint8_t* buffer, size_t capacity) {
  // A name not found gives 0, the same as an empty file.
  const std::optional<std::string> path = plat::FindFile(name);
  if (!path) return 0;
  std::vector<uint8_t> bytes;
  // An empty read counts as a failure, so 0 always means no bytes were copied.
  if (!plat::ReadFilePrefix(*path, capacity, bytes) || bytes.empty()) return 0;
  std::memcpy(buffer, bytes.data(), bytes.size());
  return bytes.size();
}
}  // namespace

size_t LogoPane::ReadLogoDat(uint8_t* buffer, size_t capacity, int32_t number) {
  char name[32];
  std::snprintf(name, sizeof name, "logo%d.dat", number);
  // The numbered file is tried first; logo.dat is read only when it is missing or empty.
  size_t n = LogoReadFile(name, buffer, capacity);
  if (n == 0) n = LogoReadFile("logo.dat", buffer, capacity);
  return n;
}

size_t LogoPane::ReadLogoEpf(uint8_t* buffer, size_t capacity, uint8_t* palette) {
  const size_t n = LogoReadFile("logo.epf", buffer, capacity);
  if (n == 0) return 0;
  std::memset(palette, 0, kPaletteBytes);
  std::vector<uint8_t> pal(kPaletteBytes);
  const size_t p = LogoReadFile("logo.pal", pal.data(), kPaletteBytes);
  // p is 0 when logo.pal is missing; then nothing is copied and the palette stays all zero.
  std::memcpy(palette, pal.data(), p);
  return n;
}

void LogoPane::ResumeRedraw() {
  if (ScreenPane* root = ScreenPane::GetInstance()) root->SetCursorSuppressed(false);
}

// The pane is built with kNeverComposed and is not attached, so it only receives its timer.
LogoPane::LogoPane() : Pane(kNeverComposed, 0) {
  instance_ = this;
  std::vector<uint8_t> buffer(kBufferBytes);
  uint16_t* pixels = nullptr;
  int32_t w = 0, h = 0;
  bool decoded = false;
  if (Canvas* screen = VideoSystem::GetScreenCanvas()) {
    // The .dat file is decoded as PCX. When that yields nothing, the EPF file with its palette is
    // tried.
    size_t n = ReadLogoDat(buffer.data(), buffer.size(), JapanPartnerNumber);
    if (n > 0) decoded = DecodePcx16(buffer.data(), n, &pixels, &w, &h, -1, nullptr, nullptr) == 0;
    if (!decoded) {
      // This frees whatever a failed PCX decode left allocated before the EPF decode reuses
      // pixels.
      if (pixels) MemoryMan::Free(pixels);
      pixels = nullptr;
      uint8_t palette[kPaletteBytes] = {};
      n = ReadLogoEpf(buffer.data(), buffer.size(), palette);
      if (n > 0) decoded = DecodeEpfImage(buffer.data(), static_cast<int32_t>(n), &pixels, &w, &h, palette) == 0;
    }
    if (decoded && pixels && w > 0 && h > 0) {
      PixMap map;
      map.pBaseAddr = reinterpret_cast<uint8_t*>(pixels);
      // Pixels are 16 bits, so a row is 2*w bytes: 1280 for w 640. The Rect order is top, left,
      // bottom, right, so the bounds are {0,0,h,w}.
      map.rowBytes = 2 * w;
      map.bounds = Rect{0, 0, h, w};
      map.paletteId = -1;
      // The cursor stays suppressed until OnTimer calls ResumeRedraw.
      if (ScreenPane* root = ScreenPane::GetInstance()) root->SetCursorSuppressed(true);
      screen->BeginDraw();
      // Clipped to the screen canvas: a picture larger than the screen
      // shows its top-left part.
      screen->DrawPixMap(&map, &map.bounds, &map.bounds, 0, 0);
      screen->EndDraw();
      if (VideoSystem* video = VideoSystem::GetInstance()) video->Present();
      showed_ = true;
    }
    // Freed in every path, whether or not anything was drawn. The picture already sits on the
    // screen canvas.
    if (pixels) MemoryMan::Free(pixels);
  }
  // The timer always fires, so the start-up always reaches step 4: after 3000 ms with a logo,
  // after 100 ms without one.
  if (EventDispatcher* d = EventDispatcher::GetInstance())
    d->SetPaneTimer(this, kDoneTimer, showed_ ? kShowMs : kNoLogoMs);
}

LogoPane::~LogoPane() {
  if (instance_ == this) instance_ = nullptr;
}

// Every timer id is reported as handled; only kDoneTimer does anything.
bool LogoPane::OnTimer(uint32_t id, uintptr_t, uintptr_t) {
  if (id == kDoneTimer) {
    ResumeRedraw();
    if (EventDispatcher* d = EventDispatcher::GetInstance()) d->PostAppEvent(kDoneEvent, 0, 0);
  }
  return true;
}
