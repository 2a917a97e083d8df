/*
 * Draws the item, skill and spell sample icons as square palette-index frames on a blank sheet.
 * Each icon function builds an IconSheet, paints ellipses, boxes and round-ended segments in order
 * (later shapes overwrite earlier pixels), and then calls Frame, which rings the drawing with an
 * outline. Shading comes from Lit, which shifts a level inside a colour band by a pixel's
 * normalised offset within its shape. ItemIcon, SkillIcon and SpellIcon map an id to one of these
 * drawings, and any id without a case gets a plain disc.
 */
#include "support/formats/IconSampleData.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "support/formats/ImageSampleData.h"

namespace icon_sample {
namespace {

// Colour bands of the default palette: 32 levels each, darkest first.
constexpr int kIconGrey = 0, kIconRed = 32, kIconGreen = 64, kIconBlue = 96, kIconYellow = 128, kIconCyan = 160,
              kIconMagenta = 192;
// Palette index that Outline writes into each empty pixel bordering a drawn one.
constexpr uint8_t kIconOutline = 3;

// The palette's named colours (its dark text colour ending the grey band
// among them) are passed over.
uint8_t IconShade(int band, int level) { return image_sample::RampShade(band, level); }

// One icon being drawn; shapes are lit from the upper left.
class IconSheet {
 public:
  // Index 0 means empty: Outline and Erase both rely on the sheet starting all zero.
  IconSheet() : pixels_(kIconSide * kIconSide, 0) {}
  void Put(int x, int y, uint8_t index) {
    // Out-of-range coordinates are dropped silently, so shapes may run past the edges.
    if (x >= 0 && x < kIconSide && y >= 0 && y < kIconSide) pixels_[static_cast<size_t>(y) * kIconSide + x] = index;
  }
  static uint8_t Lit(int band, int level, double across, double down) {
    // The level moves by round(-6 * across - 4 * down). For example, across -1 and down 0 gives +6
    // levels at a shape's left edge, and across 1, down 1 gives -10 at its lower right.
    return IconShade(band, level + static_cast<int>(std::lround(-6 * across - 4 * down)));
  }
  void Ellipse(double cx, double cy, double rx, double ry, int band, int level) {
    for (int y = 0; y < kIconSide; ++y)
      for (int x = 0; x < kIconSide; ++x) {
        // Each pixel is tested at its centre, and the normalised offsets in the range -1..1 also
        // drive the shading.
        const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
        if (dx * dx + dy * dy <= 1.0) Put(x, y, Lit(band, level, dx, dy));
      }
  }
  // Zeroes the same elliptical region Ellipse would fill, cutting a hole that the final outline
  // also traces.
  void Erase(double cx, double cy, double rx, double ry) {
    for (int y = 0; y < kIconSide; ++y)
      for (int x = 0; x < kIconSide; ++x) {
        const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
        if (dx * dx + dy * dy <= 1.0) Put(x, y, 0);
      }
  }
  // Half-open on the right and bottom. Across runs from -1 at the first column to +1 at the last;
  // for x0 12 and x1 18 the divisor is 5, so column 17 gives 1. The max keeps a one-pixel-wide box
  // from dividing by zero.
  void Box(int x0, int y0, int x1, int y1, int band, int level) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        Put(x, y, Lit(band, level, (x - x0) * 2.0 / std::max(1, x1 - x0 - 1) - 1, 0));
  }
  // A thick segment with round ends.
  void Line(double x0, double y0, double x1, double y1, double r, int band, int level) {
    // The 1e-6 floor keeps a zero-length segment from dividing by zero; it is drawn as a disc of
    // radius r.
    const double dx = x1 - x0, dy = y1 - y0, len2 = std::max(dx * dx + dy * dy, 1e-6);
    for (int y = 0; y < kIconSide; ++y)
      for (int x = 0; x < kIconSide; ++x) {
        const double px = x + 0.5, py = y + 0.5;
        // Projects the pixel centre onto the segment and clamps it to the end points, which gives
        // the round caps.
        const double t = std::clamp(((px - x0) * dx + (py - y0) * dy) / len2, 0.0, 1.0);
        const double ex = px - (x0 + t * dx), ey = py - (y0 + t * dy);
        // Shading uses the offset from the axis divided by r, so each side of a thick line is lit
        // differently.
        if (ex * ex + ey * ey <= r * r) Put(x, y, Lit(band, level, ex / r, ey / r));
      }
  }
  void Outline() {
    // Writes into a copy so that outline pixels added in this pass do not count as lit for their
    // neighbours. Only the four direct neighbours are checked.
    std::vector<uint8_t> out = pixels_;
    const auto lit = [this](int u, int v) {
      return u >= 0 && u < kIconSide && v >= 0 && v < kIconSide &&
             pixels_[static_cast<size_t>(v) * kIconSide + u] != 0;
    };
    for (int y = 0; y < kIconSide; ++y)
      for (int x = 0; x < kIconSide; ++x)
        if (!lit(x, y) && (lit(x - 1, y) || lit(x + 1, y) || lit(x, y - 1) || lit(x, y + 1)))
          out[static_cast<size_t>(y) * kIconSide + x] = kIconOutline;
    pixels_ = std::move(out);
  }
  // Frame outlines the sheet in place, so calling it a second time adds another ring outside the
  // first.
  qvfmt::EpfFrame Frame() {
    Outline();
    return {0, 0, kIconSide, kIconSide, pixels_};
  }

