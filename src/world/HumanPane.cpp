// The human pane: its appearance and part images, the pose it shows,
// composing and drawing the figure, its parts, the repaint test, the
// character menu and the name.
#include "world/HumanPane.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/Event.h"
#include "core/FastFile.h"
#include "display/ImageCache.h"
#include "panes/PaneRoles.h"
#include "panes/ScreenPane.h"
#include "platform/CodePage.h"
#include "world/MapViewInterface.h"

const ClassInfo HumanPane::classInfo(nullptr, &LivingObjectPane::classInfo);

namespace {

// The composing canvas and the view onto a cached figure, shared by every
// human and made by the first one.
struct HumanSharedCanvases {
  // Made at the full figure size; DrawHuman composes into it whenever the figure cache gives no
  // picture.
  std::unique_ptr<Canvas> compose;
  // Made without pixels; GetFigure points it at a cached figure, and DrawComposite releases it
  // after copying.
  std::unique_ptr<Canvas> view;
};

// A function-local static, built on the first call; ReleaseSharedCanvases empties both pointers
// and the next constructor makes them again.
HumanSharedCanvases& HumanCanvases() {
  static HumanSharedCanvases canvases;
  return canvases;
}

// Each step fills only an empty pointer, so calling this from every constructor creates the
// canvases once.
void HumanMakeSharedCanvases() {
  HumanSharedCanvases& c = HumanCanvases();
  if (!c.compose) {
    c.compose = std::make_unique<Canvas>();
    c.compose->Create(HumanImageLib::kFigureWidth, HumanImageLib::kFigureHeight);
  }
  if (!c.view) c.view = std::make_unique<Canvas>();
}

// Part number to part letter and the look value that selects it.
constexpr char kHumanPartLetters[HumanPane::kParts + 1] = "SBNLHUDHAWSCPEF";

// Parts 0 and 10 share partS, and 9 and 12 share partW; the parts not listed (4, 7, 13 and 14)
// take partH.
uint16_t HumanPartLook(const HumanAppearance& a, int32_t part) {
  switch (part) {
    case 0:
    case 10:
      return a.partS;
    case 1:
      return a.partB;
    case 2:
      return a.partN;
    case 3:
      return a.partL;
    case 5:
      return a.partU;
    case 6:
      return a.partD;
    case 8:
      return a.partA;
    case 9:
    case 12:
      return a.partW;
    case 11:
      return a.partC;
    default:
      return a.partH;
  }
}

}  // namespace

// The canvases exist before SetAppearance, which takes a cache slot and probes the part images.
HumanPane::HumanPane(uint32_t id, uint32_t x, uint32_t y, int8_t direction, const uint32_t* look)
    : LivingObjectPane(kObjectHuman, id, x, y, static_cast<uint8_t>(direction)) {
  HumanMakeSharedCanvases();
  SetAppearance(look);
}

// A popup menu aimed at this human is closed before the pane goes.
HumanPane::~HumanPane() {
  if (PopupMenuPane* menu = PopupMenuPane::GetInstance())
    if (menu->Target() == this) PopupMenuPane::CloseMenu();
  FreeCacheSlot();
}

void HumanPane::ReleaseSharedCanvases() {
  HumanSharedCanvases& c = HumanCanvases();
  c.view.reset();
  c.compose.reset();
}

// ---- Appearance ----

HumanAppearance HumanPane::AppearanceFromWords(const uint32_t* w) {
  // Each word holds two look values, low half first: word 0 gives L0 and L1, word 1 gives L2 and
  // L3.
  uint16_t l[kLookWords * 2];
  for (int32_t i = 0; i < kLookWords; ++i) {
    l[2 * i] = static_cast<uint16_t>(w[i] & 0xFFFF);
    l[2 * i + 1] = static_cast<uint16_t>(w[i] >> 16);
  }
  HumanAppearance a;
  // Only L0's low byte is the sex; each dye keeps only the low byte of its look value.
  a.sex = static_cast<uint8_t>(l[0] & 0xFF);
  a.partH = l[1];
  a.dyeH = static_cast<uint8_t>(l[2]);
  a.partB = l[3];
  a.partA = l[4];
  a.partL = l[5];
  a.dyeL = static_cast<uint8_t>(l[6]);
  a.partN = l[7];
  a.dyeN = static_cast<uint8_t>(l[8]);
  a.partU = l[9];
  a.partD = l[10];
  a.partW = l[11];
  a.partC = l[12];
  a.partS = l[13];
  return a;
}

