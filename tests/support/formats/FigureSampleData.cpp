#include "support/formats/FigureSampleData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "support/formats/EpfWriter.h"
#include "support/formats/PaletteWriter.h"

namespace figure_sample {
namespace {

constexpr uint8_t kFigureOutline = 10, kFigureEyeDark = 12, kFigureEyeWhite = 13, kFigureGlint = 14;
// The part letters, each with a palette bank of its own.
constexpr const char* kFigurePartLetters = "SBNLHUDCAWPEF";

// A part's frame: the 56 x 84 body box, or the whole 110 x 84 figure box
// for the weapon, whose layer is placed without the body offset.
constexpr int kFigureBodyWidth = 56, kFigureBoxWidth = 110, kFigureBoxHeight = 84, kFigureBodyOffset = 27;
constexpr double kFigureCentre = 28.0;

// What a frame of an image set shows: the facing (0 seen from behind, 1
// from the front), the legs' stride (-1..1), the arms' swing, a bob of the
// whole body, the sword's lift (0 down, 1 raised, 2 struck forward) and
// both arms up.
struct FigurePose {
  int facing = 1;
  double stride = 0, swing = 0;
  int bob = 0;
  int lift = 0;
  bool armsUp = false;
  int lean = 0;
};

constexpr int kFigureSetFrames[3] = {10, 4, 10};

FigurePose FigurePoseOf(int set, int frame) {
  FigurePose p;
  if (set == 0) {
    // Five poses per facing: standing, then four steps of the walk.
    p.facing = frame / 5;
    const int step = frame % 5;
    static const double kStride[5] = {0, 1, 0, -1, 0};
    p.stride = kStride[step];
    p.swing = -kStride[step];
    p.bob = step % 2;
  } else if (set == 1) {
    // The blow: wind up, then strike.
    p.facing = frame / 2;
    p.lift = 1 + frame % 2;
    p.stride = frame % 2 ? 0.6 : 0;
  } else {
    // Arms up (motion 6), a bow (motion 21), a wave (motion 22).
    if (frame < 2) {
      p.facing = frame;
      p.armsUp = true;
    } else if (frame < 6) {
      p.facing = (frame - 2) / 2;
      p.lean = 2 + 2 * ((frame - 2) % 2);
    } else {
      p.facing = (frame - 6) / 2;
      p.swing = (frame % 2) ? 1.5 : -1.5;
      p.armsUp = frame % 2 == 0;
    }
  }
  return p;
}

// One part picture being drawn, in body-box coordinates.
class FigureSheet {
 public:
  explicit FigureSheet(bool wide)
      : width_(wide ? kFigureBoxWidth : kFigureBodyWidth), offset_(wide ? kFigureBodyOffset : 0) {
    pixels_.assign(static_cast<size_t>(width_) * kFigureBoxHeight, 0);
  }
  void Put(int x, int y, uint8_t index) {
    x += offset_;
    if (x >= 0 && x < width_ && y >= 0 && y < kFigureBoxHeight) pixels_[static_cast<size_t>(y) * width_ + x] = index;
  }
  uint8_t At(int x, int y) const {
    x += offset_;
    return x >= 0 && x < width_ && y >= 0 && y < kFigureBoxHeight ? pixels_[static_cast<size_t>(y) * width_ + x] : 0;
  }
  // A shade of a ramp lit from the left: `across` runs -1 (left edge) to 1.
  static uint8_t Shade(uint8_t ramp, double across) {
    return static_cast<uint8_t>(ramp + std::clamp(static_cast<int>(std::lround(3.4 - 2.2 * across)), 0, 5));
  }
  void Ellipse(double cx, double cy, double rx, double ry, uint8_t ramp) {
    for (int y = static_cast<int>(cy - ry); y <= static_cast<int>(cy + ry) + 1; ++y)
      for (int x = static_cast<int>(cx - rx); x <= static_cast<int>(cx + rx) + 1; ++x) {
        const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
        if (dx * dx + dy * dy <= 1.0) Put(x, y, Shade(ramp, dx));
      }
  }
  // Rows from top to bottom, each from left to right, widths interpolated.
  void Trapezoid(double cx, int top, int bottom, double topHalf, double bottomHalf, uint8_t ramp, double slant = 0) {
    for (int y = top; y < bottom; ++y) {
      const double t = bottom - top > 1 ? double(y - top) / (bottom - top - 1) : 0;
      const double half = topHalf + (bottomHalf - topHalf) * t, c = cx + slant * t;
      for (int x = static_cast<int>(std::floor(c - half)); x < static_cast<int>(std::ceil(c + half)); ++x)
        Put(x, y, Shade(ramp, (x + 0.5 - c) / half));
    }
  }
  // A limb: a thick segment with round ends.
  void Limb(double x0, double y0, double x1, double y1, double r, uint8_t ramp) {
    const double dx = x1 - x0, dy = y1 - y0, len2 = std::max(dx * dx + dy * dy, 1e-6);
    for (int y = static_cast<int>(std::min(y0, y1) - r); y <= static_cast<int>(std::max(y0, y1) + r) + 1; ++y)
      for (int x = static_cast<int>(std::min(x0, x1) - r); x <= static_cast<int>(std::max(x0, x1) + r) + 1; ++x) {
        const double px = x + 0.5, py = y + 0.5;
        const double t = std::clamp(((px - x0) * dx + (py - y0) * dy) / len2, 0.0, 1.0);
        const double ex = px - (x0 + t * dx), ey = py - (y0 + t * dy);
        if (ex * ex + ey * ey <= r * r) Put(x, y, Shade(ramp, ex / r));
      }
  }
  // A dark line round everything drawn, so that overlapping parts read apart.
  void Outline() {
    std::vector<uint8_t> out = pixels_;
    for (int y = 0; y < kFigureBoxHeight; ++y)
      for (int x = 0; x < width_; ++x) {
        if (pixels_[static_cast<size_t>(y) * width_ + x]) continue;
        const auto lit = [&](int u, int v) {
          return u >= 0 && u < width_ && v >= 0 && v < kFigureBoxHeight &&
                 pixels_[static_cast<size_t>(v) * width_ + u] != 0;
        };
        if (lit(x - 1, y) || lit(x + 1, y) || lit(x, y - 1) || lit(x, y + 1))
          out[static_cast<size_t>(y) * width_ + x] = kFigureOutline;
      }
    pixels_ = std::move(out);
  }
  // The frame cut to what was drawn (an empty picture keeps one pixel's box).
  qvfmt::EpfFrame Frame() const {
    int top = kFigureBoxHeight, left = width_, bottom = 0, right = 0;
    for (int y = 0; y < kFigureBoxHeight; ++y)
      for (int x = 0; x < width_; ++x)
        if (pixels_[static_cast<size_t>(y) * width_ + x]) {
          top = std::min(top, y);
          bottom = std::max(bottom, y + 1);
          left = std::min(left, x);
          right = std::max(right, x + 1);
        }
    if (bottom == 0) top = left = 0, bottom = right = 1;
    qvfmt::EpfFrame f;
    f.top = static_cast<int16_t>(top);
    f.left = static_cast<int16_t>(left);
    f.bottom = static_cast<int16_t>(bottom);
    f.right = static_cast<int16_t>(right);
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) f.pixels.push_back(pixels_[static_cast<size_t>(y) * width_ + x]);
    return f;
  }