 private:
  std::vector<uint8_t> pixels_;
};

qvfmt::EpfFrame Sword(int blade, int hilt, double length) {
  IconSheet s;
  // For length 22 the tip sits at 4.6, giving a blade from (4.6, 4.6) down to (20, 20), with the
  // guard crossing it there.
  const double tip = 20 - length * 0.7;
  s.Line(tip, tip, 20, 20, 2.2, blade, 22);
  s.Line(15, 25, 25, 15, 1.6, kIconYellow, 18);  // the guard
  s.Line(21, 21, 25.5, 25.5, 1.8, hilt, 12);     // the grip
  s.Ellipse(26.5, 26.5, 2, 2, kIconYellow, 24);
  return s.Frame();
}

qvfmt::EpfFrame Flask(int band) {
  IconSheet s;
  s.Box(12, 3, 18, 6, kIconYellow, 10);     // the cork
  s.Box(12, 6, 18, 11, kIconCyan, 24);      // the neck
  s.Ellipse(15, 19, 9, 9, kIconCyan, 26);   // the glass
  s.Ellipse(15, 20.5, 7.5, 7, band, 20);    // the draught
  s.Ellipse(11.5, 16, 1.5, 2.5, kIconGrey, 30);  // a gleam
  return s.Frame();
}

qvfmt::EpfFrame Apple() {
  IconSheet s;
  s.Ellipse(15, 17, 10, 9.5, kIconRed, 22);
  s.Line(15, 9, 16, 4, 1, kIconYellow, 8);
  s.Ellipse(20, 6, 4, 2, kIconGreen, 20);
  return s.Frame();
}

qvfmt::EpfFrame Coins(int count) {
  IconSheet s;
  for (int i = 0; i < count; ++i) {
    // x cycles through 9, 15 and 21, and each coin sits 3 pixels higher. For count 4 the last coin
    // is at (9, 11), drawn over the ones below it.
    const double x = 15 + (i % 3 - 1) * 6, y = 20 - i * 3;
    s.Ellipse(x, y, 8, 5, kIconYellow, 24);
    s.Ellipse(x, y, 5, 3, kIconYellow, 16);
  }
  return s.Frame();
}

qvfmt::EpfFrame Leaves(int band) {
  IconSheet s;
  s.Line(8, 26, 20, 8, 1, kIconGreen, 8);
  for (int i = 0; i < 3; ++i) {
    s.Ellipse(10 + i * 4, 17 - i * 4, 5, 2.5, band, 18);
    s.Ellipse(17 + i * 3, 22 - i * 4, 2.5, 5, band, 14);
  }
  return s.Frame();
}

qvfmt::EpfFrame Shield() {
  IconSheet s;
  s.Ellipse(15, 15, 12, 13, kIconYellow, 10);
  s.Ellipse(15, 15, 4, 4, kIconGrey, 22);
  s.Line(15, 3, 15, 27, 1, kIconYellow, 6);
  return s.Frame();
}

qvfmt::EpfFrame Armour() {
  IconSheet s;
  s.Box(8, 7, 22, 26, kIconYellow, 11);
  s.Ellipse(6, 10, 4, 4, kIconYellow, 12);
  s.Ellipse(24, 10, 4, 4, kIconYellow, 12);
  s.Ellipse(15, 6, 4, 2.5, kIconGrey, 3);  // the neck hole
  s.Line(10, 18, 20, 18, 0.8, kIconYellow, 5);
  return s.Frame();
}

qvfmt::EpfFrame Cap() {
  IconSheet s;
  s.Ellipse(15, 18, 11, 10, kIconYellow, 12);
  // Clears everything from row 18 down, leaving only the upper half of the dome before the brim is
  // drawn.
  for (int y = 18; y < kIconSide; ++y)
    for (int x = 0; x < kIconSide; ++x) s.Put(x, y, 0);
  s.Box(3, 18, 27, 22, kIconYellow, 8);
  return s.Frame();
}

qvfmt::EpfFrame Boot() {
  IconSheet s;
  s.Box(9, 4, 18, 22, kIconYellow, 10);
  s.Ellipse(17, 22, 10, 5, kIconYellow, 10);
  s.Box(7, 25, 28, 27, kIconGrey, 6);
  return s.Frame();
}

qvfmt::EpfFrame Necklace() {
  IconSheet s;
  for (int i = 0; i < 16; ++i) {
    // Angles run from 0.1π to 0.9π. Since y grows downward, the 16 beads hang in an arc below the
    // point (15, 8).
    const double a = 3.14159 * (0.1 + 0.8 * i / 15.0);
    s.Ellipse(15 + 10 * std::cos(a), 8 + 10 * std::sin(a) * 1.1, 1.6, 1.6, kIconYellow, 22);
  }
  s.Ellipse(15, 21, 4, 5, kIconRed, 24);
  return s.Frame();
}

qvfmt::EpfFrame Bread() {
  IconSheet s;
  s.Ellipse(15, 17, 12, 7, kIconYellow, 14);
  // Three short slanted scores, 5 pixels apart, centred on x 15.
  for (int i = -1; i <= 1; ++i) s.Line(15 + 5 * i - 2, 13, 15 + 5 * i + 2, 19, 0.7, kIconYellow, 22);
  return s.Frame();
}

qvfmt::EpfFrame Torch() {
  IconSheet s;
  s.Line(12, 27, 18, 12, 2, kIconYellow, 8);
  s.Ellipse(19, 8, 5, 7, kIconRed, 26);
  s.Ellipse(19, 9, 2.5, 4, kIconYellow, 30);
  return s.Frame();
}

qvfmt::EpfFrame Rope() {
  IconSheet s;
  // Rings with r 11, 8 and 5 are painted outside-in. Each grey inner disc overwrites the middle of
  // its yellow disc, and the next yellow ring covers that grey.
  for (int r = 11; r >= 5; r -= 3) {
    s.Ellipse(15, 15, r + 1.5, r * 0.8 + 1.5, kIconYellow, 16);
    s.Ellipse(15, 15, r - 0.5, r * 0.8 - 0.5, kIconGrey, 2);
  }
  return s.Frame();
}

qvfmt::EpfFrame Arrows() {
  IconSheet s;
  for (int i = 0; i < 3; ++i) {
    s.Line(5 + i * 4, 25, 22 + i * 2, 6, 0.8, kIconYellow, 12);
    s.Ellipse(22 + i * 2, 6, 2, 2, kIconGrey, 24);
  }
  return s.Frame();
}

qvfmt::EpfFrame Staff() {
  IconSheet s;
  s.Line(8, 27, 21, 8, 1.6, kIconYellow, 10);
  s.Ellipse(22, 7, 4.5, 4.5, kIconCyan, 26);
  return s.Frame();
}

qvfmt::EpfFrame Fist(int band) {
  IconSheet s;
  s.Ellipse(15, 16, 9, 8, band, 22);
  for (int i = 0; i < 4; ++i) s.Ellipse(9 + i * 4, 10, 2.5, 2.5, band, 24);
  s.Box(10, 22, 20, 28, band, 14);
  return s.Frame();
}

// Star-like bursts, rings and such for the skills and spells.
qvfmt::EpfFrame Burst(int band, int points) {
  IconSheet s;
  for (int i = 0; i < points; ++i) {
    // With points 0 the loop never runs, so the division is never reached and only the centre disc
    // is drawn.
    const double a = 6.28318 * i / points;
    s.Line(15, 15, 15 + 12 * std::cos(a), 15 + 12 * std::sin(a), 1.6, band, 22);
  }
  s.Ellipse(15, 15, 5, 5, band, 28);
  return s.Frame();
}

qvfmt::EpfFrame Cross(int band) {
  IconSheet s;
  s.Box(12, 4, 18, 26, band, 22);
  s.Box(4, 12, 26, 18, band, 22);
  return s.Frame();
}

qvfmt::EpfFrame Heart(int band) {
  IconSheet s;
  s.Ellipse(10, 11, 6, 6, band, 24);
  s.Ellipse(20, 11, 6, 6, band, 24);
  // Each row narrows by one pixel on each side. Row 21 covers only x 14 and 15, and from row 22 on
  // the span is empty, giving the heart its point.
  for (int y = 11; y < 27; ++y)
    for (int x = 4 + (y - 11); x < 26 - (y - 11); ++x) s.Put(x, y, IconSheet::Lit(band, 22, (x - 15) / 11.0, 0));
  return s.Frame();
}

qvfmt::EpfFrame Eye() {
  IconSheet s;
  s.Ellipse(15, 15, 12, 7, kIconGrey, 28);
  s.Ellipse(15, 15, 5, 5, kIconBlue, 20);
  s.Ellipse(15, 15, 2, 2, kIconGrey, 1);
  return s.Frame();
}

qvfmt::EpfFrame Swirl(int band) {
  IconSheet s;
  for (int i = 0; i < 40; ++i) {
    // The angle steps 0.35 rad while the radius grows 0.3 per dot, from 2 to 13.7. The integer i /
    // 4 raises the level from 16 to 25 toward the outside.
    const double a = i * 0.35, r = 2 + i * 0.3;
    s.Ellipse(15 + r * std::cos(a), 15 + r * std::sin(a), 1.8, 1.8, band, 16 + i / 4);
  }
  return s.Frame();
}

qvfmt::EpfFrame Moon(int band) {
  IconSheet s;
  s.Ellipse(15, 15, 11, 11, band, 24);
  // The erased disc is offset up and to the right, so only the lower-left crescent remains.
  s.Erase(20, 11, 9, 9);  // the crescent
  return s.Frame();
}

qvfmt::EpfFrame Drop(int band) {
  IconSheet s;
  s.Ellipse(15, 19, 8, 8, band, 22);
  // The half-width is (y - 4) * 7 / 10 in integer division: row 4 is the single pixel x 15, and
  // row 13 spans 9 to 21. The fixed down of -0.5 lifts the level by 2.
  for (int y = 4; y < 14; ++y)
    for (int x = 15 - (y - 4) * 7 / 10; x <= 15 + (y - 4) * 7 / 10; ++x)
      s.Put(x, y, IconSheet::Lit(band, 24, (x - 15) / 8.0, -0.5));
  return s.Frame();
}

// The plain disc every icon without a picture keeps.
qvfmt::EpfFrame Disc(int n) { return qvfmt::DiscFrame(kIconSide, kIconSide, static_cast<uint8_t>(32 * (n % 7) + 60)); }

}  // namespace

