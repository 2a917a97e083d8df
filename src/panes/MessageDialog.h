#pragma once
// The page dialogs that turn through a conversation without asking
// anything: the framed page dialog (type 0), the speaker's portrait and the
// text in a frame that grows by middle pieces until the text fits; and the
// simple page dialog (type 1), one picture with the same three buttons.
#include <cstdint>

#include "panes/MessageDialogBase.h"

class MessageDialog : public MessageDialogBase {
 public:
  DECLARE_CLASSINFO()

  // Controls: previous, next, close, then the portrait (when there is one)
  // and the text.
  static constexpr int32_t kPrevious = 0;
  static constexpr int32_t kNext = 1;
  static constexpr int32_t kClose = 2;
  static constexpr int32_t kLineHeight = 15;

  // Builds, places and shows the dialog of a read packet of type 0.
  explicit MessageDialog(const MessageDialogPacket& packet);

  void Draw() override;
  void OnControlEvent(int32_t index, int32_t code) override;

  int32_t TextHeight() const { return textHeight_; }
  int32_t MiddleCount() const { return middles_; }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }

  // The middle pieces a text of height textHeight needs in a layout whose
  // text place is placeHeight and each middle piece middleHeight high. A
  // middle piece of no height cannot make room: none.
  static int32_t MiddlesFor(int32_t textHeight, int32_t placeHeight, int32_t middleHeight);
  // A first guess at the rows a text of length bytes takes in a place
  // width pixels wide, at six pixels a character and room to spare.
  static int32_t EstimatedRows(int32_t length, int32_t width);

 protected:
  // For the simple kind: the base and nothing else.
  explicit MessageDialog(int32_t style);

  void SendReply(uint16_t answer) const;

  int32_t width_ = 0;
  int32_t height_ = 0;

 private:
  void BuildControls();
  int32_t MeasureText(const Rect& place) const;

  int32_t textHeight_ = 0;
  int32_t middles_ = 0;
};

class SimpleMessageDialog : public MessageDialog {
 public:
  DECLARE_CLASSINFO()

  // Builds, places and shows the dialog of a read packet of type 1.
  explicit SimpleMessageDialog(const MessageDialogPacket& packet);

  void Draw() override;
};
