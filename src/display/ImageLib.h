#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/LObject.h"
#include "display/GrafPort.h"
#include "display/PixelTables.h"

class Canvas;
class FastFile;

// What the image libraries ask of the palette manager, the display, the
// pane framework and the world view. The default answers as a program
// without those parts would (palette id 0, no palettes, RGB565, nothing
// drawn); the display binds the real services, tests install fakes.
class ImageServices {
 public:
  virtual ~ImageServices() = default;

  // Display: 1 RGB565, 2 RGB555.
  virtual int32_t PixelFormat() { return kPixelFormat565; }
  // Palette manager.
  virtual int32_t MonsterPaletteId(int32_t) { return 0; }
  virtual int32_t ItemPaletteId(int32_t) { return 0; }
  virtual int32_t PartPaletteId(int32_t /*layer*/, int32_t /*part*/) { return 0; }
  virtual int32_t StaticPaletteId(int32_t /*object*/, int32_t /*alternate*/) { return 0; }
  virtual int32_t GuiPaletteId(int32_t /*paletteClass*/) { return 0; }
  virtual int32_t AvatarPaletteId(int32_t /*paletteClass*/) { return 0; }
  virtual void LoadEffectPalettes(int32_t /*effectCount*/) {}
  virtual int32_t EffectPaletteId(int32_t) { return 0; }
  virtual int32_t EffectPaletteKind(int32_t) { return 0; }
  // 256 pixels, or null.
  virtual const uint16_t* GetPalette(int32_t /*id*/) { return nullptr; }
  // Pane framework: the palette class of a GUI image of "setoa.dat" (-1
  // none) and of an avatar-screen image of "advg.dat" (0 or 1; -2 none).
  virtual int32_t GuiImagePaletteClass(const char*) { return -1; }
  virtual int32_t GuiAvatarImageClass(const char*) { return -2; }
  // World view: bit 7 of the current map's flags (the second tile set).
  virtual bool SecondTileSet() { return false; }
  // Canvas drawing (copy modes): erase to transparent, draw a PixMap into
  // a destination rectangle with a copy mode, draw one with a dye.
  virtual void EraseRect(Canvas*, const Rect&) {}
  virtual void DrawPixMap(Canvas*, const PixMap&, const Rect& /*dest*/, int32_t /*mode*/) {}
  virtual void DrawDyedPixMap(Canvas*, const PixMap&, const Rect& /*dest*/, int32_t /*dye*/) {}
  virtual void FillRectIndex(Canvas*, const Rect&, uint8_t /*paletteIndex*/) {}
  virtual void CopyBits(Canvas* /*source*/, const Rect& /*from*/, Canvas* /*dest*/, const Rect& /*to*/,
                        int32_t /*mode*/) {}
  // Canvases of the caches: a display canvas, a system-memory canvas, a
  // sub-canvas view (0 on success), and the drawing bracket.
  virtual Canvas* CreateCanvas(int32_t /*width*/, int32_t /*height*/) { return nullptr; }
  virtual Canvas* CreateMemoryCanvas(int32_t /*width*/, int32_t /*height*/) { return nullptr; }
  virtual void DestroyCanvas(Canvas*) {}
  virtual int32_t MakeSubCanvas(Canvas* /*target*/, Canvas* /*parent*/, const Rect&) { return -1; }
  virtual void BeginDraw(Canvas*) {}
  virtual void EndDraw(Canvas*) {}
};

// Never null. Setting null restores the plain defaults; the application
// installs the display's services (ImageServicesBinding.h) at start-up.
ImageServices* GetImageServices();
void SetImageServices(ImageServices* services);
// The display's binding answers SecondTileSet through this query, which the
// map view installs; false while none is installed.
void SetSecondTileSetQuery(std::function<bool()> query);

// GUI and general images from EPF files. Every call fills a caller's PixMap
// whose pixels and mask point into the archive's mapping; on any failure
// pBaseAddr, rowBytes, bounds, maskSize and pMask are 0 and callers test
// pBaseAddr. The last word of the PixMap is never written.
class ImageLib : public LObject, public Singleton<ImageLib> {
  DECLARE_CLASSINFO()

 public:
  ImageLib() = default;
  ~ImageLib() override = default;

  // Frame of the named EPF (the name must contain ".epf" or ".EPF"). Effect
  // files ("Efct", "Mefc") take their hot spot from the ".tbl" companion.
  static void LoadEpfFrame(const char* name, int32_t frame, PixMap* out, FastFile* archive);
  static void GetImage(const char* name, int32_t frame, PixMap* out);
  static void GetGuiImage(const char* name, int32_t frame, PixMap* out);
  // The first three u16 of the EPF; width and height 0 when it is missing
  // (frameCount then untouched). A null archive is the main archive.
  static void ReadEpfHeader(const char* name, int32_t* width, int32_t* height, int32_t* frameCount,
                            FastFile* archive);
};

