// The creature and item portrait controls and the choice between them.
#include "panes/PortraitControlPane.h"

#include "display/ImageLib.h"
#include "display/MpfImage.h"
#include "panes/PaneRoles.h"

// Three picture controls fetch their portrait from the image libraries on each Draw instead of
// keeping pixels: a creature frame, an item icon or the player's figure. The picture number
// chooses the kind: from 0x4000 a creature sprite, from 0x8000 an item icon numbered picture minus
// 0x8001. KindOf and Size apply these ranges for the dialog that lays the portrait out. Size
// measures by fetching the same frame or icon the control would draw.
const ClassInfo MonsterImageControlPane::classInfo(nullptr, &ControlPane::classInfo);
const ClassInfo ItemImageControlPane::classInfo(nullptr, &ControlPane::classInfo);
const ClassInfo HumanImageControlPane::classInfo(nullptr, &ControlPane::classInfo);

namespace {

constexpr uint16_t kPortraitFirstCreature = 0x4000;
constexpr uint16_t kPortraitFirstItem = 0x8000;

void PortraitCreatureFrame(uint16_t sprite, PixMap* out) { MonsterImageLib::GetFrame(sprite, 0, 1, 0, out); }

// The icon number of a picture, in 16 bits: 0x8000 asks for 65,535, which
// has no pixels.
void PortraitItemIcon(uint16_t picture, PixMap* out) {
  IconImageLib::GetIcon(IconImageLib::kItem, static_cast<uint16_t>(picture - 0x8001), out);
}

}  // namespace

MonsterImageControlPane::MonsterImageControlPane(uint16_t sprite, const Rect* rect, int32_t mirror, bool shown)
    : ControlPane(kPicture, rect), mirror_(mirror), sprite_(sprite), shown_(shown) {
  SetCopyMode(1);
}

void MonsterImageControlPane::Draw() {
  if (!shown_) return;
  EraseAll();
  // Sprites below 0x4000, or with the top bit set, draw nothing after the erase, so the control
  // stays blank.
  if (sprite_ < kPortraitFirstCreature || sprite_ > 0x7FFF) return;
  if (mirror_ != 0 && mirror_ != 1) return;
  PixMap frame;
  PortraitCreatureFrame(sprite_, &frame);
  if (!frame.pBaseAddr) return;
  // The frame is drawn at the control's top-left at its own size, whatever the control's
  // rectangle.
  const Rect dst{0, 0, frame.bounds.Height(), frame.bounds.Width()};
  DrawPixMap(&frame, &frame.bounds, &dst, 0, static_cast<uint8_t>(mirror_));
}

uint8_t MonsterImageControlPane::HitTest(Point) const { return kPortraitHit; }

ItemImageControlPane::ItemImageControlPane(uint16_t picture, const Rect* rect)
    : ControlPane(kPicture, rect), picture_(picture) {}

void ItemImageControlPane::Draw() {
  PixMap icon;
  PortraitItemIcon(picture_, &icon);
  if (!icon.pBaseAddr) return;
  const Rect dst{0, 0, icon.bounds.Height(), icon.bounds.Width()};
  DrawPixMap(&icon, &icon.bounds, &dst, 0, 0);
}

HumanImageControlPane::HumanImageControlPane(uint16_t look, const Rect* rect)
    : ControlPane(kPicture, rect), look_(look) {}

void HumanImageControlPane::Draw() {
  EraseAll();
  HumanAppearance look;
  if (!pane_roles::OwnAppearance(&look)) return;
  HumanImageLib* lib = HumanImageLib::GetInstance();
  if (!lib) return;
  // Only partH is replaced, so the rest of the figure stays the player's own look from
  // OwnAppearance.
  look.partH = look_;
  lib->DrawHuman(1, look, 0, 5, this, nullptr, -1, 0, 0, 0);
}

namespace portrait {

Kind KindOf(uint8_t speakerKind, uint16_t picture) {
  if (speakerKind == kHumanSpeaker) return Kind::kCharacter;
  // Picture 0 counts as a creature, yet Size matches no range for it: a speaker with an object id
  // and picture 0 keeps the 10 x 0 default.
  if (picture == 0 || (picture >= kPortraitFirstCreature && picture <= 0x7FFE)) return Kind::kCreature;
  if (picture >= kPortraitFirstItem && picture <= 0xBFFE) return Kind::kItem;
  return Kind::kNone;
}

void Size(uint8_t speakerKind, uint32_t objectId, uint16_t picture, int32_t* width, int32_t* height) {
  *width = 10;
  *height = 0;
  if (!HasPortrait(objectId, picture)) return;
  if (speakerKind == kHumanSpeaker) {
    *width = 110;
    *height = 84;
    return;
  }
  PixMap p;
  if (picture >= kPortraitFirstCreature && picture <= 0x7FFE) {
    PortraitCreatureFrame(picture, &p);
  } else if (picture >= kPortraitFirstItem && picture <= 0xBFFE) {
    PortraitItemIcon(picture, &p);
  } else {
    return;
  }
  // A picture the data set lacks has no size.
  *width = p.pBaseAddr ? p.bounds.Width() : 0;
  *height = p.pBaseAddr ? p.bounds.Height() : 0;
}

}  // namespace portrait
