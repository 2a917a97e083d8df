#pragma once
// The face menu: the player picks a new gender, hair style and hair colour
// for the own character at an NPC, each stepped through the range the
// server gives, while a figure of the character shows the choice and turns
// through four facings. No menu type leads here; the session's creator
// builds it from a whole 0x2F packet, or from the built-in ranges without
// one.
#include <cstdint>
#include <functional>

#include "dialogs/MerchantDialogPane.h"

class UserShapeControlPane;

class FaceMenuDialog : public MerchantDialogPane {
 public:
  DECLARE_CLASSINFO()

  enum : int32_t {
    kFigureControl = 2,
    kGenderDown = 3,
    kGenderUp = 5,
    kHairDown = 6,
    kHairUp = 8,
    kColourDown = 9,
    kColourUp = 11,
    kTurnLeft = 12,
    kTurnRight = 14,
    kOkControl = 15,
    kReturnControl = 16,
    kCloseControl = 17,
  };
  static constexpr int32_t kDownButton = 9;
  static constexpr int32_t kUpButton = 30;
  // The values the dialog takes without a body.
  static constexpr uint32_t kDefaultNpcId = 5738;
  static constexpr uint16_t kDefaultPicture = 0x401E;
  static constexpr uint16_t kDefaultMenuId = 120;
  // Genders are 0 and 1; hair styles and colours travel as signed bytes.
  static constexpr int8_t kLastGender = 1;
  static constexpr int8_t kLastPart = 127;

  // payload: the whole 0x2F packet, or null for the built-in values. rect:
  // the dialog's size (Open centres it).
  FaceMenuDialog(const Rect& rect, const uint8_t* payload, uint32_t length, int32_t frameStyle);
  ~FaceMenuDialog() override;

  void OnControlEvent(int32_t index, int32_t code) override;
  void UpdateArrowButtons();
  void SendReply();

  // False when the packet was too short for the ranges: nothing is done.
  bool IsReady() const { return ready_; }
  UserShapeControlPane* Figure() const;
  uint16_t MenuId() const { return menuId_; }
  int8_t GenderMin() const { return genderMin_; }
  int8_t GenderMax() const { return genderMax_; }
  int8_t HairMin() const { return hairMin_; }
  int8_t HairMax() const { return hairMax_; }
  int8_t ColourMin() const { return colourMin_; }
  int8_t ColourMax() const { return colourMax_; }

 private:
  void AddLabel(const char* text, int32_t top, int32_t width);
  void AddArrow(int32_t number, int32_t top, int32_t left, int32_t right);

  int8_t genderMin_ = 0, genderMax_ = 1;
  int8_t hairMin_ = 1, hairMax_ = 8;
  int8_t colourMin_ = 1, colourMax_ = 8;
  bool ready_ = false;
  int32_t width_ = 0;
};

// The own character's look, from the map view, which the application
// installs; without it the look is gender 0, hair 0, colour 0.
namespace face_menu_door {
struct OwnLook {
  int8_t gender = 0;
  int16_t hair = 0;
  uint8_t colour = 0;
};
void SetOwnLook(std::function<bool(OwnLook* out)> lookup);
OwnLook FindOwnLook();
}  // namespace face_menu_door
