#pragma once
// Another player's look window: that player's fourteen equipment icons
// around the standing figure, the name (coloured by its rank prefix),
// nation flag, title, class, clan, clan title, emoticon and group switch,
// opened by the server's look packet (0x34) through the map view. One at a
// time: a later look packet refills the open window in place. Its group
// area asks the player into the group (0x2E); it closes on its button,
// Escape, Enter and an input lock (0x51 {0}), and leaves through the bin.
#include <cstdint>
#include <string>

#include "core/Geometry.h"
#include "core/LObject.h"
#include "panels/EquipDrawing.h"
#include "panes/DialogPane.h"

class Canvas;

// The look packet (0x34) as the window reads it: opcode, u32 id, fourteen
// u16 icons, u8 emoticon, str8 name, u8 nation, str8 title, u8 group switch,
// str8 clan title, str8 class, str8 clan. The deeds and profile that follow
// are not read (this window never holds an information window).
struct OtherLook {
  static constexpr int32_t kNameCap = 255;
  static constexpr int32_t kTitleCap = 255;
  static constexpr int32_t kFieldCap = 127;

  uint32_t id = 0;
  uint16_t icons[equip_drawing::kSlotCount] = {};
  uint8_t emoticon = 0;
  std::string name;
  uint8_t nation = 0;
  std::string title;
  uint8_t groupSwitch = 0;
  std::string clanTitle, className, clanName;

  // Reads the payload (opcode first) whole; false, and out untouched, when
  // it is not a look packet or is cut short anywhere.
  static bool Read(const uint8_t* payload, uint32_t length, OtherLook* out);
};

class UserLookPane : public DialogPane, public Singleton<UserLookPane> {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kSlotCount = equip_drawing::kSlotCount;
  // Control indices: the slots 0 to 13, then these.
  static constexpr int32_t kGroupArea = 14;
  static constexpr int32_t kCloseButton = 15;
  static constexpr int32_t kTitleText = 16;
  static constexpr int32_t kClassText = 17;
  static constexpr int32_t kClanText = 18;
  static constexpr int32_t kClanTitleText = 19;
  static constexpr int32_t kDeedsButton = 20;
  static constexpr uint8_t kGroupRequestKind = 2;

  // Builds the window from the look packet (opcode first), attached shown
  // under the game screen's root and registered for input.
  UserLookPane(const uint8_t* payload, uint32_t length);
  ~UserLookPane() override;

  // A later look packet into the open window: a whole one replaces what it
  // shows (the place and stacking stay); a cut one changes nothing. False
  // when it was not taken.
  bool ReadUserLook(const uint8_t* payload, uint32_t length);
  // The looked-at human's figure: seven appearance words.
  void SetAppearance(const uint32_t* words);

  // What the map view's look packet does: refill the open window or build
  // one, then give it the human's look (null for a figure that is no
  // human).
  static void Show(const uint8_t* payload, uint32_t length, const uint32_t* look);
  using DialogPane::Show;
  // Throws an open window away (the map view goes).
  static void CloseOpen();

  bool OnMouseEvent(Event& event) override { return DialogPane::OnMouseEvent(event); }
  bool HandlePacket(Event& event) override;
  void Draw() override;
  void OnControlEvent(int32_t index, int32_t code) override;

  // What the window shows.
  const OtherLook& Look() const { return look_; }
  bool AppearanceKnown() const { return appearanceKnown_ != 0; }
  const Rect& SlotRect(int32_t index) const { return parts_.slotRects[index]; }
  const Rect& NameRect() const { return parts_.nameRect; }
  const Rect& FigureRect() const { return parts_.figureRect; }
  std::string Text(int32_t control) const;

 private:
  void Apply(const OtherLook& look);
  void Close();

  equip_drawing::LayoutParts parts_;
  OtherLook look_;
  uint32_t appearance_[7] = {};
  uint8_t appearanceKnown_ = 0;
  Canvas* figure_ = nullptr;
  bool closed_ = false;
};
