// Static objects of the map: pictures, looping animations, doors and the
// click request.
#include "world/StaticObjectPane.h"

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/Seams.h"
#include "display/ImageLib.h"
#include "link/PacketField.h"
#include "link/Socket.h"
#include "world/MapViewInterface.h"
#include "world/TileTables.h"

const ClassInfo StaticObjectPane::classInfo(nullptr, &ObjectPane::classInfo);

// clang-format off
const StaticObjectPane::AnimationRow StaticObjectPane::kAnimationTable[kAnimationRows] = {
    {8, {7049, 7052, 7055, 7058, 7061, 7064, 7067, 7070}},
    {8, {7050, 7053, 7056, 7059, 7062, 7065, 7068, 7071}},
    {8, {7051, 7054, 7057, 7060, 7063, 7066, 7069, 7072}},
    {4, {6849, 6852, 6855, 6858}},
    {4, {6850, 6853, 6856, 6859}},
    {4, {6851, 6854, 6857, 6860}},
    {4, {7037, 7040, 7043, 7046}},
    {4, {7038, 7041, 7044, 7047}},
    {4, {7039, 7042, 7045, 7048}},
    {7, {6842, 6843, 6844, 6845, 6846, 6847, 6848}},
    {6, {7297, 7299, 7301, 7303, 7305, 7307}},
    {6, {7298, 7300, 7302, 7304, 7306, 7308}},
    {10, {7309, 7311, 7313, 7315, 7317, 7319, 7321, 7323, 7325, 7327}},
    {10, {7310, 7312, 7314, 7316, 7318, 7320, 7322, 7324, 7326, 7328}},
    {9, {7329, 7331, 7333, 7335, 7337, 7339, 7341, 7343, 7345}},
    {9, {7330, 7332, 7334, 7336, 7338, 7340, 7342, 7344, 7346}},
    {10, {7347, 7349, 7351, 7353, 7355, 7357, 7359, 7361, 7363, 7365}},
    {10, {7348, 7350, 7352, 7354, 7356, 7358, 7360, 7362, 7364, 7366}},
};

// Step shows the layout: opening ends on column 1 and closing on column 0, so each row holds a
// door's closed picture and then its open one.
const uint16_t StaticObjectPane::kDoorTable[kDoorRows][2] = {
    {1994, 1997}, {2000, 2003}, {2163, 4519}, {2164, 4520}, {2165, 4521}, {2196, 4532}, {2197, 4533},
    {2198, 4534}, {2227, 4527}, {2228, 4528}, {2229, 4529}, {2260, 4540}, {2261, 4541}, {2262, 4542},
    {2291, 4523}, {2292, 4524}, {2293, 4525}, {2328, 4536}, {2329, 4537}, {2330, 4538}, {2436, 2432},
    {2461, 2465}, {2673, 2680}, {2674, 2681}, {2675, 2682}, {2687, 2694}, {2688, 2695}, {2689, 2696},
    {2714, 2721}, {2715, 2722}, {2727, 2734}, {2728, 2735}, {2761, 2768}, {2762, 2769}, {2776, 2783},
    {2777, 2784}, {2850, 2857}, {2851, 2858}, {2852, 2859}, {2874, 2881}, {2875, 2882}, {2876, 2883},
    {2897, 2903}, {2898, 2904}, {2929, 2923}, {2930, 2924}, {2945, 2951}, {2946, 2952}, {2971, 2977},
    {2972, 2978}, {2993, 2999}, {2994, 3000}, {3019, 3025}, {3020, 3026}, {3058, 3066}, {3059, 3067},
    {3090, 3098}, {3091, 3099}, {3118, 3126}, {3119, 3127}, {3150, 3158}, {3159, 3151}, {3178, 3186},
    {3179, 3187}, {3210, 3218}, {3211, 3219},
};
// clang-format on

namespace {
std::function<bool()>& StaticObjectGroundAnimationSetting() {
  // An empty function, the default, makes GroundAnimationOn answer true.
  static std::function<bool()> setting;
  return setting;
}
}  // namespace