 private:
  int width_, offset_;
  std::vector<uint8_t> pixels_;
};

// Where the joints of a figure in a pose lie.
struct FigureJoints {
  double hipY, shoulderY, headY;
  double leftFoot, rightFoot;  // x of the feet
  double leftHand[2], rightHand[2];
  double lean;
};

FigureJoints FigureJointsOf(const FigurePose& p, bool woman) {
  FigureJoints j;
  const double bob = -p.bob;
  j.lean = p.lean;
  j.hipY = 54 + bob;
  j.shoulderY = 35 + bob + p.lean;
  j.headY = 24 + bob + p.lean * 1.5;
  const double stance = woman ? 3.5 : 5;
  j.leftFoot = kFigureCentre - stance - 4 * p.stride;
  j.rightFoot = kFigureCentre + stance + 4 * p.stride;
  const double handY = j.shoulderY + 15;
  j.leftHand[0] = kFigureCentre - 9 + 3 * p.swing;
  j.leftHand[1] = handY;
  j.rightHand[0] = kFigureCentre + 9 - 3 * p.swing;
  j.rightHand[1] = handY;
  if (p.armsUp) {
    j.leftHand[0] = kFigureCentre - 12;
    j.leftHand[1] = j.shoulderY - 12;
    j.rightHand[0] = kFigureCentre + 12;
    j.rightHand[1] = j.shoulderY - 12;
  }
  if (p.lift == 1) j.rightHand[0] = kFigureCentre + 11, j.rightHand[1] = j.shoulderY - 10;
  if (p.lift == 2) j.rightHand[0] = kFigureCentre + 15, j.rightHand[1] = j.shoulderY + 6;
  return j;
}

using FigurePainter = std::function<void(FigureSheet&, const FigurePose&, const FigureJoints&)>;

// The body: bare head with a face from the front, neck, arms, trousers
// (a woman's legs under her dress) and bare feet.
void PaintFigureBody(FigureSheet& s, const FigurePose& p, const FigureJoints& j, bool woman) {
  const double shoulderL = kFigureCentre - 7, shoulderR = kFigureCentre + 7;
  // The arm away from the light behind the body, the other in front.
  s.Limb(shoulderR, j.shoulderY + 1, j.rightHand[0], j.rightHand[1], 2.2, kSkinRamp);
  s.Limb(kFigureCentre - 3, j.hipY, j.leftFoot, kSoleRow - 2, 2.8, woman ? kSkinRamp : kTrouserRamp);
  s.Limb(kFigureCentre + 3, j.hipY, j.rightFoot, kSoleRow - 2, 2.8, woman ? kSkinRamp : kTrouserRamp);
  for (double foot : {j.leftFoot, j.rightFoot}) s.Ellipse(foot + (p.facing ? 1 : -1), kSoleRow - 1, 3, 1.6, kSkinRamp);
  s.Trapezoid(kFigureCentre, static_cast<int>(j.shoulderY), static_cast<int>(j.hipY) + 1, 7, 5, kSkinRamp);
  s.Limb(shoulderL, j.shoulderY + 1, j.leftHand[0], j.leftHand[1], 2.2, kSkinRamp);
  s.Trapezoid(kFigureCentre, static_cast<int>(j.headY) + 5, static_cast<int>(j.shoulderY) + 1, 2.5, 3, kSkinRamp);
  s.Ellipse(kFigureCentre, j.headY, 6, 7, kSkinRamp);
  if (p.facing == 1) {
    // Looking down and to the right.
    const int eyeY = static_cast<int>(j.headY);
    for (int x : {static_cast<int>(kFigureCentre) - 1, static_cast<int>(kFigureCentre) + 3}) {
      s.Put(x, eyeY, kFigureEyeWhite);
      s.Put(x + 1, eyeY, kFigureEyeDark);
    }
    s.Put(static_cast<int>(kFigureCentre) + 2, eyeY + 4, kSkinRamp);
  }
  s.Outline();
}

// Hair styles: 1 short, 2 curly and thick, 3 long to the shoulders.
void PaintFigureHair(FigureSheet& s, const FigurePose& p, const FigureJoints& j, int style) {
  const double top = j.headY - 7;
  if (style == kLongHair)
    s.Trapezoid(kFigureCentre, static_cast<int>(j.headY - 2), static_cast<int>(j.shoulderY + 3), 6.5, 7.5, kHairRamp);
  if (style == kCurlyHair)
    for (int k = -2; k <= 2; ++k) s.Ellipse(kFigureCentre + 2.6 * k, top + 2 + std::abs(k) * 0.8, 3.2, 3.2, kHairRamp);
  s.Ellipse(kFigureCentre, j.headY - 2.5, 6.6, style == kShortHair ? 5 : 5.5, kHairRamp);
  if (p.facing == 0) s.Ellipse(kFigureCentre, j.headY + 0.5, 6.4, 6.2, kHairRamp);  // the back of the head
  // The face stays clear from the front.
  if (p.facing == 1)
    for (int y = static_cast<int>(j.headY) - 1; y < static_cast<int>(j.headY) + 7; ++y)
      for (int x = static_cast<int>(kFigureCentre) - 3; x < static_cast<int>(kFigureCentre) + 6; ++x) s.Put(x, y, 0);
  s.Outline();
}

// The hair styles a new character picks from (every number but the cap's):
// six cuts - a crop, spikes, a top bun, a ponytail, a bob to the chin and
// hair to the waist - turned through the numbers, the higher numbers with a
// fringe over the brow, so that each step of the style shows.
void PaintFigureStyledHair(FigureSheet& s, const FigurePose& p, const FigureJoints& j, int style, bool woman) {
  const int cut = (style + (woman ? 4 : 0)) % 6;
  const bool fringe = style >= 10;
  const double head = j.headY;
  if (cut == 5) s.Trapezoid(kFigureCentre, static_cast<int>(head - 2), static_cast<int>(j.hipY - 4), 6.5, 9, kHairRamp);
  if (cut == 4) s.Trapezoid(kFigureCentre, static_cast<int>(head - 3), static_cast<int>(head + 8), 7, 8.5, kHairRamp);
  if (cut == 3)
    s.Limb(kFigureCentre + (p.facing ? 6 : 0), head - 1, kFigureCentre + 8, j.shoulderY + 8, 2.4, kHairRamp);
  s.Ellipse(kFigureCentre, head - 2.5, cut == 0 ? 6.2 : 6.8, cut == 0 ? 4.2 : 5.4, kHairRamp);
  if (cut == 1)
    for (int k = -2; k <= 2; ++k)
      s.Trapezoid(kFigureCentre + 2.8 * k, static_cast<int>(head - 12 + std::abs(k)), static_cast<int>(head - 5), 0.5,
                  2, kHairRamp);
  if (cut == 2) s.Ellipse(kFigureCentre, head - 10, 3.5, 3.2, kHairRamp);
  if (p.facing == 0) s.Ellipse(kFigureCentre, head + 0.5, 6.4, 6.2, kHairRamp);
  if (p.facing == 1) {
    const int clearTop = static_cast<int>(head) + (fringe ? 1 : -1);
    for (int y = clearTop; y < static_cast<int>(head) + 7; ++y)
      for (int x = static_cast<int>(kFigureCentre) - 3; x < static_cast<int>(kFigureCentre) + 6; ++x) s.Put(x, y, 0);
  }
  s.Outline();
}

// The leather cap with a fringe of hair under its brim.
void PaintFigureCap(FigureSheet& s, const FigurePose& p, const FigureJoints& j) {
  const int head = static_cast<int>(j.headY);
  if (p.facing == 0) s.Ellipse(kFigureCentre, j.headY + 0.5, 6.2, 6, kHairRamp);
  s.Trapezoid(kFigureCentre, head - 3, head - 1, 6.2, 6.4, kHairRamp);
  s.Ellipse(kFigureCentre, j.headY - 5, 6.5, 4, kLeatherRamp);
  s.Trapezoid(kFigureCentre, head - 4, head - 2, 8, 8.5, kLeatherRamp);
  s.Outline();
}

// The hair's two other pictures (parts E and F of a hair style or cap
// number). F lies behind the body seen from the front: the back of the
// head and whatever hangs down behind. E lies over the clothes: seen from
// the front the locks over the shoulders or a curl on the brow, seen from
// behind the hair down the back. The cap's E is its feather, its F the
// hair tied at the nape.
int FigureHairCut(int style, bool woman) { return (style + (woman ? 4 : 0)) % 6; }

void PaintFigureHairBehind(FigureSheet& s, const FigurePose&, const FigureJoints& j, int style, bool woman) {
  const double head = j.headY;
  if (style == kLeatherCap) {
    s.Ellipse(kFigureCentre, head + 4, 4, 3, kHairRamp);
    s.Outline();
    return;
  }
  const bool legacy = !woman && style <= kLongHair;
  const int cut = legacy ? (style == kLongHair ? 5 : 0) : FigureHairCut(style, woman);
  s.Ellipse(kFigureCentre, head + 0.5, 7, 6.8, kHairRamp);
  if (cut == 5) s.Trapezoid(kFigureCentre, static_cast<int>(head), static_cast<int>(j.hipY - 2), 7.5, 10.5, kHairRamp);
  if (cut == 4) s.Trapezoid(kFigureCentre, static_cast<int>(head), static_cast<int>(head + 10), 8, 9.5, kHairRamp);
  if (cut == 3) s.Limb(kFigureCentre, head + 2, kFigureCentre - 2, j.shoulderY + 10, 2.6, kHairRamp);
  s.Outline();
}

void PaintFigureHairOver(FigureSheet& s, const FigurePose& p, const FigureJoints& j, int style, bool woman) {
  const double head = j.headY;
  if (style == kLeatherCap) {
    // A white feather tucked into the cap's band, sweeping back along the
    // crown (no higher than the cap, which stays the figure's top).
    s.Limb(kFigureCentre + 4, head - 4, kFigureCentre + 9, head - 6.5, 1.4, kApronRamp);
    s.Limb(kFigureCentre + 9, head - 6.5, kFigureCentre + 12, head - 6.5, 1.0, kApronRamp);
    s.Outline();
    return;
  }
  const bool legacy = !woman && style <= kLongHair;
  const int cut = legacy ? (style == kLongHair ? 5 : style == kCurlyHair ? 2 : 0) : FigureHairCut(style, woman);
  const double fall = cut == 5 ? j.hipY - 6 : cut == 4 ? head + 9 : j.shoulderY + 8;
  if (p.facing == 1) {
    if (cut >= 3) {
      for (double side : {-1.0, 1.0})
        s.Limb(kFigureCentre + 6 * side, head + 1, kFigureCentre + 7.5 * side, std::min(fall, j.shoulderY + 10), 1.8,
               kHairRamp);
    } else {
      s.Ellipse(kFigureCentre - 2, head - 5, 3, 1.6, kHairRamp);  // a curl on the brow
    }
  } else if (cut >= 3) {
    s.Trapezoid(kFigureCentre, static_cast<int>(head), static_cast<int>(fall), 6.4, cut == 4 ? 8.5 : 6, kHairRamp);
  } else {
    s.Trapezoid(kFigureCentre, static_cast<int>(head + 2), static_cast<int>(head + 7), 6, 4.5, kHairRamp);  // the nape
  }
  s.Outline();
}

// The sword's second picture (part P): its scabbard, slung across the back
// from the left shoulder to the right hip. Behind the body seen from the
// front, only its ends show; seen from behind it lies over everything.
void PaintFigureScabbard(FigureSheet& s, const FigurePose&, const FigureJoints& j) {
  const double x0 = kFigureCentre - 9, y0 = j.shoulderY - 5, x1 = kFigureCentre + 10, y1 = j.hipY + 6;
  s.Limb(x0, y0, x1, y1, 2.2, kLeatherRamp);
  s.Ellipse(x1 + 1, y1 + 1, 2.4, 2.4, kSteelRamp);  // the chape
  s.Limb(x0 + 3, y0 - 1, x0 - 1, y0 + 4, 1.2, kSteelRamp);  // the throat's band
  s.Outline();
}

// A tunic with short sleeves and a belt.
void PaintFigureTunic(FigureSheet& s, const FigurePose&, const FigureJoints& j) {
  s.Trapezoid(kFigureCentre, static_cast<int>(j.shoulderY), static_cast<int>(j.hipY) + 2, 7.5, 7, kTunicRamp);
  s.Limb(kFigureCentre - 7, j.shoulderY + 1, (kFigureCentre - 7 + j.leftHand[0]) / 2, (j.shoulderY + j.leftHand[1]) / 2,
         2.8, kTunicRamp);
  s.Limb(kFigureCentre + 7, j.shoulderY + 1, (kFigureCentre + 7 + j.rightHand[0]) / 2,
         (j.shoulderY + j.rightHand[1]) / 2, 2.8, kTunicRamp);
  for (int x = static_cast<int>(kFigureCentre) - 7; x < static_cast<int>(kFigureCentre) + 7; ++x)
    s.Put(x, static_cast<int>(j.hipY) - 2, FigureSheet::Shade(kLeatherRamp, 0));
  s.Outline();
}

// A long dress with a white apron in front.
void PaintFigureDress(FigureSheet& s, const FigurePose& p, const FigureJoints& j) {
  s.Trapezoid(kFigureCentre, static_cast<int>(j.shoulderY), kSoleRow - 3, 6.5, 11, kDressRamp);
  s.Limb(kFigureCentre - 6, j.shoulderY + 1, (kFigureCentre - 6 + j.leftHand[0]) / 2, (j.shoulderY + j.leftHand[1]) / 2,
         2.6, kDressRamp);
  s.Limb(kFigureCentre + 6, j.shoulderY + 1, (kFigureCentre + 6 + j.rightHand[0]) / 2,
         (j.shoulderY + j.rightHand[1]) / 2, 2.6, kDressRamp);
  if (p.facing == 1) s.Trapezoid(kFigureCentre + 1, static_cast<int>(j.hipY) - 6, kSoleRow - 6, 3, 5, kApronRamp);
  s.Outline();
}

// The leather jerkin: chest with studs, skirt of strips.
void PaintFigureJerkin(FigureSheet& s, const FigurePose&, const FigureJoints& j) {
  s.Trapezoid(kFigureCentre, static_cast<int>(j.shoulderY) - 1, static_cast<int>(j.hipY) + 4, 8, 7.5, kLeatherRamp);
  for (int row = static_cast<int>(j.shoulderY) + 3; row < static_cast<int>(j.hipY); row += 5)
    for (int x = static_cast<int>(kFigureCentre) - 4; x <= static_cast<int>(kFigureCentre) + 4; x += 4)
      s.Put(x, row, kSteelRamp + 5);
  for (int x = static_cast<int>(kFigureCentre) - 7; x < static_cast<int>(kFigureCentre) + 8; x += 3)
    s.Put(x, static_cast<int>(j.hipY) + 3, kFigureOutline);
  s.Outline();
}

// Leather guards over the shoulders and upper arms.
void PaintFigureGuards(FigureSheet& s, const FigurePose&, const FigureJoints& j) {
  s.Ellipse(kFigureCentre - 8, j.shoulderY + 2, 3.5, 3, kLeatherRamp);
  s.Ellipse(kFigureCentre + 8, j.shoulderY + 2, 3.5, 3, kLeatherRamp);
  s.Outline();
}

// Boots to the middle of the shin.
void PaintFigureBoots(FigureSheet& s, const FigurePose& p, const FigureJoints& j) {
  for (double foot : {j.leftFoot, j.rightFoot}) {
    s.Limb(foot, kSoleRow - 8, foot, kSoleRow - 2, 3.2, kShoeRamp);
    s.Ellipse(foot + (p.facing ? 1.5 : -1.5), kSoleRow - 1, 3.8, 1.8, kShoeRamp);
  }
  s.Outline();
}

// The sword in the right hand: a wooden blade, a cross guard and a pommel;
// the idle animation runs a glint up the blade.
void PaintFigureSword(FigureSheet& s, const FigurePose& p, const FigureJoints& j, int glint) {
  const double hx = j.rightHand[0], hy = j.rightHand[1];
  // The blade points down and out at rest, up when raised, forward when struck.
  double tx = hx + 6, ty = hy + 14;
  if (p.lift == 1 || p.armsUp) tx = hx + 2, ty = hy - 20;
  if (p.lift == 2) tx = hx + 20, ty = hy + 6;
  s.Limb(hx, hy, tx, ty, 1.6, kWoodRamp);
  const double len = std::hypot(tx - hx, ty - hy), ux = (tx - hx) / len, uy = (ty - hy) / len;
  s.Limb(hx - 4 * uy, hy + 4 * ux, hx + 4 * uy, hy - 4 * ux, 1.1, kSteelRamp);
  s.Ellipse(hx - 3 * ux, hy - 3 * uy, 1.6, 1.6, kSteelRamp);
  s.Outline();
  if (glint >= 0) {
    const double t = 0.35 + 0.15 * glint;
    const int gx = static_cast<int>(hx + (tx - hx) * t), gy = static_cast<int>(hy + (ty - hy) * t);
    for (auto [dx, dy] : {std::pair{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}}) s.Put(gx + dx, gy + dy, kFigureGlint);
  }
}

// An image set of a part: every frame of the set, both facings.
std::vector<uint8_t> FigurePartImage(int set, bool wide, bool woman, const FigurePainter& paint) {
  std::vector<qvfmt::EpfFrame> frames;
  for (int f = 0; f < kFigureSetFrames[set]; ++f) {
    FigureSheet sheet(wide);
    const FigurePose pose = FigurePoseOf(set, f);
    paint(sheet, pose, FigureJointsOf(pose, woman));
    frames.push_back(sheet.Frame());
  }
  return qvfmt::BuildEpf(frames, static_cast<uint16_t>(wide ? kFigureBoxWidth : kFigureBodyWidth), kFigureBoxHeight);
}

// The sword's idle: standing still, four glints per facing.
std::vector<uint8_t> FigureSwordIdleImage(bool woman) {
  std::vector<qvfmt::EpfFrame> frames;
  for (int facing = 0; facing < 2; ++facing)
    for (int glint = 0; glint < 4; ++glint) {
      FigureSheet sheet(true);
      const FigurePose pose = FigurePoseOf(0, 5 * facing);
      PaintFigureSword(sheet, pose, FigureJointsOf(pose, woman), glint);
      frames.push_back(sheet.Frame());
    }
  return qvfmt::BuildEpf(frames, kFigureBoxWidth, kFigureBoxHeight);
}

std::string FigurePartName(char sex, char letter, int part, int set) {
  char name[32];
  std::snprintf(name, sizeof name, "%c%c%03d%02d.epf", sex, letter, part, set + 1);
  return name;
}

uint32_t FigureLookPair(uint16_t low, uint16_t high) { return uint32_t{low} | uint32_t{high} << 16; }

Look MakeFigureLook(uint16_t sex, uint16_t head, uint16_t headColour, uint16_t armour, uint16_t shoes, uint16_t guards,
                    uint16_t weapon) {
  Look l;
  l.words[0] = FigureLookPair(sex, head);
  l.words[1] = FigureLookPair(headColour, kBodyPart);
  l.words[2] = FigureLookPair(armour, shoes);
  l.words[3] = 0;  // shoe colour, no body colour
  l.words[4] = FigureLookPair(0, guards);
  l.words[5] = FigureLookPair(0, weapon);
  l.words[6] = 0;  // no cape, no shield
  return l;
}

}  // namespace