// -1 means no slot; resetting it after freeing lets DetachFromOwner and the destructor both call
// this without a second FreeUser.
void HumanPane::FreeCacheSlot() {
  if (cacheSlot_ >= 0) HumanImageCache::FreeUser(cacheSlot_);
  cacheSlot_ = -1;
}

void HumanPane::SetAppearance(const uint32_t* look) {
  FreeCacheSlot();
  // The stored draw state no longer matches, so the next UpdateFrames repaints.
  lastDrawnValid_ = false;
  // Only a creature-shaped human (composite_ false) that is busy is stopped, its walk timers
  // killed and a reset flagged, because it turns composite below.
  if (GetActivity() != kIdle && !composite_) {
    KillTimerGroup(kWalkGroup);
    SetActivity(kIdle);
    resetPending_ = true;
  }
  // The high half of word 0 is L1 (partH); 0xFFFF there, or a null look, leaves zero words, a
  // default look and no cache slot.
  if (look && static_cast<uint16_t>(look[0] >> 16) != kNoAppearance) {
    std::memcpy(words_, look, sizeof words_);
    look_ = AppearanceFromWords(words_);
    cacheSlot_ = HumanImageCache::AllocUser(look_);
  } else {
    std::memset(words_, 0, sizeof words_);
    look_ = HumanAppearance{};
  }
  composite_ = true;
  // The motion table goes back to its defaults before probing, because ProbePartImages gives a
  // missing part walkPoses poses.
  motion_ = MotionParameters{};
  ProbePartImages();
  if (GetActivity() == kIdle) StopHumanAnimation();
}

// The entry name is M (sex 0) or W, the part letter, the look as three digits, then 04.epf: sex 0,
// part 1 with partB 12 gives MB01204.epf.
void HumanPane::ProbePartImages() {
  anyPartAnimated_ = false;
  FastFile* khan = GetKhanArchive();
  for (int32_t part = 0; part < kParts; ++part) {
    char name[32];
    std::snprintf(name, sizeof name, "%c%c%03u04.epf", look_.sex == 0 ? 'M' : 'W', kHumanPartLetters[part],
                  static_cast<unsigned>(HumanPartLook(look_, part)));
    FastFileHandle* h = khan ? khan->OpenEntry(name) : nullptr;
    // A part without an entry is not animated and counts the walk poses.
    if (!h) {
      partState_[part] = 0;
      partPoses_[part] = motion_.walkPoses;
      continue;
    }
    const uint8_t* data = khan->GetData(h);
    const int32_t size = FastFile::GetSize(h);
    // The frame count is the entry's first two bytes, low byte first; data shorter than two bytes
    // counts as 0 frames. Half the frames are poses: 48 frames give 24.
    const int32_t frames = data && size >= 2 ? data[0] | (data[1] << 8) : 0;
    FastFile::CloseEntry(h);
    // One found entry is enough to make the human idle with animated parts.
    anyPartAnimated_ = true;
    partState_[part] = kPartAnimated;
    // An image of fewer than two frames still shows its first one.
    partPoses_[part] = static_cast<int16_t>(std::max(frames / 2, 1));
  }
}

// partB is L3, the low half of word 1; a creature-shaped human never refuses here.
bool HumanPane::RefusesSelection() const { return composite_ && AppearanceFromWords(words_).partB == 0; }

// ---- Name and emoticon ----

void HumanPane::SetName(const char* name) {
  // At most 255 bytes of the input are read, then cut at 33 bytes between characters; name_ holds
  // 34 bytes, so the terminator always fits.
  const std::string_view cut = name ? plat::CutText(std::string_view(name, strnlen(name, 255)), kNameBytes) : "";
  std::memcpy(name_, cut.data(), cut.size());
  name_[cut.size()] = '\0';
}

// out must hold the name and its terminator, up to 34 bytes.
void HumanPane::GetName(char* out) const { std::memcpy(out, name_, std::strlen(name_) + 1); }

// Any index outside 0..7 falls back to emoticon 0.
void HumanPane::SetEmoticon(int32_t emoticon) { emoticon_ = emoticon >= 0 && emoticon < kEmoticons ? emoticon : 0; }

// ---- Pose ----

