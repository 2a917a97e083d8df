#include "support/formats/MonsterSampleData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "support/formats/MpfWriter.h"
#include "support/formats/PaletteWriter.h"

namespace monster_sample {
namespace {

// Palette indexes: single colours, then ramps of six shades, darkest first.
constexpr uint8_t kMonsterOutline = 1, kMonsterEye = 2, kMonsterEyeGlint = 3, kMonsterNose = 4;
constexpr uint8_t kFurRamp = 8, kBellyRamp = 16, kTailRamp = 24, kCloakRamp = 32, kMonsterSkinRamp = 40;
constexpr uint8_t kMaskRamp = 48, kBladeRamp = 56, kRobeRamp = 64, kStrawRamp = 72, kBootRamp = 80;
constexpr uint8_t kWolfFurRamp = 88, kCrownRamp = 104, kRoyalRamp = 112, kErmineRamp = 120, kBeardRamp = 128;
constexpr uint8_t kMonsterFang = 5;
constexpr int kMonsterRampShades = 6;

struct MonsterRampColour {
  uint8_t ramp;
  uint32_t rgb;  // the middle shade
};
constexpr MonsterRampColour kMonsterRamps[] = {
    {kFurRamp, 0xB86A2C},   {kBellyRamp, 0xE8D2A8}, {kTailRamp, 0x8A4A1C}, {kCloakRamp, 0x4A5470},
    {kMonsterSkinRamp, 0xE0A880}, {kMaskRamp, 0xC02828}, {kBladeRamp, 0xB8C0CC}, {kRobeRamp, 0x3C8A3C},
    {kStrawRamp, 0xD8B850}, {kBootRamp, 0x6A4428}, {kWolfFurRamp, 0x7C8088}, {kCrownRamp, 0xE8B830},
    {kRoyalRamp, 0x7A2E96}, {kErmineRamp, 0xE8E4DC}, {kBeardRamp, 0xA8A4A0}};

uint32_t MonsterShadeOf(uint32_t rgb, int shade) {
  // Shade 0 at 45 % of the colour, shade 5 at 130 %.
  const double k = 0.45 + 0.17 * shade;
  uint32_t out = 0;
  for (int c = 0; c < 3; ++c) {
    const int v = static_cast<int>((rgb >> (16 - 8 * c)) & 0xFF);
    out = out << 8 | static_cast<uint32_t>(std::clamp(static_cast<int>(std::lround(v * k)), 0, 255));
  }
  return out;
}

// One sprite frame being drawn; the creature faces right.
class MonsterSheet {
 public:
  MonsterSheet(int width, int height) : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height) {}
  void Put(int x, int y, uint8_t index) {
    if (x >= 0 && x < width_ && y >= 0 && y < height_) pixels_[static_cast<size_t>(y) * width_ + x] = index;
  }
  // Lit from the upper left: `across` and `down` run -1 to 1.
  static uint8_t Shade(uint8_t ramp, double across, double down) {
    const double light = 3.2 - 1.6 * across - 0.9 * down;
    return static_cast<uint8_t>(ramp + std::clamp(static_cast<int>(std::lround(light)), 0, kMonsterRampShades - 1));
  }
  void Ellipse(double cx, double cy, double rx, double ry, uint8_t ramp) {
    for (int y = static_cast<int>(cy - ry) - 1; y <= static_cast<int>(cy + ry) + 1; ++y)
      for (int x = static_cast<int>(cx - rx) - 1; x <= static_cast<int>(cx + rx) + 1; ++x) {
        const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
        if (dx * dx + dy * dy <= 1.0) Put(x, y, Shade(ramp, dx, dy));
      }
  }
  // A thick segment with round ends.
  void Limb(double x0, double y0, double x1, double y1, double r, uint8_t ramp) {
    const double dx = x1 - x0, dy = y1 - y0, len2 = std::max(dx * dx + dy * dy, 1e-6);
    for (int y = static_cast<int>(std::min(y0, y1) - r) - 1; y <= static_cast<int>(std::max(y0, y1) + r) + 1; ++y)
      for (int x = static_cast<int>(std::min(x0, x1) - r) - 1; x <= static_cast<int>(std::max(x0, x1) + r) + 1; ++x) {
        const double px = x + 0.5, py = y + 0.5;
        const double t = std::clamp(((px - x0) * dx + (py - y0) * dy) / len2, 0.0, 1.0);
        const double ex = px - (x0 + t * dx), ey = py - (y0 + t * dy);
        if (ex * ex + ey * ey <= r * r) Put(x, y, Shade(ramp, ex / r, ey / r));
      }
  }
  // Rows from top to bottom, the half width interpolated.
  void Trapezoid(double cx, int top, int bottom, double topHalf, double bottomHalf, uint8_t ramp) {
    for (int y = top; y < bottom; ++y) {
      const double t = bottom - top > 1 ? double(y - top) / (bottom - top - 1) : 0;
      const double half = topHalf + (bottomHalf - topHalf) * t;
      for (int x = static_cast<int>(std::floor(cx - half)); x < static_cast<int>(std::ceil(cx + half)); ++x)
        Put(x, y, Shade(ramp, (x + 0.5 - cx) / half, 2 * t - 1));
    }
  }
  void Outline() {
    std::vector<uint8_t> out = pixels_;
    const auto lit = [this](int u, int v) {
      return u >= 0 && u < width_ && v >= 0 && v < height_ && pixels_[static_cast<size_t>(v) * width_ + u] != 0;
    };
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x)
        if (!lit(x, y) && (lit(x - 1, y) || lit(x + 1, y) || lit(x, y - 1) || lit(x, y + 1)))
          out[static_cast<size_t>(y) * width_ + x] = kMonsterOutline;
    pixels_ = std::move(out);
  }
  // The frame, its feet's middle at (footX, footY).
  qvfmt::MpfFrame Frame(int footX, int footY) const {
    return {0, 0, static_cast<int16_t>(width_), static_cast<int16_t>(height_), static_cast<int16_t>(footX),
            static_cast<int16_t>(footY), pixels_};
  }

