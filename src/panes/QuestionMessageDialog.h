#pragma once
// The message dialogs that ask the player to choose one of the server's
// answers: the question dialog (type 2), the speaker's
// portrait, the question and one answer per middle piece of the NPC dialog
// frame; the face dialog (type 6), the same with the player's figure in
// place of the portrait and a usable close; and the simple question dialog
// (type 3), its answers as buttons in
// the standard dialog frame, each said aloud when chosen.
#include <cstdint>

#include "panes/MessageDialogBase.h"

class QuestionMessageDialog : public MessageDialogBase {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kPrevious = 0;
  static constexpr int32_t kClose = 1;

  // Builds, places and shows the dialog of a read packet of type 2.
  explicit QuestionMessageDialog(const MessageDialogPacket& packet);

  void Draw() override;
  void OnControlEvent(int32_t index, int32_t code) override;

  // The answers follow the portrait, which a picture may not have.
  int32_t FirstAnswer() const { return firstAnswer_; }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }

 protected:
  // face: the face dialog's controls in place of the portrait's.
  QuestionMessageDialog(const MessageDialogPacket& packet, bool face);

 private:
  int32_t firstAnswer_ = 0;
  int32_t width_ = 0;
  int32_t height_ = 0;
};

class QuestionMessageFaceDialog : public QuestionMessageDialog {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kFigure = 2;
  static constexpr int32_t kFigureWidth = 110;
  static constexpr int32_t kFigureHeight = 84;

  // Builds, places and shows the dialog of a read packet of type 6.
  explicit QuestionMessageFaceDialog(const MessageDialogPacket& packet);
};

class SimpleQuestionMessageDialog : public MessageDialogBase {
 public:
  DECLARE_CLASSINFO()

  // Controls: previous, close, then one button per answer.
  static constexpr int32_t kPrevious = 0;
  static constexpr int32_t kClose = 1;
  static constexpr int32_t kFirstAnswer = 2;
  static constexpr int32_t kWidth = 240;

  // Builds, places and shows the dialog of a read packet of type 3.
  explicit SimpleQuestionMessageDialog(const MessageDialogPacket& packet);

  void OnControlEvent(int32_t index, int32_t code) override;

 private:
  void AddEntry(const char* text, int32_t index);
};
