#pragma once
// The server's answer to a delete. Its button takes the deleted rows out of
// the lists whatever the text says (the reply's first byte is not read, so
// a refused delete's rows come back with the next list refresh), and from
// a reading dialog goes back to the list. One is recorded at a time: the
// article list opens none while one is open, the other dialogs open one
// anyway and the newest is recorded.
#include <cstdint>
#include <string>

#include "core/LObject.h"
#include "panes/AlertPane.h"

class BulletinDialogPane;

class DeleteReplyAlert : public AlertPane, public Singleton<DeleteReplyAlert> {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kButton = 15;

  DeleteReplyAlert(const std::string& text, BulletinDialogPane* owner, uint8_t fromList);
  ~DeleteReplyAlert() override;

  void OnFirstButton() override;

  // Recorded and not yet closed.
  static bool IsOpen();
  bool FromList() const { return fromList_ != 0; }

 private:
  uint8_t fromList_;
};
