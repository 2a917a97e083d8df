// The world, town and album pages' fixtures.
#include "support/formats/InfoMapsSampleData.h"

#include <cstdio>

#include "support/formats/AlbumWriter.h"
#include "support/formats/EpfWriter.h"
#include "support/formats/LayoutWriter.h"
#include "support/formats/PaletteWriter.h"

namespace info_maps_sample {
namespace {

// Rows of width indices each, top row first; the frame's bounds are top 0, left 0, bottom height,
// right width.
qvfmt::EpfFrame InfoMapsBlock(int width, int height, uint8_t index) {
  qvfmt::EpfFrame f{0, 0, static_cast<int16_t>(height), static_cast<int16_t>(width), {}};
  f.pixels.assign(static_cast<size_t>(width) * height, index);
  return f;
}

// A border of two pixels around a see-through middle.
qvfmt::EpfFrame InfoMapsFrame(int width, int height, uint8_t index) {
  // Starting from index 0 leaves the middle see-through; a 10 x 6 frame keeps only its 6 x 2
  // centre clear.
  qvfmt::EpfFrame f = InfoMapsBlock(width, height, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (y < 2 || x < 2 || y >= height - 2 || x >= width - 2) f.pixels[static_cast<size_t>(y) * width + x] = index;
  return f;
}

std::vector<uint8_t> InfoMapsText(const qvfmt::LayoutText& t) {
  const std::string text = t.Text();
  return std::vector<uint8_t>(text.begin(), text.end());
}

// Frames: 0 the page background, 1 and 2 the east and west halves, 3 the
// town card, 4 to 9 the card's six pictures, 10 the album cell, 11 and 12
// the pressed "Del" and "Save".
std::vector<uint8_t> InfoMapsPictures() {
  // The push order fixes the frame numbers the layouts name: the page is 0, the halves 1 and 2,
  // and so on up to 12; BuildEpf's 560 x 300 is the page frame's size.
  std::vector<qvfmt::EpfFrame> frames;
  frames.push_back(InfoMapsBlock(560, 300, 30));
  frames.push_back(InfoMapsBlock(520, 260, kEastIndex));
  frames.push_back(InfoMapsBlock(520, 260, kWestIndex));
  frames.push_back(InfoMapsBlock(300, 220, 31));
  for (int i = 0; i < 6; ++i) frames.push_back(InfoMapsBlock(260, 120, static_cast<uint8_t>(kPictureIndex + i)));
  // The album cell is exactly one step of the grid in size, its border in index 150.
  frames.push_back(InfoMapsFrame(kStepX, kStepY, 150));
  frames.push_back(InfoMapsBlock(26, 8, 33));
  frames.push_back(InfoMapsBlock(26, 8, 34));
  return qvfmt::BuildEpf(frames, 560, 300);
}

}  // namespace

std::vector<qvfmt::ArchiveEntry> LayoutEntries() {
  qvfmt::LayoutText map;
  map.Control("Noname", Rect{0, 0, 300, 560}).Image("infomap.epf", 0);
  map.Control("Map", kWorldRect).Image("infomap.epf", 1).Image("infomap.epf", 2);

  qvfmt::LayoutText card;
  card.Control("Noname", Rect{0, 0, 220, 300}).Image("infomap.epf", 3);
  card.Control("MAP", kTownPictureRect);
  for (int i = 0; i < 6; ++i) card.Image("infomap.epf", 4 + i);
  card.Control("MAPNAME", kNameRect).Color(255).Color(0);
  card.Control("MAPDESC", Rect{160, 20, 210, 280}).Color(255).Color(0);

  // The cell at the list's top-left; its neighbours one step right and down.
  const Rect base{kListRect.top, kListRect.left, kListRect.top + kStepY, kListRect.left + kStepX};
  // Moves a rectangle given relative to the cell by the cell's top-left, so the portrait and
  // buttons land inside AlbumBase.
  auto in = [&base](const Rect& r) {
    return Rect{base.top + r.top, base.left + r.left, base.top + r.bottom, base.left + r.right};
  };
  qvfmt::LayoutText album;
  album.Control("Noname", Rect{0, 0, 300, 560}).Image("infomap.epf", 0);
  album.Control("List", kListRect);
  album.Control("AlbumBase", base).Image("infomap.epf", 10);
  // AlbumBaseX is the cell shifted kStepX right and AlbumBaseY shifted kStepY down; together with
  // AlbumBase they give the grid's spacing.
  album.Control("AlbumBaseX", Rect{base.top, base.left + kStepX, base.bottom, base.right + kStepX});
  album.Control("AlbumBaseY", Rect{base.top + kStepY, base.left, base.bottom + kStepY, base.right});
  album.Control("Portrait", in(kPictureInCell));
  album.Control("Del", in(kDeleteInCell)).Image("infomap.epf", 11);
  album.Control("Save", in(kSaveInCell)).Image("infomap.epf", 12);

  return {{"llmap.txt", InfoMapsText(map)},
          {"llmi.txt", InfoMapsText(card)},
          {"llalbum.txt", InfoMapsText(album)},
          {"infomap.epf", InfoMapsPictures()}};
}

// Picture n is (40 + n) x 30 in index 60 + n, so each file differs: n = 2 gives "field002.epf", 42
// wide, all index 62. Its palette entry i is (i * 0x010203 + n) masked to 24 bits, so entry 1 of
// palette 2 is 0x010205.
std::vector<qvfmt::ArchiveEntry> FieldMapEntries(int count, bool withPalettes) {
  std::vector<qvfmt::ArchiveEntry> out;
  for (int n = 0; n < count; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "field%03d.epf", n);
    out.push_back({name, qvfmt::BuildEpf({InfoMapsBlock(40 + n, 30, static_cast<uint8_t>(60 + n))},
                                         static_cast<uint16_t>(40 + n), 30)});
    if (!withPalettes) continue;
    std::snprintf(name, sizeof name, "field%03d.pal", n);
    out.push_back({name, qvfmt::BuildPalette([n](int i) { return static_cast<uint32_t>((i * 0x010203 + n) & 0xFFFFFF); })});
  }
  return out;
}

std::vector<uint16_t> Picture(int32_t w, int32_t h, uint16_t colour) {
  // The product is taken in size_t so large sides do not overflow int.
  return std::vector<uint16_t>(static_cast<size_t>(w) * static_cast<size_t>(h), colour);
}

// Slots run from 0 up to the highest listed number; unlisted ones stay empty, and a number listed
// twice adds only one picture. For {0, 2}, slots 0 and 2 hold 48 x 56 pictures named "Shot 0" and
// "Shot 2" and slot 1 is empty; an empty list gives an album with no slots.
std::vector<uint8_t> Album(const std::vector<int32_t>& slots) {
  qvfmt::AlbumContents album;
  int32_t last = -1;
  for (int32_t slot : slots) last = slot > last ? slot : last;
  for (int32_t i = 0; i <= last; ++i) {
    bool used = false;
    for (int32_t s : slots) used = used || s == i;
    if (used)
      qvfmt::AddAlbumPicture(album, 48, 56, Picture(48, 56, Colour(i)), "Shot " + std::to_string(i));
    else
      album.slots.emplace_back();
  }
  return qvfmt::BuildAlbum(album);
}

}  // namespace info_maps_sample