HumanPane::Pose HumanPane::GetPoseFrame() const {
  const uint8_t d = GetDirection();
  // Directions 0 and 3 use facing 0 and directions 1 and 2 facing 1; directions 2 and 3 are drawn
  // mirrored.
  const int32_t facing = d == 0 || d == 3 ? 0 : 1;
  Pose p;
  p.mirror = d == 2 || d == 3 ? 1 : 0;
  const int32_t pose = GetFrameIndex();
  // The standing frame is 0 for facing 0 and walkPoses for facing 1.
  const int32_t standing = motion_.walkPoses * facing;
  // Poses count from 1 here: motion 21 with first 2, three poses, facing 1 and pose 1 gives 2 + 2
  // + 1 - 1 = 4.
  auto motionFrame = [&](int32_t first, int32_t poses) { return first + (poses - 1) * facing + pose - 1; };
  int32_t set = 0, frame = standing;
  switch (GetActivity()) {
    case kIdle:
      // Without an animated part the idle human stands in set 0. With one, facing 1 and pose 30
      // give 24 + 30 mod 24 = 30; the max keeps the modulo off zero.
      if (anyPartAnimated_) {
        set = 3;
        const int32_t idle = std::max<int32_t>(motion_.idlePoses, 1);
        frame = motion_.idlePoses * facing + (pose < 0 ? 0 : pose % idle);
      }
      break;
    case kWalking:
      // A negative pose clamps to the standing frame.
      frame = standing + std::max(pose, 0);
      break;
    case kMotion:
      if (pose > 0) {
        set = 1;
        frame = motionFrame(motion_.motion1First, motion_.motion1Poses);
      }
      break;
    case kMotion6:
      if (pose > 0) {
        set = 2;
        frame = motionFrame(motion_.motion6First, motion_.motion6Poses);
      } else {
        // Motion 6 at pose 0 or below shows frame 0 whatever the facing.
        frame = 0;
      }
      break;
    case kSkillMotion:
      // The skill motion stays in set 0; only the frame changes.
      if (pose > 0) frame = motionFrame(motion_.skillFirst, motion_.skillPoses);
      break;
    case kMotion21:
      if (pose > 0) {
        set = 2;
        frame = motionFrame(motion_.motion21First, motion_.motion21Poses);
      }
      break;
    case kMotion22:
      if (pose > 0) {
        set = 2;
        frame = motionFrame(motion_.motion22First, motion_.motion22Poses);
      }
      break;
    default:
      break;
  }
  p.imageSet = static_cast<uint32_t>(set);
  // A negative result clamps to frame 0.
  p.frame = static_cast<uint32_t>(std::max(frame, 0));
  return p;
}

int16_t HumanPane::GetIdlePartFrame(int32_t part) const {
  const uint8_t d = GetDirection();
  const int32_t facing = d == 0 || d == 3 ? 0 : 1;
  if (part < 0 || part >= kParts) return 0;
  // A part that is not animated shows the standing frame; an animated one cycles its own pose
  // count: 24 poses, facing 1 and frame index 30 give 24 + 6 = 30.
  if (partState_[part] != kPartAnimated) return static_cast<int16_t>(motion_.walkPoses * facing);
  const int32_t poses = std::max<int32_t>(partPoses_[part], 1);
  const int32_t pose = std::max<int32_t>(GetFrameIndex(), 0);
  return static_cast<int16_t>(poses * facing + pose % poses);
}

int32_t HumanPane::BoundedEmotion() const {
  // The face image's frames are the library's table of emotions.
  static int32_t emotions = -1;
  if (emotions < 0) {
    int32_t w = 0, h = 0, count = 0;
    ImageLib::ReadEpfHeader("emot01.epf", &w, &h, &count, GetMainArchive());
    emotions = std::max(count, 0);
  }
  // Emotions from 0 to the frame count inclusive are kept; any other value shows emotion 0.
  return motion_.emotion >= 0 && motion_.emotion <= emotions ? motion_.emotion : 0;
}

// ---- Draw state ----

HumanPane::DrawState HumanPane::GetDrawState() {
  DrawState s;
  s.composite = composite_;
  s.healthBar = IsHealthBarShown();
  s.healthLevel = GetHealthBarLevel();
  s.distortion = IsDistorting();
  s.distortionFrame = GetDistortionFrame();
  s.hover = IsHovered() != 0;
  s.highlight = IsHighlighted() != 0;
  s.flash = IsFlashing();
  const Pose p = GetPoseFrame();
  s.imageSet = static_cast<int32_t>(p.imageSet);
  s.mirror = p.mirror != 0;
  s.frame = static_cast<int32_t>(p.frame);
  // The skill image and emotion are fixed at -1 and 0 outside their activities, so leftover motion
  // values cause no repaint.
  s.skillImage = GetActivity() == kSkillMotion ? motion_.skillImage : -1;
  s.emotion = GetActivity() == kEmotion ? motion_.emotion : 0;
  // Idle animation frames of the parts follow the pose.
  if (s.imageSet == 3) s.frame = s.frame * 256 + std::max<int32_t>(GetFrameIndex(), 0);
  return s;
}

