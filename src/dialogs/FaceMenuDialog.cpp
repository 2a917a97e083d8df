// The face menu.
#include "dialogs/FaceMenuDialog.h"

#include <algorithm>
#include <string>

#include "core/Seams.h"
#include "dialogs/MerchantMenuReader.h"
#include "dialogs/UserShapeControlPane.h"
#include "panes/ButtonControlPane.h"
#include "panes/NpcDialogLayout.h"
#include "panes/PortraitControlPane.h"
#include "panes/TextEditControlPane.h"

// Builds and runs the face menu. The constructor reads the 0x2F header, six range bytes and a menu
// id, then clamps the ranges. It lays out a portrait, the NPC's text, a figure of the own
// character and rows of arrow buttons. The figure starts from face_menu_door's look, held inside
// the ranges. The arrows step its gender, hair and colour within the ranges and turn its pose.
// After every control event, UpdateArrowButtons disables each arrow that sits at its range's end.
// OK sends the choice through merchant_reply and closes; Return sends an NPC click and closes.
const ClassInfo FaceMenuDialog::classInfo(nullptr, &MerchantDialogPane::classInfo);

namespace face_menu_door {
namespace {
// A function-local static exists on first use, so SetOwnLook works whenever it is called, even
// during another unit's static initialisation.
std::function<bool(OwnLook*)>& FaceMenuOwnLookSlot() {
  static std::function<bool(OwnLook*)> lookup;
  return lookup;
}
}  // namespace

void SetOwnLook(std::function<bool(OwnLook* out)> lookup) { FaceMenuOwnLookSlot() = std::move(lookup); }

OwnLook FindOwnLook() {
  OwnLook look;
  const auto& lookup = FaceMenuOwnLookSlot();
  // With no lookup, or one that returns false, the look is reset to all zeros, dropping anything
  // the lookup half wrote.
  if (!lookup || !lookup(&look)) look = OwnLook{};
  return look;
}
}  // namespace face_menu_door

namespace {

constexpr const char* kFaceMenuDefaultText = "안녕하세요";
constexpr int32_t kFaceMenuLabelColour = 255;
// The figure's place: 112 of the width centred, 90 wide, rows 80 to 192.
constexpr int32_t kFaceFigureSpan = 112;
constexpr int32_t kFaceFigureWidth = 90;
constexpr int32_t kFaceFigureTop = 80;
constexpr int32_t kFaceFigureBottom = 192;
constexpr int32_t kFaceRowHeight = 22;
constexpr int32_t kFacePortraitHalfWidth = 28;
constexpr int32_t kFacePortraitHalfHeight = 42;

// A range byte as a signed byte, held inside [low, high]: a byte beyond it
// would reach the figure as a part that does not exist.
int8_t FaceMenuBounded(int32_t value, int8_t low, int8_t high) {
  // The byte is read as signed first: 200 becomes -56 and is clamped to 0. A gender byte of 2
  // gives 2 - 1 = 1, and a gender byte of 0 gives -1, clamped to 0.
  return static_cast<int8_t>(std::clamp<int32_t>(static_cast<int8_t>(value), low, high));
}

// Unlike FaceMenuBounded, there is no byte cast: the own look is clamped as a full int.
int16_t FaceMenuClamped(int32_t value, int8_t low, int8_t high) {
  if (value < low) value = low;
  if (value > high) value = high;
  return static_cast<int16_t>(value);
}

}  // namespace

