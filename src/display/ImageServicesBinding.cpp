// The image libraries' services as the display provides them: the palette
// manager and the video system when they are part of the build, the plain
// defaults otherwise, and the GUI images' palette classes. The copy modes
// (DrawPixMap, CopyBits, ...) are bound by their own code through a
// subclass installed with SetImageServices.
#include "display/ImageLib.h"

namespace {
std::function<bool()>& SecondTileSetQuery() {
  static std::function<bool()> query;
  return query;
}
}  // namespace

void SetSecondTileSetQuery(std::function<bool()> query) { SecondTileSetQuery() = std::move(query); }

#if __has_include("display/PaletteMan.h") && __has_include("display/VideoSystem.h") && \
    __has_include("display/DirectDrawCanvas.h")
#include "display/DirectDrawCanvas.h"
#include "display/GuiPaletteClass.h"
#include "display/Image.h"
#include "display/PaletteMan.h"
#include "display/VideoSystem.h"

namespace {
class DisplayImageServices : public ImageServices {
 public:
  int32_t PixelFormat() override {
    return VideoSystem::GetPixelFormat() == kPixelFormat555 ? kPixelFormat555 : kPixelFormat565;
  }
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
  bool SecondTileSet() override { return SecondTileSetQuery() && SecondTileSetQuery()(); }
  Canvas* CreateCanvas(int32_t width, int32_t height) override { return VideoSystem::CreateCanvas(width, height); }
  Canvas* CreateMemoryCanvas(int32_t width, int32_t height) override {
    return VideoSystem::CreateMemoryCanvas(width, height);
  }
  void DestroyCanvas(Canvas* canvas) override { VideoSystem::DestroyCanvas(canvas); }
  int32_t MakeSubCanvas(Canvas* target, Canvas* parent, const Rect& rect) override {
    return target->CreateSubCanvas(parent, rect);
  }
  void BeginDraw(Canvas* canvas) override { canvas->BeginDraw(); }
  void EndDraw(Canvas* canvas) override { canvas->EndDraw(); }

 private:
  static PaletteMan* Palettes() { return PaletteMan::GetInstance(); }
};
}  // namespace

ImageServices* DefaultImageServices() {
  static DisplayImageServices services;
  return &services;
}

namespace {
// Image views of canvases see the decoded image's rectangle.
const bool g_imageRectInstalled = [] {
  Canvas::SetImageRectQuery([](const Image* image) { return image ? image->GetRect() : Rect{}; });
  return true;
}();
}  // namespace

#else

ImageServices* DefaultImageServices() {
  static ImageServices services;
  return &services;
}

#endif