void HumanPane::StoreDrawState() {
  lastDrawn_ = GetDrawState();
  lastDrawnValid_ = true;
}

// A creature-shaped human always repaints; a composite one only when its state differs from the
// stored one or none is stored, and the new state becomes the one compared next.
bool HumanPane::UpdateFrames() {
  if (!composite_) return true;
  const DrawState now = GetDrawState();
  if (lastDrawnValid_ && now == lastDrawn_) return false;
  lastDrawn_ = now;
  lastDrawnValid_ = true;
  return true;
}

// ---- Drawing ----

void HumanPane::Draw() {
  if (composite_)
    DrawComposite();
  else
    DrawCreature();
}

void HumanPane::DrawComposite() {
  const Pose pose = GetPoseFrame();
  const int32_t set = static_cast<int32_t>(pose.imageSet);
  const int32_t frame = static_cast<int32_t>(pose.frame);
  const int32_t skill = GetActivity() == kSkillMotion ? motion_.skillImage : -1;
  HumanSharedCanvases& shared = HumanCanvases();
  EraseInk();
  Rect figure;
  Canvas* source = nullptr;
  // The cache serves only poses outside the idle set and emotions, and only when GetFigure answers
  // 1 and the view has pixels; otherwise the figure is composed.
  if (set != 3 && GetActivity() != kEmotion && shared.view &&
      HumanImageCache::GetFigure(cacheSlot_, set, skill, frame, GetDirection(), shared.view.get(), &figure) == 1 &&
      shared.view->HasPixels()) {
    source = shared.view.get();
  }
  Rect from{};
  if (source) {
    // A cached figure lies at the view's top-left corner, so the source is its size at the origin;
    // a composed figure lies at its own place on the compose canvas.
    from = Rect{0, 0, figure.Height(), figure.Width()};
  } else if (HumanImageLib* lib = HumanImageLib::GetInstance(); lib && shared.compose) {
    int16_t idleFrames[kParts];
    uint8_t idleSets[kParts];
    if (set == 3) {
      for (int32_t part = 0; part < kParts; ++part) {
        idleFrames[part] = GetIdlePartFrame(part);
        idleSets[part] = partState_[part] == kPartAnimated ? 3 : 0;
      }
      // Animated parts draw in set 3 at their own frames and the rest in set 0; the override is
      // cleared right after, because the library is shared by every human.
      lib->SetOverride(true, idleSets, idleFrames);
    }
    lib->DrawHuman(GetDirection(), look_, set, frame, shared.compose.get(), &figure, skill, BoundedEmotion(), 0, 0);
    if (set == 3) lib->SetOverride(false, nullptr, nullptr);
    source = shared.compose.get();
    from = figure;
  }
  if (!source || figure.IsEmpty()) {
    figureRect_ = Rect{};
  } else {
    Rect to = figure;
    if (pose.mirror) {
      const int32_t w = BoundsRect()->Width();
      // The figure is mirrored across the pane's width: width 100 with left 20 and right 50 gives
      // left 50 and right 80.
      to = Rect{figure.top, w - figure.right, figure.bottom, w - figure.left};
    }
    figureRect_ = to;
    BeginDraw();
    CopyBitsSoft(source, &from, &to, 1, pose.mirror);
    EndDraw();
  }
  // The view is released only when it was the source used.
  if (source == shared.view.get() && shared.view) shared.view->Release();
  // The blends below touch only drawn pixels; a ripple moves them sideways.
  inkRect_ = figureRect_;
  // A ripple may move pixels outside the figure, so the next EraseInk clears the whole canvas.
  inkUnknown_ = IsDistorting();
  ApplyDistortion();
  // Hover wins over highlight, and the tint applies only when neither is set.
  if (IsHovered()) {
    SetForeColorIndex(kHoverColour);
    BlendRect(nullptr);
  } else if (IsHighlighted()) {
    SetForeColorIndex(kHighlightColour);
    BlendRect(nullptr);
  } else {
    ApplyTint();
  }
  LivingObjectPane::Draw();
}

// ---- Parts, bounds and the health bar ----

