#include "support/formats/MapSampleData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "support/formats/AdventureSampleData.h"
#include "support/formats/FigureSampleData.h"
#include "support/formats/ImageSampleData.h"
#include "support/formats/MapFileWriter.h"
#include "support/formats/TileAnimationWriter.h"
#include "support/formats/TileStoreWriter.h"

namespace map_sample {
namespace {

using adventure_sample::kDoorClosedTile;
using adventure_sample::kDoorOpenTile;
using adventure_sample::kTorchTile;

// Colour bands of the default palette: 32 levels each, darkest first.
constexpr int kGrey = 224, kRed = 32, kGreen = 64, kBlue = 96, kYellow = 128, kMagenta = 192;

uint8_t Shade(int band, int level) { return image_sample::RampShade(band, level); }

// A fixed scatter for texture.
unsigned Noise(int x, int y, unsigned seed) {
  unsigned h = static_cast<unsigned>(x) * 73856093u ^ static_cast<unsigned>(y) * 19349663u ^ seed * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  return h ^ (h >> 15);
}

std::vector<uint8_t> Grass(unsigned seed, bool flowers) {
  return qvfmt::BmpTile([=](int x, int y) {
    const unsigned n = Noise(x, y, seed);
    if (flowers && n % 37 == 0) return Shade(n % 2 ? kMagenta : kYellow, 28);
    if (n % 11 == 0) return Shade(kGreen, 21);  // a lit blade
    if (n % 13 == 0) return Shade(kGreen, 7);   // a shaded blade
    return Shade(kGreen, 12 + static_cast<int>(n % 5) - 2);
  });
}

std::vector<uint8_t> Water(int frame) {
  return qvfmt::BmpTile([=](int x, int y) {
    const double wave = std::sin(0.45 * x + 0.9 * y + frame * 2.1);
    if (wave > 0.93) return Shade(kBlue, 28);  // a glint on the crest
    return Shade(kBlue, 16 + static_cast<int>(std::lround(3 * wave)));
  });
}

std::vector<uint8_t> Path() {
  return qvfmt::BmpTile([](int x, int y) {
    const unsigned n = Noise(x, y, 7);
    if (n % 17 == 0) return Shade(kGrey, 18);  // a pebble
    return Shade(kYellow, 9 + static_cast<int>(n % 4));
  });
}

// Flagstones laid along the cell's diamond, their joints in dark mortar,
// each stone of its own grey.
std::vector<uint8_t> Stone() {
  return qvfmt::BmpTile([](int x, int y) {
    const int u = x + 2 * y + 64, v = x - 2 * y + 64;
    if (u % 14 == 0 || v % 14 == 0) return Shade(kGrey, 7);
    const unsigned stone = Noise(u / 14, v / 14, 13), n = Noise(x, y, 17);
    const int edge = (u % 14 == 1 || v % 14 == 1) ? 3 : (u % 14 == 13 || v % 14 == 13) ? -3 : 0;
    return Shade(kGrey, 15 + static_cast<int>(stone % 5) + edge + (n % 9 == 0 ? -2 : 0));
  });
}

// The village's grass in autumn: golden stalks among the green, a fallen
// leaf here and there.
std::vector<uint8_t> Meadow() {
  return qvfmt::BmpTile([](int x, int y) {
    const unsigned n = Noise(x, y, 19);
    if (n % 41 == 0) return Shade(n % 2 ? kRed : kYellow, 24);  // a leaf
    if (n % 7 == 0) return Shade(kGreen, 11 + static_cast<int>(n % 3));
    if (n % 9 == 0) return Shade(kYellow, 8);  // a shaded stalk
    return Shade(kYellow, 13 + static_cast<int>(n % 4));
  });
}

// Round cobbles in rows along the cell's diamond, dark gaps between them,
// each stone of its own shade, a few of them warm, lit on its upper left.
std::vector<uint8_t> Cobbles() {
  return qvfmt::BmpTile([](int x, int y) {
    const int u = x + 2 * y + 66, v = x - 2 * y + 66;
    const int du = u % 11 - 5, dv = v % 11 - 5;
    if (du * du + dv * dv > 26) return Shade(kGrey, 5);  // the gap
    const unsigned stone = Noise(u / 11, v / 11, 23);
    const int light = du + dv < -3 ? 5 : du + dv > 4 ? -5 : 0;
    const int level = 12 + static_cast<int>(stone % 9) + light;
    return stone % 4 == 0 ? Shade(kYellow, level - 2) : Shade(kGrey, level);
  });
}

// A dirt lane: brown earth dithered of red and ochre, two wheel ruts along
// it, grit.
std::vector<uint8_t> Lane() {
  return qvfmt::BmpTile([](int x, int y) {
    const unsigned n = Noise(x, y, 29);
    const int v = (x - 2 * y + 64) % 28;
    if (v == 8 || v == 9 || v == 19 || v == 20) return Shade(n % 2 ? kRed : kYellow, 5);  // a rut
    if (n % 19 == 0) return Shade(kGrey, 18);                                             // grit
    return (x + y) % 2 == 0 ? Shade(kRed, 10 + static_cast<int>(n % 3)) : Shade(kYellow, 9 + static_cast<int>(n % 3));
  });
}

// Static pictures: 28 pixels wide, their bottom row on the bottom of the
// cell's diamond. A picture of the first wall layer stands on the left half
// of the cell, one of the second on the right half.
struct Picture {
  int height;
  std::vector<uint8_t> pixels;
  explicit Picture(int h) : height(h), pixels(size_t(h) * 28, 0) {}
  void Put(int x, int y, uint8_t index) {
    if (x >= 0 && x < 28 && y >= 0 && y < height) pixels[size_t(y) * 28 + x] = index;
  }
};

// A wall block on the left half of its cell: the lit stone top and the
// shaded brick face below it. `face` may draw a door over the face.
constexpr int kWallHeight = 44;
template <class Face>
Picture WallBlock(Face face) {
  Picture p(28 + kWallHeight);
  for (int x = 0; x < 28; ++x) {
    const int half = x / 2;
    for (int y = 14 - half; y < 14 + half; ++y) {
      const unsigned n = Noise(x, y, 3);
      p.Put(x, y, y == 14 - half ? Shade(kGrey, 30) : Shade(kGrey, 24 + static_cast<int>(n % 3)));
    }
    for (int d = 0; d < kWallHeight; ++d) {
      const int y = 14 + half + d;
      const int course = d / 6;
      const bool mortar = d % 6 == 0 || (x + (course % 2) * 7) % 14 == 0;
      uint8_t index = mortar ? Shade(kGrey, 9) : Shade(kRed, 13 - d / 11 + static_cast<int>(Noise(x, d, 5) % 3));
      if (x == 0) index = Shade(kGrey, 6);  // the block's left edge
      p.Put(x, y, face(x, d, index));
    }
  }
  return p;
}

Picture Wall() {
  return WallBlock([](int, int, uint8_t index) { return index; });
}

bool InDoorway(int x, int d) { return x >= 8 && x < 22 && d >= 12; }

Picture DoorClosed() {
  return WallBlock([](int x, int d, uint8_t index) {
    if (!InDoorway(x, d)) return index;
    if (x == 8 || x == 21 || d == 12) return Shade(kYellow, 4);  // the frame
    if (x == 18 && d == 30) return Shade(kGrey, 30);              // the handle
    return x % 4 == 0 ? Shade(kYellow, 6) : Shade(kYellow, 11);   // planks
  });
}

Picture DoorOpen() {
  return WallBlock([](int x, int d, uint8_t index) {
    if (!InDoorway(x, d)) return index;
    if (x == 8 || x == 21 || d == 12) return Shade(kYellow, 4);
    if (x < 11) return Shade(kYellow, 9);  // the door leaf turned inwards
    return Shade(kGrey, 2);                // the dark room behind
  });
}

// A fir on the right half of its cell, lit from the left.
Picture Tree() {
  Picture p(72);
  for (int y = 56; y < 64; ++y)
    for (int x = 12; x < 16; ++x) p.Put(x, y, Shade(kYellow, x == 12 ? 8 : 5));
  for (int y = 4; y < 58; ++y) {
    const int tier = (y - 4) / 18, inTier = (y - 4) % 18;
    const double r = std::min(13.0, 2.0 + inTier * 0.55 + tier * 2.5);
    for (int x = 0; x < 28; ++x) {
      const double dx = x - 13.5;
      if (std::abs(dx) > r) continue;
      const unsigned n = Noise(x, y, 9);
      int level = dx < -r / 3 ? 22 : dx > r / 3 ? 7 : 14;
      level += static_cast<int>(n % 3) - 1;
      p.Put(x, y, Shade(kGreen, level));
    }
  }
  return p;
}

// Leaves hanging high over the path; drawn half transparent.
Picture Canopy() {
  Picture p(64);
  for (int y = 0; y < 28; ++y)
    for (int x = 0; x < 28; ++x) {
      const double dx = (x - 13.5) / 13.5, dy = (y - 13.0) / 12.0;
      const unsigned n = Noise(x, y, 11);
      if (dx * dx + dy * dy > 1.0 || n % 7 == 0) continue;
      p.Put(x, y, Shade(kGreen, dx + dy < -0.4 ? 24 : dx + dy > 0.6 ? 8 : 15));
    }
  return p;
}

// A torch on a post; the flame sways and changes size over the frames.
Picture Torch(int frame) {
  Picture p(52);
  for (int y = 20; y < 44; ++y)
    for (int x = 12; x < 16; ++x) p.Put(x, y, Shade(kGrey, x == 12 ? 18 : 10));
  for (int y = 16; y < 21; ++y)
    for (int x = 8; x < 20; ++x) p.Put(x, y, Shade(kGrey, y == 16 ? 14 : 6));
  const double sway = 1.5 * std::sin(frame * 0.9);
  for (int y = 2; y < 16; ++y) {
    const double r = (y - 2) * 5.0 / 14.0 * (1.0 + 0.25 * std::sin(frame * 0.9 + y * 0.7));
    const double cx = 13.5 + sway * (16 - y) / 14.0;
    for (int x = 0; x < 28; ++x) {
      const double dx = std::abs(x - cx);
      if (dx > r + 0.5) continue;
      p.Put(x, y, dx < r / 2 ? Shade(kYellow, 31) : Shade(kRed, 28));
    }
  }
  return p;
}

// A timber-framed wall on the left half of its cell: thatch on top, white
// plaster between dark beams on the face.
Picture TimberWall() {
  Picture p(28 + kWallHeight);
  for (int x = 0; x < 28; ++x) {
    const int half = x / 2;
    for (int y = 14 - half; y < 14 + half; ++y) p.Put(x, y, Shade(kYellow, 18 + static_cast<int>(Noise(x, y, 31) % 5)));
    for (int d = 0; d < kWallHeight; ++d) {
      const int y = 14 + half + d;
      const bool post = x < 2 || x == 13 || x == 14 || x > 25;
      const bool rail = d < 2 || d == 20 || d == 21 || d >= kWallHeight - 2;
      const bool brace = d > 21 && std::abs((d - 22) - (x - 14) * 20 / 12) < 2 && x > 14;
      uint8_t index = Shade(kGrey, 25 + static_cast<int>(Noise(x, d, 37) % 3));
      if (post || rail || brace) index = Shade(kRed, x < 2 ? 4 : 6);
      p.Put(x, y, index);
    }
  }
  return p;
}

// A whitewashed picket fence along the row, on the left half of its cell:
// pointed pickets with a dark edge on two rails.
Picture Fence() {
  Picture p(50);
  for (int x = 0; x < 28; ++x) {
    const int base = 14 + x / 2 + 22;  // the ground line under the fence
    const int inPicket = x % 6;
    for (int d = 0; d < 24; ++d) {
      const int y = base - d;
      const bool rail = d == 6 || d == 7 || d == 15 || d == 16;
      const int top = inPicket == 1 || inPicket == 2 ? 23 : 21;
      if (inPicket < 4 && d <= top)
        p.Put(x, y, inPicket == 3 || d == top ? Shade(kGrey, 9) : Shade(kGrey, inPicket == 0 ? 29 : 25));
      else if (rail)
        p.Put(x, y, Shade(kGrey, d == 6 || d == 15 ? 20 : 12));
    }
  }
  return p;
}

// The well: a round stone curb with a little shingle roof on two posts.
Picture Well() {
  Picture p(64);
  for (int y = 38; y < 60; ++y)
    for (int x = 1; x < 27; ++x) {
      const double dx = (x - 13.5) / 12.5;
      const double rim = 44 + 5 * std::sqrt(std::max(0.0, 1 - dx * dx));
      const double bottom = 50 + 8 * std::sqrt(std::max(0.0, 1 - dx * dx));
      if (y > bottom) continue;
      const double top = 44 - 5 * std::sqrt(std::max(0.0, 1 - dx * dx));
      if (y < top) continue;
      if (y < rim && y > top + 1) {
        p.Put(x, y, Shade(kBlue, 6));  // the water down the shaft
        continue;
      }
      const int course = (y - 38) / 4;
      const bool joint = (y - 38) % 4 == 0 || (x + course * 3) % 6 == 0;
      p.Put(x, y,
            joint ? Shade(kGrey, 8) : Shade(kGrey, 17 + static_cast<int>(Noise(x, y, 41) % 4) + (dx < 0 ? 3 : -2)));
    }
  for (int y = 14; y < 46; ++y) {
    p.Put(3, y, Shade(kYellow, 7));
    p.Put(4, y, Shade(kYellow, 9));
    p.Put(23, y, Shade(kYellow, 7));
    p.Put(24, y, Shade(kYellow, 9));
  }
  for (int y = 2; y < 16; ++y)
    for (int x = 0; x < 28; ++x) {
      const int reach = (y - 2) * 14 / 13;
      if (std::abs(x - 13) > reach) continue;
      p.Put(x, y, (y - 2) % 3 == 0 ? Shade(kRed, 8) : Shade(kRed, x < 13 ? 18 : 12));
    }
  return p;
}

// Crates stacked two high, their planks and edges marked.
Picture Crates() {
  Picture p(56);
  auto crate = [&p](int left, int top, int side) {
    for (int y = top; y < top + side; ++y)
      for (int x = left; x < left + side; ++x) {
        const bool edge = x == left || y == top || x == left + side - 1 || y == top + side - 1;
        const bool cross = (x - left) == (y - top) || (x - left) == side - 1 - (y - top);
        const bool plank = (y - top) % 5 == 0;
        p.Put(x, y, edge || cross ? Shade(kRed, 7) : plank ? Shade(kYellow, 14) : Shade(kYellow, 20 + (x < left + 2)));
      }
  };
  crate(0, 31, 16);
  crate(13, 33, 15);
  crate(5, 15, 16);
  return p;
}

// A round leafy tree on the right half of its cell, its crown in autumn
// red and gold, lit from the left.
Picture LeafTree() {
  Picture p(72);
  for (int y = 40; y < 64; ++y)
    for (int x = 11; x < 17; ++x) p.Put(x, y, Shade(kRed, x < 13 ? 8 : 5));
  for (int y = 2; y < 48; ++y)
    for (int x = 0; x < 28; ++x) {
      const double dx = (x - 13.5) / 13.5, dy = (y - 24.0) / 22.0;
      if (dx * dx + dy * dy > 1.0) continue;
      const unsigned n = Noise(x, y, 43);
      const int level = dx + dy < -0.5 ? 26 : dx + dy > 0.6 ? 10 : 18;
      p.Put(x, y, Shade(n % 5 == 0 ? kRed : kYellow, level + static_cast<int>(n % 3) - 1));
    }
  return p;
}

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

}  // namespace

std::vector<uint8_t> GroundTileFlags() {
  // One byte for each floor tile of the store; the water tile carries a high
  // flag bit, and a low bit that the reader drops.
  return qvfmt::GroundTileFlagBytes({{adventure_sample::kWaterFloorTile, 0x11}}, kGroundTileCount);
}

std::string TileAttrText() {
  qvfmt::TileAttrSet water;
  water.name = "Water";
  water.shades.push_back({kWaterShadeRed, kWaterShadeGreen, kWaterShadeBlue, kWaterShadeLevel, kWaterShadeDepth});
  water.ranges.push_back({adventure_sample::kWaterFloorTile, adventure_sample::kWaterFloorTile});
  return qvfmt::TileAttrText({water});
}

std::vector<uint8_t> GroundTileStore() {
  // Store index = floor number - 1.
  return qvfmt::TileStore(
      {Grass(1, false), Water(0), Path(), Grass(2, true), Water(1), Water(2), Stone(), Meadow(), Cobbles(), Lane()});
}

std::string GroundAnimationText() {
  return qvfmt::TileAnimationText(
      {{{adventure_sample::kWaterFloorTile, kWaterFrame2Tile, kWaterFrame3Tile}, kWaterInterval}});
}

std::string StaticAnimationText() {
  qvfmt::TileAnimationLine torch;
  for (int f = 0; f < kTorchFrames; ++f) torch.tiles.push_back(kTorchTile + f);
  torch.interval = kTorchInterval;
  return qvfmt::TileAnimationText({torch});
}

std::vector<uint16_t> StaticPictureNumbers() {
  std::vector<uint16_t> numbers = {adventure_sample::kWallTile,
                                   adventure_sample::kTreeTile,
                                   adventure_sample::kCanopyTile,
                                   kDoorClosedTile,
                                   kDoorOpenTile,
                                   adventure_sample::kTimberWallTile,
                                   adventure_sample::kFenceTile,
                                   adventure_sample::kWellTile,
                                   adventure_sample::kCratesTile,
                                   adventure_sample::kLeafTreeTile};
  for (int f = 0; f < kTorchFrames; ++f) numbers.push_back(static_cast<uint16_t>(kTorchTile + f));
  return numbers;
}

std::vector<uint8_t> StaticPicture(uint16_t number) {
  if (number == adventure_sample::kWallTile) return Wall().pixels;
  if (number == adventure_sample::kTreeTile) return Tree().pixels;
  if (number == adventure_sample::kCanopyTile) return Canopy().pixels;
  if (number == kDoorClosedTile) return DoorClosed().pixels;
  if (number == kDoorOpenTile) return DoorOpen().pixels;
  if (number == adventure_sample::kTimberWallTile) return TimberWall().pixels;
  if (number == adventure_sample::kFenceTile) return Fence().pixels;
  if (number == adventure_sample::kWellTile) return Well().pixels;
  if (number == adventure_sample::kCratesTile) return Crates().pixels;
  if (number == adventure_sample::kLeafTreeTile) return LeafTree().pixels;
  if (number >= kTorchTile && number < kTorchTile + kTorchFrames) return Torch(number - kTorchTile).pixels;
  return {};
}

std::vector<qvfmt::ArchiveEntry> Entries(const std::string& archive) {
  if (archive == "seo.dat")
    return {{"GOTP.DAT", GroundTileFlags()},
            {"gndattr.tbl", Bytes(TileAttrText())},
            {"tilea.bmp", GroundTileStore()},
            {"gndani.tbl", Bytes(GroundAnimationText())}};
  if (archive == "ia.dat") {
    std::vector<qvfmt::ArchiveEntry> entries = {{"stcani.tbl", Bytes(StaticAnimationText())}};
    for (uint16_t n : StaticPictureNumbers()) {
      char name[16];
      std::snprintf(name, sizeof name, "stc%05d.hpf", n);
      entries.push_back({name, image_sample::StaticObjectFile(StaticPicture(n))});
    }
    return entries;
  }
  if (archive == "khan.dat") return figure_sample::Entries(archive);
  return {};
}

}  // namespace map_sample
