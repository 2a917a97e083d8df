/*
 * Tests the libraries that turn archive files into PixMaps: ImageLib for frame files and hot-spot
 * tables, the GUI and icon paths that pick palettes by name and kind, HumanImageLib's layered
 * figures, and StaticObjImageLib's cached objects. The sample data set is then run through the
 * same entry points. Archives are filled in memory with ScopedArchive, and drawing goes to
 * FakeServices, whose palette ids carry a family in the top byte. Each test can therefore read
 * back which file, frame and layer was used. Failed loads are checked to clear a PixMap's pixel
 * fields while leaving its hot spot alone.
 */
#include "display/ImageLib.h"

#include <gtest/gtest.h>

#include <map>

#include "core/Compressor.h"
#include "display/ImageTestSupport.h"
#include "support/formats/CompressedBufferWriter.h"
#include "support/formats/EpfWriter.h"

namespace {

using imgtest::FakeServices;
using imgtest::ScopedArchive;
using qvfmt::BuildEpf;
using qvfmt::EpfFrame;

// Frame i is drawn in index i + 1, so a pixel read back names the decoded frame; for example,
// frame 2 reads 3.
std::vector<uint8_t> Frames(int count, int width = 4, int height = 3) {
  std::vector<EpfFrame> frames;
  for (int i = 0; i < count; ++i) frames.push_back(qvfmt::DiscFrame(width, height, static_cast<uint8_t>(i + 1), 0, 0));
  return BuildEpf(frames, static_cast<uint16_t>(width), static_cast<uint16_t>(height));
}

TEST(ImageLib, LoadEpfFrameAndHotSpots) {
  FakeServices services;
  ScopedArchive main(GetMainArchive(), {{"Efct001.epf", Frames(2)},
                                        {"Efct001.tbl", qvfmt::BuildHotSpotTable({{1, 2}, {30, 40}})},
                                        {"Mefc002.epf", Frames(1)},
                                        {"plain.epf", Frames(3)}});
  PixMap m;
  m.paletteId = 99;
  // Frame 2 is the last of plain.epf's three frames.
  ImageLib::GetImage("plain.epf", 2, &m);
  ASSERT_NE(m.pBaseAddr, nullptr);
  // The pixel one row and one column in holds 3, which is frame 2's index plus one.
  EXPECT_EQ(m.pBaseAddr[m.rowBytes + 1], 3);
  // Bounds of top 0, left 0, bottom 3, right 4 describe the 4 × 3 frame.
  EXPECT_EQ(m.bounds, (Rect{0, 0, 3, 4}));
  // A file that matches no palette rule gets palette 0, replacing the 99 set above.
  EXPECT_EQ(m.paletteId, 0);
  EXPECT_EQ(m.reserved, -1);

  // Efct001.tbl gives frame 1 its second pair, (30, 40).
  ImageLib::GetImage("Efct001.epf", 1, &m);
  EXPECT_EQ(m.hotSpotH, 30);
  EXPECT_EQ(m.hotSpotV, 40);
  // Without a companion the hot spot stays as it was.
  ImageLib::GetImage("Mefc002.epf", 0, &m);
  ASSERT_NE(m.pBaseAddr, nullptr);
  EXPECT_EQ(m.hotSpotH, 30);
  // A frame the companion does not cover keeps it too.
  ImageLib::LoadEpfFrame("Efct001.epf", 1, &m, GetMainArchive());
  EXPECT_EQ(m.hotSpotV, 40);

  for (const auto& [name, frame] : std::vector<std::pair<const char*, int>>{
           {"plain.epf", 3}, {"plain.epf", -1}, {"Efct001.tbl", 0}, {"missing.epf", 0}}) {
    // The hot spot is set before each call so the loop can show that failures leave it untouched.
    m.hotSpotH = 7;
    ImageLib::GetImage(name, frame, &m);
    EXPECT_EQ(m.pBaseAddr, nullptr) << name << " " << frame;
    EXPECT_EQ(m.rowBytes, 0);
    EXPECT_EQ(m.bounds, Rect{});
    EXPECT_EQ(m.maskSize, 0);
    EXPECT_EQ(m.pMask, nullptr);
    EXPECT_EQ(m.hotSpotH, 7);
  }

  int32_t w = -1, h = -1, count = -1;
  // With a null archive, plain.epf's header is still found: width 4, height 3 and three frames.
  ImageLib::ReadEpfHeader("plain.epf", &w, &h, &count, nullptr);
  EXPECT_EQ(w, 4);
  EXPECT_EQ(h, 3);
  EXPECT_EQ(count, 3);
  count = 55;
  // A missing file zeroes width and height but leaves the frame count as passed in.
  ImageLib::ReadEpfHeader("missing.epf", &w, &h, &count, GetMainArchive());
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(count, 55);
}

TEST(ImageLib, GuiImagesAndIconsChooseTheirPalettes) {
  FakeServices services;
  ScopedArchive advg(GetAdvGArchive(), {{"avbtn.epf", Frames(1)}, {"plain.epf", Frames(1)}});
  ScopedArchive setoa(GetSetoaArchive(), {{"skill001.epf", Frames(2)}, {"plain2.epf", Frames(1)}});
  ScopedArchive main(GetMainArchive(), {{"item002.epf", Frames(5)}});
  struct Case {
    const char* name;
    bool found;
    int32_t paletteId;
  };
  // Traced through FakeServices: "avbtn.epf" contains "av", so avatar class 1 gives 7 << 24 | 1.
  // "skill001.epf" contains "skill", so GUI class 3 gives 5 << 24 | 3. The plain names match
  // neither rule and get palette 0.
  for (const Case& c : {Case{"avbtn.epf", true, 7 << 24 | 1}, Case{"plain.epf", true, 0},
                        Case{"skill001.epf", true, 5 << 24 | 3}, Case{"plain2.epf", true, 0},
                        Case{"none.epf", false, 0}}) {
    PixMap m;
    ImageLib::GetGuiImage(c.name, 0, &m);
    EXPECT_EQ(m.pBaseAddr != nullptr, c.found) << c.name;
    EXPECT_EQ(m.paletteId, c.paletteId) << c.name;
  }

  PixMap m;
  // The pixel reads 5, frame 4's index plus one, and the palette is the item id for 270 itself.
  IconImageLib::GetIcon(IconImageLib::kItem, 270, &m);  // file 2, frame 4
  ASSERT_NE(m.pBaseAddr, nullptr);
  EXPECT_EQ(m.pBaseAddr[m.rowBytes + 1], 5);
  EXPECT_EQ(m.paletteId, 6 << 24 | 270);
  // The only skill file here is skill001.epf, and the icon takes the GUI palette class 3 that its
  // name gives.
  IconImageLib::GetIcon(IconImageLib::kSkill, 1, &m);
  ASSERT_NE(m.pBaseAddr, nullptr);
  EXPECT_EQ(m.paletteId, 5 << 24 | 3);
  // No spell file is loaded, so the spell icon fails.
  IconImageLib::GetIcon(IconImageLib::kSpell, 0, &m);
  EXPECT_EQ(m.pBaseAddr, nullptr);
  m.rowBytes = 1234;
  IconImageLib::GetIcon(3, 0, &m);
  EXPECT_EQ(m.rowBytes, 1234) << "an unknown kind leaves the PixMap alone";
}

// ------------------------------------------------------------ human figures

HumanAppearance FullLook() {
  // Every part gets a distinct number, and layers N, L and H get distinct dyes, so palette ids and
  // dye arguments tell the layers apart.
  HumanAppearance a;
  a.partS = 1;
  a.partB = 2;
  a.partN = 3;
  a.dyeN = 33;
  a.partL = 4;
  a.dyeL = 44;
  a.partH = 5;
  a.dyeH = 55;
  a.partU = 6;
  a.partD = 7;
  a.partA = 8;
  a.partW = 9;
  a.partC = 10;
  return a;
}

// One frame per part file of FullLook for motions 0 and 2, each at a left
// edge of its own.
std::vector<qvfmt::ArchiveEntry> PartFiles() {
  std::vector<qvfmt::ArchiveEntry> entries;
  const HumanAppearance look = FullLook();
  std::map<std::string, int> seen;
  // Files exist only for motions 0 and 2, so any other motion has nothing to draw.
  for (int layer = 0; layer < HumanImageLib::kLayers; ++layer)
    for (int motion : {0, 2}) {
      char name[32];
      EXPECT_TRUE(HumanImageLib::MakePartName(look, layer, motion, -1, name, sizeof name));
      // Layers that resolve to the same file name are added once, and the first layer's frame is
      // the one kept.
      if (seen.count(name)) continue;
      seen[name] = layer;
      // Each frame is 5 × 10 at top 2, with its left edge equal to the layer number, so a drawn
      // rectangle's left shows which layer's file was used.
      entries.push_back({name, BuildEpf({qvfmt::DiscFrame(5, 10, 1, 2, static_cast<int16_t>(layer))}, 5, 10)});
    }
  entries.push_back({"emot01.epf", Frames(3)});
  return entries;
}

// Inverts FakeServices::PartPaletteId: (8 << 24) + 3004 gives layer 3. This holds while part
// numbers stay below 1000.
int32_t LayerOf(int32_t paletteId) { return (paletteId - (8 << 24)) / 1000; }

std::vector<int32_t> DrawnLayers(const FakeServices& s, std::vector<std::string>* ops = nullptr) {
  std::vector<int32_t> layers;
  for (const auto& d : s.draws) {
    if (d.op == "erase") continue;
    // Palette 0 comes from a file with no part palette.
    layers.push_back(d.paletteId == 0 ? -1 : LayerOf(d.paletteId));  // -1: the emotion
    if (ops) ops->push_back(d.op);
  }
  return layers;
}

TEST(HumanImageLib, PartNames) {
  HumanAppearance look;
  look.sex = 1;
  look.partB = 5;
  look.partS = 7;
  char name[32];
  // Sex 1 gives 'W', layer 1 gives 'B', part 5 gives '005', and variant 2 gives the letter 'c'.
  ASSERT_TRUE(HumanImageLib::MakePartName(look, 1, 0, 2, name, sizeof name));
  EXPECT_STREQ(name, "WB005c.epf");
  // Without a variant the motion is written as two digits, one more than the motion, so motion 0
  // becomes 01.
  ASSERT_TRUE(HumanImageLib::MakePartName(look, 1, 0, -1, name, sizeof name));
  EXPECT_STREQ(name, "WB00501.epf");
  ASSERT_TRUE(HumanImageLib::MakePartName(look, 10, 4, -1, name, sizeof name));
  EXPECT_STREQ(name, "MS00705.epf") << "shields are always 'M'";
  // Variant 26 would fall past 'z', and layer 15 is refused as well.
  EXPECT_FALSE(HumanImageLib::MakePartName(look, 1, 0, 26, name, sizeof name));
  EXPECT_FALSE(HumanImageLib::MakePartName(look, 15, 0, -1, name, sizeof name));
}

TEST(HumanImageLib, DrawsLayersInOrderWithDyes) {
  FakeServices services;
  ScopedArchive khan(GetKhanArchive(), PartFiles());
  ScopedArchive main(GetMainArchive(), {{"emot01.epf", Frames(3)}});
  HumanImageLib lib;
  Canvas* canvas = reinterpret_cast<Canvas*>(&services);
  Rect out;
  // Direction 0, motion 0, frame 0 and emotion 0, placed at horizontal 100 and vertical 50.
  lib.DrawHuman(0, FullLook(), 0, 0, canvas, &out, -1, 0, 100, 50);
  ASSERT_FALSE(services.draws.empty());
  EXPECT_EQ(services.draws[0].op, "erase");
  // The figure's box is cleared first: top 50, left 100, bottom 134, right 210.
  EXPECT_EQ(services.draws[0].rect, (Rect{50, 100, 134, 210}));
  std::vector<std::string> ops;
  // Layers 7 and 10 draw nothing for this facing, and the rest come in this fixed order.
  EXPECT_EQ(DrawnLayers(services, &ops), (std::vector<int32_t>{0, 1, 2, 3, 5, 6, 14, 8, 9, 4, 13, 12, 11}));
  std::map<int32_t, int32_t> dyes;
  for (const auto& d : services.draws)
    if (d.op == "dyed") dyes[LayerOf(d.paletteId)] = d.arg;
  // Layer 2 takes dyeN, layer 3 takes dyeL, and layers 4, 13 and 14 all take dyeH.
  EXPECT_EQ(dyes, (std::map<int32_t, int32_t>{{2, 33}, {3, 44}, {4, 55}, {13, 55}, {14, 55}}));
  for (const auto& d : services.draws) {
    if (d.op == "draw") {
      // Undyed layers are drawn in mode 1.
      EXPECT_EQ(d.arg, 1);
    }
  }
  // Body layers sit 27 pixels right of the point, layers 9, 11, 12 at it.
  for (const auto& d : services.draws) {
    if (d.op == "erase") continue;
    const int32_t layer = LayerOf(d.paletteId);
    // Each frame's left edge is its layer number, so layer 9 lands at 100 + 9 and layer 3 at 127 +
    // 3.
    const int32_t x = (layer == 9 || layer == 11 || layer == 12) ? 100 : 127;
    // The top is 50 + 2 and the bottom 52 + 10.
    EXPECT_EQ(d.rect, (Rect{52, x + layer, 62, x + layer + 5})) << layer;
  }
  // The reported box runs from layer 9's left edge, 109, to layer 14's right edge, 127 + 14 + 5 =
  // 146.
  EXPECT_EQ(out.top, 52);
  EXPECT_EQ(out.left, 100 + 9);
  EXPECT_EQ(out.right, 127 + 14 + 5);

  services.draws.clear();
  lib.DrawHuman(1, FullLook(), 0, 0, canvas, nullptr, -1, 0, 0, 0);
  EXPECT_EQ(DrawnLayers(services), (std::vector<int32_t>{12, 14, 1, 2, 3, 4, 5, 6, 8, 13, 9, 10, 11}))
      << "the back facing shows layer 10, not layer 0";
}

TEST(HumanImageLib, SkippedLayersAndEmotion) {
  FakeServices services;
  ScopedArchive khan(GetKhanArchive(), PartFiles());
  ScopedArchive main(GetMainArchive(), {{"emot01.epf", Frames(3)}});
  HumanImageLib lib;
  Canvas* canvas = reinterpret_cast<Canvas*>(&services);

  HumanAppearance noShield = FullLook();
  noShield.partS = 255;
  // Setting partS to 255 removes both layer 0 and layer 10.
  lib.DrawHuman(1, noShield, 0, 0, canvas, nullptr, -1, 0, 0, 0);
  for (int32_t layer : DrawnLayers(services)) EXPECT_TRUE(layer != 0 && layer != 10);

  services.draws.clear();
  lib.DrawHuman(0, FullLook(), 2, 0, canvas, nullptr, -1, 0, 0, 0);
  // Motion 2 drops layers 0, 9 and 12, and draws layers 4 and 13 straight after layer 8.
  EXPECT_EQ(DrawnLayers(services), (std::vector<int32_t>{1, 2, 3, 5, 6, 14, 8, 4, 13, 11}));

  // Emotion 3: frame 2 of emot01.epf just before layer 4.
  services.draws.clear();
  Rect out;
  lib.DrawHuman(0, FullLook(), 0, 0, canvas, &out, -1, 3, 0, 0);
  const auto layers = DrawnLayers(services);
  const auto at = std::find(layers.begin(), layers.end(), -1);
  ASSERT_NE(at, layers.end());
  EXPECT_EQ(*(at + 1), 4);
  EXPECT_EQ(std::count(layers.begin(), layers.end(), -1), 1);

  // No face part: no emotion.
  HumanAppearance faceless = FullLook();
  faceless.partH = 0;
  services.draws.clear();
  lib.DrawHuman(0, faceless, 0, 0, canvas, nullptr, -1, 3, 0, 0);
  const auto facelessLayers = DrawnLayers(services);
  EXPECT_EQ(std::count(facelessLayers.begin(), facelessLayers.end(), -1), 0);

  // Measuring draws nothing; an unknown direction gives an empty rectangle.
  services.draws.clear();
  // A null canvas only measures: the box is computed without any drawing call.
  lib.DrawHuman(0, FullLook(), 0, 0, nullptr, &out, -1, 0, 0, 0);
  EXPECT_TRUE(services.draws.empty());
  EXPECT_FALSE(out.IsEmpty());
  // Direction 4 is not a facing, so it yields an empty box.
  lib.DrawHuman(4, FullLook(), 0, 0, nullptr, &out, -1, 0, 0, 0);
  EXPECT_TRUE(out.IsEmpty());
}

TEST(HumanImageLib, OverrideAndSingleLayer) {
  FakeServices services;
  ScopedArchive khan(GetKhanArchive(), PartFiles());
  HumanImageLib lib;
  PixMap m;
  // Layer 3 with partL 4 gives palette (8 << 24) + 3 × 1000 + 4.
  lib.LoadPartFrame(FullLook(), 0, 0, 3, &m, -1);
  ASSERT_NE(m.pBaseAddr, nullptr);
  EXPECT_EQ(m.paletteId, (8 << 24) + 3004);
  // A default appearance has no part file for layer 3.
  lib.LoadPartFrame(HumanAppearance{}, 0, 0, 3, &m, -1);
  EXPECT_EQ(m.pBaseAddr, nullptr);

  // The override plays motion 2's file for every layer (motion 5 has none);
  // the layers skipped for motion 2 follow the motion asked for.
  uint8_t motions[15];
  int16_t frames[15] = {};
  std::fill(std::begin(motions), std::end(motions), 2);
  // Every layer is pointed at motion 2, frame 0.
  lib.SetOverride(true, motions, frames);
  lib.DrawHuman(0, FullLook(), 5, 0, reinterpret_cast<Canvas*>(&services), nullptr, -1, 0, 0, 0);
  // Thirteen layers are drawn, three more than a plain motion-2 draw.
  EXPECT_EQ(DrawnLayers(services).size(), 13u);
  lib.SetOverride(false, nullptr, nullptr);
  services.draws.clear();
  lib.DrawHuman(0, FullLook(), 5, 0, reinterpret_cast<Canvas*>(&services), nullptr, -1, 0, 0, 0);
  // Without the override, motion 5 has no files, so nothing is drawn.
  EXPECT_TRUE(DrawnLayers(services).empty());
}

// ---------------------------------------------------------- static objects

std::vector<uint8_t> StaticObject(int rows, uint8_t index) {
  // Eight leading bytes come first, then rows 28 bytes wide that all hold index, compressed as one
  // buffer.
  std::vector<uint8_t> raw(8, 0xEE);
  raw.insert(raw.end(), static_cast<size_t>(28) * rows, index);
  return qvfmt::CompressBuffer(raw.data(), raw.size());
}

TEST(StaticObjImageLib, DecodesOnceAndChoosesTheSeasonalFile) {
  FakeServices services;
  Compressor compressor;
  StaticObjImageLib lib;
  {
    // Only object 2 has an sts file, and object 4's data is 100001 zero bytes, which the test
    // expects to fail.
    ScopedArchive ia(GetIaArchive(), {{"stc00001.hpf", StaticObject(40, 1)},
                                      {"stc00002.hpf", StaticObject(20, 2)},
                                      {"sts00002.hpf", StaticObject(10, 3)},
                                      {"stc00004.hpf", std::vector<uint8_t>(100001, 0)}});
    PixMap m;
    lib.GetObjectImage(1, &m);
    ASSERT_NE(m.pBaseAddr, nullptr);
    // 40 rows of 28 give bounds of top 0, left 0, bottom 40, right 28.
    EXPECT_EQ(m.bounds, (Rect{0, 0, 40, 28}));
    EXPECT_EQ(m.rowBytes, 28);
    // The last pixel, 28 × 40 − 1, still holds index 1.
    EXPECT_EQ(m.pBaseAddr[28 * 40 - 1], 1);
    EXPECT_EQ(m.paletteId, 4 << 24 | 1);

    // With the second tile set, the sts file is used for object 2.
    services.secondTileSet = true;
    lib.GetObjectImage(2, &m);
    EXPECT_EQ(m.bounds.bottom, 10);
    EXPECT_EQ(m.pBaseAddr[0], 3);
    // The alternate flag shows at bit 20 of the static palette id.
    EXPECT_EQ(m.paletteId, 4 << 24 | 1 << 20 | 2);
    lib.GetObjectImage(1, &m);  // no seasonal file: the plain one
    EXPECT_EQ(m.bounds.bottom, 40);

    EXPECT_EQ(lib.GetImageHeight(2), 10);
    // An object with no file reports height -1.
    EXPECT_EQ(lib.GetImageHeight(9), -1);
    // No file, bad data, a negative number and a very large one all yield null pixels with a 28 ×
    // 28 box.
    for (int32_t n : {9, 4, -1, 70000}) {
      lib.GetObjectImage(n, &m);
      EXPECT_EQ(m.pBaseAddr, nullptr) << n;
      EXPECT_EQ(m.bounds, (Rect{0, 0, 28, 28})) << n;
    }
  }
  // Decoded objects stay after the archive is gone.
  PixMap m;
  services.secondTileSet = false;
  lib.GetObjectImage(2, &m);
  EXPECT_EQ(m.pBaseAddr, nullptr) << "the plain file of 2 was never read";
  lib.GetObjectImage(1, &m);
  ASSERT_NE(m.pBaseAddr, nullptr);
  EXPECT_EQ(lib.CachedCount(), 3u);
  lib.ClearCache();
  EXPECT_EQ(lib.CachedCount(), 0u);
}

}  // namespace

