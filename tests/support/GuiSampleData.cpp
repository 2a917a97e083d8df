#include "support/GuiSampleData.h"


#include "support/EpfWriter.h"

namespace gui_sample {
namespace {

// Palette indices of the sample palette: a light and a dark grey.
constexpr uint8_t kLight = 31;
constexpr uint8_t kDark = 2;

qvfmt::EpfFrame Cursor(int kind) {
  qvfmt::EpfFrame f;
  f.bottom = 32;
  f.right = 32;
  f.pixels.assign(32 * 32, 0);
  auto at = [&f](int row, int col) -> uint8_t& { return f.pixels[static_cast<size_t>(row) * 32 + col]; };
  for (int row = 7; row < 27; ++row)
    for (int col = 12; col < 32; ++col) {
      const int dy = row - 7, dx = col - 12;
      if (kind == 0) {
        // An arrow whose tip is the hot spot, outlined.
        if (dx > dy || dx > 12) continue;
        at(row, col) = (dx == 0 || dx == dy || dy == 19) ? kDark : kLight;
      } else if (kind == 1) {
        // An hourglass.
        const int half = dy < 10 ? 9 - dy : dy - 10;
        if (dx < 9 - half || dx > 9 + half || dx > 18) continue;
        at(row, col) = (dy == 0 || dy == 19) ? kDark : kLight;
      } else {
        // A crossed box: input is locked.
        if (dx > 15 || dy > 15) continue;
        const bool edge = dx == 0 || dy == 0 || dx == 15 || dy == 15 || dx == dy || dx == 15 - dy;
        if (edge) at(row, col) = kDark;
      }
    }
  return f;
}

}  // namespace

std::vector<uint8_t> MouseShapes() { return qvfmt::BuildEpf({Cursor(0), Cursor(1), Cursor(2)}, 32, 32); }

std::vector<qvfmt::ArchiveEntry> Entries(const std::string& archive) {
  if (archive == "advg.dat") return {{"mouse.epf", MouseShapes()}};
  return {};
}

}  // namespace gui_sample
