/*
 * Loads pictures out of archive files and hands them back as PixMaps whose pixels point into the
 * archive's data, except static objects, which are decompressed into owned buffers. ImageLib reads
 * one EPF frame, adding a hot spot for effect files and a palette id for GUI images. HumanImageLib
 * builds a figure from up to 15 part files, loading each layer first and then drawing them in a
 * per-facing order. StaticObjImageLib keeps decoded static objects in a most-recently-used list.
 * IconImageLib maps an icon number to a file and frame. Every palette lookup and every drawing
 * call goes through the installed ImageServices.
 */
#include "display/ImageLib.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/ByteOrder.h"
#include "core/Compressor.h"
#include "core/FastFile.h"
#include "core/Seams.h"
#include "core/memoryman.h"
#include "display/epfutil.h"

// Class records of the four libraries, each pointing at LObject's record as its parent.
const ClassInfo ImageLib::classInfo{nullptr, &LObject::classInfo};
const ClassInfo HumanImageLib::classInfo{nullptr, &LObject::classInfo};
const ClassInfo StaticObjImageLib::classInfo{nullptr, &LObject::classInfo};
const ClassInfo IconImageLib::classInfo{nullptr, &LObject::classInfo};


namespace {
// Null until the application installs services; GetImageServices then falls back to the defaults.
ImageServices* g_services = nullptr;
}  // namespace

ImageServices* GetImageServices() {
  // Until the application installs the display's services, the plain defaults.
  static ImageServices defaults;
  // The defaults are a function-local static, so they exist on first call, even from another
  // file's static initializer.
  return g_services ? g_services : &defaults;
}
// Passing null makes GetImageServices answer with the defaults again.
void SetImageServices(ImageServices* services) { g_services = services; }

namespace {
// The decoders learn the display's pixel format through the services.
const bool g_formatQueryInstalled = [] {
  // Runs once during static initialization. The query looks up the services on every call, so
  // services installed later are still seen.
  SetDisplayFormatQuery([] { return GetImageServices()->PixelFormat(); });
  return true;
}();
}  // namespace

// ---------------------------------------------------------------- ImageLib

void ImageLib::LoadEpfFrame(const char* name, int32_t frame, PixMap* out, FastFile* archive) {
  // Cleared before any check, so every return, including the hot-spot ones, leaves palette id 0
  // unless a caller sets it.
  out->paletteId = 0;
  if (!name || !archive || (!std::strstr(name, ".epf") && !std::strstr(name, ".EPF"))) {
    ClearEpfFields(out);
    return;
  }
  uint32_t size = 0;
  const uint8_t* data = archive->FindEntryData(name, &size);
  EpfView epf;
  if (!data || !ParseEpf(data, size, &epf) || !GetEpfFrame(epf, frame, out)) {
    ClearEpfFields(out);
    return;
  }
  // Only names containing "Efct" or "Mefc" read a companion table; any other frame is finished
  // here.
  if (!std::strstr(name, "Efct") && !std::strstr(name, "Mefc")) return;
  // The companion: the name with everything from its first '.' replaced.
  char tbl[64];
  // The stem runs up to the first '.'. For "Efct012.epf" it is 7 characters long, giving
  // "Efct012.tbl".
  const size_t stem = std::strcspn(name, ".");
  // Five bytes are ".tbl" plus its terminator. A stem longer than 59 bytes keeps the frame, just
  // without a hot spot.
  if (stem + 5 > sizeof tbl) return;
  std::memcpy(tbl, name, stem);
  std::memcpy(tbl + stem, ".tbl", 5);
  uint32_t tblSize = 0;
  const uint8_t* spots = archive->FindEntryData(tbl, &tblSize);
  // Four bytes per frame: H, then V, little-endian. Frame 3 reads bytes 12 to 15 and needs a table
  // of at least 16 bytes. Widening to 64 bits keeps frame * 4 from overflowing.
  const uint64_t at = static_cast<uint64_t>(frame) * 4;
  if (!spots || at + 4 > tblSize) return;
  out->hotSpotH = LoadLE16(spots + at);
  out->hotSpotV = LoadLE16(spots + at + 2);
}