// The looks of a human, as the world view fills it from server data.
struct HumanAppearance {
  uint8_t sex = 0;  // 0 'M', 1 'W'
  uint16_t partH = 0;
  uint8_t dyeH = 0;
  uint16_t partB = 0;
  uint16_t partA = 0;
  uint16_t partL = 0;
  uint8_t dyeL = 0;
  uint16_t partN = 0;
  uint8_t dyeN = 0;
  uint16_t partU = 0;
  uint16_t partD = 0;
  uint16_t partW = 0;
  uint16_t partC = 0;
  uint16_t partS = 0;  // 255 none
  bool operator==(const HumanAppearance&) const = default;
};

// Human figures composed from up to 15 part images of "khan.dat".
class HumanImageLib : public LObject, public Singleton<HumanImageLib> {
  DECLARE_CLASSINFO()

 public:
  static constexpr int kLayers = 15;
  static constexpr uint8_t kEmptySlot = 255;
  static constexpr uint16_t kNoShield = 255;
  static constexpr int32_t kFigureWidth = 110;
  static constexpr int32_t kFigureHeight = 84;
  static constexpr int32_t kBodyOffset = 27;
  static const char kLayerLetters[kLayers + 1];
  static const uint8_t kLayerOrder[2][kLayers];

  HumanImageLib() = default;
  ~HumanImageLib() override = default;

  // Composes (or, without a canvas, only measures) a figure. Directions
  // outside 0 to 3 draw nothing.
  void DrawHuman(int32_t direction, const HumanAppearance& look, int32_t motion, int32_t frame, Canvas* canvas,
                 Rect* outRect, int32_t variant, int32_t emotion, int32_t x, int32_t y);
  // One layer alone, without the override.
  void LoadPartFrame(const HumanAppearance& look, int32_t motion, int32_t frame, int32_t layer, PixMap* out,
                     int32_t variant);
  // Per-layer motions and frames for motions whose layers play different
  // files; the tables stay the caller's and are read while the flag is set.
  void SetOverride(bool on, const uint8_t* motions, const int16_t* frames);

  static uint16_t PartOfLayer(const HumanAppearance& look, int32_t layer);
  // The entry name of a layer's part; false when nothing can be named.
  static bool MakePartName(const HumanAppearance& look, int32_t layer, int32_t motion, int32_t variant, char* out,
                           size_t size);

 private:
  uint8_t override_ = 0;
  const uint8_t* overrideMotions_ = nullptr;
  const int16_t* overrideFrames_ = nullptr;
  // Working storage of one composition.
  PixMap maps_[kLayers];
  Rect dest_[kLayers];
  int32_t dyes_[kLayers] = {};
  int32_t layers_[kLayers] = {};
};

// Static-object columns "stc%05d.hpf" / seasonal "sts%05d.hpf" of "ia.dat",
// compressed buffers of an 8-byte header and 28-pixel rows. Decoded once per
// number and tile set and kept.
class StaticObjImageLib : public LObject, public Singleton<StaticObjImageLib> {
  DECLARE_CLASSINFO()

 public:
  static constexpr int32_t kWidth = 28;
  static constexpr int32_t kSeasonalMemo = 20000;
  static constexpr int32_t kReadBuffer = 100000;
  static constexpr int32_t kHeaderBytes = 8;

  StaticObjImageLib();
  ~StaticObjImageLib() override;

  void GetObjectImage(int32_t number, PixMap* out);
  // Rows of the picture GetObjectImage gives; -1 when it cannot be loaded.
  int32_t GetImageHeight(int32_t number);
  void ClearCache();
  size_t CachedCount() const { return cache_.size(); }

 private:
  struct Record {
    uint16_t number;
    uint8_t alternate;  // 0 or 0x80
    uint32_t size;
    uint8_t* pixels;
    int32_t paletteId;
  };
  bool Load(int32_t number, uint8_t alternate);

  std::vector<Record> cache_;  // most recently used first
  std::vector<uint8_t> seasonal_;  // 0 not tried, 1 present, 2 missing
  std::vector<uint8_t> readBuffer_;
};

// Item, skill and spell icons, 266 per file.
class IconImageLib : public LObject, public Singleton<IconImageLib> {
  DECLARE_CLASSINFO()

 public:
  static constexpr int32_t kIconsPerFile = 266;
  enum Kind : int32_t { kItem = 0, kSkill = 1, kSpell = 2 };

  IconImageLib() = default;
  ~IconImageLib() override = default;

  static void GetIcon(int32_t kind, int32_t number, PixMap* out);
};