// The sample data set's pictures decode through the libraries that show them.
#include "core/Compressor.h"
#include "display/EffectImagePool.h"
#include "display/Image.h"
#include "display/MpfImage.h"
#include "support/formats/FigureSampleData.h"
#include "support/formats/ImageSampleData.h"

namespace {

TEST(ImageSampleData, EveryPictureDecodes) {
  FakeServices services;
  Compressor compressor;
  // Each archive slot is filled with the sample set's entries for its file, and the khan slot uses
  // the figure sample set.
  ScopedArchive main(GetMainArchive(), image_sample::Entries("Qorvin.dat"));
  ScopedArchive setoa(GetSetoaArchive(), image_sample::Entries("setoa.dat"));
  ScopedArchive khan(GetKhanArchive(), figure_sample::Entries("khan.dat"));
  ScopedArchive hades(GetHadesArchive(), image_sample::Entries("hades.dat"));
  ScopedArchive roh(GetRohArchive(), image_sample::Entries("roh.dat"));
  ScopedArchive seo(GetSeoArchive(), image_sample::Entries("seo.dat"));
  ScopedArchive ia(GetIaArchive(), image_sample::Entries("ia.dat"));

  PixMap m;
  // Item icons 0 to 7 all decode.
  for (int i = 0; i < 8; ++i) {
    IconImageLib::GetIcon(IconImageLib::kItem, i, &m);
    EXPECT_NE(m.pBaseAddr, nullptr) << i;
  }
  IconImageLib::GetIcon(IconImageLib::kSpell, 3, &m);
  EXPECT_NE(m.pBaseAddr, nullptr);

  // The people's parts in every image set and facing measure as a figure
  // standing on the sole row.
  HumanImageLib human;
  HumanAppearance look;
  look.partB = 1;
  look.partH = figure_sample::kLeatherCap;
  look.partA = look.partU = figure_sample::kLeatherArmour;
  look.partL = figure_sample::kLeatherShoes;
  look.partW = figure_sample::kSword;
  look.partS = 255;
  const struct {
    int32_t set, frames;
  } kSets[] = {{0, 10}, {1, 4}, {2, 10}};
  for (const auto& s : kSets)
    for (int32_t frame = 0; frame < s.frames; ++frame) {
      Rect r;
      // A null canvas means the figure is only measured into r.
      human.DrawHuman(frame < s.frames / 2 ? 0 : 1, look, s.set, frame, nullptr, &r, -1, 0, 0, 0);
      EXPECT_GT(r.Height(), 50) << s.set << " " << frame;
      // The figure's lowest row must fall within 3 pixels of the sample set's sole row.
      EXPECT_NEAR(r.bottom, figure_sample::kSoleRow, 3) << s.set << " " << frame;
      EXPECT_GT(r.Width(), 20) << s.set << " " << frame;
    }

  for (int step = 0; step < 4; ++step) {
    // The first monster is read at four steps, with the step feeding both the third and the fourth
    // argument.
    MonsterImageLib::GetFrame(MonsterImageLib::kFirstMonster, 1, step % 4, step, &m);
    EXPECT_NE(m.pBaseAddr, nullptr) << step;
  }

  EffectImagePool pool;
  int user = 0;
  // A session for effect 0 is taken before its frames are requested, and MapFrame is expected to
  // give each step back unchanged.
  ASSERT_EQ(pool.AcquireSession(0, &user), 1);
  for (int step = 0; step < 3; ++step) {
    int32_t mode = 0;
    const int32_t frame = pool.MapFrame(0, step);
    ASSERT_EQ(frame, step);
    EXPECT_NE(pool.GetFrameImage(0, frame, &mode), nullptr);
    // Every frame reports mode 77 through its out-parameter.
    EXPECT_EQ(mode, 77);
  }

}

}  // namespace