void ImageLib::GetImage(const char* name, int32_t frame, PixMap* out) {
  LoadEpfFrame(name, frame, out, GetMainArchive());
}

void ImageLib::GetGuiImage(const char* name, int32_t frame, PixMap* out) {
  // advg.dat is tried first and setoa.dat only when that fails. An advg image whose avatar class
  // is 0 or 1 takes the avatar palette; any other class, or an image from setoa, takes its GUI
  // palette class. A class below 0 gives palette 0.
  ImageServices* services = GetImageServices();
  // Cleared so that the test below sees only what the advg load produced.
  out->pBaseAddr = nullptr;
  LoadEpfFrame(name, frame, out, GetAdvGArchive());
  bool gui = true;
  if (!out->pBaseAddr) {
    LoadEpfFrame(name, frame, out, GetSetoaArchive());
  } else {
    const int32_t avatar = services->GuiAvatarImageClass(name);
    if (avatar == 0 || avatar == 1) {
      out->paletteId = services->AvatarPaletteId(avatar);
      gui = false;
    }
  }
  if (gui) {
    const int32_t cls = services->GuiImagePaletteClass(name);
    out->paletteId = cls < 0 ? 0 : services->GuiPaletteId(cls);
  }
}

void ImageLib::ReadEpfHeader(const char* name, int32_t* width, int32_t* height, int32_t* frameCount,
                             FastFile* archive) {
  if (!archive) archive = GetMainArchive();
  uint32_t size = 0;
  const uint8_t* data = name ? archive->FindEntryData(name, &size) : nullptr;
  // Fewer than 6 bytes counts as missing: width and height become 0, and frameCount is left
  // unwritten.
  if (!data || size < 6) {
    *width = 0;
    *height = 0;
    return;
  }
  // frameCount is optional; a null pointer skips it.
  if (frameCount) *frameCount = LoadLE16(data);
  *width = LoadLE16(data + 2);
  *height = LoadLE16(data + 4);
}

// ----------------------------------------------------------- HumanImageLib

const char HumanImageLib::kLayerLetters[kLayers + 1] = "SBNLHUDHAWSCPEF";
// One layer order per facing: row 0 for directions 0 and 3, row 1 for the rest. 255 marks an empty
// slot.
const uint8_t HumanImageLib::kLayerOrder[2][kLayers] = {
    {0, 1, 2, 3, 5, 6, 14, 8, 9, 4, 255, 13, 12, 10, 11},
    {0, 12, 14, 1, 2, 3, 4, 5, 6, 255, 8, 13, 9, 10, 11},
};

// Several layers read the same field: 0 and 10 the shield; 4, 7, 13 and 14 partH; 9 and 12 partW.
// Any other layer gives 0, which callers treat as nothing to draw.
uint16_t HumanImageLib::PartOfLayer(const HumanAppearance& look, int32_t layer) {
  switch (layer) {
    case 0:
    case 10: return look.partS;
    case 1: return look.partB;
    case 2: return look.partN;
    case 3: return look.partL;
    case 4:
    case 7:
    case 13:
    case 14: return look.partH;
    case 5: return look.partU;
    case 6: return look.partD;
    case 8: return look.partA;
    case 9:
    case 12: return look.partW;
    case 11: return look.partC;
    default: return 0;
  }
}

