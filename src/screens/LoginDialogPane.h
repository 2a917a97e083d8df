#pragma once
// The log-in dialog over the main menu: the account name and password go to
// the server (client packet 0x03) and the menu darkens the screen until the
// answer, which the menu reads.
#include <cstddef>
#include <cstdint>

#include "core/LObject.h"
#include "panes/DialogPane.h"

class MainMenuPane;

class LoginDialogPane : public DialogPane {
 public:
  DECLARE_CLASSINFO()

  enum Control : int32_t { kOk = 0, kCancel = 1, kName = 2, kPassword = 3 };
  static constexpr uint8_t kLoginOpcode = 0x03;
  static constexpr uint8_t kTransferTokenOpcode = 0x10;
  static constexpr int16_t kFieldBytes = 15;
  static constexpr const char* kLayout = "llogin.txt";

  // owner is the main menu pane.
  explicit LoginDialogPane(Pane* owner);
  ~LoginDialogPane() override;

  bool OnKeyEvent(Event& event) override;
  void OnControlEvent(int32_t index, int32_t code) override;
  void UpdateControls() override;

  void SendLogin(const char* name, const char* password);
  // A transfer reply from its raw payload (opcode first), answered from the
  // dialog: the network link moves to the new server, the token goes to it
  // on client 0x10, the dialog closes and the game screen is built, with
  // the link's transfer mode off meanwhile. False, with nothing done, for
  // a payload that is not a whole transfer reply.
  bool OnRawTransfer(const uint8_t* bytes, size_t size);
  int32_t ErrorCode() const { return errorCode_; }

 private:
  void Close();

  LiveRef<Pane> owner_;
  int32_t errorCode_ = 0;
  bool closed_ = false;
};