FaceMenuDialog::FaceMenuDialog(const Rect& rect, const uint8_t* payload, uint32_t length, int32_t frameStyle)
    : MerchantDialogPane(frameStyle), width_(rect.Width()) {
  const face_menu_door::OwnLook own = face_menu_door::FindOwnLook();
  uint16_t picture = kDefaultPicture;
  std::string text = kFaceMenuDefaultText;
  if (payload) {
    MerchantMenuReader r(payload, length);
    MerchantMenuHeader head;
    // On a short header, the constructor returns before ready_ is set and before any control
    // exists. The dialog stays empty and ignores control events.
    if (!ReadMerchantMenuHeader(r, &head)) return;
    // A braced list evaluates its elements in order, so bytes[0] to bytes[5] follow the wire
    // order.
    const uint8_t bytes[6] = {r.U8(), r.U8(), r.U8(), r.U8(), r.U8(), r.U8()};
    menuId_ = r.U16();
    // One check after all reads catches any short read; values read after the end are discarded
    // here.
    if (r.Failed()) return;
    SetSpeaker(head.kind, head.npcId);
    picture = head.picture;
    text = head.text;
    // Genders are counted from 1 on the wire.
    genderMin_ = FaceMenuBounded(bytes[0] - 1, 0, kLastGender);
    genderMax_ = FaceMenuBounded(bytes[1] - 1, 0, kLastGender);
    hairMin_ = FaceMenuBounded(bytes[2], 0, kLastPart);
    hairMax_ = FaceMenuBounded(bytes[3], 0, kLastPart);
    colourMin_ = FaceMenuBounded(bytes[4], 0, kLastPart);
    colourMax_ = FaceMenuBounded(bytes[5], 0, kLastPart);
  } else {
    SetSpeaker(0, kDefaultNpcId);
    menuId_ = kDefaultMenuId;
  }
  ready_ = true;

  SetTitle(text.c_str());
  const NpcDialogLayout& l = GetNpcDialogLayout();
  const int32_t w = rect.Width(), h = rect.Height();
  // The portrait is centred on the layout's seller list box, 56 wide and 84 high.
  const int32_t cx = (l.listSeller.left + l.listSeller.right) / 2, cy = (l.listSeller.top + l.listSeller.bottom) / 2;
  const Rect portrait{cy - kFacePortraitHalfHeight, cx - kFacePortraitHalfWidth, cy + kFacePortraitHalfHeight,
                      cx + kFacePortraitHalfWidth};
  AddControl(new MonsterImageControlPane(picture, &portrait, 1, true));
  AddControl(new StaticTextControlPane(text.c_str(), 1, kFaceMenuLabelColour, 0, &l.listDescription, 0, 4, -1));
  // In a 400-wide dialog the figure's left is (400 - 112) / 2 = 144, so it spans 144 to 234.
  const int32_t figureLeft = (w - kFaceFigureSpan) / 2;
  const Rect figure{kFaceFigureTop, figureLeft, kFaceFigureBottom, figureLeft + kFaceFigureWidth};
  AddControl(new UserShapeControlPane(&figure, FaceMenuClamped(own.gender, genderMin_, genderMax_),
                                      FaceMenuClamped(own.hair, hairMin_, hairMax_),
                                      FaceMenuClamped(own.colour, colourMin_, colourMax_)));
  struct FaceMenuRow {
    const char* label;
    int32_t top;
    int32_t labelWidth;
  };
  // Rows step 37 pixels up from the bottom. For a height of 300 their tops are 115, 152, 189 and
  // 226, with OK, Return and Close at 263.
  const FaceMenuRow rows[] = {
      {"gender", h - 185, 48}, {"hair", h - 148, 32}, {"color", h - 111, 40}, {"rotate", h - 74, 48}};
  for (const FaceMenuRow& row : rows) {
    // The enum indices follow the AddControl order: portrait 0, text 1, figure 2, then down arrow,
    // label and up arrow per row (gender 3 to 5 through rotate 12 to 14), then buttons 15 to 17.
    // Inserting or moving any control shifts them all.
    AddArrow(kDownButton, row.top, 200, 270);
    AddLabel(row.label, row.top, row.labelWidth);
    AddArrow(kUpButton, row.top, w - 270, w - 200);
  }
  AddArrow(kOkButton, h - 37, 20, 90);
  AddArrow(kReturnButton, h - 37, w - 173, w - 103);
  AddArrow(kCloseButton, h - 37, w - 90, w - 20);
  SetFocusControl(kFigureControl);
  SetDefaultControl(kOkControl);
  SetCancelControl(kCloseControl);
  SetFrame(rect);
  UpdateArrowButtons();
}

FaceMenuDialog::~FaceMenuDialog() = default;