qvfmt::EpfFrame ItemIcon(int n) {
  // Several ids share one drawing, such as 303 and 312, which both return a single coin. Any id
  // not listed falls back to Disc.
  switch (n) {
    case 100: return Sword(kIconYellow, kIconRed, 22);  // the wooden sword
    case 101: return Arrows();
    case 102: return Staff();
    case 103: return Fist(kIconGrey);
    case 104: return Sword(kIconGrey, kIconBlue, 26);
    case 135: return Coins(4);  // the gold line
    case 200: return Armour();
    case 201: return Shield();
    case 202: return Cap();
    case 203: return Boot();
    case 204: return Necklace();
    case 300: return Apple();
    case 301: return Flask(kIconRed);
    case 302: return Leaves(kIconGreen);
    case 303: return Coins(1);
    case 304: return Flask(kIconYellow);
    case 305: return Flask(kIconGreen);
    case 306: return Flask(kIconBlue);
    case 307: return Flask(kIconMagenta);
    case 308: return Leaves(kIconMagenta);
    case 309: return Coins(5);
    case 310: return Coins(4);
    case 311: return Coins(3);
    case 312: return Coins(1);
    case 313: return Bread();
    case 314: return Torch();
    case 315: return Rope();
    case 316: return Leaves(kIconCyan);
    case 317: return Flask(kIconCyan);
    case 318: return Flask(kIconGrey);
    default: return Disc(n);
  }
}