 private:
  int width_, height_;
  std::vector<uint8_t> pixels_;
};

// What a frame shows: a walking step, a blow or an idle pose, seen from
// the front (the second set of frames) or from behind.
enum class MonsterPose { kWalk, kStrike, kIdle };
struct MonsterFrameKind {
  MonsterPose pose;
  int step;
  bool front;
};

// Frames in the file's order: four walking, two striking and two idle for
// each set, behind first.
std::vector<MonsterFrameKind> MonsterFrameKinds() {
  std::vector<MonsterFrameKind> kinds;
  for (auto [pose, count] : {std::pair{MonsterPose::kWalk, 4}, {MonsterPose::kStrike, 2}, {MonsterPose::kIdle, 2}})
    for (bool front : {false, true})
      for (int step = 0; step < count; ++step) kinds.push_back({pose, step, front});
  return kinds;
}

qvfmt::MpfFrame SquirrelFrame(const MonsterFrameKind& k) {
  constexpr int kWidth = 48, kHeight = 50, kGround = 46;
  MonsterSheet s(kWidth, kHeight);
  static const double kHop[4] = {0, -3, -4, -1};
  const double lift = k.pose == MonsterPose::kWalk ? kHop[k.step] : 0;
  const double lunge = k.pose == MonsterPose::kStrike ? 3.0 * (k.step + 1) : 0;
  const double flick = k.pose == MonsterPose::kIdle ? 2.5 * k.step : 0;
  const double bx = 22 + lunge, by = kGround - 10 + lift;
  // The bushy tail curls up behind, in rings of fur.
  for (int i = 0; i < 7; ++i) {
    const double t = i / 6.0;
    const double tx = bx - 8 - 6 * std::sin(t * 2.4) - flick * t, ty = by + 2 - 24 * t;
    s.Ellipse(tx, ty, 6.5 - 1.2 * t * t, 5.5, i % 2 ? kTailRamp : kFurRamp);
  }
  s.Ellipse(bx - 10 - flick, by - 25, 4, 3.5, kBellyRamp);  // the light tip
  // Hind leg, body, belly, the front paws held to the chest.
  const double stride = k.pose == MonsterPose::kWalk ? (k.step % 2 ? 3 : -2) : 0;
  s.Ellipse(bx - 2 + stride, kGround - 3 + std::min(lift, 0.0) / 2, 6, 3.5, kFurRamp);
  s.Ellipse(bx + 2, by, 9, 8, kFurRamp);
  if (k.front) s.Ellipse(bx + 5, by + 2, 5, 5.5, kBellyRamp);
  const double paw = k.pose == MonsterPose::kStrike ? 6 : 0;
  s.Limb(bx + 8, by - 1, bx + 11 + paw, by + 3 - paw / 2, 1.8, kFurRamp);
  // The head, its ears and, seen from the front, the light muzzle.
  const double hx = bx + 9 + (k.pose == MonsterPose::kStrike ? 2 : 0), hy = by - 10;
  s.Ellipse(hx, hy, 6.5, 6, kFurRamp);
  s.Ellipse(hx - 2, hy - 7, 2, 3.5, kTailRamp);
  s.Ellipse(hx + 2, hy - 7, 2, 3.5, kFurRamp);
  if (k.front) s.Ellipse(hx + 4, hy + 2, 3.5, 3, kBellyRamp);
  s.Outline();
  if (k.front) {
    s.Put(static_cast<int>(hx + 2), static_cast<int>(hy - 1), kMonsterEye);
    s.Put(static_cast<int>(hx + 3), static_cast<int>(hy - 1), kMonsterEye);
    s.Put(static_cast<int>(hx + 2), static_cast<int>(hy), kMonsterEye);
    s.Put(static_cast<int>(hx + 3), static_cast<int>(hy), kMonsterEyeGlint);
    s.Put(static_cast<int>(hx + 7), static_cast<int>(hy + 1), kMonsterNose);
  }
  return s.Frame(kWidth / 2, kGround);
}