void FaceMenuDialog::AddLabel(const char* text, int32_t top, int32_t width) {
  // Labels are centred in the dialog: a 48-wide label in 400 starts at 176.
  const int32_t left = (width_ - width) / 2;
  const Rect r{top, left, top + kFaceRowHeight, left + width};
  AddControl(new StaticTextControlPane(text, 1, kFaceMenuLabelColour, 0, &r, 0, 4, -1));
}

void FaceMenuDialog::AddArrow(int32_t number, int32_t top, int32_t left, int32_t right) {
  const Rect r{top, left, top + kFaceRowHeight, right};
  AddControl(new ImageButtonControlPane(number, &r, nullptr, nullptr, nullptr));
}

UserShapeControlPane* FaceMenuDialog::Figure() const {
  // This is null when control 2 is not a figure, as after an early return from construction; every
  // caller stops on null.
  return dynamic_cast<UserShapeControlPane*>(GetControl(kFigureControl));
}

void FaceMenuDialog::UpdateArrowButtons() {
  const UserShapeControlPane* f = Figure();
  if (!f) return;
  // Only the six range arrows are set; the turn arrows and OK stay enabled.
  auto set = [this](int32_t index, bool enabled) {
    ControlPane* c = GetControl(index);
    if (!c) return;
    if (enabled)
      c->Enable();
    else
      c->Disable();
  };
  set(kGenderDown, f->gender > genderMin_);
  set(kGenderUp, f->gender < genderMax_);
  set(kHairDown, f->hair > hairMin_);
  set(kHairUp, f->hair < hairMax_);
  set(kColourDown, f->colour > colourMin_);
  set(kColourUp, f->colour < colourMax_);
}

void FaceMenuDialog::OnControlEvent(int32_t index, int32_t) {
  UserShapeControlPane* f = Figure();
  if (!ready_ || !f) return;
  auto step = [f](int16_t& value, int32_t by, int8_t low, int8_t high) {
    // The value moves only while inside its range, but the figure is redrawn either way.
    if ((by < 0 && value > low) || (by > 0 && value < high)) value = static_cast<int16_t>(value + by);
    f->Invalidate(nullptr);
  };
  switch (index) {
    case kGenderDown:
      step(f->gender, -1, genderMin_, genderMax_);
      break;
    case kGenderUp:
      step(f->gender, 1, genderMin_, genderMax_);
      break;
    case kHairDown:
      step(f->hair, -1, hairMin_, hairMax_);
      break;
    case kHairUp:
      step(f->hair, 1, hairMin_, hairMax_);
      break;
    case kColourDown:
      step(f->colour, -1, colourMin_, colourMax_);
      break;
    case kColourUp:
      step(f->colour, 1, colourMin_, colourMax_);
      break;
    case kTurnLeft:
      // Left from 10 gives 5, and from 0 it jumps to 16. Right takes 15 back to 0 through modulo
      // 20.
      f->pose = static_cast<int16_t>(f->pose - 5 < 0 ? 16 : f->pose - 5);
      f->Invalidate(nullptr);
      break;
    case kTurnRight:
      f->pose = static_cast<int16_t>((f->pose + 5) % 20);
      f->Invalidate(nullptr);
      break;
    case kOkControl:
      // The reply reads the figure, so it goes out before Close.
      SendReply();
      Close();
      break;
    case kReturnControl:
      SendNpcClick();
      Close();
      break;
    case kCloseControl:
      Close();
      break;
    default:
      break;
  }
  // Runs after every event, including the closing ones.
  UpdateArrowButtons();
}

void FaceMenuDialog::SendReply() {
  const UserShapeControlPane* f = Figure();
  if (!f) return;
  // Gender 0 goes out as 1 and any other gender as 2, returning to the wire's count from 1. Hair
  // and colour are narrowed to a byte.
  merchant_reply::SendFace(Kind(), NpcId(), static_cast<uint8_t>(f->hair), f->gender == 0 ? 1 : 2,
                           static_cast<uint8_t>(f->colour));
}

// The seam reports whether a look lookup is installed.
QV_SEAM("face_menu_door.OwnLook", [] { return bool(face_menu_door::FaceMenuOwnLookSlot()); });