Look PlayerLook() { return MakeFigureLook(0, kLeatherCap, 0, kLeatherArmour, kLeatherShoes, kLeatherArmour, kSword); }
Look VillagerLook() { return MakeFigureLook(1, kLeatherCap, 0, kPlainClothes, 0, 0, 0); }
Look SmithLook() { return MakeFigureLook(0, kCurlyHair, 2, kLeatherArmour, 0, kLeatherArmour, kSword); }
Look ElderLook() { return MakeFigureLook(0, kLongHair, 1, kPlainClothes, 0, 0, 0); }

std::vector<uint8_t> FigurePalette() {
  struct Ramp {
    int first;
    uint32_t dark, light;
  };
  static const Ramp kRamps[] = {{kSkinRamp, 0x8A5A3C, 0xF4CFA8},  {kTunicRamp, 0x1C2E6E, 0x6E9CE8},
                                {kDressRamp, 0x6E1818, 0xE05A4A}, {kLeatherRamp, 0x4A2C14, 0xB07A44},
                                {kSteelRamp, 0x50545C, 0xE8ECF0}, {kTrouserRamp, 0x2E2A26, 0x7A6E60},
                                {kShoeRamp, 0x2A1A0E, 0x6E4A2A},  {kWoodRamp, 0x5A3A1A, 0xD8A868},
                                {kApronRamp, 0xA8A498, 0xFCFCF4}, {kHairRamp, 0x3A2410, 0x9A6A38}};
  return qvfmt::BuildPalette([](int i) -> uint32_t {
    if (i == kFigureOutline) return 0x1E140C;
    if (i == kFigureEyeDark) return 0x101018;
    if (i == kFigureEyeWhite) return 0xF8F8F8;
    if (i == kFigureGlint) return 0xFFFFFF;
    for (const Ramp& r : kRamps) {
      if (i < r.first || i >= r.first + 6) continue;
      const int k = i - r.first;
      uint32_t out = 0;
      for (int shift : {16, 8, 0}) {
        const int a = (r.dark >> shift) & 0xFF, b = (r.light >> shift) & 0xFF;
        out |= static_cast<uint32_t>(a + (b - a) * k / 5) << shift;
      }
      return out;
    }
    return 0x808080;
  });
}