bool HumanImageLib::MakePartName(const HumanAppearance& look, int32_t layer, int32_t motion, int32_t variant,
                                 char* out, size_t size) {
  if (layer < 0 || layer >= kLayers) return false;
  // The shield layers 0 and 10 always use 'M'. Every other layer uses 'W' only when sex is 1.
  const char sex = (layer == 0 || layer == 10 || look.sex != 1) ? 'M' : 'W';
  const unsigned part = PartOfLayer(look, layer);
  int n;
  if (variant != -1) {
    if (variant < 0 || variant >= 26) return false;
    // A variant replaces the motion number with a letter: variant 2 gives 'c'.
    n = std::snprintf(out, size, "%c%c%03u%c.epf", sex, kLayerLetters[layer], part, 'a' + variant);
  } else {
    if (motion < 0 || motion > 98) return false;
    // The motion is written one-based in two digits. Sex 1, layer 1, part 7 and motion 4 give
    // "WB00705.epf".
    n = std::snprintf(out, size, "%c%c%03u%02d.epf", sex, kLayerLetters[layer], part, motion + 1);
  }
  // A name that would not fit, or a failed format, counts as not named.
  return n > 0 && static_cast<size_t>(n) < size;
}

void HumanImageLib::SetOverride(bool on, const uint8_t* motions, const int16_t* frames) {
  override_ = on ? 1 : 0;
  // Only the pointers are kept. DrawHuman indexes both tables by layer number, 0 to 14, and uses
  // them only when the flag is set and both pointers are non-null.
  overrideMotions_ = motions;
  overrideFrames_ = frames;
}

void HumanImageLib::LoadPartFrame(const HumanAppearance& look, int32_t motion, int32_t frame, int32_t layer,
                                  PixMap* out, int32_t variant) {
  char name[32];
  if (PartOfLayer(look, layer) == 0 || !MakePartName(look, layer, motion, variant, name, sizeof name)) {
    ClearEpfFields(out);
    return;
  }
  ImageLib::LoadEpfFrame(name, frame, out, GetKhanArchive());
  out->paletteId = GetImageServices()->PartPaletteId(layer, PartOfLayer(look, layer));
}

namespace {
void AddToRect(Rect* outRect, const Rect& r) {
  // A union of rectangles where empty ones are ignored and the first non-empty one is copied as it
  // stands.
  if (!outRect || r.IsEmpty()) return;
  if (outRect->IsEmpty()) {
    *outRect = r;
    return;
  }
  outRect->top = std::min(outRect->top, r.top);
  outRect->left = std::min(outRect->left, r.left);
  outRect->bottom = std::max(outRect->bottom, r.bottom);
  outRect->right = std::max(outRect->right, r.right);
}

bool IsDyedLayer(int32_t layer) {
  return layer == 2 || layer == 3 || layer == 4 || layer == 7 || layer == 13 || layer == 14;
}
bool IsFaceLayer(int32_t layer) { return layer == 4 || layer == 7 || layer == 13 || layer == 14; }
}  // namespace