// Ids without a case, including 0 and negative values, get the numbered disc. Negative n gives a
// negative n % 7, so the shade is computed from a value below 60 before the uint8_t cast.
qvfmt::EpfFrame SkillIcon(int n) {
  switch (n) {
    case 1: return Sword(kIconGrey, kIconYellow, 24);  // the plain attack
    case 2: return Boot();                             // the kick
    case 3: return Eye();                              // the monster sense
    case 4: return Swirl(kIconCyan);                   // the wind blade
    case 5: return Sword(kIconRed, kIconGrey, 18);     // the back stab
    case 6: return Burst(kIconCyan, 6);                // the freeze
    case 7: return Moon(kIconBlue);                    // the sleeping hand
    case 8: return Drop(kIconGreen);                   // the poison thrust
    case 9: return Moon(kIconGrey);                    // the sneak
    case 10: return Burst(kIconRed, 8);                // the thaw
    case 11: return Shield();                          // the iron wall
    default: return Disc(n);
  }
}

// Gaps such as 19 to 22 fall to Disc like any other unlisted id.
qvfmt::EpfFrame SpellIcon(int n) {
  switch (n) {
    case 10: return Burst(kIconYellow, 5);     // stun
    case 11: return Burst(kIconRed, 12);       // the attack spell
    case 12: return Cross(kIconGreen);         // heal
    case 13: return Swirl(kIconMagenta);       // curse
    case 14: return Moon(kIconBlue);           // sleep
    case 15: return Drop(kIconGreen);          // poison
    case 16: return Drop(kIconCyan);           // cure poison
    case 17: return Burst(kIconYellow, 8);     // wake
    case 18: return Heart(kIconRed);           // recover
    case 23: return Burst(kIconCyan, 10);      // bless
    case 24: return Shield();                  // shield
    case 25: return Heart(kIconMagenta);       // heal self
    default: return Disc(n);
  }
}

}  // namespace icon_sample