StaticObjectPane::StaticObjectPane(uint32_t x, uint32_t y, uint8_t slot, uint16_t image)
    : ObjectPane(kObjectStatic, 0, x, y), slot_(slot), image_(image), shown_(image) {
  MapViewInterface* view = MapViewInterface::Current();
  const uint8_t flags = view ? view->GetStaticTileDrawFlags(image) : 0;
  // With no view the flags are 0 and the copy mode stays as the base class set it; when both flags
  // are set, 76 wins.
  if (flags & kDrawFlagLayer76)
    SetCopyMode(76);
  else if (flags & kDrawFlagLayer3)
    SetCopyMode(3);
  FetchPicture(image);
  Resize(pictureRect_);
  if (view) view->PlaceObject(this);
  // This comes last, after sizing and placing, because the first Step calls SetImage, which sizes
  // and places the pane again.
  StartAnimation();
}

StaticObjectPane::~StaticObjectPane() = default;

// Images 0 to 12 and 10000 to 10012 are treated as having no picture.
bool StaticObjectPane::IsNoPicture(uint16_t image) { return image <= 12 || (image >= 10000 && image <= 10012); }

void StaticObjectPane::SetGroundAnimationSetting(std::function<bool()> setting) {
  StaticObjectGroundAnimationSetting() = std::move(setting);
}

bool StaticObjectPane::GroundAnimationOn() {
  const auto& setting = StaticObjectGroundAnimationSetting();
  return !setting || setting();
}

bool StaticObjectPane::FetchPicture(uint16_t image) {
  // The old picture is cleared first, so a failed fetch leaves no stale pixels; without a picture
  // the pane gets the kEmptyHeight by kEmptyWidth placeholder size.
  picture_ = PixMap{};
  StaticObjImageLib* lib = StaticObjImageLib::GetInstance();
  if (IsNoPicture(image) || !lib) {
    pictureRect_ = Rect{0, 0, kEmptyHeight, kEmptyWidth};
    return false;
  }
  lib->GetObjectImage(image, &picture_);
  pictureRect_ = picture_.bounds;
  return true;
}

void StaticObjectPane::SetImage(uint16_t image) {
  // image_ is also the key StartAnimation and StartDoor search for, so later door calls find the
  // row from the image now shown.
  image_ = image;
  FetchPicture(image);
  Resize(pictureRect_);
  // The view places the pane again because the new picture can have another size.
  if (MapViewInterface* view = MapViewInterface::Current()) view->PlaceObject(this);
  InvalidateOnMap(nullptr);
}

bool StaticObjectPane::StartAnimation() {
  // The first row and frame that hold the image win; Step then moves on at once, so image 7052
  // (row 0, frame 1) shows 7055 straight away.
  for (int16_t row = 0; row < kAnimationRows; ++row) {
    const AnimationRow& r = kAnimationTable[row];
    for (int16_t f = 0; f < r.frames; ++f) {
      if (r.images[f] != image_) continue;
      mode_ = kLooping;
      row_ = row;
      frame_ = f;
      Step();
      return true;
    }
  }
  return false;
}

// Opening from column 0 moves frame 0 to 1, shows the open picture and sets the timer; the next
// Step pushes frame to 2, clamps it back to 1 and ends. Opening a door already at column 1 ends on
// the first Step.
bool StaticObjectPane::StartDoor(int16_t mode) {
  for (int16_t row = 0; row < kDoorRows; ++row) {
    for (int16_t column = 0; column < 2; ++column) {
      if (kDoorTable[row][column] != image_) continue;
      mode_ = mode;
      row_ = row;
      frame_ = column;
      Step();
      return true;
    }
  }
  return false;
}

bool StaticObjectPane::Open() { return StartDoor(kOpening); }
bool StaticObjectPane::Close() { return StartDoor(kClosing); }

