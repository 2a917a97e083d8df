#include "display/VideoSystem.h"

#include <algorithm>

#include "core/Error.h"
#include "core/General2.h"
#include "display/BitBlt.h"
#include "display/DirectDraw.h"
#include "display/DirectDrawCanvas.h"
#include "display/PaletteMan.h"

MakePixelFn MakePixel = &MakePixel565;
const uint16_t* HalfTable = nullptr;
const uint16_t* LowBitsTable = nullptr;
const uint8_t* MixTable5 = nullptr;
const uint8_t* MixTable6 = nullptr;
const int32_t LevelByBrightness[11] = {0, 0, 0, 1, 2, 3, 5, 6, 7, 9, 10};

namespace {
PixelTables g_tables;

void InstallTables() {
  MakePixel = g_tables.IsBuilt() ? g_tables.MakePixel() : &MakePixel565;
  HalfTable = g_tables.IsBuilt() ? g_tables.HalfTable() : nullptr;
  LowBitsTable = g_tables.IsBuilt() ? g_tables.LowBitsTable() : nullptr;
  MixTable5 = g_tables.IsBuilt() ? g_tables.MixTable5() : nullptr;
  MixTable6 = g_tables.IsBuilt() ? g_tables.MixTable6() : nullptr;
}
}  // namespace

bool BuildHalfTables(int32_t format) {
  if (g_tables.Format() != format && !g_tables.Build(format)) return false;
  InstallTables();
  return true;
}

bool BuildMixTables(int32_t format) { return BuildHalfTables(format); }

void FreeMixTables() {
  g_tables.Free();
  InstallTables();
}

int32_t GetBitsPerPixel() { return 16; }

void ConvertPalette(uint16_t* dest, const uint8_t* source) {
  for (int i = 0; i < 256; ++i) {
    uint16_t p = MakePixel(source[3 * i], source[3 * i + 1], source[3 * i + 2]);
    // 0 is the transparent key: a colour meant to be seen stays visible.
    if (p == 0 && i != 0) p = 1;
    dest[i] = p;
  }
}

uint16_t PaletteIndexToPixel(uint8_t index) {
  PaletteMan* pm = PaletteMan::GetInstance();
  return pm ? pm->GetPalette(0)[index] : 0;
}

uint16_t MixPixels(uint16_t a, uint16_t b, int32_t level) {
  if (!MixTable5 || !MixTable6) return a;
  const bool is565 = g_tables.Format() == kPixelFormat565;
  if (level < 0) {
    int32_t r, g, bl = (a & 0x1F) * 8;
    if (is565) {
      r = (a & 0xF800) >> 8;
      g = (a & 0x07E0) >> 3;
    } else {
      r = (a & 0x7C00) >> 7;
      g = (a & 0x03E0) >> 2;
    }
    level = LevelByBrightness[std::max({r, g, bl}) / 25];
  }
  level = std::clamp(level, 0, 10);
  const int32_t gShift = 5, rShift = is565 ? 11 : 10;
  const int32_t gMask = is565 ? 63 : 31, gLimit = is565 ? 63 : 31;
  auto mix5 = [&](int32_t ca, int32_t cb) {
    return std::min(31, MixTable5[cb * 256 + (10 - level)] + MixTable5[ca * 256 + level]);
  };
  const int32_t red = mix5((a >> rShift) & 31, (b >> rShift) & 31);
  const int32_t blue = mix5(a & 31, b & 31);
  const int32_t ga = (a >> gShift) & gMask, gb = (b >> gShift) & gMask;
  const int32_t green = std::min(gLimit, MixTable6[gb * 256 + (10 - level)] + MixTable6[ga * 256 + level]);
  return static_cast<uint16_t>((red << rShift) | (green << gShift) | blue);
}

bool LoadPaletteFile(int32_t id, const char* name, FastFile* archive) {
  PaletteMan* pm = PaletteMan::GetInstance();
  return pm ? pm->LoadPalette(id, name, archive) : false;
}

uint16_t* SetPaletteColours(int32_t id, const uint8_t* rgb) {
  PaletteMan* pm = PaletteMan::GetInstance();
  return pm ? pm->SetPalette(id, rgb) : nullptr;
}

// ---------------------------------------------------------------------------

VideoSystem::~VideoSystem() {
  if (initialised_) Shutdown();
  if (DirectDraw* dd = DirectDraw::GetInstance()) {
    dd->Shutdown();
    delete dd;
  }
}