// The wolf: on all fours, long-legged, a pointed muzzle and ears, the tail
// low behind; it lunges with open jaws and, idle, lifts its head.
qvfmt::MpfFrame WolfFrame(const MonsterFrameKind& k) {
  constexpr int kWidth = 68, kHeight = 50, kGround = 46;
  MonsterSheet s(kWidth, kHeight);
  const bool strike = k.pose == MonsterPose::kStrike, idle = k.pose == MonsterPose::kIdle;
  const double lunge = strike ? 3.0 * (k.step + 1) : 0;
  const double bob = k.pose == MonsterPose::kWalk && k.step % 2 ? -1 : 0;
  const double bx = 30 + lunge, by = kGround - 20 + bob;
  // The tail, hanging in a curve; wagging when idle.
  const double wag = idle ? (k.step ? 3 : -3) : 0;
  s.Limb(bx - 14, by - 2, bx - 22, by + 4 + wag, 3.2, kWolfFurRamp);
  s.Limb(bx - 22, by + 4 + wag, bx - 25, by + 11 + wag, 2.4, kWolfFurRamp);
  // Far legs, the body, near legs: pairs swing against each other.
  const double stride = k.pose == MonsterPose::kWalk ? (k.step < 2 ? 1 : -1) * (k.step % 2 ? 2.5 : 5) : 0;
  const double reach = strike ? 4 : 0;
  s.Limb(bx - 9, by + 3, bx - 9 - stride, kGround - 1, 2.2, kWolfFurRamp);
  s.Limb(bx + 9, by + 3, bx + 9 + stride + reach, kGround - 1, 2.2, kWolfFurRamp);
  s.Ellipse(bx, by, 16, 8, kWolfFurRamp);
  if (k.front) s.Ellipse(bx + 9, by + 3, 6, 5, kBellyRamp);  // the pale chest
  s.Limb(bx - 7, by + 4, bx - 7 + stride, kGround - 1, 2.4, kWolfFurRamp);
  s.Limb(bx + 11, by + 4, bx + 11 - stride + reach, kGround - 1, 2.4, kWolfFurRamp);
  // The head on its neck, the muzzle forward, the ears up.
  const double hx = bx + 18 + (strike ? 2 : 0), hy = by - 9 - (idle ? 2 * k.step : 0);
  s.Limb(bx + 10, by - 3, hx - 2, hy + 2, 5, kWolfFurRamp);
  s.Ellipse(hx, hy, 6.5, 5.5, kWolfFurRamp);
  s.Trapezoid(hx + 8, static_cast<int>(hy - 1), static_cast<int>(hy + 4), 5, 3.5, kWolfFurRamp);
  if (strike)
    s.Trapezoid(hx + 8, static_cast<int>(hy + 4), static_cast<int>(hy + 7), 4.5, 2.5, kWolfFurRamp);  // the jaw
  for (double ex : {hx - 3.0, hx + 1.5})
    s.Trapezoid(ex, static_cast<int>(hy - 11), static_cast<int>(hy - 3), 0.5, 2.6, kWolfFurRamp);
  s.Outline();
  s.Put(static_cast<int>(hx + 13), static_cast<int>(hy), kMonsterEye);  // the nose
  if (strike)
    for (int x = static_cast<int>(hx + 5); x < static_cast<int>(hx + 12); x += 2)
      s.Put(x, static_cast<int>(hy + 4), kMonsterFang);
  if (k.front) {
    s.Put(static_cast<int>(hx + 2), static_cast<int>(hy - 2), kMonsterEye);
    s.Put(static_cast<int>(hx + 3), static_cast<int>(hy - 2), kMonsterEyeGlint);
  }
  return s.Frame(kWidth / 2, kGround);
}

