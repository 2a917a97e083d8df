// The type-to-class table of the message dialogs.
#include "panes/MessageDialogFactory.h"

#include "panes/MessageDialog.h"
#include "panes/MessageDialogPacket.h"
#include "panes/QuestionMessageDialog.h"
#include "panes/TextMessageDialog.h"

// Returns null when the header is short or when the type is outside 0 to 6. In either case nothing
// is allocated. Otherwise each type gets its own class, whose constructor builds, places and shows
// the dialog; when closed, the dialog goes to the deferred-deletion bin.
MessageDialogBase* OpenMessageDialog(const uint8_t* packet, size_t length) {
  MessageDialogPacket m;
  if (!m.Read(packet, length)) return nullptr;
  switch (m.type) {
    case MessageDialogPacket::kPaged:
      return new MessageDialog(m);
    case MessageDialogPacket::kSimplePaged:
      return new SimpleMessageDialog(m);
    case MessageDialogPacket::kQuestion:
      return new QuestionMessageDialog(m);
    case MessageDialogPacket::kSimpleQuestion:
      return new SimpleQuestionMessageDialog(m);
    case MessageDialogPacket::kText:
      return new TextMessageDialog(m);
    case MessageDialogPacket::kSimpleText:
      return new SimpleTextMessageDialog(m);
    case MessageDialogPacket::kFaceQuestion:
      return new QuestionMessageFaceDialog(m);
    default:
      return nullptr;
  }
}