int32_t VideoSystem::Init(int32_t width, int32_t height, int32_t windowMode) {
  if (initialised_) return -1;
  ErrorContextScope context(" Video System Initialization ");
  DirectDraw* dd = DirectDraw::GetInstance();
  if (!dd) dd = new DirectDraw();
  try {
    if (dd->Init(width, height, 16, windowMode == kFullScreen, &pixelFormat_, windowMode != kWindowed) < 0) {
      delete dd;
      return -1;
    }
  } catch (...) {
    delete dd;
    throw;
  }
  windowMode_ = windowMode;
  Canvas* screen = new Canvas();
  screen->SetCreationMode(Canvas::kCreateSurface);
  flip_ = 0;
  if (screen->Create(width, height) != 0) {
    delete screen;
    delete dd;
    throw new DDError("CreateSurface", 0x80004005u);
  }
  if (pixelFormat_ == 0) {
    pixelFormat_ = screen->DetectPixelFormat();
    dd->SetPixelFormat(pixelFormat_);
  }
  if (pixelFormat_ != kPixelFormat565 && pixelFormat_ != kPixelFormat555) {
    delete screen;
    delete dd;
    throw new GeneralError("unsupported mode : only 16bpp is supported");
  }
  screen_ = screen;
  width_ = width;
  height_ = height;
  initialised_ = 1;
  active_ = 0;
  BuildHalfTables(pixelFormat_);
  InitBlitTable(pixelFormat_);
  return 0;
}

int32_t VideoSystem::Shutdown() {
  if (!initialised_) return -1;
  initialised_ = 0;
  if (screen_) {
    screen_->Release();
    delete screen_;
    screen_ = nullptr;
  }
  FreeMixTables();
  ResetBlitTable();
  return 0;
}

void VideoSystem::Present() {
  DirectDraw* dd = DirectDraw::GetInstance();
  if (!dd || !initialised_ || windowMode_ == kWindowed || !active_) return;
  if (flip_)
    dd->Flip();
  else
    dd->BltToWindow(screen_);
}

int32_t VideoSystem::PresentRects(const Rect* rects, int32_t count) {
  DirectDraw* dd = DirectDraw::GetInstance();
  if (!dd || !initialised_ || !screen_ || count < 0 || (count > 0 && !rects)) return -1;
  int32_t result = 0;
  const Rect screen{0, 0, height_, width_};
  for (int32_t i = 0; i < count; ++i) {
    Rect r;
    if (!IntersectRect(rects[i], screen, &r)) continue;
    if (dd->BltSurface(screen_, r, r) < 0) result = -1;
  }
  return result;
}

Canvas* VideoSystem::CreateCanvas(int32_t width, int32_t height) {
  Canvas* c = new Canvas();
  c->Create(width, height);
  return c;
}

Canvas* VideoSystem::CreateSurfaceCanvas(int32_t width, int32_t height) {
  Canvas* c = new Canvas();
  c->SetCreationMode(Canvas::kCreateSurface);
  c->Create(width, height);
  return c;
}

Canvas* VideoSystem::CreateMemoryCanvas(int32_t width, int32_t height) {
  Canvas* c = new Canvas();
  c->SetCreationMode(Canvas::kCreateMemory);
  c->Create(width, height);
  return c;
}

int32_t VideoSystem::DestroyCanvas(Canvas* canvas) {
  if (!canvas) return 0;
  canvas->Release();
  delete canvas;
  return 0;
}

int32_t VideoSystem::SetActive(bool flag) {
  const int32_t f = flag ? 1 : 0;
  DirectDraw* dd = DirectDraw::GetInstance();
  if (windowMode_ == kFullScreen) {
    if (f == active_) return 0;
    active_ = f;
    if (dd) {
      if (f)
        dd->RestoreExclusive();
      else
        dd->LeaveExclusive();
    }
  } else if (f) {
    active_ = 1;  // a window stays active once activated
  }
  return 0;
}

int32_t VideoSystem::SetWindowOrigin(int32_t x, int32_t y) {
  DirectDraw* dd = DirectDraw::GetInstance();
  if (!initialised_ || !dd) return -1;
  dd->SetWindowOrigin(y, x);
  return 0;
}

int32_t VideoSystem::GetWidth() {
  VideoSystem* v = GetInstance();
  return v ? v->width_ : 0;
}
int32_t VideoSystem::GetHeight() {
  VideoSystem* v = GetInstance();
  return v ? v->height_ : 0;
}
int32_t VideoSystem::IsWindowed() {
  VideoSystem* v = GetInstance();
  return v ? v->windowMode_ : 0;
}
Canvas* VideoSystem::GetScreenCanvas() {
  VideoSystem* v = GetInstance();
  return v ? v->screen_ : nullptr;
}
int32_t VideoSystem::GetPixelFormat() {
  VideoSystem* v = GetInstance();
  return v ? v->pixelFormat_ : 0;
}
bool VideoSystem::IsInitialised() {
  VideoSystem* v = GetInstance();
  return v && v->initialised_;
}