// The king: a long purple robe trimmed with ermine, a grey beard, a golden
// crown and a sceptre, which he brings down when he strikes.
qvfmt::MpfFrame KingFrame(const MonsterFrameKind& k) {
  constexpr int kWidth = 48, kHeight = 80, kGround = 76, kMiddle = 22;
  MonsterSheet s(kWidth, kHeight);
  const double bob = k.pose == MonsterPose::kWalk && k.step % 2 ? -1 : 0;
  const double sway = k.pose == MonsterPose::kWalk ? (k.step < 2 ? 1.5 : -1.5) : 0;
  // The robe to the ground, its hem and collar of ermine, the shoes peeping out.
  for (double side : {-1.0, 1.0}) s.Ellipse(kMiddle + 5 * side + sway * side, kGround - 2, 4, 2.5, kBootRamp);
  const int shoulder = static_cast<int>(kGround - 50 + bob);
  s.Trapezoid(kMiddle, shoulder, kGround - 3, 8, 14, kRoyalRamp);
  s.Trapezoid(kMiddle, kGround - 7, kGround - 3, 14, 14.5, kErmineRamp);
  s.Trapezoid(kMiddle, shoulder, shoulder + 4, 9, 9, kErmineRamp);
  // The far arm hangs in its sleeve; the near one holds the sceptre.
  s.Limb(kMiddle - 7, shoulder + 3, kMiddle - 9, shoulder + 18, 3, kRoyalRamp);
  const bool strike = k.pose == MonsterPose::kStrike;
  const double handX = strike ? kMiddle + 13 + 2 * k.step : kMiddle + 9, handY = strike ? shoulder + 8 : shoulder + 17;
  s.Limb(kMiddle + 7, shoulder + 3, handX, handY, 3, kRoyalRamp);
  const double tipX = strike ? handX + 9 + 3 * k.step : handX + 1, tipY = strike ? handY - 4 + 6 * k.step : handY - 20;
  s.Limb(handX, handY + (strike ? 0 : 6), tipX, tipY, 1.2, kCrownRamp);
  s.Ellipse(tipX, tipY, 2.6, 2.6, kCrownRamp);
  s.Ellipse(handX, handY, 2.3, 2.3, kMonsterSkinRamp);
  // The head: the face, the beard over the collar, the crown's band and points.
  const double headY = kGround - 57 + bob + (k.pose == MonsterPose::kIdle ? k.step : 0);
  s.Ellipse(kMiddle + 1, headY, 6, 6.5, kMonsterSkinRamp);
  if (k.front) {
    s.Trapezoid(kMiddle + 2, static_cast<int>(headY + 2), static_cast<int>(headY + 12), 5.5, 2, kBeardRamp);
  } else {
    s.Ellipse(kMiddle, headY + 1, 6.2, 6, kBeardRamp);  // grey hair at the back
  }
  s.Trapezoid(kMiddle + 1, static_cast<int>(headY - 7), static_cast<int>(headY - 3), 6.5, 6.5, kCrownRamp);
  for (int p = -1; p <= 1; ++p)
    s.Trapezoid(kMiddle + 1 + 4.5 * p, static_cast<int>(headY - 11), static_cast<int>(headY - 6), 0.5, 1.8, kCrownRamp);
  s.Outline();
  s.Put(kMiddle + 1, static_cast<int>(headY - 5), kMaskRamp + 4);  // a ruby in the band
  if (k.front) {
    s.Put(kMiddle + 4, static_cast<int>(headY - 1), kMonsterEye);
    s.Put(kMiddle + 1, static_cast<int>(headY - 1), kMonsterEye);
  }
  return s.Frame(kMiddle, kGround);
}