std::vector<uint8_t> FigurePartPaletteTable() {
  return qvfmt::BuildTableText({"// part numbers (from 0), palette number", "0 999 0"});
}

std::vector<qvfmt::ArchiveEntry> Entries(const std::string& archive) {
  if (archive != "khan.dat") return {};
  struct FigurePart {
    char sex, letter;
    int number;
    bool wide;
    FigurePainter paint;
  };
  std::vector<FigurePart> parts = {
      {'M', 'B', kBodyPart, false,
       [](FigureSheet& s, const FigurePose& p, const FigureJoints& j) { PaintFigureBody(s, p, j, false); }},
      {'W', 'B', kBodyPart, false,
       [](FigureSheet& s, const FigurePose& p, const FigureJoints& j) { PaintFigureBody(s, p, j, true); }},
      {'M', 'H', kShortHair, false,
       [](FigureSheet& s, const FigurePose& p, const FigureJoints& j) { PaintFigureHair(s, p, j, kShortHair); }},
      {'M', 'H', kCurlyHair, false,
       [](FigureSheet& s, const FigurePose& p, const FigureJoints& j) { PaintFigureHair(s, p, j, kCurlyHair); }},
      {'M', 'H', kLongHair, false,
       [](FigureSheet& s, const FigurePose& p, const FigureJoints& j) { PaintFigureHair(s, p, j, kLongHair); }},
      {'M', 'H', kLeatherCap, false, PaintFigureCap},
      {'W', 'H', kLeatherCap, false, PaintFigureCap},
      {'M', 'A', kPlainClothes, false, PaintFigureTunic},
      {'W', 'A', kPlainClothes, false, PaintFigureDress},
  };
  // What the player can wear is drawn for both sexes: the sample's
  // wearables fit either figure.
  for (char sex : {'M', 'W'}) {
    parts.push_back({sex, 'A', kLeatherArmour, false, PaintFigureJerkin});
    parts.push_back({sex, 'U', kLeatherArmour, false, PaintFigureGuards});
    parts.push_back({sex, 'L', kLeatherShoes, false, PaintFigureBoots});
    parts.push_back({sex, 'W', kSword, true, [](FigureSheet& s, const FigurePose& p, const FigureJoints& j) {
                       PaintFigureSword(s, p, j, -1);
                     }});
  }
  std::vector<qvfmt::ArchiveEntry> entries;
  std::vector<FigurePart> all = parts;
  // The rest of the hair styles of character creation, for both sexes.
  for (char sex : {'M', 'W'})
    for (int style = 1; style <= (sex == 'M' ? kMaleHairStyles : kFemaleHairStyles); ++style) {
      if (style == kLeatherCap || (sex == 'M' && style <= kLongHair)) continue;
      all.push_back({sex, 'H', style, false, [style, sex](FigureSheet& s, const FigurePose& p, const FigureJoints& j) {
                       PaintFigureStyledHair(s, p, j, style, sex == 'W');
                     }});
    }
  // Every hair style and the cap have their pictures over and behind.
  for (char sex : {'M', 'W'})
    for (int style = 1; style <= (sex == 'M' ? kMaleHairStyles : kFemaleHairStyles); ++style) {
      const bool woman = sex == 'W';
      all.push_back(
          {sex, 'E', style, false, [style, woman](FigureSheet& s, const FigurePose& p, const FigureJoints& j) {
             PaintFigureHairOver(s, p, j, style, woman);
           }});
      all.push_back(
          {sex, 'F', style, false, [style, woman](FigureSheet& s, const FigurePose& p, const FigureJoints& j) {
             PaintFigureHairBehind(s, p, j, style, woman);
           }});
    }
  for (char sex : {'M', 'W'}) all.push_back({sex, 'P', kSword, true, PaintFigureScabbard});
  for (const FigurePart& part : all)
    for (int set = 0; set < 3; ++set)
      entries.push_back({FigurePartName(part.sex, part.letter, part.number, set),
                         FigurePartImage(set, part.wide, part.sex == 'W', part.paint)});
  for (char sex : {'M', 'W'}) entries.push_back({FigurePartName(sex, 'W', kSword, 3), FigureSwordIdleImage(sex == 'W')});
  // One palette per part letter, and the table that gives it to every
  // part number of the letter.
  for (const char* letter = kFigurePartLetters; *letter; ++letter) {
    entries.push_back({std::string("pal") + *letter + "000.pal", FigurePalette()});
    entries.push_back({std::string("pal") + *letter + ".tbl", FigurePartPaletteTable()});
  }
  return entries;
}

}  // namespace figure_sample
