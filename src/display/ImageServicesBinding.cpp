// The display's bindings of the hooks of its lower parts, and the GUI images'
// palette classes.
#include "display/ImageServicesBinding.h"

#include "core/Seams.h"
#include "display/DirectDrawCanvasCopyBits.h"
#include "display/GuiPaletteClass.h"
#include "display/Image.h"
#include "display/ImageCache.h"
#include "display/PaletteMan.h"
#include "display/VideoSystem.h"

namespace {
// A function-local static, so the holder exists whenever it is first used.
std::function<bool()>& SecondTileSetQuery() {
  static std::function<bool()> query;
  return query;
}
}  // namespace

void SetSecondTileSetQuery(std::function<bool()> query) { SecondTileSetQuery() = std::move(query); }

namespace {
class DisplayServices : public ImageServices {
 public:
  int32_t PixelFormat() override {
    // Any format other than 555 is reported as 565.
    return VideoSystem::GetPixelFormat() == kPixelFormat555 ? kPixelFormat555 : kPixelFormat565;
  }
  // Each palette answer falls back to 0, or to null for GetPalette, while no PaletteMan instance
  // exists.
  int32_t MonsterPaletteId(int32_t n) override { return Palettes() ? Palettes()->GetMonsterPaletteId(n) : 0; }
  int32_t ItemPaletteId(int32_t n) override { return Palettes() ? Palettes()->GetItemPaletteId(n) : 0; }
  int32_t PartPaletteId(int32_t layer, int32_t part) override {
    return Palettes() ? Palettes()->GetPartPaletteId(layer, part) : 0;
  }
  int32_t StaticPaletteId(int32_t n, int32_t alternate) override {
    return Palettes() ? Palettes()->GetStaticPaletteId(n, alternate) : 0;
  }
  int32_t GuiPaletteId(int32_t cls) override { return Palettes() ? Palettes()->GetGuiPaletteId(cls) : 0; }
  int32_t AvatarPaletteId(int32_t cls) override { return Palettes() ? Palettes()->GetAvatarPaletteId(cls) : 0; }
  int32_t GuiImagePaletteClass(const char* name) override { return ::GuiImagePaletteClass(name); }
  int32_t GuiAvatarImageClass(const char* name) override { return ::GuiAvatarImageClass(name); }
  void LoadEffectPalettes(int32_t count) override {
    if (Palettes()) Palettes()->LoadEffectPalettes(count);
  }
  int32_t EffectPaletteId(int32_t n) override { return Palettes() ? Palettes()->GetEffectPaletteId(n) : 0; }
  int32_t EffectPaletteKind(int32_t n) override { return Palettes() ? Palettes()->GetEffectPaletteKind(n) : 0; }
  const uint16_t* GetPalette(int32_t id) override { return Palettes() ? Palettes()->GetPalette(id) : nullptr; }
  // False while no query is installed; otherwise whatever the map view's query returns.
  bool SecondTileSet() override { return SecondTileSetQuery() && SecondTileSetQuery()(); }
  Canvas* CreateCanvas(int32_t width, int32_t height) override { return VideoSystem::CreateCanvas(width, height); }
  Canvas* CreateMemoryCanvas(int32_t width, int32_t height) override {
    return VideoSystem::CreateMemoryCanvas(width, height);
  }
  void DestroyCanvas(Canvas* canvas) override { VideoSystem::DestroyCanvas(canvas); }
  int32_t MakeSubCanvas(Canvas* target, Canvas* parent, const Rect& rect) override {
    return target->CreateSubCanvas(parent, rect);
  }
  // The copy modes of the canvas.
  void EraseRect(Canvas* canvas, const Rect& rect) override {
    if (canvas) canvas->EraseRect(&rect);
  }
  void DrawPixMap(Canvas* canvas, const PixMap& pixmap, const Rect& dest, int32_t mode) override {
    if (canvas) canvas->DrawPixMap(&pixmap, &pixmap.bounds, &dest, mode, 0);
  }
  void DrawDyedPixMap(Canvas* canvas, const PixMap& pixmap, const Rect& dest, int32_t dye) override {
    if (canvas) canvas->DrawPixMapRamp(&pixmap, &pixmap.bounds, &dest, dye);
  }
  void FillRectIndex(Canvas* canvas, const Rect& rect, uint8_t paletteIndex) override {
    if (!canvas) return;
    // The pen is saved and put back, so the caller's fore color survives the fill.
    const uint16_t pen = canvas->GetForeColor();
    canvas->SetForeColor(PaletteIndexToPixel(paletteIndex));
    canvas->FillRect(&rect);
    canvas->SetForeColor(pen);
  }
  void CopyBits(Canvas* source, const Rect& from, Canvas* dest, const Rect& to, int32_t mode) override {
    if (source && dest) dest->CopyBits(source, &from, &to, mode);
  }
  void BeginDraw(Canvas* canvas) override { canvas->BeginDraw(); }
  void EndDraw(Canvas* canvas) override { canvas->EndDraw(); }

 private:
  static PaletteMan* Palettes() { return PaletteMan::GetInstance(); }
};
}  // namespace

ImageServices* DisplayImageServices() {
  // One instance for the whole program; installing it hands out this pointer.
  static DisplayServices services;
  return &services;
}

Canvas::Hooks DisplayCanvasHooks() {
  Canvas::Hooks hooks;
  // Canvases turn cache references into pictures through ImageCacheMan.
  hooks.resolveCache = &ImageCacheMan::ResolveReference;
  // Decoded images offer their planes as they stand.
  hooks.imagePlanes = [](const Image* image, ImagePlanes* out) {
    if (!image) return false;
    // Copies three planes. Success depends only on the first plane having data.
    for (int p = 0; p < 3; ++p) {
      out->data[p] = image->GetPlaneData(p);
      out->pitch[p] = image->GetPlanePitch(p);
      out->size[p] = image->GetPlaneSize(p);
    }
    out->rect = image->GetRect();
    return out->data[0] != nullptr;
  };
  hooks.imageRect = [](const Image* image) { return image ? image->GetRect() : Rect{}; };
  return hooks;
}

DistortionMapMan::Hooks DisplayDistortionHooks() {
  DistortionMapMan::Hooks hooks;
  hooks.readHeader = [](const char* name, FastFile* archive, int32_t* width, int32_t* height, int32_t* frameCount) {
    *width = *height = *frameCount = 0;
    ImageLib::ReadEpfHeader(name, width, height, frameCount, archive);
    return *width > 0 && *height > 0;
  };
  hooks.loadFrame = [](const char* name, int32_t frame, FastFile* archive, PixMap* out) {
    *out = PixMap{};
    ImageLib::LoadEpfFrame(name, frame, out, archive);
    return out->pBaseAddr != nullptr;
  };
  return hooks;
}

// The check is true once the map view has installed a second-tile-set query.
QV_SEAM("SecondTileSetQuery", [] { return bool(SecondTileSetQuery()); });
