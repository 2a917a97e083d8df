#pragma once
// The portraits of whoever speaks in a dialog: one frame of a creature's
// sprite, or an item icon. Plain picture controls: no focus, no events of
// their own. Also which of them a dialog's picture number asks for, and the
// portrait's size. Also the player's figure of the face dialog.
#include <cstdint>

#include "panes/ControlPane.h"

// One frame (motion 0, facing 1, step 0) of a creature's sprite.
class MonsterImageControlPane : public ControlPane {
 public:
  DECLARE_CLASSINFO()

  // sprite: 0x4000 plus the creature number. mirror: 1 mirrored, 0 not,
  // any other value draws nothing. shown false draws nothing at all.
  MonsterImageControlPane(uint16_t sprite, const Rect* rect, int32_t mirror, bool shown);

  void Draw() override;
  // The whole portrait is taken: a press on it never drags the dialog.
  uint8_t HitTest(Point p) const override;

  static constexpr uint8_t kPortraitHit = 10;

 private:
  int32_t mirror_;
  uint16_t sprite_;
  bool shown_;
};

// An item icon: picture is 0x8000 plus the icon number plus 1.
class ItemImageControlPane : public ControlPane {
 public:
  DECLARE_CLASSINFO()

  ItemImageControlPane(uint16_t picture, const Rect* rect);
  void Draw() override;

 private:
  uint16_t picture_;
};

// The player's own figure with another face (look number), standing and
// facing down and to the right; empty while the player has no character.
class HumanImageControlPane : public ControlPane {
 public:
  DECLARE_CLASSINFO()

  HumanImageControlPane(uint16_t look, const Rect* rect);
  void Draw() override;

 private:
  uint16_t look_;
};

namespace portrait {

// Which portrait a dialog's speaker gets.
enum class Kind {
  kCharacter,  // the speaker kind 254: a human on the map
  kCreature,   // pictures 0x4000 to 0x7FFE, and picture 0 (a control that shows nothing)
  kItem,       // pictures 0x8000 to 0xBFFE
  kNone,       // every other picture: no portrait control
};
constexpr uint8_t kHumanSpeaker = 254;

Kind KindOf(uint8_t speakerKind, uint16_t picture);
// Whether the speaker has a portrait at all.
inline bool HasPortrait(uint32_t objectId, uint16_t picture) { return objectId != 0 || picture != 0; }
// The portrait's width and height: 10 x 0 without one, 110 x 84 for a
// human, else the creature frame's or the icon's size.
void Size(uint8_t speakerKind, uint32_t objectId, uint16_t picture, int32_t* width, int32_t* height);

}  // namespace portrait