void HumanImageLib::DrawHuman(int32_t direction, const HumanAppearance& look, int32_t motion, int32_t frame,
                              Canvas* canvas, Rect* outRect, int32_t variant, int32_t emotion, int32_t x,
                              int32_t y) {
  if (outRect) *outRect = Rect{};
  if (direction < 0 || direction > 3) return;
  ImageServices* services = GetImageServices();
  // Clears the whole 110 by 84 figure box at (x, y) before any layer is drawn.
  if (canvas) services->EraseRect(canvas, Rect{y, x, y + kFigureHeight, x + kFigureWidth});
  const bool firstOrder = direction == 0 || direction == 3;
  const uint8_t* order = kLayerOrder[firstOrder ? 0 : 1];
  const bool hasShield = look.partS != kNoShield;
  const bool useOverride = override_ && overrideMotions_ && overrideFrames_;
  int faceParts = 0;

  // First pass: each slot is reset, so nothing from a previous figure remains, and then its part
  // is loaded and placed. Drawing waits for the second pass.
  for (int slot = 0; slot < kLayers; ++slot) {
    PixMap& map = maps_[slot];
    map = PixMap{};
    dest_[slot] = Rect{};
    dyes_[slot] = 0;
    const int32_t layer = order[slot];
    layers_[slot] = layer;
    if (layer == kEmptySlot) continue;
    // Motion 2 skips both shield layers and layers 9 and 12.
    if (motion == 2 && (layer == 0 || layer == 9 || layer == 10 || layer == 12)) continue;
    if ((layer == 0 || layer == 10) && !hasShield) continue;
    const uint16_t part = PartOfLayer(look, layer);
    if (part == 0) continue;
    // With the override, each layer plays its own motion and frame in place of the caller's.
    const int32_t m = useOverride ? overrideMotions_[layer] : motion;
    const int32_t f = useOverride ? overrideFrames_[layer] : frame;
    char name[32];
    if (!MakePartName(look, layer, m, variant, name, sizeof name)) continue;
    ImageLib::LoadEpfFrame(name, f, &map, GetKhanArchive());
    map.paletteId = services->PartPaletteId(layer, part);
    if (!map.pBaseAddr) continue;
    // Layers 9, 11 and 12 sit at x; the others are shifted by kBodyOffset. A left bound of 10 at x
    // = 100 becomes 137.
    const int32_t dx = (layer == 9 || layer == 11 || layer == 12) ? x : x + kBodyOffset;
    dest_[slot] = Rect{y + map.bounds.top, dx + map.bounds.left, y + map.bounds.bottom, dx + map.bounds.right};
    // Of the two shield layers only the one of this facing's order stays.
    if ((layer == 0 && !firstOrder) || (layer == 10 && firstOrder)) {
      map.pBaseAddr = nullptr;
      continue;
    }
    if (layer == 2) dyes_[slot] = look.dyeN;
    if (layer == 3) dyes_[slot] = look.dyeL;
    if (IsFaceLayer(layer)) {
      dyes_[slot] = look.dyeH;
      ++faceParts;
    }
  }

  // Second pass: slots are drawn in the facing's order, so later slots cover earlier ones. The
  // rectangle collects everything drawn, or everything that would be drawn when there is no
  // canvas.
  for (int slot = 0; slot < kLayers; ++slot) {
    const int32_t layer = layers_[slot];
    // The emotion frame (emotion - 1) is drawn just before layer 4's slot. This requires at least
    // one face layer to have loaded, not layer 4 itself.
    if (layer == 4 && faceParts > 0 && emotion != 0) {
      PixMap face;
      ImageLib::LoadEpfFrame("emot01.epf", emotion - 1, &face, GetMainArchive());
      if (face.pBaseAddr) {
        const Rect r{y + face.bounds.top, x + kBodyOffset + face.bounds.left, y + face.bounds.bottom,
                     x + kBodyOffset + face.bounds.right};
        if (canvas) services->DrawPixMap(canvas, face, r, 1);
        AddToRect(outRect, r);
      }
    }
    if (!maps_[slot].pBaseAddr) continue;
    if (canvas) {
      if (IsDyedLayer(layer))
        services->DrawDyedPixMap(canvas, maps_[slot], dest_[slot], dyes_[slot]);
      else
        services->DrawPixMap(canvas, maps_[slot], dest_[slot], 1);
    }
    AddToRect(outRect, dest_[slot]);
  }
}

// ------------------------------------------------------- StaticObjImageLib

StaticObjImageLib::StaticObjImageLib() : seasonal_(kSeasonalMemo, 0) {}

StaticObjImageLib::~StaticObjImageLib() { ClearCache(); }

void StaticObjImageLib::ClearCache() {
  for (Record& r : cache_) MemoryMan::Free(r.pixels);
  cache_.clear();
}

