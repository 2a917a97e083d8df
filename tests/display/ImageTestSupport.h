/*
 * FakeServices installs itself as the program's image services when built and removes itself when
 * destroyed. It therefore has to be built before anything that loads or draws, and kept alive
 * throughout. Its canvases are heap FakeCanvas records passed around as Canvas pointers, and the
 * destructor fails the test if any created canvas was not destroyed. Palette queries return ids
 * with the family in the top byte and the number below it. Each drawing call is appended to draws
 * under an op name, so tests assert on what was asked rather than on pixels.
 */
#pragma once
// Fixtures shared by the picture tests: archives opened from memory into the
// program's archive slots, image services that record what is asked of
// them, and a bounded mutation run for the decoders.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/FastFile.h"
#include "display/ImageLib.h"
#include "support/formats/ArchiveWriter.h"
#include "support/ScopedArchive.h"
#include "support/FuzzMutations.h"

namespace imgtest {

inline std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

using qvtest::ScopedArchive;

// Stand-in canvases: tokens the fake hands out and takes back.
struct FakeCanvas {
  int32_t width, height;
};
// AsFake gives a FakeCanvas only for pointers that CreateCanvas returned.
inline Canvas* AsCanvas(FakeCanvas* c) { return reinterpret_cast<Canvas*>(c); }
inline FakeCanvas* AsFake(Canvas* c) { return reinterpret_cast<FakeCanvas*>(c); }

// Palette ids tell the family and number apart; every drawing call is
// recorded.
class FakeServices : public ImageServices {
 public:
  struct Draw {
    std::string op;
    Canvas* canvas;
    Rect rect;
    int32_t paletteId;
    int32_t arg;  // mode, dye or colour
  };

  FakeServices() { SetImageServices(this); }
  ~FakeServices() override {
    SetImageServices(nullptr);
    EXPECT_EQ(liveCanvases, 0) << "canvases not given back";
  }

  int32_t PixelFormat() override { return format; }
  // The top byte of each id marks the family: 1 for monster, 6 for item, 8 for part, 4 for static,
  // 5 for GUI, 7 for avatar and 2 for effect.
  int32_t MonsterPaletteId(int32_t n) override { return 1 << 24 | n; }
  int32_t ItemPaletteId(int32_t n) override { return 6 << 24 | n; }
  // Here the parts are added rather than or-ed: layer × 1000 + part, which LayerOf in the tests
  // divides back out.
  int32_t PartPaletteId(int32_t layer, int32_t part) override { return (8 << 24) + layer * 1000 + part; }
  // alternate sits at bit 20, so 4 << 24 | 1 << 20 | 2 is object 2 with alternate 1.
  int32_t StaticPaletteId(int32_t n, int32_t alternate) override { return 4 << 24 | alternate << 20 | n; }
  int32_t GuiPaletteId(int32_t cls) override { return 5 << 24 | cls; }
  int32_t AvatarPaletteId(int32_t cls) override { return 7 << 24 | cls; }
  void LoadEffectPalettes(int32_t count) override { effectPalettesLoaded = count; }
  int32_t EffectPaletteId(int32_t n) override { return 2 << 24 | n; }
  // Only the effect named by blendEffect reports kind 1, and blendEffect starts at -1.
  int32_t EffectPaletteKind(int32_t n) override { return n == blendEffect ? 1 : 0; }
  // Only the id of the effect named by paletteEffect gets the palette array; every other id gets
  // null.
  const uint16_t* GetPalette(int32_t id) override { return id == (2 << 24 | paletteEffect) ? palette : nullptr; }
  // A name containing "skill" gets class 3 and other names get -1; a name containing "av" gets
  // avatar class 1 and other names get -2.
  int32_t GuiImagePaletteClass(const char* name) override { return std::strstr(name, "skill") ? 3 : -1; }
  int32_t GuiAvatarImageClass(const char* name) override { return std::strstr(name, "av") ? 1 : -2; }
  bool SecondTileSet() override { return secondTileSet; }

  void EraseRect(Canvas* c, const Rect& r) override { draws.push_back({"erase", c, r, 0, 0}); }
  void DrawPixMap(Canvas* c, const PixMap& m, const Rect& r, int32_t mode) override {
    draws.push_back({"draw", c, r, m.paletteId, mode});
  }
  void DrawDyedPixMap(Canvas* c, const PixMap& m, const Rect& r, int32_t dye) override {
    draws.push_back({"dyed", c, r, m.paletteId, dye});
  }
  void FillRectIndex(Canvas* c, const Rect& r, uint8_t index) override { draws.push_back({"fill", c, r, 0, index}); }
  // Each copy makes two records, source first, so tests read the pair as draws[0] and draws[1].
  void CopyBits(Canvas* s, const Rect& from, Canvas* d, const Rect& to, int32_t mode) override {
    draws.push_back({"copy-from", s, from, 0, mode});
    draws.push_back({"copy-to", d, to, 0, mode});
  }
  Canvas* CreateCanvas(int32_t w, int32_t h) override {
    // A refused canvas is not counted.
    if (refuseCanvases) return nullptr;
    ++liveCanvases;
    ++createdCanvases;
    return AsCanvas(new FakeCanvas{w, h});
  }
  // Memory canvases take the same path, so refusal applies to them too.
  Canvas* CreateMemoryCanvas(int32_t w, int32_t h) override { return CreateCanvas(w, h); }
  void DestroyCanvas(Canvas* c) override {
    // liveCanvases falls with each destroy, and the destructor expects it back at 0.
    --liveCanvases;
    delete AsFake(c);
  }
  // Records the parent and rectangle under op "sub", keeps the target in lastSubTarget, and
  // returns 0 on every call.
  int32_t MakeSubCanvas(Canvas* target, Canvas* parent, const Rect& r) override {
    draws.push_back({"sub", parent, r, 0, 0});
    lastSubTarget = target;
    return 0;
  }

  // format is the value PixelFormat returns.
  int32_t format = 1;
  bool secondTileSet = false;
  bool refuseCanvases = false;
  int32_t blendEffect = -1;
  int32_t paletteEffect = -1;
  int32_t effectPalettesLoaded = 0;
  uint16_t palette[256] = {};
  std::vector<Draw> draws;
  int32_t liveCanvases = 0;
  // createdCanvases only grows, while liveCanvases counts the canvases not yet destroyed.
  int32_t createdCanvases = 0;
  Canvas* lastSubTarget = nullptr;
};

using fuzzseeds::RunMutations;

}  // namespace imgtest