// A person's shape shared by the bandit and the herbalist.
struct MonsterPersonLook {
  uint8_t body, legs, head;  // the coat, the trousers and boots, the hood or hat
  bool hat;                  // a wide straw hat rather than a hood
};

qvfmt::MpfFrame PersonFrame(const MonsterFrameKind& k, const MonsterPersonLook& look) {
  constexpr int kWidth = 44, kHeight = 72, kGround = 68, kMiddle = 20;
  MonsterSheet s(kWidth, kHeight);
  const double stride = k.pose == MonsterPose::kWalk ? (k.step % 2 ? 4 : -4) * (k.step < 2 ? 1 : -1) : 0;
  const double bob = k.pose == MonsterPose::kWalk && k.step % 2 ? -1 : 0;
  // Legs and boots.
  for (double side : {-1.0, 1.0}) {
    const double foot = kMiddle + 3 * side + stride * side;
    s.Limb(kMiddle + 3 * side, kGround - 22 + bob, foot, kGround - 5, 3, look.legs);
    s.Ellipse(foot + 1.5, kGround - 3, 4, 2.5, kBootRamp);
  }
  // The coat or robe, wider at the hem.
  s.Trapezoid(kMiddle, static_cast<int>(kGround - 44 + bob), static_cast<int>(kGround - (look.hat ? 10 : 18) + bob), 6,
              look.hat ? 11 : 8, look.body);
  // Arms: the far one hangs, the near one strikes forward with the dagger
  // or raises the herbs.
  const double shoulderY = kGround - 40 + bob;
  s.Limb(kMiddle - 5, shoulderY, kMiddle - 7 - stride / 2, shoulderY + 14, 2.6, look.body);
  const bool strike = k.pose == MonsterPose::kStrike;
  const double handX = strike ? kMiddle + 14 + 3 * k.step : kMiddle + 7, handY = strike ? shoulderY + 4 : shoulderY + 14;
  s.Limb(kMiddle + 5, shoulderY, handX, handY, 2.6, look.body);
  s.Ellipse(handX, handY, 2.2, 2.2, kMonsterSkinRamp);
  if (!look.hat) {
    s.Limb(handX + 1, handY - 1, handX + 8, handY - (strike ? 1 : 8), 1.2, kBladeRamp);  // the dagger
  } else {
    s.Trapezoid(kMiddle - 9, static_cast<int>(shoulderY + 10), static_cast<int>(shoulderY + 18), 4, 3, kStrawRamp);
    s.Ellipse(kMiddle - 9, shoulderY + 9, 3, 2, kRobeRamp);  // leaves over the basket's rim
  }
  // The head: a face, then the hood or the hat.
  const double headY = kGround - 50 + bob + (k.pose == MonsterPose::kIdle ? k.step : 0);
  s.Ellipse(kMiddle + 1, headY, 6, 6.5, kMonsterSkinRamp);
  if (look.hat) {
    s.Ellipse(kMiddle, headY - 4, 12, 3, kStrawRamp);
    s.Ellipse(kMiddle, headY - 7, 6, 4, kStrawRamp);
  } else {
    s.Ellipse(kMiddle - (k.front ? 1 : 0), headY - 2, 7.5, 7.5, look.head);
    if (k.front) s.Ellipse(kMiddle + 3, headY + 1, 4.5, 4.5, kMonsterSkinRamp);  // the face in the hood
  }
  if (!look.hat && k.front) s.Trapezoid(kMiddle + 3, static_cast<int>(headY + 2), static_cast<int>(headY + 5), 5, 5, kMaskRamp);
  if (!look.hat && !k.front) s.Trapezoid(kMiddle, static_cast<int>(headY + 5), static_cast<int>(headY + 8), 6, 6, kMaskRamp);
  s.Outline();
  if (k.front) {
    s.Put(kMiddle + 5, static_cast<int>(headY), kMonsterEye);
    s.Put(kMiddle + 2, static_cast<int>(headY), kMonsterEye);
  }
  return s.Frame(kMiddle, kGround);
}

}  // namespace