bool StaticObjImageLib::Load(int32_t number, uint8_t alternate) {
  FastFile* archive = GetIaArchive();
  char name[32];
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  const bool memo = number < kSeasonalMemo;
  // The seasonal name is tried unless it is already known to be missing. That is only recorded for
  // numbers below 20000; larger numbers try it every time.
  if (alternate && (!memo || seasonal_[number] != 2)) {
    std::snprintf(name, sizeof name, "sts%05d.hpf", number);
    data = archive->FindEntryData(name, &size);
    if (memo) seasonal_[number] = data ? 1 : 2;
  }
  if (!data) {
    std::snprintf(name, sizeof name, "stc%05d.hpf", number);
    data = archive->FindEntryData(name, &size);
  }
  // Entries larger than 100000 bytes are rejected before they are copied.
  if (!data || size > static_cast<uint32_t>(kReadBuffer)) return false;
  Compressor* compressor = Compressor::GetInstance();
  if (!compressor) return false;
  readBuffer_.assign(data, data + size);
  const uint8_t* expanded = nullptr;
  int32_t expandedSize = 0;
  // The first 8 bytes of the expanded data are the header and are skipped. Anything shorter fails.
  if (!compressor->Decompress(readBuffer_.data(), static_cast<int32_t>(size), &expanded, &expandedSize) ||
      expandedSize < kHeaderBytes)
    return false;
  Record r{};
  r.number = static_cast<uint16_t>(number);
  r.alternate = alternate;
  r.size = static_cast<uint32_t>(expandedSize - kHeaderBytes);
  r.pixels = static_cast<uint8_t*>(MemoryMan::Alloc(r.size + 1));
  std::memcpy(r.pixels, expanded + kHeaderBytes, r.size);
  r.paletteId = GetImageServices()->StaticPaletteId(number, alternate ? 1 : 0);
  // Inserted at the front, so the newest record is always cache_.front(), where GetObjectImage
  // reads it. Records are never evicted; only ClearCache frees them.
  cache_.insert(cache_.begin(), r);
  return true;
}

void StaticObjImageLib::GetObjectImage(int32_t number, PixMap* out) {
  // Each number is cached separately for each tile set, through the 0x80 flag.
  const uint8_t alternate = GetImageServices()->SecondTileSet() ? 0x80 : 0;
  auto it = std::find_if(cache_.begin(), cache_.end(), [&](const Record& r) {
    return r.number == number && r.alternate == alternate;
  });
  bool found = it != cache_.end();
  if (found) {
    // Moves the hit to the front, keeping the list in most-recently-used order.
    std::rotate(cache_.begin(), it, it + 1);
  } else if (number >= 0 && number <= 0xFFFF) {
    found = Load(number, alternate);
  }
  if (!found) {
    ClearEpfFields(out);
    // On failure, pixels are null but the bounds still describe a 28 by 28 box.
    out->bounds = Rect{0, 0, kWidth, kWidth};
    return;
  }
  const Record& r = cache_.front();
  out->pBaseAddr = r.pixels;
  out->rowBytes = kWidth;
  // Rows are the pixel bytes divided by 28, with any partial row dropped: 2800 bytes give 100
  // rows.
  out->bounds = Rect{0, 0, static_cast<int32_t>(r.size / kWidth), kWidth};
  out->maskSize = 0;
  out->pMask = nullptr;
  out->paletteId = r.paletteId;
}

int32_t StaticObjImageLib::GetImageHeight(int32_t number) {
  PixMap map;
  GetObjectImage(number, &map);
  return map.pBaseAddr ? map.bounds.Height() : -1;
}

// ------------------------------------------------------------ IconImageLib

void IconImageLib::GetIcon(int32_t kind, int32_t number, PixMap* out) {
  // A kind outside 0 to 2 returns without touching the PixMap.
  if (kind < kItem || kind > kSpell) return;
  if (number < 0) {
    ClearEpfFields(out);
    return;
  }
  static const char* const kPatterns[] = {"item%03d.epf", "skill%03d.epf", "spell%03d.epf"};
  char name[32];
  // Number 600 gives file 600 / 266 + 1 = 3 ("item003.epf") and frame 600 % 266 = 68.
  std::snprintf(name, sizeof name, kPatterns[kind], number / kIconsPerFile + 1);
  const int32_t frame = number % kIconsPerFile;
  if (kind == kItem) {
    ImageLib::LoadEpfFrame(name, frame, out, GetMainArchive());
    out->paletteId = GetImageServices()->ItemPaletteId(number);
  } else {
    // Skill and spell icons go through the GUI path, with its two archives and palette classes.
    ImageLib::GetGuiImage(name, frame, out);
  }
}

// Registers a named check that is true once services have been installed.
QV_SEAM("ImageServices", [] { return g_services != nullptr; });
