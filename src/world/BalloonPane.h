#pragma once
// What a figure on the map says: a speech balloon with a tail over (or
// under) its speaker, or for type 2 the bare text. It sizes itself to its
// text, follows its speaker and asks the map view to take it away after
// three seconds (five at most).
#include <cstdint>
#include <utility>
#include <vector>

#include "core/LObject.h"
#include "panes/Pane.h"

class LivingObjectPane;

class BalloonPane : public Pane {
 public:
  DECLARE_CLASSINFO()

  static constexpr uint8_t kPlainText = 2;
  static constexpr uint8_t kBelow = 2;
  static constexpr uint32_t kPlaceTimer = 0;
  static constexpr uint32_t kEndTimer = 1;
  static constexpr uint32_t kLifetime = 3000;
  static constexpr uint32_t kMaxLifetime = 5000;
  static constexpr int32_t kMaxText = 69;
  static constexpr int32_t kCutAt = 66;
  static constexpr int32_t kEnglishRow = 18;
  static constexpr int32_t kBoxWidth = 112;
  static constexpr int32_t kMaxBoxHeight = 80;
  static constexpr int32_t kInset = 8;
  static constexpr uint8_t kBodyColour = 31;
  static constexpr uint8_t kInkColour = 255;
  static constexpr uint8_t kPlainColour = 88;

  // text: length bytes (no terminator needed). speaker may be null.
  BalloonPane(uint8_t type, LivingObjectPane* speaker, const char* text, int32_t length);
  ~BalloonPane() override;

  void Attach(const Rect& frame, Pane* sibling, Pane* parent) override;
  void Detach() override;
  void Draw() override;
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;

  void Place();
  void WrapRows();

  // The text as prepared: colour prefix dropped, cut to 69 bytes.
  const char* Text() const { return text_; }
  int32_t TextLength() const { return length_; }
  uint32_t NameColour() const { return nameColour_; }
  uint32_t NameLength() const { return nameLength_; }
  uint8_t IsBelow() const { return below_; }
  uint8_t GetType() const { return type_; }

  // Text preparation and sizing, without a pane.
  static int32_t CutLongText(char* text, int32_t length);
  static int32_t WrapEnglishRows(const char* text, int32_t length, char* out, int32_t room);
  static void BoxSize(int32_t length, int32_t* width, int32_t* height);
  // A drawn balloon's rows as {start, end} byte ranges: each as many bytes
  // as the columns hold, a double-byte character never split, and a space
  // that would start the next row left out. The box is sized for these
  // rows (18 bytes each), so a row never ends early at a space.
  static std::vector<std::pair<int32_t, int32_t>> DrawnRows(const char* text, int32_t length, int32_t columns);

 private:
  void DrawBalloon();
  void DrawLines(const Rect& box);
  void SetBelow(uint8_t below);

  uint8_t type_;
  LivingObjectPane* speaker_;
  LiveRef<Pane> speakerRef_;
  // Room for the English rows of the longest prepared text: a row may end
  // at a space just after its start and is then padded to 18 bytes.
  char text_[kMaxText * kEnglishRow + 1] = {};
  int32_t length_ = 0;
  uint8_t below_ = 0;
  uint32_t speakerId_ = 0;
  uint32_t created_ = 0;
  uint32_t nameColour_ = 0;
  uint32_t nameLength_ = 0;
};