std::vector<uint8_t> Palette() {
  return qvfmt::BuildPalette([](int i) -> uint32_t {
    switch (i) {
      case 0: return 0;  // transparent
      case kMonsterOutline: return 0x201810;
      case kMonsterEye: return 0x080808;
      case kMonsterEyeGlint: return 0xFFFFFF;
      case kMonsterNose: return 0xE07878;
      case kMonsterFang: return 0xF4F0E0;
      default: break;
    }
    for (const MonsterRampColour& r : kMonsterRamps)
      if (i >= r.ramp && i < r.ramp + kMonsterRampShades) return MonsterShadeOf(r.rgb, i - r.ramp);
    return 0x808080;
  });
}

std::vector<uint8_t> Sprite(uint16_t number) {
  qvfmt::MpfLayout layout;
  layout.walkStart = 0;
  layout.walkLength = 4;
  layout.motionStart = 8;
  layout.motionLength = 2;
  // Two idle frames per facing, one every 600 ms.
  layout.idleStart = 12;
  layout.idleLength = 2;
  layout.idleAltLength = 2;
  layout.idleRate = 6;
  layout.paletteNumber = kPaletteNumber;
  const MonsterPersonLook bandit{kCloakRamp, kCloakRamp, kCloakRamp, false};
  const MonsterPersonLook herbalist{kRobeRamp, kBootRamp, kStrawRamp, true};
  for (const MonsterFrameKind& k : MonsterFrameKinds()) {
    if (number == kSquirrelSprite)
      layout.frames.push_back(SquirrelFrame(k));
    else if (number == kWolfSprite)
      layout.frames.push_back(WolfFrame(k));
    else if (number == kKingSprite)
      layout.frames.push_back(KingFrame(k));
    else
      layout.frames.push_back(PersonFrame(k, number == kBanditSprite ? bandit : herbalist));
  }
  return qvfmt::BuildMpf(layout);
}

std::vector<qvfmt::ArchiveEntry> Entries(const std::string& archive) {
  if (archive != "hades.dat") return {};
  std::vector<qvfmt::ArchiveEntry> out;
  char name[16];
  std::snprintf(name, sizeof name, "mns%03u.pal", kPaletteNumber);
  out.push_back({name, Palette()});
  for (uint16_t number : kSprites) {
    std::snprintf(name, sizeof name, "mns%03u.mpf", number);
    out.push_back({name, Sprite(number)});
  }
  return out;
}

}  // namespace monster_sample
