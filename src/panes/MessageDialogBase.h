#pragma once
// The common base of the server's message dialogs: the packet's fields, the
// answers to the server, the remembered place of the dialog's style and the
// closing after exactly one answer.
#include <cstddef>
#include <cstdint>

#include "panes/DialogPane.h"
#include "panes/MessageDialogPacket.h"
#include "panes/MessageDialogReply.h"

class MessageDialogBase : public DialogPane {
 public:
  DECLARE_CLASSINFO()

  // What the framed dialogs draw with: the tiling mode and the fill under
  // the pictures, and the pen a repaint leaves set on the canvas.
  static constexpr int32_t kFrameTilingMode = 0;
  static constexpr uint8_t kFrameFillColour = 0;
  static constexpr uint8_t kFramePenColour = 31;

  // style: the style code that chooses the remembered place
  // (message_dialog::Style).
  explicit MessageDialogBase(int32_t style);
  ~MessageDialogBase() override;

  // A drag of the dialog moves the later dialogs of its style.
  bool OnMouseEvent(Event& event) override;

  // Detaches, stops taking input and goes to the deferred-deletion bin.
  void Close();

  int32_t Style() const { return style_; }
  const MessageDialogPacket& Packet() const { return packet_; }
  bool IsClosed() const { return closed_; }

  // The size of the text area a dialog of this family offers; the first
  // three arguments do not change it.
  static void GetTextAreaSize(int32_t, int32_t, int32_t, int16_t* width, int16_t* height);
  // A human speaker's figure, drawn from the map view's human of the
  // packet's object id; false (and no picture) for another speaker, or when
  // the map view has no such human.
  bool BuildCharacterPortrait();
  bool HasCharacterPortrait() const { return hasCharacterPortrait_; }
  const Canvas& CharacterPortrait() const { return characterPortrait_; }

 protected:
  MessageDialogReply Reply() const { return MessageDialogReply(packet_); }
  // Places the dialog of width x height and shows it under the back pane,
  // or (question and text kinds) the main menu while no back pane exists;
  // the root while neither does.
  void Present(int32_t width, int32_t height, bool mainMenuFallback);
  // The speaker's portrait centred in seller, by the packet's picture; no
  // control when the picture gives none.
  void AddPortrait(const Rect& seller);
  // The same control at a place already worked out.
  void AddPortraitAt(const Rect& at);
  // The fill colour, then the NPC dialog frame's top, rows middle pieces and
  // bottom, with the pen left at the frame's pen colour.
  void DrawNpcFrame(int32_t rows);

  MessageDialogPacket packet_;

 private:
  int32_t style_;
  bool closed_ = false;
  Canvas characterPortrait_;
  bool hasCharacterPortrait_ = false;
};
