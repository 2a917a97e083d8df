#pragma once
// The player's equipment window: fourteen slots around a standing figure of
// the character, the name, nation flag, title, class, clan and clan title,
// the emoticon, and the group, close, record-of-deeds and family buttons.
// A click on a slot asks the server to take that piece off. Built once with
// the game screen and then only shown and hidden; it stays registered while
// hidden, so its packets keep it current: 0x37 and 0x38 fill and empty the
// slots, 0x39 brings the profile texts and the group text, and an input
// lock (0x51 {0}) closes it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/Geometry.h"
#include "core/LObject.h"
#include "display/GrafPort.h"
#include "panels/EquipDrawing.h"
#include "panes/DialogPane.h"

class Canvas;
class GroupViewPane;
class SAddEquip;
class SBlockInput;
class SRemoveEquip;
class SSelfLook;

class EquipPane : public DialogPane, public Singleton<EquipPane> {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kSlotCount = equip_drawing::kSlotCount;
  // Control indices; the slots are 0 to 13 (wire slot = index + 1).
  static constexpr int32_t kGroupButton = 14;
  static constexpr int32_t kCloseButton = 15;
  static constexpr int32_t kTitleText = 16;
  static constexpr int32_t kClassText = 17;
  static constexpr int32_t kClanText = 18;
  static constexpr int32_t kClanTitleText = 19;
  static constexpr int32_t kDeedsButton = 20;
  static constexpr int32_t kFamilyButton = 21;

  static constexpr const char* kLayout = equip_drawing::kLayout;
  // Where the window opens: the layout's frame moved by these and by the
  // player's Preference entries (12 across, 13 down).
  static constexpr int32_t kFrameDown = 3;
  static constexpr int32_t kFrameRight = 174;
  static constexpr int kPreferenceRight = 12;
  static constexpr int kPreferenceDown = 13;
  static constexpr Rect kScreen{0, 0, 480, 640};
  // The group flap sits this far below and left of the window's corner.
  static constexpr int32_t kFlapDown = 6;
  static constexpr int32_t kFlapLeft = 128;
  // Text caps (bytes, without the terminator).
  static constexpr int32_t kTitleCap = 255;
  static constexpr int32_t kNameFieldCap = 127;
  static constexpr int32_t kGroupTextCap = 511;
  static constexpr uint8_t kTextColour = equip_drawing::kTextColour;
  static constexpr uint8_t kTakeOffOpcode = 0x44;
  static constexpr int32_t kOfflineAlertButton = 15;
  static constexpr const char* kOfflineDeedsText = "일기장 기능은 온라인에서만 사용가능합니다.";

  // Builds the window hidden under the game screen's root, registered for
  // input and recorded with the game screen.
  EquipPane();
  ~EquipPane() override;

  // The player's own figure: seven appearance words.
  void SetAppearance(const uint32_t* words);
  // Asks the server to take off the weapon and then the shield.
  void TakeOffWeaponAndShield();
  // Sends the one-byte equipment page request (0x46). Kept whole with the
  // window's other requests although no screen of this edition asks for it.
  void SendPacket46();
  // The portrait and profile packet from its rest-length field on, for the
  // information window's record of deeds (when one exists).
  void ReadProfile(const uint8_t* data, int32_t length);

  // What the side panel's A and the double click on the own figure do: a
  // shown window hides; otherwise the profile is asked for (after the bar
  // applied portrait and profile when applyProfile is set) and the window
  // comes to the front and shows. Nothing without a window.
  static void Toggle(bool applyProfile);
  // Hides the window when it exists and is shown.
  static void HideShown();

  bool OnMouseEvent(Event& event) override;
  bool HandlePacket(Event& event) override;
  void Draw() override;
  void OnControlEvent(int32_t index, int32_t code) override;
  bool OnTimer(uint32_t, uintptr_t, uintptr_t) override { return false; }

  // What the window shows.
  uint16_t SlotIcon(int32_t index) const { return index >= 0 && index < kSlotCount ? icons_[index] : 0; }
  const Rect& SlotRect(int32_t index) const { return parts_.slotRects[index]; }
  const std::string& Title() const { return title_; }
  const std::string& ClassName() const { return className_; }
  const std::string& ClanName() const { return clanName_; }
  const std::string& ClanTitle() const { return clanTitle_; }
  const std::string& GroupText() const { return groupText_; }
  uint8_t Nation() const { return nation_; }
  uint8_t GroupSwitch() const { return groupSwitch_; }
  bool AppearanceKnown() const { return appearanceKnown_ != 0; }
  GroupViewPane* GroupView() const { return groupView_; }
  // The three profile bytes the information window compares.
  uint8_t ClassNumber() const { return profileBytes_[0]; }
  uint8_t SecondProfileByte() const { return profileBytes_[1]; }
  uint8_t ThirdProfileByte() const { return profileBytes_[2]; }
  const Rect& NameRect() const { return parts_.nameRect; }
  int32_t HighestEmoticon() const { return parts_.highestEmoticon; }
  // The frame moved by (dv, dh) and then onto the screen (as far as it
  // fits); any offset is safe.
  static Rect OnScreen(const Rect& frame, int64_t dv = 0, int64_t dh = 0);
  // The add-equipment, remove-equipment and self-look packets from their
  // raw payloads (opcode first), handled as the parsed ones; false for a
  // payload of another opcode.
  bool OnRawAddEquip(const uint8_t* bytes, size_t size);
  bool OnRawRemoveEquip(const uint8_t* bytes, size_t size);
  bool OnRawSelfLook(const uint8_t* bytes, size_t size);

 private:
  bool OnAddEquip(const SAddEquip& packet);
  bool OnRemoveEquip(const SRemoveEquip& packet);
  bool OnSelfLook(const SSelfLook& packet);
  bool OnBlockInput(const SBlockInput& packet);
  void ApplyTexts();
  void SetGroupPictures();
  void SendTakeOff(int32_t wireSlot);
  // The flap follows the window.
  void PlaceGroupView();
  // The layout's frame moved by the default offset (without Preference).
  Rect DefaultFrame() const;

  equip_drawing::LayoutParts parts_;
  uint8_t nation_ = 0;
  std::string title_, className_, clanName_, clanTitle_, groupText_;
  uint16_t icons_[kSlotCount] = {};
  uint8_t groupSwitch_ = 0;
  GroupViewPane* groupView_ = nullptr;
  uint8_t groupViewOpen_ = 0;
  uint32_t look_[7] = {};
  uint8_t appearanceKnown_ = 0;
  Canvas* figure_ = nullptr;
  uint8_t profileBytes_[3] = {};
  Point pressedAt_;
};
