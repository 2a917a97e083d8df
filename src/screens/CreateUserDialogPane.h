#pragma once
// Character creation: the full-screen dialog in which the player names the
// new character and picks sex, hair style and hair colour while an animated
// figure shows the result from four angles. OK checks the name, darkens the
// screen and hands the character to the in-process server; the game screen
// follows. The dialog also speaks the online creation exchange (client
// packets 0x02 and 0x04 and their answers), which nothing starts here.
#include <cstddef>
#include <cstdint>

#include "core/LObject.h"
#include "display/GrafPort.h"
#include "panes/DialogPane.h"

class Canvas;
class ImageButtonControlPane;
class TextEditControlPane;

class CreateUserDialogPane : public DialogPane {
 public:
  DECLARE_CLASSINFO()

  enum Control : int32_t {
    kMale = 0,
    kFemale = 1,
    kAngleLeft = 2,
    kAngleRight = 3,
    kHairLeft = 4,
    kHairRight = 5,
    kColorLeft = 6,
    kColorRight = 7,
    kOk = 8,
    kCancel = 9,
    kName = 10,
  };
  static constexpr uint32_t kAnimationTimer = 1;
  static constexpr uint32_t kCreateTimer = 2;
  static constexpr uint32_t kStartTimer = 3;
  static constexpr uint32_t kFirstFrameMs = 200;
  static constexpr uint32_t kFrameMs = 300;
  static constexpr int16_t kMaleHairStyles = 18;
  static constexpr int16_t kFemaleHairStyles = 17;
  static constexpr int16_t kHairColours = 14;
  static constexpr int16_t kFrames = 5;
  static constexpr int32_t kPreviewWidth = 110;
  static constexpr int32_t kPreviewHeight = 84;
  static constexpr uint8_t kCreateOpcode = 0x02;
  static constexpr uint8_t kLookOpcode = 0x04;
  static constexpr int16_t kNameBytes = 12;
  static constexpr int16_t kJapaneseNameBytes = 14;
  static constexpr const char* kLayout = "lcre_av.txt";
  static constexpr const char* kStartLabel = "START";
  enum Request : int32_t { kIdle = 0, kAwaitingCreate = 1, kAwaitingLook = 2 };

  explicit CreateUserDialogPane(Pane* owner);
  ~CreateUserDialogPane() override;

  // Builds the dialog over the owner (the main menu pane); null, with
  // nothing left over, when a construction step set the fatal-error code.
  static CreateUserDialogPane* Open(Pane* owner);
  static CreateUserDialogPane* GetInstance() { return instance_; }
  // The shared preview canvas, or null before the first dialog and after
  // a dialog was destroyed.
  static Canvas* PreviewCanvas();

  bool OnMouseEvent(Event& event) override;
  bool HandlePacket(Event& event) override;
  void Draw() override;
  void OnControlEvent(int32_t index, int32_t code) override;
  void UpdateControls() override;
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;

  void CheckNameAndStart();
  void SendCreate(const char* a, const char* b, const char* c);
  void SendLook();
  // The answer bytes to the request under way; false when the request state
  // does not expect one (the packet goes on to the menu).
  bool DispatchAnswer(const uint8_t* bytes, size_t n);
  bool OnCreateReply(const uint8_t* bytes, size_t n);
  bool OnLookReply(const uint8_t* bytes, size_t n);

  // The facing drawn for an angle, and whether the picture is mirrored:
  // 0 -> 0, 1 -> 1, 2 -> 1 mirrored, 3 -> 0 mirrored.
  static void AngleImage(int8_t angle, int32_t* direction, bool* mirrored);

  uint16_t Sex() const { return sex_; }
  int16_t Hair() const { return hair_; }
  int16_t Colour() const { return colour_; }
  int16_t Frame() const { return frame_; }
  int8_t Angle() const { return angle_; }
  int32_t RequestState() const { return request_; }
  Pane* WaitPane() const { return waitPane_.Get(); }
  const Rect& PreviewRect() const { return preview_; }
  const char* Name() const { return name_; }
  int32_t ErrorCode() const { return errorCode_; }
  int16_t MaxHair() const { return sex_ == 0 ? kMaleHairStyles : kFemaleHairStyles; }
  TextEditControlPane* NameField() const;

 private:
  void SetSex(uint16_t sex);
  void UpdateSexButton(int32_t index, bool over, bool force);
  void Close();
  void Refuse(const char* text);
  void DropWaitPane();
  void StartAdventure();
  void ShowTip(const Event& event);

  static CreateUserDialogPane* instance_;

  PixMap background_[3];
  uint16_t sex_ = 0;
  int16_t hair_ = 1;
  int16_t colour_ = 0;
  int16_t frame_ = 0;
  int8_t angle_ = 1;
  LiveRef<Pane> waitPane_;
  int32_t request_ = kIdle;
  Rect preview_{0, 0, 0, 0};
  uint8_t firstDrawMale_ = 1;
  uint8_t firstDrawFemale_ = 1;
  uint8_t overMale_ = 0;
  uint8_t overFemale_ = 0;
  char name_[16] = {};
  int32_t errorCode_ = 0;
  bool closed_ = false;
};