void StaticObjectPane::Step() {
  // A negative row means neither table matched the image, so nothing steps.
  if (row_ < 0) return;
  bool ended = false;
  switch (mode_) {
    case kLooping: {
      if (row_ >= kAnimationRows) return;
      const AnimationRow& r = kAnimationTable[row_];
      if (++frame_ >= r.frames) frame_ = 0;
      // With ground animation off the frame still advances and the timer is still set; only the
      // picture stays unchanged.
      if (GroundAnimationOn()) SetImage(r.images[frame_]);
      break;
    }
    case kOpening:
      if (row_ >= kDoorRows) return;
      if (++frame_ >= 2) {
        frame_ = 1;
        ended = true;
      }
      SetImage(kDoorTable[row_][frame_]);
      break;
    case kClosing:
      if (row_ >= kDoorRows) return;
      if (--frame_ < 1) {
        frame_ = 0;
        ended = true;
      }
      SetImage(kDoorTable[row_][frame_]);
      break;
    default:
      return;
  }
  // A loop never ends, so it sets the timer on every step; a door stops once it reaches its end
  // column.
  if (!ended) ArmStep();
}

void StaticObjectPane::ArmStep() {
  if (EventDispatcher* d = EventDispatcher::GetInstance()) d->SetPaneTimer(this, kStepTimer, kStepInterval);
}

bool StaticObjectPane::OnTimer(uint32_t id, uintptr_t, uintptr_t) {
  if (id == kStepTimer) Step();
  // false is returned even after a step.
  return false;
}

void StaticObjectPane::Draw() {
  if (IsNoPicture(image_)) {
    EraseAll();
    return;
  }
  const TileFrameTable* frames = StaticTileFrames();
  const int32_t animated = frames ? frames->Get(image_) : image_;
  // A frame-table result outside the u16 range falls back to image_ itself.
  const uint16_t shown = animated >= 0 && animated <= 0xFFFF ? static_cast<uint16_t>(animated) : image_;
  // image_ stays the base image; only shown_ follows the frame table.
  if (shown != shown_) {
    shown_ = shown;
    FetchPicture(shown);
  }
  if (!picture_.pBaseAddr) {
    EraseAll();
    return;
  }
  // Bottom-aligned: the picture's foot stands on the pane's foot.
  const int32_t drop = Height() - pictureRect_.bottom;
  const Rect dest{pictureRect_.top + drop, pictureRect_.left, pictureRect_.bottom + drop, pictureRect_.right};
  DrawPixMap(&picture_, nullptr, &dest, 0, 0);
}

void StaticObjectPane::GetDrawOffset(int32_t* x, int32_t* y) {
  *x = kEmptyWidth;
  *y = Height();
}

bool StaticObjectPane::OnMouseEvent(Event& event) {
  // Only a left press without that modifier bit is taken.
  if (event.kind != kLeftDown || (event.modifiers & 4) != 0) return false;
  const Rect* b = BoundsRect();
  if (event.v < b->top || event.v >= b->bottom || event.h < b->left || event.h >= b->right) return false;
  // The sum is made in 64 bits so it cannot overflow; presses at or beyond kClickLimit in parent
  // coordinates are ignored.
  if (int64_t{event.v} + GetPositionInParent().v >= kClickLimit) return false;
  MapViewInterface* view = MapViewInterface::Current();
  Socket* link = Socket::GetLink();
  // The press counts as handled even when nothing is sent because the view is busy or there is no
  // link.
  if (view && !view->IsBusy() && link) {
    uint8_t packet[kClickBytes + 1];  // the field helpers write one byte past each field
    PacketPutU8(kClickOpcode, packet);
    PacketPutU8(kClickKind, packet + 1);
    PacketPutU16(static_cast<uint16_t>(GetCellX()), packet + 2);
    PacketPutU16(static_cast<uint16_t>(GetCellY()), packet + 4);
    // The last byte is 1 for slot 0 and 0 for any other slot.
    PacketPutU8(slot_ == 0 ? 1 : 0, packet + 6);
    link->SendPacket(packet, kClickBytes);
  }
  return true;
}

// The seam reports whether a ground animation setting is installed.
QV_SEAM("StaticObjectPane.GroundAnimationSetting", [] { return bool(StaticObjectGroundAnimationSetting()); });