int32_t HumanPane::GetPartCount() {
  if (!composite_) return LivingObjectPane::GetPartCount();
  // Composite parts are the figure (0) and, while shown, the health bar (1).
  return IsHealthBarShown() ? 2 : 1;
}

void HumanPane::GetPartRect(int32_t part, Rect* out) {
  if (!composite_) {
    LivingObjectPane::GetPartRect(part, out);
    return;
  }
  if (part == 0) {
    *out = figureRect_;
    return;
  }
  const int32_t middle = BoundsRect()->Width() / 2;
  *out = part == 1 && IsHealthBarShown() ? Rect{0, middle - kHealthBarHalfWidth, 6, middle + kHealthBarHalfWidth + 1}
                                         : Rect{};
}

void HumanPane::GetBounds(Rect* out) {
  if (!composite_) {
    LivingObjectPane::GetBounds(out);
    return;
  }
  *out = figureRect_;
  // The bounds are the union of figure and bar; an empty figure leaves the bar alone.
  if (IsHealthBarShown()) {
    Rect bar;
    GetPartRect(1, &bar);
    if (out->IsEmpty()) {
      *out = bar;
    } else {
      *out = Rect{std::min(out->top, bar.top), std::min(out->left, bar.left), std::max(out->bottom, bar.bottom),
                  std::max(out->right, bar.right)};
    }
  }
}

void HumanPane::GetDrawOffset(int32_t* x, int32_t* y) {
  // A composite figure reports the full figure size as its offset.
  if (composite_) {
    *x = HumanImageLib::kFigureWidth;
    *y = HumanImageLib::kFigureHeight;
    return;
  }
  LayoutCreature(x, y);
}

void HumanPane::InvalidateHealthBar() { InvalidateOnMap(nullptr); }

void HumanPane::RefreshImages() {
  RefreshBackImages();
  RefreshFrontImages();
}

void HumanPane::RefreshFrontImages() {
  const Rect* b = BoundsRect();
  // The health bar's pixels are not tracked in inkRect_, so the next erase clears the canvas.
  if (IsHealthBarShown()) inkUnknown_ = true;
  DrawHealthBar((b->left + b->right) / 2 - kHealthBarHalfWidth, 0);
}

void HumanPane::EraseInk() {
  // The whole canvas is cleared when the ink is unknown or the size changed, otherwise only the
  // last ink rect; tracking then starts afresh for this drawing to fill in.
  if (inkUnknown_ || inkWidth_ != Width() || inkHeight_ != Height())
    EraseAll();
  else if (!inkRect_.IsEmpty())
    EraseRect(&inkRect_);
  inkRect_ = Rect{};
  inkUnknown_ = false;
  inkWidth_ = Width();
  inkHeight_ = Height();
}

void HumanPane::UpdateShadeRect() {
  if (composite_) {
    LivingObjectPane::UpdateShadeRect();
    return;
  }
  const int32_t f = GetCreatureFrame();
  Point origin;
  Rect e;
  sprite_.GetFrameOrigin(f, &origin);
  sprite_.GetFrameRect(f, &e);
  Rect r = *BoundsRect();
  // The shade starts at the frame origin less the frame's top and the shade depth, never above row
  // 0.
  r.top = std::max(0, origin.v - e.top - GetShadeDepth());
  SetShadeRect(r, false);
}

// ---- Mouse and owner ----

bool HumanPane::OnMouseEvent(Event& event) {
  // Ctrl-click on the selected human opens its menu at the event point plus the pane's position
  // and the view's screen origin, inside the bottom bar or else the screen.
  if (event.kind == kLeftDown && (event.modifiers & kModCtrl) != 0 && GetSelected() == this) {
    Pane* parent = pane_roles::BottomBar();
    if (!parent) parent = ScreenPane::GetInstance();
    MapViewInterface* view = MapViewInterface::Current();
    const Point origin = view ? view->ScreenOrigin() : Point{};
    const Point at = GetPositionInParent();
    PopupMenuPane::Open(this, parent, Point{event.v + at.v + origin.v, event.h + at.h + origin.h}, nullptr);
    return true;
  }
  return LivingObjectPane::OnMouseEvent(event);
}

// As in the destructor, the menu aimed at this human is closed and the cache slot freed before
// detaching.
void HumanPane::DetachFromOwner() {
  if (PopupMenuPane* menu = PopupMenuPane::GetInstance())
    if (menu->Target() == this) PopupMenuPane::CloseMenu();
  FreeCacheSlot();
  LivingObjectPane::DetachFromOwner();
}
